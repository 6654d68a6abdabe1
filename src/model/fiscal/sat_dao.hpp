// TSatDao: the SAT receipts the fiscal upload sends next, and whether a sale has a receipt at
// all.
#pragma once

#include <string_view>

#include "framework/persistence/generic_dao.hpp"
#include "model/fiscal/sat.hpp"

namespace talvery::model {

class TSatDao : public persistence::TGenericDAO<TSat> {
  public:
    // Unsent receipts of status "A" whose sale the cloud accepted, each with its sale's cloud
    // identifier (vnd_cd_venda, 0 for none) and cancellation reason (vnd_motivo), in class
    // words. No limit: the upload takes its own after its waits.
    static const std::string& sqlPendentesComVenda();
    // True when the sale of that code has a receipt, whatever its status and sent flag.
    static bool existeSat(std::string_view pVenDsReferencia);
};

}  // namespace talvery::model
