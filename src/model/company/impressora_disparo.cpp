// Mapping of TImpressoraDisparo onto impressora_disparo, and the setter of the cloud's name
// for the lines between receipts.
#include "model/company/impressora_disparo.hpp"

#include "framework/persistence/describe.hpp"

namespace talvery::model {

// Maps the entity's properties to columns and routes the cloud's plural line count through a
// setter that fills two fields. Only the singular field has a column, so a value of 5 assigned
// through the setter reaches the table, while writing the plural field directly would leave the
// stored count as it was.
void TImpressoraDisparo::setImdCdLinhasEntreCupons(Integer value) {
    imd_cd_linhas_entre_cupons = value;
    imd_cd_linha_entre_cupons = value;
}

// imd_cd_impressora_disparo also has no FieldName, so the cloud's identifier stays in the object
// and the local key imd_cd_impressora identifies the row.
TALVERY_DESCRIBE(TImpressoraDisparo, TableName("impressora_disparo"), KeyField("imd_cd_impressora"))
    TALVERY_PROP(imd_cd_impressora, FieldName("imd_cd_impressora"))
    TALVERY_PROP(imd_ds_porta, FieldName("imd_ds_porta"))
    TALVERY_PROP(imd_ds_modelo, FieldName("imd_ds_modelo"))
    TALVERY_PROP(imd_bl_corta_papel, FieldName("imd_bl_corta_papel"))
    TALVERY_PROP(imd_cd_velocidade_porta, FieldName("imd_cd_velocidade_porta"))
    TALVERY_PROP(imd_cd_espaco_linhas, FieldName("imd_cd_espaco_linhas"))
    TALVERY_PROP(imd_cd_linha_entre_cupons, FieldName("imd_cd_linha_entre_cupons"))
    TALVERY_PROP(imd_ds_md5, FieldName("imd_ds_md5"))
    TALVERY_PROP(imd_bl_pedido_cozinha, FieldName("imd_bl_pedido_cozinha"))
    TALVERY_PROP(imd_cd_impressora_disparo)
    TALVERY_PROP(imd_cd_linhas_entre_cupons, Setter(&TImpressoraDisparo::setImdCdLinhasEntreCupons))
TALVERY_END_DESCRIBE

}  // namespace talvery::model
