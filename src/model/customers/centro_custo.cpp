// Mapping of TCentroCusto onto CENTROCUSTO.
#include "model/customers/centro_custo.hpp"

#include "framework/persistence/describe.hpp"

namespace talvery::model {

// Maps a cost centre onto older column names: the key is stored in IDT, the local code in CODCC
// and the name in CENTCU.
TALVERY_DESCRIBE(TCentroCusto, TableName("CENTROCUSTO"), KeyField("IDT"))
    TALVERY_PROP(ccu_cd_centro_custo, FieldName("IDT"))
    TALVERY_PROP(ccu_ds_referencia, FieldName("CODCC"))
    TALVERY_PROP(ccu_ds_centro_custo, FieldName("CENTCU"))
    TALVERY_PROP(ccu_ds_md5, FieldName("ccu_ds_md5"))
TALVERY_END_DESCRIBE

}  // namespace talvery::model
