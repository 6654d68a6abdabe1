// Loading a payment term's own special prices.
#include "model/prices/prazo_preco_especial_dao.hpp"

#include <string>

#include "framework/persistence/incluir_cada.hpp"

namespace talvery::model {

// Turns the special prices received for a term into DESCONTOS rows in two passes: the first fills
// in the local codes, the second inserts. Rows of other business units stay in the list, so both
// passes must use the same test.
void TPrazoPrecoEspecialDao::inclurListaEmPrazo(std::string_view pPraDsReferencia, List pList) {
    const std::int32_t unidade = descontos::unidadeNegocioDoSite();
    const auto daUnidade = [unidade](const TPrazoPrecoEspecial& row) {
        return row.ppe_cd_unidade_negocio == unidade;
    };
    for (auto& row : pList) {
        if (!daUnidade(*row)) continue;
        row->pra_ds_referencia = std::string(pPraDsReferencia);
        row->pro_ds_referencia = descontos::codigoProduto(row->ppe_cd_produto);
        // The customer identifier only picks the branch; the code itself is cut from the received
        // reference, which this assignment overwrites.
        row->cli_ds_referencia = row->ppe_cd_cliente <= 0
                                     ? descontos::codigoClienteZero()
                                     : descontos::codigoClienteDaReferencia(row->cli_ds_referencia);
        row->pgr_ds_referencia = descontos::codigoGrupo(row->ppe_cd_produto_grupo);
    }
    // One statement per row; a row listed twice is written once.
    persistence::incluirCada(pList, daUnidade);
}

}  // namespace talvery::model
