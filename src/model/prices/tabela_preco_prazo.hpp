// TTabelaPrecoPrazo: a payment term of a price table (tabela_preco_prazo). No key: the rows are
// replaced as a whole list per table.
#pragma once

#include "framework/persistence/entity.hpp"

namespace talvery::model {

class TTabelaPrecoPrazo : public persistence::TGenericEntity {
    TALVERY_ENTITY(TTabelaPrecoPrazo)

    Integer tpp_cd_produto_tabela = 0;  // the price table
    Integer tpp_cd_prazo = 0;           // the term's cloud identifier, as sent
};

}  // namespace talvery::model
