// The uploads that follow a sale: pre-paid credits with their cheques, transfers, cards and
// signed document; card payments changed after their sale went up; note signatures and
// photos; customer ratings. Each row goes alone and is marked only once the cloud accepted it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "json/json.hpp"
#include "model/fiscal/documentos_assinados.hpp"
#include "model/fiscal/documentos_assinados_dao.hpp"
#include "model/sales/pre_pago.hpp"
#include "model/tills/transferencia_bancaria.hpp"
#include "service/dm_principal.hpp"
#include "service/steps/steps.hpp"
#include "sync/common/envio.hpp"

namespace talvery::sync {

// The body of one pre-paid credit (its local code already noted and pre_cd_pre_pago set to 0):
// prePago and movimentoConta, then cheques, transferencias and cartoes when it has any, and
// documentoAssinado when `pDocumento`, its pending signed document, is one (a kind above 0). The
// bank of a cheque or transfer that names one only by its text comes from `banco`.
json::Value CorpoPrePago(service::Tdmp& dmp, model::TPrePago& pPrePago,
                         model::TPrePago::Integer pCodigo,
                         const model::TDocumentosAssinados& pDocumento,
                         const model::ConsultaBanco& banco);

// Each pending credit POSTed to "TALVERY_PDV/PRE_PAGO" ("EnviarPrePago - Envio: " + the body to
// the log); an accepted one is marked sent with its kind-1 signed document. A credit waits for
// its till and for its sale while they have not gone up.
Step EnviarPrePago(service::Tdmp& dmp);
// PostgreSQL only: each sale the cloud holds that has a card to send goes up with all its cards
// as "ATUALIZA_CARTOES_DA_VENDA"; the cards of an accepted packet are marked sent.
Step AtualizaCartoes(service::Tdmp& dmp);
// At most 100 pending note images as "INCLUIR_ASSINATURA_FINANCEIRO", each marked once accepted.
Step EnviarAssinaturaFinanceiro(service::Tdmp& dmp);
// Each pending rating POSTed to "TALVERY_PDV/AVALIACAO" as {"avaliacao": ...}, confirmed with
// its sale's identifier once accepted; a rating waits while its sale has to go up again.
Step EnviarAvaliacao(service::Tdmp& dmp);

// The uploads of the card changes, the note images and the ratings as those steps run them.
Envio EnvioDosCartoes(service::Tdmp& dmp);
Envio EnvioDasAssinaturas();
Envio EnvioDasAvaliacoes();

// Confirmations by key of rows the cloud accepted, each the mark its upload gives, and only of
// a row that upload would still send as it now stands (pending, its packet built). The cycle
// does not call them.
// The cards of the sales of those codes (PostgreSQL only), each sale's cards as its packet
// carries them; none for an empty list.
void ConfirmaCartoesAlterados(service::Tdmp& dmp, std::span<const std::string> vendas);
// The image, signature and plate photo of the note of code `codi`.
void ConfirmaEnvioAssinatura(service::Tdmp& dmp, std::string_view codi);
// The rating of the sale of code `pedido`, with that sale's cloud identifier.
void ConfirmaAvaliacao(service::Tdmp& dmp, std::string_view pedido);
// Every signed document of that kind and number (their mark; no packet of their own).
void ConfirmaEnvioDocumento(service::Tdmp& dmp, model::TTipoDoc tipo, std::int32_t documento);
// The same for the sale whose uuid is `uuid` (its code the number, when it is one); an empty
// uuid marks nothing.
void ConfirmaEnvioVenda(service::Tdmp& dmp, model::TTipoDoc tipo, std::string_view uuid);

// Each runs on the upload engine: a row is marked only while it still sends what went up, and a
// row that cannot go up or that the cloud refuses waits alone. `dmp` must outlive each step.

}  // namespace talvery::sync
