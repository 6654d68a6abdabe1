// The vehicle-product link queries and the insert that turns cloud identifiers into local codes.
#include "model/customers/cliente_veiculo_produto_dao.hpp"

#include <string>

#include "framework/persistence/local_context.hpp"
#include "model/customers/cliente_bean_dao.hpp"
#include "model/products/produto_dao.hpp"

namespace talvery::model {

// Reads and deletes links by the customer's local code, and inserts links that arrive with cloud
// identifiers. The insert looks up the customer, then the product, and writes both local codes
// into the link before storing it, so the read and the delete by customer code can find it later.
TClienteVeiculoProdutoDao::List TClienteVeiculoProdutoDao::getClienteVeiculoProdutoPorCliente(
    std::string_view pCliDsReferencia) {
    return readList(
        "select *   from TClienteVeiculoProduto  where "
        "TClienteVeiculoProduto.cli_ds_referencia = $1",
        {std::string(pCliDsReferencia)});
}

void TClienteVeiculoProdutoDao::excluirListaPorCliente(std::string_view pCliDsReferencia) {
    excluir(getClienteVeiculoProdutoPorCliente(pCliDsReferencia));
}

void TClienteVeiculoProdutoDao::incluirLista(List pList) {
    for (auto& link : pList) {
        // Replaces whatever code the link came with; an empty result is what marks an unknown
        // customer.
        link->cli_ds_referencia = TClienteBeanDao::RetornaClienteIdt(link->cli_cd_cliente)->cli_codigo;
        if (link->cli_ds_referencia.empty()) {
            if (persistence::LocalContext::logging()) {
                persistence::LocalContext::log(
                    "Vinculo veiculo x produto " +
                    std::to_string(link->cpv_cd_cliente_veiculo_produto) +
                    " ignorado: cliente nao cadastrado, cli_cd_cliente " +
                    std::to_string(link->cli_cd_cliente) + "\r\n");
            }
            continue;
        }
        link->pro_ds_referencia = TProdutoDao::Read(link->pro_cd_produto)->pro_ds_referencia;
        // Tested before the insert, so no link is stored with an empty product code; the loop goes
        // on with the next one.
        if (link->pro_ds_referencia.empty()) continue;
        incluir(*link, false);
    }
}

}  // namespace talvery::model
