// TSuprimento: a cash supply of a till (SUPRIMENTO). Never filled or stored here: it exists so
// that the pending-tills query can name the supplies table and its columns in class words.
#pragma once

#include "framework/persistence/entity.hpp"

namespace talvery::model {

class TSuprimento : public persistence::TGenericEntity {
    TALVERY_ENTITY(TSuprimento)

    String cmo_ds_turno;
    TDate cmo_dt_movimento;
    String cmo_ds_pdv;
    String cmo_ds_funcionario;  // registration number of the operator who made the supply
    Integer cai_cd_caixa = 0;
    String cmo_fl_enviado;      // "S" sent, "N" pending
};

}  // namespace talvery::model
