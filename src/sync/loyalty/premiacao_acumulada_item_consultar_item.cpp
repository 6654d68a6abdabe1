// The award-item download: one product of an award, no children.
#include "model/loyalty/premiacao_acumulada_item_dao.hpp"
#include "sync/loyalty/baixas_fidelidade.hpp"
#include "sync/loyalty/pedido_registro.hpp"

namespace talvery::sync {

// Builds the step that downloads one award item through the shared routine for records without
// children, handing it the table name, the entity's key field and the three names that make up the
// request.
DownloadStep premiacao_acumulada_item_consultar_item(service::Tdmp& dmp) {
    using model::TPremiacaoAcumuladaItem;
    return loyalty::baixaSemFilhos<TPremiacaoAcumuladaItem, model::TPremiacaoAcumuladaItemDao>(
        dmp, "premiacao_acumulada_item", &TPremiacaoAcumuladaItem::pai_cd_premiacao_acumul_item,
        {"PREMIACAO_ACUMULADA", "CONSULTA_PREMIACAO_ACUMULADA_ITEM",
         "PAI_CD_PREMIACAO_ACUMULADA_ITEM"});
}

}  // namespace talvery::sync
