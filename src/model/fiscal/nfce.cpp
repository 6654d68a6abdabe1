// Mapping of TNfce onto NFCE.
#include "model/fiscal/nfce.hpp"

#include "framework/persistence/describe.hpp"

namespace talvery::model {

// Pairs the entity's fields with the columns of NFCE, several under another name: nfc_cd_numero is
// nfc_cd_nota, and nfc_dt_emissao is nfc_dt_recibo. The key is the sale's code, so it does not
// single out a row when a sale has more than one document.
TALVERY_DESCRIBE(TNfce, TableName("NFCE"), KeyField("NFC_CD_PEDIDO"))
    TALVERY_PROP(nfc_ds_pedido, FieldName("NFC_CD_PEDIDO"))
    TALVERY_PROP(nfc_ds_chave, FieldName("nfc_ds_chave"))
    TALVERY_PROP(nfc_cd_numero, FieldName("nfc_cd_nota"))
    TALVERY_PROP(nfc_tx_xml, FieldName("NFC_DS_XML"))
    TALVERY_PROP(nfc_fl_status, FieldName("nfc_fl_status"))
    TALVERY_PROP(nfc_dt_emissao, FieldName("nfc_dt_recibo"))
    TALVERY_PROP(nfc_fl_vintoraweb, FieldName("nfc_fl_vintoraweb"))
    TALVERY_PROP(nfc_cd_serie, FieldName("nfc_cd_serie"))
    TALVERY_PROP(nfc_ds_protocolo, FieldName("nfc_ds_protocolo"))
    TALVERY_PROP(nfc_tx_xml_cancelamento, FieldName("nfc_tx_xml_cancelamento"))
    TALVERY_PROP(nfc_tx_motivo_cancelamento, FieldName("nfc_tx_motivo_cancelamento"))
    TALVERY_PROP(nfc_cd_venda)
    TALVERY_PROP(nfc_ds_protocolo_cancelamento, FieldName("nfc_ds_protocolo_cancelamento"))
TALVERY_END_DESCRIBE

}  // namespace talvery::model
