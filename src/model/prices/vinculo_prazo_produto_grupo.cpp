// Mapping of TVinculoPrazoProdutoGrupo; the columns carry the property names.
#include "model/prices/vinculo_prazo_produto_grupo.hpp"

#include "framework/persistence/describe.hpp"

namespace talvery::model {

// Maps the three identifiers of a link straight to their columns, without setters; the key is the
// link's own identifier, so several links can share a term or a group.
TALVERY_DESCRIBE(TVinculoPrazoProdutoGrupo, TableName("vinculo_prazo_produto_grupo"),
                 KeyField("vpg_cd_vinculo_produto_grupo"))
    TALVERY_PROP(vpg_cd_vinculo_produto_grupo, FieldName("vpg_cd_vinculo_produto_grupo"))
    TALVERY_PROP(vpg_cd_produto_grupo, FieldName("vpg_cd_produto_grupo"))
    TALVERY_PROP(vpg_cd_prazo, FieldName("vpg_cd_prazo"))
TALVERY_END_DESCRIBE

}  // namespace talvery::model
