// TCaixa: one till, i.e. one shift of one terminal on one business date, as the point of sale
// records it in FECHACAIXA. Beware the two identifiers: cai_cd_caixa is the cloud's identifier
// (column IDT, JSON "CAI_CD_CAIXA", the name the cloud uses), cai_cd_caixa_referencia the local
// key (column CAI_CD_CAIXA).
#pragma once

#include "framework/persistence/entity.hpp"

namespace talvery::model {

class TCaixa : public persistence::TGenericEntity {
    TALVERY_ENTITY(TCaixa)

    String cai_ds_turno;                  // the shift as text; its digits are the shift number
    TDate cai_dt_movimento;               // business date
    String cai_fl_fechado;                // "S" closed, "N" open
    String cai_ds_pdv;                    // the terminal's local code
    String cai_ds_funcionario;            // registration number of the till's operator
    Integer cai_cd_caixa = 0;             // cloud identifier; null until the till is registered
    Integer cai_cd_caixa_referencia = 0;  // local key, from the till sequence
    String cai_fl_enviado;                // "S" once the cloud accepted the closing
    TDateTime cai_ts_abertura;
    TDateTime cai_ts_fechamento;
    Integer cai_cd_turno = 0;             // shift number as the cloud sends it; not stored
    Integer cai_cd_pdv = 0;               // terminal's cloud identifier as sent; not stored
};

}  // namespace talvery::model
