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
    // The rows of that selection without its limit, each with its sale's cloud identifier
    // (vnd_cd_venda, 0 for none) and cancellation reason (vnd_motivo), in class words: for an
    // upload that takes the limit after its own waits.
    static const std::string& sqlPendentesComVenda();
    // Sets the sent flag of the receipt of pSat's sale; logged before it runs.
    static void ConfirmaSatEnviada(const TSat& pSat);
    // That mark up to its key condition (the sale's code $1).
    static constexpr std::string_view kSqlConfirmaEnviada =
        "update TSat set TSat.sat_fl_vintoraweb = 'S' where TSat.sat_ds_pedido = $1";
    // True when the sale of that code has a receipt, whatever its status and sent flag.
    static bool existeSat(std::string_view pVenDsReferencia);
};

}  // namespace talvery::model
