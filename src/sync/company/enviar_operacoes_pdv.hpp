// The upload of the terminals' log of supervised operations: three legacy names normalised,
// then each pending operation of a registered till sent alone and marked sent once accepted.
#pragma once

#include <cstdint>
#include <functional>

#include "service/dm_principal.hpp"
#include "service/steps/steps.hpp"

namespace talvery::sync {

// The local time now, as days since 30/12/1899: the stamp of an operation recorded without one.
using RelogioOperacoes = std::function<double()>;

// The cycle's step over `dmp`, which must outlive it: CorrigeOperacoesPDV, then every pending
// operation whose till (fechacaixa by movimento, turno and usuario) has a cloud IDT and whose
// sale, when it has a cloud id, is already sent, to "TALVERY_PDV" / "INCLUIR_OPERACOES" with
// its description. Errors reach the cycle's handler.
Step EnviarOperacaoesPdv(service::Tdmp& dmp, RelogioOperacoes agora);

// "FECHA TURNO", "ALTERA PRECO" and "ATUALIZAR PREÇO" (blanks around ignored) renamed on the
// pending rows only.
void CorrigeOperacoesPDV(service::Tdmp& dmp);

}  // namespace talvery::sync
