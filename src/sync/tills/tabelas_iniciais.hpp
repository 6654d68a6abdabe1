// The empty-table bootstraps of the site's numbering and open state: local sequences set from
// the next reference the cloud reports, the NFC-e series rebuilt, the open tills fetched and their
// pump closings built. Each does nothing once its table holds a row and it owes none of the
// records the database refused (Devidos).
#pragma once

#include <cstdint>
#include <string_view>

#include "framework/cloud/dataset/json_client_dataset.hpp"
#include "service/dm_principal.hpp"
#include "service/steps/steps.hpp"

namespace talvery::sync {

// Sets `sequencia` so that its next value is `ultimo` + 1: setval(name, ultimo, true), or, for
// 0 (nothing numbered yet), setval(name, 1, false), which hands out 1 next; with `soAvanca`,
// only when the sequence has not handed out `ultimo` already (0 changes nothing). Values bound,
// in a frame of the net (BaixaEmTransacao): a value the sequence refuses is left out as a
// refused record named by the sequence and the value, and the answer is false.
bool DefineSequencia(service::Tdmp& dmp, std::string_view sequencia, std::int64_t ultimo,
                     bool soAvanca = false);

// While its table is empty, each asks its routine with an empty packet (logged) and sets its
// sequence from the reply's tag, read as a whole non-negative number: a reply without it, or
// with anything else there, throws an error naming the routine and the tag and leaves the
// sequence untouched; that error reaches the cycle's handler. The sequence is set by
// DefineSequencia. A value the sequence refused is owed (Devidos): the next cycles ask again
// though the table has rows by then, and set the sequence forward only, until it takes one.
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
// not load, changes nothing. With at least one row, serie_nota is rebuilt in one frame from the
// rows whose number reads as an integer above 0, a series the table refuses (one listed twice)
// left out alone, and nfce_nfc_cd_nfce_seq is set to the highest number plus one (the next NFC-e
// code is that number plus two). The series left out and a value the sequence refused are owed
// (Devidos): once nfce has rows, the next cycles write only those, the sequence forward only.
// `dmp` and `series` must outlive the step.
Step AtualizaSequenciaNfce(service::Tdmp& dmp, cloud::TJsonClientDataSet& series);

// While FECHACAIXA is empty (or owes tills, Devidos), in one frame: the cloud's open tills
// ("TALVERY_PDV"/"CONSULTAR_CAIXA_ABERTO"), each with its shift as "<n>º TURNO", not sent, and
// the local code of the terminal whose cloud identifier it names; a till whose terminal is not
// stored is skipped, one the table refuses left out alone. The local key comes from the till
// sequence. A refused reply changes nothing; an error rolls back and goes to the error log.
// `dmp` must outlive the step.
Step AtualizarTabelaCaixa(service::Tdmp& dmp);

// While fechabomba is empty: one pump-closing row per open till and active pump of its
// terminal, from local data only (one statement, no request). Errors reach the caller.
Step AtualizarTabelaFechaBomba(service::Tdmp& dmp);

// While CREDITOSCLIENTE is empty, in one frame (PreencheVazia): the cloud's available vouchers
// ("VALE"/"CONSULTAR_DISPONIVEL", packet and reply logged) inserted as received, each marked
// sent ("S"). A refused reply changes nothing; an error rolls everything back and goes to the
// error log. No step of the cycle runs it.
void AtualizaVale(service::Tdmp& dmp);

}  // namespace talvery::sync
