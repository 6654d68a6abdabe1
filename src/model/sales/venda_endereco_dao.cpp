// The address decision lies wholly in the query: the sale must exist with a customer of
// CLIENTES, and the address's CPF or CNPJ must be its own.
#include "model/sales/venda_endereco_dao.hpp"

#include <string>

namespace talvery::model {

namespace {

std::string enderecos(std::string_view filtro, std::string_view colunas = "") {
    return "select TVendaEndereco.*" + std::string(colunas) +
           " from TVendaEndereco "
           " inner join TVenda on TVenda.ven_ds_referencia = TVendaEndereco.pee_ds_pedido "
           " inner join TCliente on TVenda.cli_ds_referencia = TCliente.cli_ds_referencia "
           " where TVendaEndereco.pee_ds_pedido " +
           std::string(filtro) +
           " and TVendaEndereco.pee_ds_cnpj_cpf is not null "
           " and TVendaEndereco.pee_ds_cnpj_cpf <> '' "
           " and TVendaEndereco.pee_ds_cnpj_cpf <> TCliente.cli_ds_cnpj_cpf ";
}

}  // namespace

std::unique_ptr<TVendaEndereco> TVendaEnderecoDao::readPorPedido(std::string_view pNrPedido) {
    return ReadObject(enderecos("= $1 "), {std::string(pNrPedido)});
}

TVendaEnderecoDao::List TVendaEnderecoDao::readPorPedidos(const std::vector<std::string>& pedidos) {
    return readList(
        enderecos("= any($1)") + " order by TVendaEndereco.pee_ds_pedido, TVendaEndereco.ctid",
        {persistence::SqlParam::array(pedidos)});
}

std::string TVendaEnderecoDao::sqlDasVendas() {
    return enderecos("in (select unnest($1::text[]))",
                     ", TVendaEndereco.pee_ds_pedido as vnd_venda") +
           " order by TVendaEndereco.pee_ds_pedido, TVendaEndereco.ctid";
}

}  // namespace talvery::model
