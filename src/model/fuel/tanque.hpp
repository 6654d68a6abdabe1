// TTanque: a tank of TANQUES, master data downloaded from the cloud and looked up by its local
// code for the uploads that name a tank.
#pragma once

#include "framework/persistence/entity.hpp"

namespace talvery::model {

class TTanque : public persistence::TGenericEntity {
    TALVERY_ENTITY(TTanque)

    Integer tan_cd_tanque = 0;             // cloud identifier; the key
    String tan_ds_referencia;              // local code (CODTAN)
    Real tan_vl_estoque_escritural = 0;    // book stock in litres
    Real tan_vl_capacidade = 0;
    String tan_cd_produto_lmc;             // product code in the fuel movement book
    String tan_ds_md5;                     // digest of the cloud record
    Real tan_vl_vendas_turno = 0;          // sales of the current shift
    String prl_ds_produto_lmc;
    String prl_fl_gera_lmc;                // "S": the product keeps a movement book; not stored
};

}  // namespace talvery::model
