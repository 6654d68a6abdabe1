// TTabelaPrecoProduto: a product of a price table with its price (TABELA_PRECO_PRODUTO). No key:
// the database numbers each row; the rows are replaced as a whole list per table.
#pragma once

#include "framework/persistence/entity.hpp"

namespace talvery::model {

class TTabelaPrecoProduto : public persistence::TGenericEntity {
    TALVERY_ENTITY(TTabelaPrecoProduto)

    Integer ptp_cd_produto_tabela = 0;  // the price table
    Integer ptp_cd_produto = 0;         // the product's cloud identifier, as sent
    String ptp_fl_tipo;                 // kind of the price, as sent
    Double ptp_vl_preco = 0;            // the price
    Integer ptp_cd_tipo_transacao = 0;  // 0 all transactions, 1 credit, 2 debit
    String ptp_fl_bc_preco_venda;       // one-letter code, as sent
};

}  // namespace talvery::model
