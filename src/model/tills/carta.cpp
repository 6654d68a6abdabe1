// Mapping of TCarta onto carta; a new key comes from the table's sequence.
#include "model/tills/carta.hpp"

#include "framework/persistence/describe.hpp"

namespace talvery::model {

// Ties a freight letter to its columns, most of which have names unlike the properties, and draws
// the key of a new row from carta_codi_seq. Two numbers must be kept apart: codi is the local key,
// while cod_carta holds the letter's own number. ConsultaCartaPorTrocaValores filters on
// ncf_ds_doc_troca_valores, which this table turns into car_ds_doc_troca_valores, so renaming the
// property means changing that query too. The last two properties name no column and a read leaves
// them at 0.
TALVERY_DESCRIBE(TCarta, TableName("carta"), KeyField("codi"),
                 GeneratedQry("select nextval('carta_codi_seq' )"))
    TALVERY_PROP(not_cd_codigo, FieldName("codi"))
    TALVERY_PROP(not_vl_nota, FieldName("valor"))
    TALVERY_PROP(cli_ds_referencia, FieldName("clie"))
    TALVERY_PROP(not_dt_vencimento, FieldName("dtvc"))
    TALVERY_PROP(not_dt_movimento, FieldName("movto"))
    TALVERY_PROP(pra_ds_referencia, FieldName("prazo"))
    TALVERY_PROP(pdv_ds_referencia, FieldName("pdv"))
    TALVERY_PROP(not_ds_turno, FieldName("turno"))
    TALVERY_PROP(fun_ds_referencia, FieldName("matricula"))
    TALVERY_PROP(ven_ds_referencia, FieldName("cupom"))
    TALVERY_PROP(not_tx_obs, FieldName("obs"))
    TALVERY_PROP(ncf_ds_conhecimento, FieldName("conhecimento_frete"))
    TALVERY_PROP(ncf_ds_numero_documento, FieldName("cod_carta"))
    TALVERY_PROP(ncf_ds_placa, FieldName("placa"))
    TALVERY_PROP(ncf_ds_motorista, FieldName("motorista"))
    TALVERY_PROP(cta_cd_caixa_funcionario, FieldName("cta_cd_caixa_funcionario"))
    TALVERY_PROP(ncf_vl_peso_chegada, FieldName("cta_vl_peso_chegada"))
    TALVERY_PROP(nfc_js_dados, FieldName("cta_js_dados_calculo"))
    TALVERY_PROP(ncf_ds_doc_troca_valores, FieldName("car_ds_doc_troca_valores"))
    TALVERY_PROP(not_cd_prazo)
    TALVERY_PROP(not_cd_cliente)
TALVERY_END_DESCRIBE

}  // namespace talvery::model
