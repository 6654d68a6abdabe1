// The SAT statements in class words; the sale's code always travels bound.
#include "model/fiscal/sat_dao.hpp"

#include <string>

namespace talvery::model {

// Selects the receipts awaiting upload and tells whether a sale has one, matching both by the
// sale's local code. The pending query is only built here, once, for a caller to run; its inner
// join leaves out a receipt whose sale is not in TVenda.
const std::string& TSatDao::sqlPendentesComVenda() {
    static const std::string sql =
        "select TSat.* , coalesce( TVenda.ven_cd_venda , 0) as vnd_cd_venda ,"
        " TVenda.ven_tx_motivo_cancelamento as vnd_motivo from TSat"
        " inner join TVenda on TVenda.ven_ds_referencia = TSat.sat_ds_pedido"
        " where TSat.sat_fl_vintoraweb = 'N' and TSat.sat_fl_status = 'A'"
        " and TVenda.ven_cd_venda is not null and TVenda.ven_fl_tipo = 'S'";
    return sql;
}

bool TSatDao::existeSat(std::string_view pVenDsReferencia) {
    // One row settles the question, so the search stops at the first match and fetches no receipt
    // data.
    return !executaSql("select 1 from TSat where TSat.sat_ds_pedido = $1 limit 1",
                       {pVenDsReferencia})
                .isEmpty();
}

}  // namespace talvery::model
