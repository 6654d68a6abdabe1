// Mapping of TProdutoCodigoBarra onto PRODUTO_CBARRA.
#include "model/products/produto_codigo_barra.hpp"

#include "framework/persistence/describe.hpp"

namespace talvery::model {

// Maps a product's barcode rows, keyed by the product reference in CODPRODUTO; pcb_cd_produto is
// described without a column, so the reference is what ties a stored row to its product.
TALVERY_DESCRIBE(TProdutoCodigoBarra, TableName("PRODUTO_CBARRA"), KeyField("CODPRODUTO"))
    TALVERY_PROP(pcb_ds_produto_referencia, FieldName("CODPRODUTO"))
    TALVERY_PROP(pcb_ds_produto_codigo_barra, FieldName("CBARRA"))
    TALVERY_PROP(pcb_bl_principal, FieldName("pcb_bl_principal"))
    TALVERY_PROP(pcb_cd_produto)
TALVERY_END_DESCRIBE

}  // namespace talvery::model
