// TNfce: the NFC-e document of a sale as the till writes it into NFCE, keyed by the sale's local
// code; this service only uploads it and marks it sent.
#pragma once

#include "framework/persistence/entity.hpp"

namespace talvery::model {

class TNfce : public persistence::TGenericEntity {
    TALVERY_ENTITY(TNfce)

    String nfc_ds_pedido;  // the sale's local code (CODI of PEDIDO); the key
    String nfc_ds_chave;   // access key of the document
    Integer nfc_cd_numero = 0;
    String nfc_tx_xml;
    String nfc_fl_status;  // one-letter status, null while none is set
    TDate nfc_dt_emissao;
    String nfc_fl_vintoraweb;  // sent flag: "N" pending, "S" accepted by the cloud
    Integer nfc_cd_serie = 0;
    String nfc_ds_protocolo;
    String nfc_tx_xml_cancelamento;
    String nfc_tx_motivo_cancelamento;
    Integer nfc_cd_venda = 0;  // the sale's cloud identifier, set by the upload
    String nfc_ds_protocolo_cancelamento;
};

}  // namespace talvery::model
