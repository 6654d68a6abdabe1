// Mapping of TTelaEspelhoProduto onto tela_espelho_produto: every column named as its property.
#include "model/company/tela_espelho_produto.hpp"

#include "framework/persistence/describe.hpp"

namespace talvery::model {

TALVERY_DESCRIBE(TTelaEspelhoProduto, TableName("tela_espelho_produto"),
                 KeyField("tep_cd_tela_espelho_produto"))
    TALVERY_PROP(tep_cd_tela_espelho_produto, FieldName("tep_cd_tela_espelho_produto"))
    TALVERY_PROP(tep_cd_ordem, FieldName("tep_cd_ordem"))
    TALVERY_PROP(tep_cd_produto, FieldName("tep_cd_produto"))
    TALVERY_PROP(pdv_ds_referencia, FieldName("pdv_ds_referencia"))
TALVERY_END_DESCRIBE

}  // namespace talvery::model
