// TVendaItemRestaurante: the restaurant table a sale item was served at. It has no table of its
// own: its one read returns ITEMPED's vei_cd_mesa under the name vir_cd_mesa.
#pragma once

#include "framework/persistence/entity.hpp"

namespace talvery::model {

class TVendaItemRestaurante : public persistence::TGenericEntity {
    TALVERY_ENTITY(TVendaItemRestaurante)

    Integer vir_cd_mesa = 0;  // the table number
};

}  // namespace talvery::model
