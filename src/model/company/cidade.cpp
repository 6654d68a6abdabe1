// Mapping of TCidade onto CIDADES.
#include "model/company/cidade.hpp"

#include "framework/persistence/describe.hpp"

namespace talvery::model {

// Binds the four members of the city entity to columns named differently from them, with CODIGO,
// held in cid_cd_cidade, as the key.
TALVERY_DESCRIBE(TCidade, TableName("CIDADES"), KeyField("CODIGO"))
    TALVERY_PROP(cid_cd_cidade, FieldName("CODIGO"))
    TALVERY_PROP(cid_ds_cidade, FieldName("NOME"))
    TALVERY_PROP(cid_ds_uf, FieldName("UF"))
    TALVERY_PROP(cid_ds_estado, FieldName("ESTADO"))
TALVERY_END_DESCRIBE

}  // namespace talvery::model
