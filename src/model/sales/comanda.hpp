// TComanda: a numbered order card of the restaurant counter, kept in comanda under the cloud's
// identifier.
#pragma once

#include "framework/persistence/entity.hpp"
#include "framework/persistence/generic_dao.hpp"

namespace talvery::model {

class TComanda : public persistence::TGenericEntity {
    TALVERY_ENTITY(TComanda)

    Integer cmd_cd_comanda = 0;  // the cloud's identifier; the key
    Integer cmd_cd_referencia = 0;  // the number on the card
    String cmd_ds_codigo_barra;
    Boolean cmd_bl_extraviada = false;  // marked as lost
    Boolean cmd_bl_cortesia = false;
    String cmd_ds_md5;  // the cloud's digest, stored as sent
    Integer cmd_cd_centro_custo = 0;
};

using TComandaDao = persistence::TGenericDAO<TComanda>;

}  // namespace talvery::model
