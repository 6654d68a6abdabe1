// Mapping of TCheque onto cheques. The voucher number is read as a 64-bit integer.
#include "model/tills/cheque.hpp"

#include "framework/persistence/describe.hpp"

namespace talvery::model {

using persistence::attributes::tkInt64;

// Ties a cheque to its columns, including the kind letter and the three links that the reads of
// TChequeDao filter on. The voucher link is marked tkInt64 to match its Int64 member, since a
// number above 2147483647 does not fit in 32 bits. The issuer and the customer both read cliente,
// so they hold the same text after a read. The bank, till, customer and employee identifiers name
// no column.
TALVERY_DESCRIBE(TCheque, TableName("cheques"), KeyField("controle"))
    TALVERY_PROP(chq_cd_controle, FieldName("controle"))
    TALVERY_PROP(chq_ds_cheque, FieldName("cheque"))
    TALVERY_PROP(chq_dt_cheque, FieldName("movto"))
    TALVERY_PROP(chq_dt_bom_para, FieldName("bompar"))
    TALVERY_PROP(chq_ds_banco, FieldName("banco"))
    TALVERY_PROP(chq_cd_banco)
    TALVERY_PROP(chq_ds_agencia, FieldName("agencia"))
    TALVERY_PROP(chq_ds_cnpj_cpf, FieldName("cnpj"))
    TALVERY_PROP(chq_ds_emitente, FieldName("cliente"))
    TALVERY_PROP(chq_vl_cheque, FieldName("valor"))
    TALVERY_PROP(chq_ds_cmc7, FieldName("chq_ds_cmc7"))
    TALVERY_PROP(chq_cd_numero_vale, FieldName("numero_vale", tkInt64))
    TALVERY_PROP(chq_cd_prepago, FieldName("cd_prepago"))
    TALVERY_PROP(chq_fl_tipo_inclusao, FieldName("chq_fl_tipo_inclusao"))
    TALVERY_PROP(chq_tx_obs, FieldName("obs"))
    TALVERY_PROP(chq_ds_cliente, FieldName("cliente"))
    TALVERY_PROP(chq_ds_doc_troca_valores, FieldName("chq_ds_doc_troca_valores"))
    TALVERY_PROP(chq_cd_caixa)
    TALVERY_PROP(chq_cd_cliente)
    TALVERY_PROP(chq_cd_funcionario)
TALVERY_END_DESCRIBE

}  // namespace talvery::model
