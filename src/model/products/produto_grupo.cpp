// Mapping of TProdutoGrupo onto the site's older table GRUPOS.
#include "model/products/produto_grupo.hpp"

#include "framework/persistence/describe.hpp"

namespace talvery::model {

// Ties each property of a product group to its column in GRUPOS, where several older columns bear
// names unlike their properties. The key is the cloud's identifier in IDT, while the local code in
// CODI is an ordinary column, so finding a group by local code needs a condition of its own.
TALVERY_DESCRIBE(TProdutoGrupo, TableName("GRUPOS"), KeyField("IDT"))
    TALVERY_PROP(pgr_cd_produto_grupo, FieldName("IDT"))
    TALVERY_PROP(pgr_ds_produto_grupo, FieldName("GRUPO"))
    TALVERY_PROP(pgr_ds_referencia, FieldName("CODI"))
    TALVERY_PROP(pgr_fl_inforlub, FieldName("PGR_FL_INFORLUB"))
    TALVERY_PROP(pgr_ds_md5, FieldName("PGR_DS_MD5"))
    TALVERY_PROP(pgr_cd_imagem_touch, FieldName("IMAGEMTOUCH"))
    TALVERY_PROP(pgr_bl_cash_back, FieldName("PGR_BL_CASH_BACK"))
    TALVERY_PROP(pgr_bl_resgatar_cash_back, FieldName("PGR_BL_RESGATAR_CASH_BACK"))
    TALVERY_PROP(pgr_cd_imagem, FieldName("pgr_cd_imagem"))
    TALVERY_PROP(pgr_cd_nivel_autoatendimento, FieldName("pgr_cd_nivel_autoatendimento"))
TALVERY_END_DESCRIBE

}  // namespace talvery::model
