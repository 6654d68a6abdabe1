// The upload of the terminals' configuration keys: new keys registered one by one, then the
// changed ones, a key with an invalid name flagged, sent once more and removed.
#pragma once

#include "service/dm_principal.hpp"
#include "service/steps/steps.hpp"

namespace talvery::sync {

// The cycle's step over `dmp`, which must outlive it: every key without pdc_cd_pdv_configuracao
// of a terminal the cloud numbered (its PDV row's IDT not 0) goes to "TALVERY_PDV" /
// "INCLUIR_PDV_CONFIGURACAO"; an accepted reply naming an identifier above 0 stores it, any
// other leaves the key new for the next cycle. Then EnviarConfigPista_Alteracao.
Step EnviarConfigPista(service::Tdmp& dmp);

// Flags every key whose name holds a character other than an ASCII letter, a digit or "_"
// ("E", pending), then sends each pending known key to "ALTERAR_PDV_CONFIGURACAO": once
// accepted, a flagged key is deleted and any other marked sent.
void EnviarConfigPista_Alteracao(service::Tdmp& dmp);

}  // namespace talvery::sync
