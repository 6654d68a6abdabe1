// TCartao: one card payment recorded at the station (CARTES) by the tills. This service only
// reads the rows for its uploads and marks them sent.
#pragma once

#include "framework/persistence/entity.hpp"

namespace talvery::model {

class TCartao : public persistence::TGenericEntity {
    TALVERY_ENTITY(TCartao)

    Integer car_cd_referencia = 0;      // local code; the key
    String car_ds_autorizacao;          // authorisation code
    TDate car_dt_bom_para;              // date the amount is good for
    Double car_vl_cartao = 0;           // amount
    String adm_ds_referencia;           // the administrator's local code
    String ven_ds_referencia;           // the sale's local code
    String car_fl_enviado;              // null or "N": pending; "S": accepted by the cloud
    String car_fl_tipo_transacao;       // passed through
    Int64 car_cd_numero_vale = 0;       // voucher the card paid
    Integer car_cd_prepago = 0;         // pre-paid credit the card paid
    String car_fl_tipo_inclusao;        // "V" voucher, "E" pre-paid credit, "P" any other
    TDate car_dt_movimento;             // business date of the till
    String car_ds_nsu;                  // the acquirer's sequence number
    String car_ds_doc_troca_valores;    // document of the value exchange
    String car_ds_matricula;            // the employee's registration number
    Integer car_cd_administradora = 0;  // the administrator's cloud identifier
    Integer car_cd_caixa = 0;           // the till's cloud identifier; set by uploads, not stored
    Integer car_cd_cliente = 0;         // the customer's; set by uploads, not stored
    Integer car_cd_funcionario = 0;     // the employee's; set by uploads, not stored
    Integer car_cd_servico = 0;         // the till movement the card belongs to
    String cli_ds_referencia;           // the customer's local code
    String car_ds_turno;                // shift of the till
    String car_ds_pdv_referencia;       // the till terminal's local code
};

}  // namespace talvery::model
