// TTabelaPrecoPrazoDao: the payment-term list of a price table, deleted and inserted as a whole.
#pragma once

#include <string_view>

#include "model/prices/tabela_preco_prazo.hpp"
#include "model/prices/tabela_preco_filho_dao.hpp"

namespace talvery::model {

struct TabelaPrecoPrazoWords {
    static constexpr std::string_view excluir =
        "delete   from TTabelaPrecoPrazo  where TTabelaPrecoPrazo.tpp_cd_produto_tabela =";
    static constexpr std::string_view listar =
        "select *   from TTabelaPrecoPrazo  where TTabelaPrecoPrazo.tpp_cd_produto_tabela =";
};

class TTabelaPrecoPrazoDao
    : public TTabelaPrecoFilhoDao<TTabelaPrecoPrazo, TabelaPrecoPrazoWords> {};

}  // namespace talvery::model
