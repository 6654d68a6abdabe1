// TChequeTrocoCaixa: one hand-out of a change cheque in a till (cheque_troco_caixa), uploaded
// once and then marked sent. Three properties are named cct_ over columns named ctv_.
#pragma once

#include "framework/persistence/entity.hpp"

namespace talvery::model {

class TChequeTrocoCaixa : public persistence::TGenericEntity {
    TALVERY_ENTITY(TChequeTrocoCaixa)

    Integer ctv_cd_cheque_troco_caixa = 0;  // local key, a serial
    Integer cct_cd_caixa = 0;               // the till, as the row records it
    Integer cct_cd_cheque_pagar = 0;        // the change cheque: its key in chequesd
    TDateTime cct_ts_evento;                // when the hand-out was recorded
    String ctv_fl_integracao_web;           // "N" waiting, "S" accepted by the cloud
};

}  // namespace talvery::model
