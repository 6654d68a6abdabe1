// TNfceDao: the NFC-e documents the fiscal upload sends next, the pending document of one sale,
// and whether a sale has a document at all.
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
    // the state of their sale, each with its sale's cloud identifier (vnd_cd_venda, 0 for none),
    // in class words; `espera`, when not empty, one more condition over the statement's rows in
    // its class words (TNfce, TVenda). No limit: the upload takes its own after its waits.
    static std::string sqlPendentesComVenda(std::string_view espera);
    // The pending documents of the sales of the codes of $1, by the same rule with no
    // condition on the sale's kind, in class words.
    static const std::string& sqlPendentesDasVendas();
    // True when the sale of that code has a document, whatever its status and sent flag.
    static bool existeNfce(std::string_view pVenDsReferencia);
};

}  // namespace talvery::model
