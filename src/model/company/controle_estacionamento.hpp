// TControleEstacionamento: the parking control record (controle_estacionamento), naming the
// product that parking is sold as.
#pragma once

#include "framework/persistence/entity.hpp"

namespace talvery::model {

class TControleEstacionamento : public persistence::TGenericEntity {
    TALVERY_ENTITY(TControleEstacionamento)

    Integer cre_cd_controle_estacionamento = 0;  // the cloud's identifier; the key
    String cre_ds_md5;                           // digest of the cloud record
    Integer cre_cd_produto = 0;                  // the parking product
    String pro_ds_produto;                       // product description from the cloud; not stored
    Integer pro_cd_produto = 0;                  // product identifier from the cloud; not stored
};

}  // namespace talvery::model
