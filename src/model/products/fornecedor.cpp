// Mapping of TFornecedor onto fornecedor. The reference column is declared for the class's
// readers; nothing looks a supplier up by it.
#include "model/products/fornecedor.hpp"

#include "framework/persistence/describe.hpp"

namespace talvery::model {

TALVERY_DESCRIBE(TFornecedor, TableName("fornecedor"), KeyField("for_cd_fornecedor"),
                 ReferenceField("for_ds_referencia"))
    TALVERY_PROP(for_cd_fornecedor, FieldName("for_cd_fornecedor"))
    TALVERY_PROP(for_ds_referencia, FieldName("for_ds_referencia"))
    TALVERY_PROP(for_ds_cnpj_cpf, FieldName("for_ds_cnpj_cpf"))
    TALVERY_PROP(for_ds_fantasia, FieldName("for_ds_fantasia"))
    TALVERY_PROP(for_ds_md5, FieldName("for_ds_md5"))
TALVERY_END_DESCRIBE

}  // namespace talvery::model
