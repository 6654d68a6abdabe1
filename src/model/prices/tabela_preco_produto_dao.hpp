// TTabelaPrecoProdutoDao: the product list of a price table, deleted and inserted as a whole.
#pragma once

#include <string_view>

#include "model/prices/tabela_preco_produto.hpp"
#include "model/prices/tabela_preco_filho_dao.hpp"

namespace talvery::model {

struct TabelaPrecoProdutoWords {
    static constexpr std::string_view excluir =
        "delete   from TTabelaPrecoProduto  where TTabelaPrecoProduto.ptp_cd_produto_tabela =";
    static constexpr std::string_view listar =
        "select *   from TTabelaPrecoProduto  where TTabelaPrecoProduto.ptp_cd_produto_tabela =";
};

class TTabelaPrecoProdutoDao
    : public TTabelaPrecoFilhoDao<TTabelaPrecoProduto, TabelaPrecoProdutoWords> {};

}  // namespace talvery::model
