// Mapping of TTabelaPrecoCliente.
#include "model/prices/tabela_preco_cliente.hpp"

#include "framework/persistence/describe.hpp"

namespace talvery::model {

// Links a price table to a customer by two identifiers; with no KeyField, TTabelaPrecoClienteDao
// selects and deletes by tpc_cd_produto_tabela alone.
TALVERY_DESCRIBE(TTabelaPrecoCliente, TableName("tabela_preco_cliente"))
    TALVERY_PROP(tpc_cd_produto_tabela, FieldName("tpc_cd_produto_tabela"))
    TALVERY_PROP(tpc_cd_cliente, FieldName("tpc_cd_cliente"))
TALVERY_END_DESCRIBE

}  // namespace talvery::model
