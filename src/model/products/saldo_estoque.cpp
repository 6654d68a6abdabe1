// Mapping of TSaldoEstoque onto SALDO_ESTOQUE, keyed by location then product.
#include "model/products/saldo_estoque.hpp"

#include "framework/persistence/describe.hpp"

namespace talvery::model {

TALVERY_DESCRIBE(TSaldoEstoque, TableName("SALDO_ESTOQUE"), KeyField("sle_cd_estoque"),
                 KeyField("sle_cd_produto"))
    TALVERY_PROP(sle_cd_produto, FieldName("sle_cd_produto"))
    TALVERY_PROP(sle_vl_padrao, FieldName("sle_vl_padrao"))
    TALVERY_PROP(sle_vl_estoque, FieldName("sle_vl_estoque"))
    TALVERY_PROP(sle_cd_estoque, FieldName("sle_cd_estoque"))
TALVERY_END_DESCRIBE

}  // namespace talvery::model
