// Mapping of TComplementos onto complementos.
#include "model/sales/complementos.hpp"

#include "framework/persistence/describe.hpp"

namespace talvery::model {

// Gives each property a column of the same name, keyed by cpm_cd_complemento with no key
// generator, since the identifier comes from the cloud. That key is the value TProdutoComplementos
// holds in pcm_cd_complemento, so a change to it would break those links.
TALVERY_DESCRIBE(TComplementos, TableName("complementos"), KeyField("cpm_cd_complemento"))
    TALVERY_PROP(cpm_cd_complemento, FieldName("cpm_cd_complemento"))
    TALVERY_PROP(cpm_ds_referencia, FieldName("cpm_ds_referencia"))
    TALVERY_PROP(cpm_ds_complemento, FieldName("cpm_ds_complemento"))
    TALVERY_PROP(cpm_cd_produto, FieldName("cpm_cd_produto"))
    TALVERY_PROP(cpm_vl_quantidade, FieldName("cpm_vl_quantidade"))
    TALVERY_PROP(cpm_vl_valor, FieldName("cpm_vl_valor"))
    TALVERY_PROP(cpm_ds_md5, FieldName("cpm_ds_md5"))
    TALVERY_PROP(cpm_bl_gratuito, FieldName("cpm_bl_gratuito"))
TALVERY_END_DESCRIBE

}  // namespace talvery::model
