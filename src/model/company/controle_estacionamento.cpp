// Mapping of TControleEstacionamento onto CONTROLE_ESTACIONAMENTO.
#include "model/company/controle_estacionamento.hpp"

#include "framework/persistence/describe.hpp"

namespace talvery::model {

// Ties three members to columns of the same name and makes the first the key; pro_ds_produto and
// pro_cd_produto are listed without a FieldName, so they are properties that name no column.
TALVERY_DESCRIBE(TControleEstacionamento, TableName("CONTROLE_ESTACIONAMENTO"),
                 KeyField("cre_cd_controle_estacionamento"))
    TALVERY_PROP(cre_cd_controle_estacionamento, FieldName("cre_cd_controle_estacionamento"))
    TALVERY_PROP(cre_ds_md5, FieldName("cre_ds_md5"))
    TALVERY_PROP(cre_cd_produto, FieldName("cre_cd_produto"))
    TALVERY_PROP(pro_ds_produto)
    TALVERY_PROP(pro_cd_produto)
TALVERY_END_DESCRIBE

}  // namespace talvery::model
