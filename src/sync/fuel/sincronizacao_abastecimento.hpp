// The fueling synchronisation: SincronizaAbastecimento (the empty fueling table filled from the
// cloud, open fuelings uploaded, split, merged and deleted ones reported, the empty
// discontinuity table filled) and SincronizaDescontinuidade (the meter discontinuities uploaded).
#pragma once

#include "model/fuel/abastecimento.hpp"
#include "model/fuel/descontinuidade_encerrante.hpp"
#include "service/dm_principal.hpp"
#include "service/steps/steps.hpp"

namespace talvery::sync {

// The six operations below in their order; catches nothing, so an error reaches the cycle's
// handler. `dmp` must outlive the step.
Step SincronizaAbastecimento(service::Tdmp& dmp);

// While ABASTECIMENTOS has no row (or owes fuelings, Devidos): asks
// "ABASTECIMENTO_PENDENTE"/"CONSULTAR" and inserts each listed fueling whose string_full no row
// has yet, as sent ("S"), in one frame begun before the request, record by record: a fueling the
// table refuses is left out alone and offered again next cycle. Any other failure rolls back
// and goes to the error log.
void IncluiAbastecimentosInexistentes(service::Tdmp& dmp);
// The open fuelings not yet sent, one packet each ("INCLUIR_ABASTECIMENTO_PENDENTE"), marked
// sent once the cloud accepted them.
void EnviarAbastecimentosPendentes(service::Tdmp& dmp);
// The same upload as EnviarAbastecimentosPendentes, under its other name; the cycle does not
// call it.
void SinalizarAbastecimentosViolados(service::Tdmp& dmp);
// Split ("F"), merged ("U") and deleted ("E") fuelings, each reported whole as
// "EXCLUIR_ABASTECIMENTO_PENDENTE" and marked sent once accepted.
void RemoveAbastecimentosPendentesFracionados(service::Tdmp& dmp);
void RemoveAbastecimentosPendentesUnificados(service::Tdmp& dmp);
void RemoveAbastecimentosPendentesExcluidos(service::Tdmp& dmp);
// Marks sent the fueling the cloud accepted as `pAbastecimento` holds it, through the mark of
// the upload it is pending under (the open one or its state's removal): only while the row
// still sends that packet, so a fueling changed since (split, merged, edited) stays pending.
// Only the sent flag changes; a code no pending row has changes nothing.
void ConfirmaAbastecimentoEnviado(service::Tdmp& dmp, const model::TAbastecimento& pAbastecimento);
// While descontinuidade_encerrante has no row (or owes records, Devidos):
// "DESCONTINUIDADE_ENCERRANTE"/"CONSULTAR" inserted as sent, record by record, in one frame
// begun before the request; an error that is no refusal rolls back and goes to the error log.
void AtualizaDescontinuidadeEncerrante(service::Tdmp& dmp);

// The discontinuities not yet sent, one packet each ("INCLUIR_DESCONTINUIDADE_ENCERRANTE"),
// marked sent once accepted. Catches nothing.
Step SincronizaDescontinuidade(service::Tdmp& dmp);
// Marks sent the discontinuity the cloud accepted as `pDescontinuidade` holds it, through the
// upload's own mark: only while its row is still pending with that packet.
void ConfirmaDescontinuidadeEnviada(service::Tdmp& dmp,
                                    const model::TDescontinuidadeEncerrante& pDescontinuidade);

}  // namespace talvery::sync
