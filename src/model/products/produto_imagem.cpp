// Mapping of TProdutoImagem onto produto_imagem.
#include "model/products/produto_imagem.hpp"

#include "framework/persistence/describe.hpp"

namespace talvery::model {

// Binds the image entity to its table with the product as key, so a key alone cannot single out
// one picture.
TALVERY_DESCRIBE(TProdutoImagem, TableName("produto_imagem"), KeyField("pdi_cd_produto"))
    TALVERY_PROP(pdi_cd_produto, FieldName("pdi_cd_produto"))
    TALVERY_PROP(pdi_ds_chave_imagem, FieldName("pdi_ds_chave_imagem"))
TALVERY_END_DESCRIBE

}  // namespace talvery::model
