// Mapping of TParametrosSefaz onto parametros_sefaz, each property over the column of its name.
#include "model/fiscal/parametros_sefaz.hpp"

#include "framework/persistence/describe.hpp"

namespace talvery::model {

// Identifies a settings row by state and environment together, so one state can hold two rows,
// such as SP with psf_bl_producao true and SP with it false. The cloud's identifier,
// psf_cd_parametros_sefaz, is mapped as an ordinary column and takes no part in the key.
TALVERY_DESCRIBE(TParametrosSefaz, TableName("parametros_sefaz"), KeyField("psf_ds_uf"),
                 KeyField("psf_bl_producao"))
    TALVERY_PROP(psf_cd_parametros_sefaz, FieldName("psf_cd_parametros_sefaz"))
    TALVERY_PROP(psf_ds_uf, FieldName("psf_ds_uf"))
    TALVERY_PROP(psf_bl_producao, FieldName("psf_bl_producao"))
    TALVERY_PROP(psf_bl_nfe_sincrono, FieldName("psf_bl_nfe_sincrono"))
    TALVERY_PROP(psf_bl_nfce_sincrono, FieldName("psf_bl_nfce_sincrono"))
    TALVERY_PROP(psf_bl_emite_cnpj_nfce, FieldName("psf_bl_emite_cnpj_nfce"))
    TALVERY_PROP(psf_ds_hash_csrt, FieldName("psf_ds_hash_csrt"))
    TALVERY_PROP(psf_cd_id_csrt, FieldName("psf_cd_id_csrt"))
TALVERY_END_DESCRIBE

}  // namespace talvery::model
