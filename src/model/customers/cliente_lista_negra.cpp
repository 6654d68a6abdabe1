// Mapping of TClienteListaNegra onto PESSOA_LISTA_NEGRA.
#include "model/customers/cliente_lista_negra.hpp"

#include "framework/persistence/describe.hpp"

namespace talvery::model {

// Binds the tax number and its remark; the row number the table assigns has no property, so a
// record read back lacks it.
TALVERY_DESCRIBE(TClienteListaNegra, TableName("PESSOA_LISTA_NEGRA"), KeyField("CLN_DS_CNPJ_CPF"))
    TALVERY_PROP(cln_ds_cnpj_cpf, FieldName("CLN_DS_CNPJ_CPF"))
    TALVERY_PROP(cln_ds_observacao, FieldName("CLN_DS_OBSERVACAO"))
TALVERY_END_DESCRIBE

}  // namespace talvery::model
