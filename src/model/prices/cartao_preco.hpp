// TCartaoPreco: the price of a product for one card (cartao_preco): a fixed value or one worked
// out from a price or the cost of the product. No key: the database numbers each row, and the
// rows are only inserted one at a time and removed all together.
#pragma once

#include "framework/persistence/entity.hpp"

namespace talvery::model {

class TCartaoPreco : public persistence::TGenericEntity {
    TALVERY_ENTITY(TCartaoPreco)

    String crp_ds_produto_referencia;  // the product's local code
    Double crp_vl_preco = 0;           // an amount or a percentage, by price type
    String crp_ds_cartao;              // the card
    String crp_fl_tipo_preco;          // price type: P, V, R, C, T or D
    String crp_fl_tipo_transacao;      // transaction type letter
    String crp_ds_prazo_referencia;    // the payment term's local code
    String cpp_fl_bc_preco_venda;      // calculation-base flag, passed through
    Integer crp_cd_produto = 0;        // the product's cloud identifier; not stored
    Integer cpp_cd_prazo = 0;          // the payment term's cloud identifier; not stored
};

}  // namespace talvery::model
