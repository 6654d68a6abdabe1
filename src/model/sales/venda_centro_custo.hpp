// TVendaCentroCusto: the customer cost centre a sale is charged to, as the point of sale
// records it in VENDA_CENTRO_CUSTO.
#pragma once

#include "framework/persistence/entity.hpp"

namespace talvery::model {

class TVendaCentroCusto : public persistence::TGenericEntity {
    TALVERY_ENTITY(TVendaCentroCusto)

    Integer vcc_cd_venda_centro_custo = 0;    // local code of the row
    String vcc_ds_pedido;                     // code of the sale (CODI of PEDIDO)
    Integer vcc_cd_cliente_centro_custo = 0;  // the customer's cost centre, sent unchanged
};

}  // namespace talvery::model
