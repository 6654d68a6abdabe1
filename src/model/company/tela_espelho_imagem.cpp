// Mapping of TTelaEspelhoImagem onto tela_espelho_imagem: every column named as its property.
#include "model/company/tela_espelho_imagem.hpp"

#include "framework/persistence/describe.hpp"

namespace talvery::model {

TALVERY_DESCRIBE(TTelaEspelhoImagem, TableName("tela_espelho_imagem"),
                 KeyField("tei_cd_tela_espelho_imagem"))
    TALVERY_PROP(tei_cd_tela_espelho_imagem, FieldName("tei_cd_tela_espelho_imagem"))
    TALVERY_PROP(tei_cd_ordem, FieldName("tei_cd_ordem"))
    TALVERY_PROP(arq_ds_chave, FieldName("arq_ds_chave"))
    TALVERY_PROP(pdv_ds_referencia, FieldName("pdv_ds_referencia"))
TALVERY_END_DESCRIBE

}  // namespace talvery::model
