// The agreed-product lookups; codes travel as bound parameters.
#include "model/customers/cliente_produto_dao.hpp"

#include <string>

namespace talvery::model {

// Reads and removes agreed products, from the customer's side or the product's. The customer's
// rows are loaded and deleted singly by their two-column key; a product's rows go directly,
// without being read.
TClienteProdutoDao::List TClienteProdutoDao::getProdutoPorCliente(
    std::string_view pCliDsReferencia) {
    return readList("select *   from TClienteProduto  where TClienteProduto.cli_ds_referencia = $1",
                    {std::string(pCliDsReferencia)});
}

void TClienteProdutoDao::excluirListaPorCliente(std::string_view pCliDsReferencia) {
    for (const auto& produto : getProdutoPorCliente(pCliDsReferencia)) excluir(*produto);
}

// The argument is not normalised here, so pass the code as codigoLocalProduto forms it.
void TClienteProdutoDao::excluirListaPorProduto(std::string_view pro_ds_referencia) {
    executaUpdateInsert(
        "delete   from TClienteProduto  where TClienteProduto.pro_ds_referencia = $1",
        {std::string(pro_ds_referencia)});
}

}  // namespace talvery::model
