// Mapping of TProdutoLocalizacaoItem onto produto_localizacao_item: every column named as its
// property.
#include "model/products/produto_localizacao_item.hpp"

#include "framework/persistence/describe.hpp"

namespace talvery::model {

TALVERY_DESCRIBE(TProdutoLocalizacaoItem, TableName("produto_localizacao_item"),
                 KeyField("pli_cd_localizacao_item"))
    TALVERY_PROP(pli_cd_localizacao_item, FieldName("pli_cd_localizacao_item"))
    TALVERY_PROP(pli_cd_localizacao, FieldName("pli_cd_localizacao"))
    TALVERY_PROP(pli_cd_produto, FieldName("pli_cd_produto"))
    TALVERY_PROP(pli_ds_md5, FieldName("pli_ds_md5"))
TALVERY_END_DESCRIBE

}  // namespace talvery::model
