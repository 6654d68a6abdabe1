// The fiscal documents of accepted sales go up: each NFC-e in a packet of its own ("INCLUIR_NFCE"),
// the SAT receipts together or one by one ("INCLUIR_SAT"); and the orders whose NF-e note the
// cloud reports authorised ("CONSULTA_STATUS_NOTA_SAIDA") are marked finished. Beside them, two
// operations no step calls: the XML of cancelled NFC-e the cloud lacks sent again, and a back-
// office NF-e note marked sent.
#pragma once

#include <functional>
#include <string_view>

#include "json/json.hpp"
#include "model/fiscal/nfce.hpp"
#include "service/dm_principal.hpp"
#include "service/steps/steps.hpp"
#include "sync/common/confirma_enviado.hpp"

namespace talvery::sync {

// The NFC-e packet: an array holding the one document as its entity writes itself (upper-case
// names; zeros, empty texts and unset dates left out, so a sale without a cloud identifier
// sends no NFC_CD_VENDA).
json::Value PacoteNfce(const model::TNfce& pNfce);

// The upload of one document, as the NFC-e step and the sales upload both run it: writes
// "Integrando nfce da venda: " + the sale's code to the sales-only log, then, inside one guard,
// sets nfc_cd_venda to `cdVenda()`, sends PacoteNfce and marks the document sent only once the
// cloud accepted it, and only while it holds what row `row` of `lidas` read of it (a document
// the till changed on its way stays pending, see ConfirmaComoLido). A std::exception goes to
// the error log (which ends the process outside the sales-only run) and "-----> Falha na nfce
// da venda: " + the code to the sales-only log; the end of the process passes through.
void IntegraNfceVenda(service::Tdmp& dmp, model::TNfce& pNfce,
                      const std::function<model::TNfce::Integer()>& cdVenda,
                      const LinhasLidas& lidas, int row);

// Every pending NFC-e (TNfceDao::ConsultarNfcePendentes), in list order, through
// IntegraNfceVenda with the cloud identifier of its sale. A stop request of the sales-only run
// ends the step before the next document. `dmp` must outlive the step.
Step EnviarNfce(service::Tdmp& dmp);

// The pending SAT receipts (PostgreSQL only; at most 30), each with its sale's cloud identifier
// and cancellation reason. With pbEnvioIndividual each goes in a packet of its own and is marked
// once accepted; otherwise all go in one packet after the loop, and the receipts of that packet
// are marked once it was accepted. A stop request ends the step at once (in batch mode nothing
// is sent). Errors of one receipt are handled as in IntegraNfceVenda.
std::function<void(bool pbEnvioIndividual)> EnviarSat(service::Tdmp& dmp);

// Every NF-e note of an unsent, unfinished model "55" order is asked for its status, one query
// per note; an accepted reply whose STATUS is "A" finishes its orders. No guard: a reply that is
// not a JSON object, or a database error, reaches the caller.
Step ConfirmarNotaSaidaEnviada(service::Tdmp& dmp);

// Marks finished every order of that NF-e note (not logged); true when at least one changed.
bool ConfirmaPedidoFinalizado(service::Tdmp& dmp, int pVenCdNotaSaida);

// Asks the cloud for the sales whose cancelled NFC-e it holds without XML
// ("CONSULTAR_NFCE_CANCELADA_SEM_XML", an empty object; OBJ the cloud identifiers joined by
// commas) and sends the local documents of those sales as status "C" with their XML and key
// ("INCLUIR_XML_NFCE", one object per document). Nothing is marked locally. A refused reply or
// an empty list sends nothing; a list holding anything but integers raises
// persistence::ListaCodigosInvalidaError before any selection. The cycle does not call it.
void AtualizaNfcNaoEnviadas(service::Tdmp& dmp);

// Marks the back office's NF-e note `referencia` (NFSAI.NTFISCAL, bound) sent. The cycle does not
// call it.
void ConfirmaNotaSaida(service::Tdmp& dmp, std::string_view referencia);

}  // namespace talvery::sync
