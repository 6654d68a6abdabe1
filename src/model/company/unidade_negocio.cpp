// Mapping of TUnidadeNegocio onto unidade_negocio.
#include "model/company/unidade_negocio.hpp"

#include "framework/persistence/describe.hpp"

namespace talvery::model {

// Maps both properties to columns of the same name; limpaListaTabela spells out the class and key
// names, so renaming either affects it.
TALVERY_DESCRIBE(TUnidadeNegocio, TableName("unidade_negocio"),
                 KeyField("unn_cd_unidade_negocio"))
    TALVERY_PROP(unn_cd_unidade_negocio, FieldName("unn_cd_unidade_negocio"))
    TALVERY_PROP(unn_ds_fantasia, FieldName("unn_ds_fantasia"))
TALVERY_END_DESCRIBE

}  // namespace talvery::model
