// Mapping of TProdutoTabela.
#include "model/prices/produto_tabela.hpp"

#include "framework/persistence/describe.hpp"

namespace talvery::model {

// Ties a price table to TABELA_PRECO under the cloud's own identifier. No query generates the key
// here, unlike in TPrecoProgramado, so prt_cd_produto_tabela must be set before a row is inserted.
TALVERY_DESCRIBE(TProdutoTabela, TableName("TABELA_PRECO"), KeyField("PRT_CD_PRODUTO_TABELA"))
    TALVERY_PROP(prt_cd_produto_tabela, FieldName("PRT_CD_PRODUTO_TABELA"))
    TALVERY_PROP(prt_ds_produto_tabela, FieldName("PRT_DS_PRODUTO_TABELA"))
    TALVERY_PROP(prt_ds_md5, FieldName("PRT_DS_MD5"))
    TALVERY_PROP(prt_bl_ativo, FieldName("PRT_BL_ATIVO"))
    TALVERY_PROP(prt_ds_dias_permitidos, FieldName("prt_ds_dias_permitidos"))
TALVERY_END_DESCRIBE

}  // namespace talvery::model
