// Mapping of TVendaAbasteceai onto venda_abasteceai. The generator names the serial key's
// sequence; no operation inserts the table, so it is never queried.
#include "model/products/venda_abasteceai.hpp"

#include "framework/persistence/describe.hpp"

namespace talvery::model {

// Binds the properties to the columns a sale's payment is read from. The key is
// vab_ds_venda_referencia, a text, so a lookup by key takes the sale's local reference and not a
// number from the sequence. Names match between property and column except for vab_ds_nsu, which
// is stored in vab_nsu: code that uses the column name directly has to write the short form. The
// cash and balance amounts each have their own vab_cd_venda_prazo column beside them.
TALVERY_DESCRIBE(TVendaAbasteceai, TableName("venda_abasteceai"),
                 KeyField("vab_ds_venda_referencia"),
                 GeneratedQry("select nextval('venda_abasteceai_vab_cd_venda_abastece_ai_seq') "))
    TALVERY_PROP(vab_fl_tipo, FieldName("vab_fl_tipo"))
    TALVERY_PROP(vab_ds_venda_referencia, FieldName("vab_ds_venda_referencia"))
    TALVERY_PROP(vab_ts_evento, FieldName("vab_ts_evento"))
    TALVERY_PROP(vab_ds_id_pedido, FieldName("vab_ds_id_pedido"))
    TALVERY_PROP(vab_ds_id_transacao, FieldName("vab_ds_id_transacao"))
    TALVERY_PROP(vab_ds_qr_code, FieldName("vab_ds_qr_code"))
    TALVERY_PROP(vab_vl_transacao, FieldName("vab_vl_transacao"))
    TALVERY_PROP(vab_vl_dinheiro, FieldName("vab_vl_dinheiro"))
    TALVERY_PROP(vab_cd_venda_prazo_dinheiro, FieldName("vab_cd_venda_prazo_dinheiro"))
    TALVERY_PROP(vab_vl_saldo, FieldName("vab_vl_saldo"))
    TALVERY_PROP(vab_cd_venda_prazo_saldo, FieldName("vab_cd_venda_prazo_saldo"))
    TALVERY_PROP(vab_vl_kmv_acumulado, FieldName("vab_vl_kmv_acumulado"))
    TALVERY_PROP(vab_vl_cash_back_acumulado, FieldName("vab_vl_cash_back_acumulado"))
    TALVERY_PROP(vab_tx_retorno, FieldName("vab_tx_retorno"))
    TALVERY_PROP(vab_ds_nsu, FieldName("vab_nsu"))
TALVERY_END_DESCRIBE

}  // namespace talvery::model
