// Loading the items of a term price table under a payment term's code.
#include "model/prices/prazo_tabela_preco_item_dao.hpp"

#include <string>

#include "framework/persistence/incluir_cada.hpp"

#include "model/customers/cliente_bean_dao.hpp"

namespace talvery::model {

namespace {

// Rows of the site's own business unit get their term, product, customer and group codes filled in
// place, and the same list then goes to a filtered insert. codigoCliente settles the customer
// code: without a customer, the reference the row came with wins over the zero code. With one, the
// code drawn from the reference comes first, then a lookup by cloud identifier, and last the zero
// code.
std::string codigoCliente(const TPrazoTabelaPrecoItem& row) {
    if (row.ppi_cd_cliente <= 0) {
        return row.cli_ds_referencia.empty() ? descontos::codigoClienteZero()
                                             : row.cli_ds_referencia;
    }
    std::string codigo = descontos::codigoClienteDaReferencia(row.cli_ds_referencia);
    if (codigo.empty()) codigo = TClienteBeanDao::RetornaClienteIdt(row.ppi_cd_cliente)->cli_codigo;
    return codigo.empty() ? descontos::codigoClienteZero() : codigo;
}

}  // namespace

void TPrazoTabelaPrecoItemDao::inclurListaEmPrazo(std::string_view pPraDsReferencia, List pList) {
    const std::int32_t unidade = descontos::unidadeNegocioDoSite();
    const auto daUnidade = [unidade](const TPrazoTabelaPrecoItem& row) {
        return row.ppi_cd_unidade_negocio == unidade;
    };
    for (auto& row : pList) {
        // Rows of another unit stay in the list with their codes as they came, so the insert
        // filter has to test the unit again.
        if (!daUnidade(*row)) continue;
        row->pra_ds_referencia = std::string(pPraDsReferencia);
        row->pro_ds_referencia = descontos::codigoProduto(row->ppi_cd_produto);
        // The call reads the reference as sent before the assignment replaces it with the local
        // code.
        row->cli_ds_referencia = codigoCliente(*row);
        row->pgr_ds_referencia = descontos::codigoGrupo(row->ppi_cd_produto_grupo);
    }
    // One statement per row; a row listed twice is written once.
    persistence::incluirCada(pList, [&](const TPrazoTabelaPrecoItem& row) {
        // An empty group code drops the row; "000" is not empty, so a row for any group passes.
        return daUnidade(row) && !row.pgr_ds_referencia.empty();
    });
}

}  // namespace talvery::model
