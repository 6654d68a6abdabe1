// Mapping of TTrocaValores onto troca_valores; a new key comes from the table's sequence.
#include "model/tills/troca_valores.hpp"

#include "framework/persistence/describe.hpp"

namespace talvery::model {

// Pairs the properties of a value exchange with columns of the same names; cli_ds_referencia alone
// has no column. The amounts are carried as the row holds them: nothing here adds the _e_ values
// into trv_vl_entrada or the _s_ values into trv_vl_saida. The data access class writes its
// queries with these class and property names, the pending selection filtering on
// trv_fl_integracaoweb, so renaming a property means changing those texts too. Keys come from
// nextval, which PostgreSQL does not undo on rollback, so gaps between them are normal.
TALVERY_DESCRIBE(TTrocaValores, TableName("troca_valores"), KeyField("trv_cd_troca_valores"),
                 GeneratedQry("select nextval('troca_valores_trv_cd_troca_valores_seq' ) "))
    TALVERY_PROP(trv_cd_troca_valores, FieldName("trv_cd_troca_valores"))
    TALVERY_PROP(trv_ds_documento, FieldName("trv_ds_documento"))
    TALVERY_PROP(trv_cd_cliente, FieldName("trv_cd_cliente"))
    TALVERY_PROP(trv_cd_funcionario, FieldName("trv_cd_funcionario"))
    TALVERY_PROP(trv_cd_caixa, FieldName("trv_cd_caixa"))
    TALVERY_PROP(trv_cd_caixa_funcionario, FieldName("trv_cd_caixa_funcionario"))
    TALVERY_PROP(trv_tx_obs, FieldName("trv_tx_obs"))
    TALVERY_PROP(trv_vl_entrada, FieldName("trv_vl_entrada"))
    TALVERY_PROP(trv_vl_saida, FieldName("trv_vl_saida"))
    TALVERY_PROP(trv_vl_e_cheque, FieldName("trv_vl_e_cheque"))
    TALVERY_PROP(trv_vl_e_dinheiro, FieldName("trv_vl_e_dinheiro"))
    TALVERY_PROP(trv_vl_e_carta_frete, FieldName("trv_vl_e_carta_frete"))
    TALVERY_PROP(trv_vl_e_vale, FieldName("trv_vl_e_vale"))
    TALVERY_PROP(trv_vl_s_servico, FieldName("trv_vl_s_servico"))
    TALVERY_PROP(trv_vl_s_cheque_troco, FieldName("trv_vl_s_cheque_troco"))
    TALVERY_PROP(trv_vl_s_vale, FieldName("trv_vl_s_vale"))
    TALVERY_PROP(trv_vl_s_dinheiro, FieldName("trv_vl_s_dinheiro"))
    TALVERY_PROP(trv_fl_status, FieldName("trv_fl_status"))
    TALVERY_PROP(trv_ts_inclusao, FieldName("trv_ts_inclusao"))
    TALVERY_PROP(trv_ts_cancelamento, FieldName("trv_ts_cancelamento"))
    TALVERY_PROP(trv_fl_integracaoweb, FieldName("trv_fl_integracaoweb"))
    TALVERY_PROP(trv_cd_idt, FieldName("trv_cd_idt"))
    TALVERY_PROP(trv_vl_e_cartao, FieldName("trv_vl_e_cartao"))
    TALVERY_PROP(trv_vl_e_tef, FieldName("trv_vl_e_tef"))
    TALVERY_PROP(trv_vl_s_taxa, FieldName("trv_vl_s_taxa"))
    TALVERY_PROP(cli_ds_referencia)
    TALVERY_PROP(trv_vl_e_transferencia_bancaria, FieldName("trv_vl_e_transferencia_bancaria"))
    TALVERY_PROP(trv_vl_s_transferencia_bancaria, FieldName("trv_vl_s_transferencia_bancaria"))
TALVERY_END_DESCRIBE

}  // namespace talvery::model
