// Mapping of TSubGrupo onto PRODUTO_SUB_GRUPO, every column named as its property.
#include "model/products/sub_grupo.hpp"

#include "framework/persistence/describe.hpp"

namespace talvery::model {

TALVERY_DESCRIBE(TSubGrupo, TableName("PRODUTO_SUB_GRUPO"), KeyField("psg_cd_produto_sub_grupo"))
    TALVERY_PROP(psg_cd_produto_sub_grupo, FieldName("psg_cd_produto_sub_grupo"))
    TALVERY_PROP(psg_cd_produto_grupo, FieldName("psg_cd_produto_grupo"))
    TALVERY_PROP(psg_ds_produto_sub_grupo, FieldName("psg_ds_produto_sub_grupo"))
    TALVERY_PROP(psg_cd_produto_sub_grupo_pai, FieldName("psg_cd_produto_sub_grupo_pai"))
    TALVERY_PROP(psg_cd_imagem, FieldName("psg_cd_imagem"))
TALVERY_END_DESCRIBE

}  // namespace talvery::model
