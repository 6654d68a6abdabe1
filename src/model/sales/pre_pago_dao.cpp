// The due pre-paid movements: a movement that is the change of a sale waits until the sales
// upload has confirmed that sale, then goes up with the sale's cloud identifier.
#include "model/sales/pre_pago_dao.hpp"

#include <string>

#include "model/tills/caixa_dao.hpp"

namespace talvery::model {

std::string TPrePagoDao::sqlPendentes() {
    // A fixed text: nothing from outside enters it. A movement of a till not yet registered waits
    // for it: sent without its till, it would be accepted and the link lost for good.
    return "select Pre_Pago.*, ven_cd_venda as pre_cd_venda    from Pre_Pago "
           " left join Pedido ped on ped.pdv = pre_ds_pdv and ped.dtem = pre_dt_movimento"
           " and ped.codi = pre_ds_pedido "
           " where (pre_ds_integracaoweb = 'N' or pre_ds_integracaoweb is null) "
           "  and ((ped.codi is null) or (ped.ven_cd_venda > 0)) and not " +
           TCaixaDao::sqlCaixaNaoRegistrado("Pre_Pago.pre_dt_movimento", "Pre_Pago.pre_ds_turno",
                                            "Pre_Pago.pre_ds_pdv");
}

}  // namespace talvery::model
