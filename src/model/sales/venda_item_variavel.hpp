// TVendaItemVariavel: one variable product or complement that makes up a sale item, as the point
// of sale records it in venda_item_variavel; the sales upload sends them inside the item.
#pragma once

#include "framework/persistence/entity.hpp"

namespace talvery::model {

class TVendaItemVariavel : public persistence::TGenericEntity {
    TALVERY_ENTITY(TVendaItemVariavel)

    Integer viv_cd_venda_item_variavel = 0;  // the row's key
    Integer viv_cd_venda_item = 0;           // the item's local key (vei_cd_itemped)
    Integer viv_cd_produto_variavel = 0;
    Double viv_vl_quantidade = 0;
    Double viv_vl_qtd_estoque = 0;           // the quantity in stock units
    Double viv_vl_preco_unitario = 0;
    Double viv_vl_total = 0;
    String viv_fl_estoque;                   // one-letter codes, sent unchanged
    Integer viv_cd_complemento = 0;
    String viv_fl_tipo;
    Double viv_vl_preco_custo = 0;
    Double viv_vl_custo_unitario = 0;
    Double viv_vl_custo_medio = 0;
    Integer IDVendaItem = 0;                 // the cloud's item field; not stored, never set here
};

}  // namespace talvery::model
