// Mapping of TPdvConfiguracao onto CONFIGPISTA; CONTROLE, integracaoweb and
// pdc_fl_situacao_chave stay with the statements of the configuration upload.
#include "model/company/pdv_configuracao.hpp"

#include "framework/persistence/describe.hpp"

namespace talvery::model {

TALVERY_DESCRIBE(TPdvConfiguracao, TableName("CONFIGPISTA"), KeyField("pdc_cd_pdv_configuracao"))
    TALVERY_PROP(pdc_cd_pdv_configuracao, FieldName("pdc_cd_pdv_configuracao"))
    TALVERY_PROP(pdv_ds_referencia, FieldName("codpdv"))
    TALVERY_PROP(pdc_ds_chave, FieldName("CHAVE_CONFIGURACAO"))
    TALVERY_PROP(pdc_ds_valor, FieldName("VALOR_CONFIGURACAO"))
    TALVERY_PROP(pdc_ds_valor_padrao, FieldName("VALOR_PADRAO"))
    TALVERY_PROP(pdc_ds_descricao, FieldName("DESCRICAO"))
    TALVERY_PROP(pdc_fl_grupo, FieldName("TIPO"))
    TALVERY_PROP(pdc_ds_grupo, FieldName("GRUPO"))
TALVERY_END_DESCRIBE

}  // namespace talvery::model
