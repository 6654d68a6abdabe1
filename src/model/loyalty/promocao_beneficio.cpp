// Mapping of TPromocaoBeneficio onto promocao_beneficio.
#include "model/loyalty/promocao_beneficio.hpp"

#include "framework/persistence/describe.hpp"

namespace talvery::model {

// Maps a promotion's benefit rows, keyed by their own code. The property pro_cd_produto has no
// column: TPromocaoBeneficioDao copies it into prb_cd_produto before the insert, so the product
// reaches the table only under that name.
TALVERY_DESCRIBE(TPromocaoBeneficio, TableName("promocao_beneficio"),
                 KeyField("prb_cd_promocao_beneficio"))
    TALVERY_PROP(prb_cd_promocao_beneficio, FieldName("prb_cd_promocao_beneficio"))
    TALVERY_PROP(prb_cd_promocao, FieldName("prb_cd_promocao"))
    TALVERY_PROP(prb_cd_produto, FieldName("prb_cd_produto"))
    TALVERY_PROP(pro_cd_produto)
    TALVERY_PROP(prb_vl_desconto, FieldName("prb_vl_desconto"))
    TALVERY_PROP(prb_bl_desconto_percentual, FieldName("prb_bl_desconto_percentual"))
TALVERY_END_DESCRIBE

}  // namespace talvery::model
