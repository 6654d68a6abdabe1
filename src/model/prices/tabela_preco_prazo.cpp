// Mapping of TTabelaPrecoPrazo.
#include "model/prices/tabela_preco_prazo.hpp"

#include "framework/persistence/describe.hpp"

namespace talvery::model {

// Links a price table to a payment term by two identifiers; with no KeyField, TTabelaPrecoPrazoDao
// selects and deletes by tpp_cd_produto_tabela alone.
TALVERY_DESCRIBE(TTabelaPrecoPrazo, TableName("tabela_preco_prazo"))
    TALVERY_PROP(tpp_cd_produto_tabela, FieldName("tpp_cd_produto_tabela"))
    TALVERY_PROP(tpp_cd_prazo, FieldName("tpp_cd_prazo"))
TALVERY_END_DESCRIBE

}  // namespace talvery::model
