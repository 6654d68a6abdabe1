// Mapping of TProdutoIntegracao onto produto_integracao.
#include "model/products/produto_integracao.hpp"

#include "framework/persistence/describe.hpp"

namespace talvery::model {

// Binds the partner price to its table, keyed by product, so a row is addressed by the product's
// identifier and nothing else.
TALVERY_DESCRIBE(TProdutoIntegracao, TableName("produto_integracao"), KeyField("pin_cd_produto"))
    TALVERY_PROP(pin_cd_produto, FieldName("pin_cd_produto"))
    TALVERY_PROP(pin_vl_preco_postoaki, FieldName("pin_vl_preco_postoaki"))
TALVERY_END_DESCRIBE

}  // namespace talvery::model
