// Mapping of TClienteProduto onto clientes_produtos, and its product-code setter.
#include "model/customers/cliente_produto.hpp"

#include "framework/persistence/describe.hpp"
#include "model/products/codigo_produto.hpp"

namespace talvery::model {

// Normalises the product code on its way into the entity and maps the entity to its table. Keys
// are compared as stored, so the code must take one form everywhere.
void TClienteProduto::setProDsReferencia(String value) {
    pro_ds_referencia = codigoLocalProduto(value);
}

// Naming the setter here makes mapped writes to codpro pass through it too.
TALVERY_DESCRIBE(TClienteProduto, TableName("clientes_produtos"), KeyField("cliente"),
                 KeyField("codpro"))
    TALVERY_PROP(clp_cd_cliente_produto)
    TALVERY_PROP(clp_cd_cliente)
    TALVERY_PROP(clp_cd_produto)
    TALVERY_PROP(pro_ds_referencia, Setter(&TClienteProduto::setProDsReferencia),
                 FieldName("codpro"))
    TALVERY_PROP(cli_ds_referencia, FieldName("cliente"))
TALVERY_END_DESCRIBE

}  // namespace talvery::model
