// TSatDao: the SAT receipts the fiscal upload sends next, the write-back that marks a receipt
// sent, and whether a sale has a receipt at all.
#pragma once

#include <string_view>

#include "framework/persistence/generic_dao.hpp"
#include "model/fiscal/sat.hpp"

namespace talvery::model {

class TSatDao : public persistence::TGenericDAO<TSat> {
  public:
    // Unsent receipts of status "A" whose sale the cloud accepted; at most 30. Logs
    // "Sat Pendentes:" + the count.
    static List ConsultarSatPendentes();
    // Sets the sent flag of the receipt of pSat's sale; logged before it runs.
    static void ConfirmaSatEnviada(const TSat& pSat);
    // True when the sale of that code has a receipt, whatever its status and sent flag.
    static bool existeSat(std::string_view pVenDsReferencia);
};

}  // namespace talvery::model
