// Mapping of TCupomDescontoProduto onto cupom_desconto_produto.
#include "model/loyalty/cupom_desconto_produto.hpp"

#include "framework/persistence/describe.hpp"

namespace talvery::model {

// Maps a coupon's product rows, keyed by their own cloud identifier. The property
// pro_ds_referencia has no column: it is the input from which TCupomDescontoProdutoDao derives
// cdp_ds_produto before the insert.
TALVERY_DESCRIBE(TCupomDescontoProduto, TableName("cupom_desconto_produto"),
                 KeyField("cdp_cd_cupom_desconto_produto"))
    TALVERY_PROP(cdp_cd_cupom_desconto_produto, FieldName("cdp_cd_cupom_desconto_produto"))
    TALVERY_PROP(cdp_cd_cupom_desconto, FieldName("cdp_cd_cupom_desconto"))
    TALVERY_PROP(cdp_cd_produto, FieldName("cdp_cd_produto"))
    TALVERY_PROP(cdp_ds_produto, FieldName("cdp_ds_produto"))
    TALVERY_PROP(pro_ds_referencia)
TALVERY_END_DESCRIBE

}  // namespace talvery::model
