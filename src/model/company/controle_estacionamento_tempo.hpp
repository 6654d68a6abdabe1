// TControleEstacionamentoTempo: one time band of the parking price
// (controle_estacionamento_tempo): a stay between two bounds costs the band's price.
#pragma once

#include "framework/persistence/entity.hpp"

namespace talvery::model {

class TControleEstacionamentoTempo : public persistence::TGenericEntity {
    TALVERY_ENTITY(TControleEstacionamentoTempo)

    Integer crt_cd_controle_est_tempo = 0;       // band identifier
    Integer crt_cd_controle_estacionamento = 0;  // the parking control of the band
    Integer crt_cd_de = 0;                       // lower bound of the stay
    Integer crt_cd_ate = 0;                      // upper bound of the stay
    Currency crt_vl_valor;                       // price (the column keeps two decimals)
};

}  // namespace talvery::model
