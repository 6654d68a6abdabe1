// Mapping of TComanda onto comanda.
#include "model/sales/comanda.hpp"

#include "framework/persistence/describe.hpp"

namespace talvery::model {

// Gives each property a column of the same name. No GeneratedQry is declared, as the key arrives
// with the cloud's record; the number on the card is separate, so key 900 may carry
// cmd_cd_referencia 15.
TALVERY_DESCRIBE(TComanda, TableName("comanda"), KeyField("cmd_cd_comanda"))
    TALVERY_PROP(cmd_cd_comanda, FieldName("cmd_cd_comanda"))
    TALVERY_PROP(cmd_cd_referencia, FieldName("cmd_cd_referencia"))
    TALVERY_PROP(cmd_ds_codigo_barra, FieldName("cmd_ds_codigo_barra"))
    TALVERY_PROP(cmd_bl_extraviada, FieldName("cmd_bl_extraviada"))
    TALVERY_PROP(cmd_bl_cortesia, FieldName("cmd_bl_cortesia"))
    TALVERY_PROP(cmd_ds_md5, FieldName("cmd_ds_md5"))
    TALVERY_PROP(cmd_cd_centro_custo, FieldName("cmd_cd_centro_custo"))
TALVERY_END_DESCRIBE

}  // namespace talvery::model
