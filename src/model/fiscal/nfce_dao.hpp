// TNfceDao: the NFC-e documents the fiscal upload sends next, the pending document of one sale,
// the write-back that marks a document sent, and whether a sale has a document at all.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/persistence/generic_dao.hpp"
#include "framework/persistence/query.hpp"
#include "model/fiscal/nfce.hpp"

namespace talvery::model {

class TNfceDao : public persistence::TGenericDAO<TNfce> {
  public:
    // Unsent documents of status "A" whose sale the cloud accepted, and of status "I" whatever
    // the state of their sale; at most 50. Logs "Nfce Pendentes:" + the count.
    static List ConsultarNfcePendentes() { return ConsultarNfcePendentesSalvo({}); }
    // The same, less the documents `espera` holds back: one more condition over the
    // statement's rows in its class words (TNfce, TVenda), applied before the limit is taken;
    // none when empty.
    static List ConsultarNfcePendentesSalvo(std::string_view espera);
    // The rows of that selection without its limit, each with its sale's cloud identifier
    // (vnd_cd_venda, 0 for none), in class words: for an upload that takes the limit after its
    // own waits.
    static std::string sqlPendentesComVenda(std::string_view espera);
    // The pending document of the sale of that code, by the same rule and without a limit; an
    // object whose nfc_ds_pedido is empty when there is none.
    static std::unique_ptr<TNfce> ConsultarNfcePendente(std::string_view codigoPedido);
    // The pending documents of the sales of those codes, by the same rule, in one statement
    // (none for an empty list); in no particular order.
    static List ConsultarNfcePendentes(const std::vector<std::string>& codigosPedido);
    // That statement, the codes its $1.
    static const std::string& sqlPendentesDasVendas();
    // Sets the sent flag of the document of pNfce's sale; logged before it runs. A row that has
    // gone meanwhile changes nothing.
    static void ConfirmaNfceEnviada(const TNfce& pNfce);
    // That mark up to its key condition (the sale's code $1).
    static constexpr std::string_view kSqlConfirmaEnviada =
        "update TNfce set TNfce.nfc_fl_vintoraweb = 'S' where TNfce.nfc_ds_pedido = $1";
    // True when the sale of that code has a document, whatever its status and sent flag.
    static bool existeNfce(std::string_view pVenDsReferencia);
};

}  // namespace talvery::model
