// CaixaAtualizaNotasPendentes: tells the cloud, per registered till, how many of its NFC-e are
// still unsent ("CAIXA_ATUALIZAR_NOTAS_PENDENTES"), whenever that number changed.
#pragma once

#include "service/dm_principal.hpp"
#include "service/steps/steps.hpp"

namespace talvery::sync {

// Logs "Caixa - Atualiza Notas Pendentes". The tills with unsent NFC-e, with their count; only
// when there are none, the open tills whose stored count is not 0, with a count of 0. Each count
// that differs from the stored one is sent and, once the cloud accepted it, stored in every row
// of that till, only while it still is the till's count (else it goes again next cycle). `dmp`
// must outlive the step.
Step CaixaAtualizaNotasPendentes(service::Tdmp& dmp);

}  // namespace talvery::sync
