// Mapping of TAlteraPrecoProduto: no table, every property carried in JSON only.
#include "model/prices/altera_preco_produto.hpp"

#include "framework/persistence/describe.hpp"

namespace talvery::model {

TALVERY_DESCRIBE(TAlteraPrecoProduto)
    TALVERY_PROP(app_cd_altera_preco)
    TALVERY_PROP(app_cd_produto)
    TALVERY_PROP(app_vl_preco_anterior)
    TALVERY_PROP(app_vl_preco)
    TALVERY_PROP(app_vl_tabela_preco)
    TALVERY_PROP(app_vl_tabela_preco_anterior)
    TALVERY_PROP(app_vl_preco_venda_c)
    TALVERY_PROP(app_vl_preco_venda_anterior_c)
TALVERY_END_DESCRIBE

}  // namespace talvery::model
