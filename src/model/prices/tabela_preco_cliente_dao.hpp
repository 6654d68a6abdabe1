// TTabelaPrecoClienteDao: the customer list of a price table, deleted and inserted as a whole.
#pragma once

#include <string_view>

#include "model/prices/tabela_preco_cliente.hpp"
#include "model/prices/tabela_preco_filho_dao.hpp"

namespace talvery::model {

struct TabelaPrecoClienteWords {
    static constexpr std::string_view excluir =
        "delete   from TTabelaPrecoCliente  where TTabelaPrecoCliente.tpc_cd_produto_tabela =";
    static constexpr std::string_view listar =
        "select *   from TTabelaPrecoCliente  where TTabelaPrecoCliente.tpc_cd_produto_tabela =";
};

class TTabelaPrecoClienteDao
    : public TTabelaPrecoFilhoDao<TTabelaPrecoCliente, TabelaPrecoClienteWords> {};

}  // namespace talvery::model
