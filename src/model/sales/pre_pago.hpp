// TPrePago: one movement of a customer's pre-paid balance (a credit paid at a till, the change
// of a sale turned into credit), as the point of sale records it in pre_pago.
#pragma once

#include "framework/persistence/entity.hpp"

namespace talvery::model {

class TPrePago : public persistence::TGenericEntity {
    TALVERY_ENTITY(TPrePago)

    Integer pre_cd_pre_pago = 0;         // local code of the movement, the key
    TDateTime pre_ts_evento;             // moment of the movement
    Double pre_vl_pre_pago = 0;          // amount
    String pre_fl_tipo;                  // one-letter type of the movement
    Integer pre_cd_cliente = 0;          // cloud identifier of the customer
    Integer pre_cd_funcionario = 0;      // cloud identifier of the employee who recorded it
    TDateTime pre_dt_movimento;          // business day of the till shift
    String pre_ds_turno;                 // till shift
    String pre_ds_pdv;                   // till terminal code
    String pre_ds_integracaoweb;         // "S" once the cloud accepted it; "N" or empty before
    String pre_ds_operador;              // operator, a column the till program adds
    Integer pre_cd_venda = 0;            // cloud identifier of the movement's sale; 0 when none
    String pre_tx_obs;                   // observation
    Integer pre_cd_caixa = 0;            // cloud identifier of the till shift, filled by the upload
};

}  // namespace talvery::model
