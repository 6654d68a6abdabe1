// The uploads that follow a sale: pre-paid credits with their cheques, transfers, cards and
// signed document; card payments changed after their sale went up; note signatures and
// photos; customer ratings. Each row goes alone and is marked only once the cloud accepted it.
#pragma once

#include "json/json.hpp"
#include "model/fiscal/documentos_assinados.hpp"
#include "model/sales/pre_pago.hpp"
#include "service/dm_principal.hpp"
#include "service/steps/steps.hpp"

namespace talvery::sync {

// The body of one pre-paid credit (its local code already noted and pre_cd_pre_pago set to 0):
// prePago and movimentoConta, then cheques, transferencias and cartoes when it has any, and
// documentoAssinado when `pDocumento`, its pending signed document, is one (a kind above 0). Asks
// the cloud for the bank of a cheque that names one only by its text.
json::Value CorpoPrePago(service::Tdmp& dmp, model::TPrePago& pPrePago,
                         model::TPrePago::Integer pCodigo,
                         const model::TDocumentosAssinados& pDocumento);

// Each pending credit POSTed to "TALVERY_PDV/PRE_PAGO" ("EnviarPrePago - Envio: " + the body to
// the log); an accepted one is marked sent with its kind-1 signed document, each only as it
// was read.
Step EnviarPrePago(service::Tdmp& dmp);
// PostgreSQL only: each sent sale with changed cards as "ATUALIZA_CARTOES_DA_VENDA"; the cards
// of an accepted packet are marked sent.
Step AtualizaCartoes(service::Tdmp& dmp);
// At most 100 pending note images as "INCLUIR_ASSINATURA_FINANCEIRO", each marked once accepted.
Step EnviarAssinaturaFinanceiro(service::Tdmp& dmp);
// Each pending rating POSTed to "TALVERY_PDV/AVALIACAO" as {"avaliacao": ...}, confirmed once
// accepted.
Step EnviarAvaliacao(service::Tdmp& dmp);

// None catches its errors: they reach the cycle's handler. `dmp` must outlive each step.

}  // namespace talvery::sync
