// Mapping of TProdutoLocalizacao onto produto_localizacao: every column named as its property.
#include "model/products/produto_localizacao.hpp"

#include "framework/persistence/describe.hpp"

namespace talvery::model {

TALVERY_DESCRIBE(TProdutoLocalizacao, TableName("produto_localizacao"),
                 KeyField("plo_cd_localizacao"))
    TALVERY_PROP(plo_cd_localizacao, FieldName("plo_cd_localizacao"))
    TALVERY_PROP(plo_cd_unidade_negocio, FieldName("plo_cd_unidade_negocio"))
    TALVERY_PROP(plo_ds_localizacao, FieldName("plo_ds_localizacao"))
    TALVERY_PROP(plo_ds_md5, FieldName("plo_ds_md5"))
TALVERY_END_DESCRIBE

}  // namespace talvery::model
