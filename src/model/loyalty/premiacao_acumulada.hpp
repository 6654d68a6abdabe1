// TPremiacaoAcumulada: an accumulated award of a network of stations (premiacao_acumulada), kept as
// the cloud sends it; nothing here evaluates it.
#pragma once

#include "framework/persistence/entity.hpp"

namespace talvery::model {

class TPremiacaoAcumulada : public persistence::TGenericEntity {
    TALVERY_ENTITY(TPremiacaoAcumulada)

    Integer pac_cd_premiacao_acumulada = 0;  // the award's cloud identifier; key
    String pac_ds_premiacao_acumulada;       // description
    Integer pac_cd_rede = 0;                 // network of stations
    String pac_ds_md5;                       // the cloud's digest of the record
    Integer pac_cd_tipo = 0;                 // kind of award (code)
    Integer pac_cd_tipo_minimo = 0;          // kind of minimum (code)
    Integer pac_cd_saldo_negativo = 0;       // negative-balance setting (code)
    Integer pac_cd_expiracao_meses = 0;      // expiry period in months
};

}  // namespace talvery::model
