// The empty-table bootstraps of the site's numbering and open state: local sequences set from
// the next reference the cloud reports, the NFC-e series rebuilt, the open tills fetched and their
// pump closings built. Each does nothing once its table holds a row.
#pragma once

#include <cstdint>
#include <string_view>

#include "framework/cloud/dataset/json_client_dataset.hpp"
#include "service/dm_principal.hpp"
#include "service/steps/steps.hpp"

namespace talvery::sync {

// Sets `sequencia` so that its next value is `ultimo` + 1: setval(name, ultimo, true), or, for
// 0 (nothing numbered yet), setval(name, 1, false), which hands out 1 next. Values bound.
void DefineSequencia(service::Tdmp& dmp, std::string_view sequencia, std::int64_t ultimo);

// While its table is empty, each asks its routine with an empty packet (logged) and sets its
// sequence from the reply's tag, read as a whole non-negative number: a reply without it, or
// with anything else there, throws an error naming the routine and the tag and leaves the
// sequence untouched. Nothing is caught: errors reach the cycle's handler.
//   AtualizaSequenciaVenda             pedido              "PEDIDO"   pedido_codi_seq
//   AtualizaSequenciaAbastecimento     abastecimentos      "CONTROLE" abastecimentos_controle_seq
//   AtualizaSequenciaValeFuncionario   vale_funcionario    "CODIGO"   vale_funcionario_seq
//   AtualizaSequenciaValeCliente       creditoscliente     "CODIGO"   vale_cliente
//   AtualizaSequenciaSangria           sangria_caixa       "CODIGO"   sangria_caixa_controle_seq
//   AtualizaSequenciaCaixaTanqueMedida CAIXA_TANQUE_MEDIDA "CODIGO"   caixa_tanque_medida_ctm_...
// `dmp` must outlive each step.
Step AtualizaSequenciaVenda(service::Tdmp& dmp);
Step AtualizaSequenciaAbastecimento(service::Tdmp& dmp);
Step AtualizaSequenciaValeFuncionario(service::Tdmp& dmp);
Step AtualizaSequenciaValeCliente(service::Tdmp& dmp);
Step AtualizaSequenciaSangria(service::Tdmp& dmp);
Step AtualizaSequenciaCaixaTanqueMedida(service::Tdmp& dmp);

// While nfce is empty: the series ("NFCE"/"CONSULTA_PROXIMA_REFERENCIA_SERIES") loaded into
// `series` (the local dataset jcdsSeriesNFCe); a reply the cloud did not accept, or that does
// not load, changes nothing. With at least one row, serie_nota is rebuilt in one transaction
// from the rows whose number reads as an integer above 0, and nfce_nfc_cd_nfce_seq is set to
// the highest number plus one (the next NFC-e code is that number plus two). Errors past the
// load reach the caller. `dmp` and `series` must outlive the step.
Step AtualizaSequenciaNfce(service::Tdmp& dmp, cloud::TJsonClientDataSet& series);

// While FECHACAIXA is empty, in one transaction: the cloud's open tills
// ("TALVERY_PDV"/"CONSULTAR_CAIXA_ABERTO"), each with its shift as "<n>º TURNO", not sent, and
// the local code of the terminal whose cloud identifier it names; a till whose terminal is not
// stored is skipped. The local key comes from the till sequence. A refused reply changes
// nothing; an error rolls back and goes to the error log. `dmp` must outlive the step.
Step AtualizarTabelaCaixa(service::Tdmp& dmp);

// While fechabomba is empty: one pump-closing row per open till and active pump of its
// terminal, from local data only (one statement, no request). Errors reach the caller.
Step AtualizarTabelaFechaBomba(service::Tdmp& dmp);

// While CREDITOSCLIENTE is empty, in one transaction: the cloud's available vouchers
// ("VALE"/"CONSULTAR_DISPONIVEL", packet and reply logged) inserted as received, each marked
// sent ("S"). A refused reply changes nothing; an error rolls everything back and goes to the
// error log. No step of the cycle runs it.
void AtualizaVale(service::Tdmp& dmp);

}  // namespace talvery::sync
