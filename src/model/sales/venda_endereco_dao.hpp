// TVendaEnderecoDao: the delivery address the sales upload sends with a sale.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/persistence/generic_dao.hpp"
#include "model/sales/venda_endereco.hpp"

namespace talvery::model {

class TVendaEnderecoDao : public persistence::TGenericDAO<TVendaEndereco> {
  public:
    // The sale's address when it names a CPF or CNPJ, not empty, that differs as exact text
    // from the one of the sale's customer (a customer among CLIENTES, whose own is not null);
    // otherwise an object with every property empty (pee_ds_pedido empty: nothing to send).
    static std::unique_ptr<TVendaEndereco> readPorPedido(std::string_view pNrPedido);
    // The addresses of several sales that pass the same test, in one statement, sale by sale in
    // the order of the one-sale read (the table's): a sale's first is the one that read returns.
    static List readPorPedidos(const std::vector<std::string>& pedidos);
    // That statement for the sales whose codes are in $1 (an array of texts), in class words,
    // each address with its sale's code as vnd_venda.
    static std::string sqlDasVendas();
};

}  // namespace talvery::model
