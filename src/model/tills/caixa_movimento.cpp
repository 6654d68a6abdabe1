// Mapping of TCaixaMovimento onto caixa_movimento; the database numbers new rows.
#include "model/tills/caixa_movimento.hpp"

#include "framework/persistence/describe.hpp"

namespace talvery::model {

// Ties the properties of a till movement to their columns, so that statements written in class
// words, such as the exchange read in TCaixaMovimentoDao, can be turned into table and column
// names. Property and column names agree except for the amount: cmo_vl_caixa_movimento lies over
// cmo_vl_valor. Class-word queries therefore use the property name, and raw SQL needs the column
// name. The business date is mapped to a text member, not to a date type.
TALVERY_DESCRIBE(TCaixaMovimento, TableName("caixa_movimento"), KeyField("cmo_cd_controle"))
    TALVERY_PROP(cmo_cd_controle, FieldName("cmo_cd_controle"))
    TALVERY_PROP(cmo_ds_historico, FieldName("cmo_ds_historico"))
    TALVERY_PROP(cmo_cd_plano_conta, FieldName("cmo_cd_plano_conta"))
    TALVERY_PROP(cmo_ds_turno, FieldName("cmo_ds_turno"))
    TALVERY_PROP(cmo_ds_pdv, FieldName("cmo_ds_pdv"))
    TALVERY_PROP(cmo_dt_movimento, FieldName("cmo_dt_movimento"))
    TALVERY_PROP(cmo_vl_caixa_movimento, FieldName("cmo_vl_valor"))
    TALVERY_PROP(cmo_ds_operador, FieldName("cmo_ds_operador"))
    TALVERY_PROP(cmo_fl_tipo, FieldName("cmo_fl_tipo"))
    TALVERY_PROP(cmo_bl_fundo_caixa, FieldName("cmo_bl_fundo_caixa"))
    TALVERY_PROP(cmo_cd_caixa_funcionario, FieldName("cmo_cd_caixa_funcionario"))
    TALVERY_PROP(cmo_fl_tipo_documento, FieldName("cmo_fl_tipo_documento"))
    TALVERY_PROP(cmo_ds_documento, FieldName("cmo_ds_documento"))
    TALVERY_PROP(cmo_ds_pdv_referencia, FieldName("cmo_ds_pdv_referencia"))
    TALVERY_PROP(cmo_ds_operador_referencia, FieldName("cmo_ds_operador_referencia"))
    TALVERY_PROP(cmo_ds_IntegracaoWeb, FieldName("cmo_ds_IntegracaoWeb"))
TALVERY_END_DESCRIBE

}  // namespace talvery::model
