// The address decision lies wholly in the query: the sale must exist with a customer of
// CLIENTES, and the address's CPF or CNPJ must be its own.
#include "model/sales/venda_endereco_dao.hpp"

#include <string>

namespace talvery::model {

std::unique_ptr<TVendaEndereco> TVendaEnderecoDao::readPorPedido(std::string_view pNrPedido) {
    return ReadObject(
        "select TVendaEndereco.* from TVendaEndereco "
        " inner join TVenda on TVenda.ven_ds_referencia = TVendaEndereco.pee_ds_pedido "
        " inner join TCliente on TVenda.cli_ds_referencia = TCliente.cli_ds_referencia "
        " where TVendaEndereco.pee_ds_pedido = $1 "
        " and TVendaEndereco.pee_ds_cnpj_cpf is not null "
        " and TVendaEndereco.pee_ds_cnpj_cpf <> '' "
        " and TVendaEndereco.pee_ds_cnpj_cpf <> TCliente.cli_ds_cnpj_cpf ",
        {std::string(pNrPedido)});
}

}  // namespace talvery::model
