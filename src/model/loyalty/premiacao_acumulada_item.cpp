// Mapping of TPremiacaoAcumuladaItem.
#include "model/loyalty/premiacao_acumulada_item.hpp"

#include "framework/persistence/describe.hpp"

namespace talvery::model {

// Keys an item by its own cloud identifier, so award and product are plain columns and one award
// can have many items. KeyField and the first property's FieldName spell the same column and must
// change together.
TALVERY_DESCRIBE(TPremiacaoAcumuladaItem, TableName("premiacao_acumulada_item"),
                 KeyField("pai_cd_premiacao_acumul_item"))
    TALVERY_PROP(pai_cd_premiacao_acumul_item, FieldName("pai_cd_premiacao_acumul_item"))
    TALVERY_PROP(pai_cd_premiacao_acumulada, FieldName("pai_cd_premiacao_acumulada"))
    TALVERY_PROP(pai_cd_produto, FieldName("pai_cd_produto"))
    TALVERY_PROP(pai_vl_quant_min_premiacao, FieldName("pai_vl_quant_min_premiacao"))
    TALVERY_PROP(pai_vl_fator_premiacao, FieldName("pai_vl_fator_premiacao"))
    TALVERY_PROP(pai_ds_md5, FieldName("pai_ds_md5"))
    TALVERY_PROP(pai_vl_quant_vias_cupom, FieldName("pai_vl_quant_vias_cupom"))
TALVERY_END_DESCRIBE

}  // namespace talvery::model
