// A promotion's benefits: deleted row by row, inserted row by row under the promotion.
#include "model/loyalty/promocao_beneficio_dao.hpp"

#include <utility>

#include "model/loyalty/child_rows.hpp"

namespace talvery::model {

void TPromocaoBeneficioDao::excluirListaPorPromocao(Integer pReferencia) {
    child_rows::excluirCadaLinha<TPromocaoBeneficioDao>(readList(
        "select *   from TPromocaoBeneficio  where TPromocaoBeneficio.prb_cd_promocao = $1",
        {pReferencia}));
}

void TPromocaoBeneficioDao::incluirListaEmPromocaoBeneficio(Integer pReferencia, List pList) {
    child_rows::incluirCadaLinha<TPromocaoBeneficioDao>(
        std::move(pList), [&](TPromocaoBeneficio& beneficio) {
            beneficio.prb_cd_promocao = pReferencia;
            beneficio.prb_cd_produto = beneficio.pro_cd_produto;
        });
}

}  // namespace talvery::model
