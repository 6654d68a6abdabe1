// TVendaAvaliacao: a customer's rating of a sale, kept in venda_avaliacao by the other
// programs of the site; it goes up once the cloud knows the sale.
#pragma once

#include "framework/persistence/entity.hpp"

namespace talvery::model {

class TVendaAvaliacao : public persistence::TGenericEntity {
    TALVERY_ENTITY(TVendaAvaliacao)

    String vda_ds_pedido;              // code of the rated sale (CODI of PEDIDO), the key
    Integer vda_cd_avaliacao = 0;      // the rating
    Boolean vda_bl_integrada = false;  // true once uploaded
    Integer vda_cd_venda = 0;          // the cloud's identifier of the rated sale
};

}  // namespace talvery::model
