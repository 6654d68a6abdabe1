// Mapping of TCupomDesconto onto cupom_desconto.
#include "model/loyalty/cupom_desconto.hpp"

#include "framework/persistence/describe.hpp"

namespace talvery::model {

TALVERY_DESCRIBE(TCupomDesconto, TableName("cupom_desconto"), KeyField("cud_cd_cupom_desconto"))
    TALVERY_PROP(cud_cd_cupom_desconto, FieldName("cud_cd_cupom_desconto"))
    TALVERY_PROP(cud_ds_descricao, FieldName("cud_ds_descricao"))
    TALVERY_PROP(cud_dt_cupom, FieldName("cud_dt_cupom"))
    // A coupon without validity: null in its nullable column, where the zero date would read
    // as expired long ago.
    TALVERY_PROP(cud_dt_validade, ZeroIsNull(), FieldName("cud_dt_validade"))
    TALVERY_PROP(cud_cd_tipo_desconto, FieldName("cud_cd_tipo_desconto"))
    TALVERY_PROP(cud_vl_valor, FieldName("cud_vl_valor"))
    TALVERY_PROP(cud_cd_inclusao, FieldName("cud_cd_inclusao"))
    TALVERY_PROP(cud_ds_md5, FieldName("cud_ds_md5"))
TALVERY_END_DESCRIBE

}  // namespace talvery::model
