// The loans, employee vouchers and customer vouchers the tills issue, uploaded row by row, and
// the site's customer vouchers kept in line with the cloud's list of those not yet used, so that
// a voucher issued here can be spent at another site and one spent elsewhere disappears here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "framework/cloud/dataset/json_client_dataset.hpp"
#include "model/tills/transferencia_bancaria.hpp"
#include "service/dm_principal.hpp"
#include "service/steps/steps.hpp"
#include "sync/common/envio.hpp"

namespace talvery::sync {

// IncluirEmprestimo: every loan TNotaDao::sqlEmprestimosPendentes selects (logged, and
// "Emprestimo Pendentes:" with their number), with the cloud identifiers of its till,
// customer, payment term and employee (0 when none is found), to "NOTA" / "INCLUIR_PDV"; an
// accepted loan is marked sent by its flag alone, only while it would still send what went up.
// A loan whose packet does not build, or that the cloud refuses, waits alone. `dmp` must
// outlive the step.
Step IncluirEmprestimo(service::Tdmp& dmp);
// The upload IncluirEmprestimo runs: its selection, packet and mark.
Envio EnvioEmprestimos();

// IncluirValeFuncionario: logs "Incluir Vale Funcionario", then every employee voucher not yet
// sent ("N" or null) to "TALVERY_PDV" / "INCLUIR_VALE_FUNCIONARIO", its event time read from
// `agora` (days since 30/12/1899); an accepted one is confirmed as it was read. A voucher whose
// till exists without its cloud identifier waits for it; one of a till the site does not have goes
// with till 0. Errors reach the caller.
Step IncluirValeFuncionario(service::Tdmp& dmp, std::function<double()> agora);

// The cloud identifiers a voucher's cheques, cards and transfers carry: its generating till's,
// its customer's and its generating employee's.
struct VinculosVale {
    std::int32_t caixa = 0;
    std::int32_t cliente = 0;
    std::int32_t funcionario = 0;
};

// A transfer of voucher `numeroVale` as the voucher's packet carries it: the voucher's till,
// customer and employee, the terminal's cost centre, no local key, the account of bank
// transfers, and "Vale Cliente: <number>" as its description when it has none.
void AjustaTransferenciaVale(model::TTransferenciaBancaria& t, const std::string& numeroVale,
                             const VinculosVale& v, std::int32_t centroCusto,
                             std::int32_t planoConta);

// The voucher upload alone: logs "Incluir Vale", sends every pending voucher of type "P" whose
// generating till is registered and whose generating sale, if any, is in the cloud
// ("TALVERY_PDV" / "INCLUIR_VALE"), and confirms it
// with the identifier of an accepted reply, or without one when the reply has RET 0 only.
// Returns how many were confirmed.
std::size_t EnviaVales(service::Tdmp& dmp);

// Brings the site's vouchers in line with the list of unused vouchers `jcdsVale` holds (loaded
// from the cloud): inserts the cloud's vouchers that match none here, updates unused ones that
// differ, repairs missing identifiers, then deletes the sent, unused vouchers the list no longer
// holds, except those of a value exchange not yet sent. Never call it on a list that did not
// arrive: an empty list removes every unused voucher.
void ConciliaListaVales(service::Tdmp& dmp, cloud::TJsonClientDataSet& jcdsVale);

// Asks the cloud for its unused vouchers ({"NAOUSADO":"S"} through `jcdsVale`) and, only when
// the list arrived, reconciles with it. False (logged) when the request failed or was refused:
// then nothing local changed.
bool ConciliaVales(service::Tdmp& dmp, cloud::TJsonClientDataSet& jcdsVale);

// IncluirVale: EnviaVales, then ConciliaVales. Errors reach the caller. `dmp` and `jcdsVale`
// must outlive the step.
Step IncluirVale(service::Tdmp& dmp, cloud::TJsonClientDataSet& jcdsVale);

}  // namespace talvery::sync
