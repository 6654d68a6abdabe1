// TPrePagoDao: the pre-paid movements the pre-paid upload sends next, and their sent mark.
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
    // cloud identifier waits for the registration. In the database's order.
    static List getItens();
    // The same selection as an open query, kept whole for the marks made from what it read.
    static persistence::Query linhasPendentes();
    // That selection's statement, in class words.
    static std::string sqlPendentes();
    // Marks the movement of that local code as sent (pre_ds_integracaoweb "S") and writes nothing
    // else of the row.
    static void ConfirmaPrePagoEnviado(TPrePago::Integer pPreCdPrePago);
    // That mark up to its key condition (the local code $1).
    static constexpr std::string_view kSqlConfirmaEnviado =
        "update Pre_Pago set pre_ds_integracaoweb = 'S' where pre_cd_pre_pago = $1";
};

}  // namespace talvery::model
