// TPos: a payment terminal registered for the station in the cloud (POS), keyed by its cloud
// identifier; the cloud is the only source of these rows.
#pragma once

#include "framework/persistence/entity.hpp"

namespace talvery::model {

class TPos : public persistence::TGenericEntity {
    TALVERY_ENTITY(TPos)

    Integer pos_cd_pos = 0;   // cloud identifier; the key
    String pos_ds_md5;        // digest the change walk compares
    String pos_ds_descricao;
    String pos_ds_serial;
    String pos_fl_ativo;      // active flag, stored as received
};

}  // namespace talvery::model
