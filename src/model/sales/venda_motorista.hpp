// TVendaMotorista: the name of the driver recorded with a sale, in venda_motorista.
#pragma once

#include "framework/persistence/entity.hpp"

namespace talvery::model {

class TVendaMotorista : public persistence::TGenericEntity {
    TALVERY_ENTITY(TVendaMotorista)

    Integer vmo_cd_venda_motorista = 0;  // local code of the row
    String vmo_ds_pedido;                // code of the sale (CODI of PEDIDO)
    String vmo_ds_motorista;             // driver's name
};

}  // namespace talvery::model
