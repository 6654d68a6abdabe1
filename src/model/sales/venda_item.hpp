// TVendaItem: one item of a sale in ITEMPED; here with the properties the unsent-quantity
// query of the products names.
#pragma once

#include "framework/persistence/entity.hpp"

namespace talvery::model {

class TVendaItem : public persistence::TGenericEntity {
    TALVERY_ENTITY(TVendaItem)

    String ven_ds_referencia;    // the sale's local code (CODI of PEDIDO)
    String pro_ds_referencia;    // the product's local code (CODPRO of PRODUTOS)
    Real vei_vl_quantidade = 0;  // quantity
    Integer vei_cd_estoque = 0;  // stock location the item was taken from
};

}  // namespace talvery::model
