// TVendaItemObservacao: a preparation note attached to one sale item, as the point of sale
// records it in venda_item_observacao.
#pragma once

#include "framework/persistence/entity.hpp"

namespace talvery::model {

class TVendaItemObservacao : public persistence::TGenericEntity {
    TALVERY_ENTITY(TVendaItemObservacao)

    Integer vio_cd_venda_item_observacao = 0;  // the row's key
    Integer vio_cd_venda_item = 0;             // the item's local key (vei_cd_itemped)
    Integer vio_cd_observacao = 0;             // the note's code, sent unchanged
    Integer IDVendaItem = 0;                   // the cloud's item field; not stored, never set here
};

}  // namespace talvery::model
