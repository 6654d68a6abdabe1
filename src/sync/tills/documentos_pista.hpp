// The till documents that go up one by one once their till is registered: withdrawals,
// supplies, expenses and till movements ("TALVERY_PDV"), and the removed withdrawals in one
// array. Rows whose flag is null are not theirs: they travel inside the till closing.
#pragma once

#include "service/dm_principal.hpp"
#include "service/steps/steps.hpp"
#include "sync/common/envio.hpp"

namespace talvery::sync {

// Each upload logs its title and sends every row flagged "N" whose till has a cloud identifier
// and whose employee exists, one packet per row; a row is marked sent only once the cloud
// accepted it, and only while it would still send what went up: a row the till changed on its
// way stays pending and goes again next cycle as it then stands. A row whose packet does not
// build, or that the cloud refuses, waits alone and the next goes. A lost connection or a
// server's failure ends the upload and reaches the caller; rows marked before stay marked.

// The selection's row as the packet, under its columns' names in upper case.
Pacote PacoteDaLinha(const Linha& linha);

// Withdrawals ("INCLUIR_CAIXA_RETIRADA").
void EnviaSangria(service::Tdmp& dmp);
// Supplies ("INCLUIR_CAIXA_MOVIMENTO"); an account of 0 goes as none.
void EnviaSuprimento(service::Tdmp& dmp);
// Expenses ("INCLUIR_CAIXA_MOVIMENTO") of a terminal the site knows; one naming a sale that is
// not cancelled waits until that sale is in the cloud.
void EnviaDespesas(service::Tdmp& dmp);
// Till movements with a value, card value or transfer value above 0
// ("INCLUIR_CAIXA_MOVIMENTO"), each with its cards (CARTOES) and bank transfers
// (TRANSFERENCIAS, banks asked of the cloud) where it has any.
void EnviaCaixaMovimento(service::Tdmp& dmp);
// The removed withdrawals, all in one array ("EXCLUIR_CAIXA_RETIRADA"): every one marked once
// the cloud accepted the array, none otherwise.
void ExcluiSangriaWeb(service::Tdmp& dmp);

// The five uploads above, in that order, each whatever the one before sent. `dmp` must outlive
// the step.
Step EnviaDocumentosPista(service::Tdmp& dmp);

}  // namespace talvery::sync
