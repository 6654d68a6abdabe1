// TVendaEnderecoDao: the delivery address the sales upload sends with a sale.
#pragma once

#include <string_view>

#include "framework/persistence/generic_dao.hpp"
#include "model/sales/venda_endereco.hpp"

namespace talvery::model {

class TVendaEnderecoDao : public persistence::TGenericDAO<TVendaEndereco> {
  public:
    // The sale's address when it names a CPF or CNPJ, not empty, that differs as exact text
    // from the one of the sale's customer (a customer among CLIENTES, whose own is not null);
    // otherwise an object with every property empty (pee_ds_pedido empty: nothing to send).
    static std::unique_ptr<TVendaEndereco> readPorPedido(std::string_view pNrPedido);
};

}  // namespace talvery::model
