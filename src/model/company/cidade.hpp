// TCidade: a city of the local table CIDADES, filled once from the cloud by the city bootstrap.
#pragma once

#include "framework/persistence/entity.hpp"

namespace talvery::model {

class TCidade : public persistence::TGenericEntity {
    TALVERY_ENTITY(TCidade)

    Integer cid_cd_cidade = 0;  // city code; the key
    String cid_ds_cidade;       // city name
    String cid_ds_uf;           // state abbreviation
    String cid_ds_estado;       // state name
};

}  // namespace talvery::model
