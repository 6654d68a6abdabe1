// TSat: the SAT receipt of a sale as the till writes it into SAT, keyed by the sale's local code.
// The cancellation fields carry the cloud's sac_ names over the table's sat_ columns.
#pragma once

#include "framework/persistence/entity.hpp"

namespace talvery::model {

class TSat : public persistence::TGenericEntity {
    TALVERY_ENTITY(TSat)

    String sat_tx_xml;
    TDate sat_dt_recibo;
    String sat_fl_status;  // only "A" is uploaded
    String sat_ds_pedido;  // the sale's local code; the key
    String sat_ds_chave;
    Integer sat_cd_numero = 0;
    String sat_fl_vintoraweb;           // sent flag: "N" pending, "S" accepted
    Integer sat_cd_numero_serie = 0;    // serial number of the SAT device
    String sac_tx_xml;                  // cancellation XML
    String sac_ds_chave;                // access key of the cancellation
    Integer sac_cd_numero = 0;          // number of the cancellation
    Integer sat_cd_venda = 0;           // the sale's cloud identifier, set by the upload
    String sat_tx_motivo_cancelamento;  // copied from the sale by the upload
};

}  // namespace talvery::model
