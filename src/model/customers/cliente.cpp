// Mapping of TCliente onto CLIENTES.
#include "model/customers/cliente.hpp"

#include "framework/persistence/describe.hpp"

namespace talvery::model {

// Maps four columns of CLIENTES that TClienteBean maps too, under the same IDT key, so a renamed
// column must be changed in both.
TALVERY_DESCRIBE(TCliente, TableName("CLIENTES"), KeyField("IDT"))
    TALVERY_PROP(cli_cd_cliente, FieldName("IDT"))
    TALVERY_PROP(cli_ds_referencia, FieldName("CLI_COD_A"))
    TALVERY_PROP(cun_fl_ativo, FieldName("ATIVO"))
    TALVERY_PROP(cli_ds_cnpj_cpf, FieldName("cgccpf"))
TALVERY_END_DESCRIBE

}  // namespace talvery::model
