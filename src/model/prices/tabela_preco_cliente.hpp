// TTabelaPrecoCliente: a customer of a price table (tabela_preco_cliente). No key: the rows are
// replaced as a whole list per table.
#pragma once

#include "framework/persistence/entity.hpp"

namespace talvery::model {

class TTabelaPrecoCliente : public persistence::TGenericEntity {
    TALVERY_ENTITY(TTabelaPrecoCliente)

    Integer tpc_cd_produto_tabela = 0;  // the price table
    Integer tpc_cd_cliente = 0;         // the customer's cloud identifier, as sent
};

}  // namespace talvery::model
