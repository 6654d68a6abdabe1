// The fiscal documents of accepted sales go up: each NFC-e in a packet of its own ("INCLUIR_NFCE"),
// the SAT receipts together or one by one ("INCLUIR_SAT"); and the orders whose NF-e note the
// cloud reports authorised ("CONSULTA_STATUS_NOTA_SAIDA") are marked finished. Beside them, two
// operations no step calls: the XML of cancelled NFC-e the cloud lacks sent again, and a back-
// office NF-e note marked sent.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "service/dm_principal.hpp"
#include "service/steps/steps.hpp"
#include "sync/common/envio.hpp"

namespace talvery::sync {

// A sale the cloud has just numbered: its code and the cloud's identifier.
struct NfceDaVenda {
    std::string codigo;
    std::int64_t venda = 0;
};

// The NFC-e of the sales the sales upload's reply numbered, as that upload runs it: the
// unsent documents of those sales read in one statement, then each sent in the order of
// `vendas` in a packet of its own ("Integrando nfce da venda: " + the sale's code to the
// sales-only log), an array holding the one document as its entity writes itself with
// nfc_cd_venda the identifier given; those the cloud accepted are marked sent together, each
// only while it holds what the statement read of it. A std::exception of one document goes to
// the error log (which ends the process outside the sales-only run) and "-----> Falha na nfce
// da venda: " + the code to the sales-only log; the accepted ones are marked before the end of
// the process passes through.
void EnviaNfcesDasVendas(service::Tdmp& dmp, std::span<const NfceDaVenda> vendas);

// Every pending NFC-e (at most 50; one of status "I" whose sale has still to go up waits for
// it), in the selection's order, each in a packet of its own with its sale's cloud identifier
// and marked once accepted, as EnviaNfcesDasVendas does. A stop request of the sales-only run
// ends the step before the next document. `dmp` must outlive the step.
Step EnviarNfce(service::Tdmp& dmp);

// The pending SAT receipts (PostgreSQL only; at most 30), each with its sale's cloud identifier
// and cancellation reason. With pbEnvioIndividual each goes in a packet of its own and is marked
// once accepted; otherwise all go in one packet after the loop, and the receipts of that packet
// are marked once it was accepted. A stop request ends the step at once (in batch mode nothing
// is sent). Errors of one receipt are handled as in EnviaNfcesDasVendas.
std::function<void(bool pbEnvioIndividual)> EnviarSat(service::Tdmp& dmp);

// Every NF-e note of an unsent, unfinished model "55" order is asked for its status, one query
// per note, in the notes' order; an accepted reply whose STATUS is "A" finishes its orders, each
// only while it is as the selection read it. No guard: a reply that is not a JSON object, or a
// database error, reaches the caller.
Step ConfirmarNotaSaidaEnviada(service::Tdmp& dmp);

// Marks finished, as the status question's mark does, every order of that NF-e note still as
// its selection reads it (not logged); true when at least one changed.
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

// The NFC-e upload and the SAT receipts' upload as EnviarNfce and EnviarSat run them.
Envio EnvioDasNfces();
Envio EnvioDosSats();
// The document of the sale of code `pedido` marked sent as its upload marks it, only while it
// is pending and builds the packet it would send now. The cycle does not call them.
void ConfirmaNfceEnviada(service::Tdmp& dmp, std::string_view pedido);
void ConfirmaSatEnviada(service::Tdmp& dmp, std::string_view pedido);

}  // namespace talvery::sync
