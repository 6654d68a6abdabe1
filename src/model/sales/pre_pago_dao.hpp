// TPrePagoDao: the pre-paid movements the pre-paid upload sends next.
#pragma once

#include <string>

#include "framework/persistence/generic_dao.hpp"
#include "model/sales/pre_pago.hpp"

namespace talvery::model {

class TPrePagoDao : public persistence::TGenericDAO<TPrePago> {
  public:
    // The movements not yet sent ("N" or null) whose sale, when a local sale of the same
    // terminal, day and code exists, the cloud has accepted; each carries that sale's cloud
    // identifier in pre_cd_venda (0 without a sale). A movement whose till exists without its
    // cloud identifier waits for the registration. In class words, in the database's order.
    static std::string sqlPendentes();
};

}  // namespace talvery::model
