// Loading the items of a term price table under a payment term's code.
#include "model/prices/prazo_tabela_preco_item_dao.hpp"

#include <string>

#include "model/customers/cliente_bean_dao.hpp"

namespace talvery::model {

namespace {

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
    for (auto& row : pList) {
        if (row->ppi_cd_unidade_negocio != unidade) continue;
        row->pra_ds_referencia = std::string(pPraDsReferencia);
        row->pro_ds_referencia = descontos::codigoProduto(row->ppi_cd_produto);
        row->cli_ds_referencia = codigoCliente(*row);
        row->pgr_ds_referencia = descontos::codigoGrupo(row->ppi_cd_produto_grupo);
        if (row->pgr_ds_referencia.empty()) continue;
        incluir(*row, false);
    }
}

}  // namespace talvery::model
