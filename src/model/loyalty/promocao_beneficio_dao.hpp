// TPromocaoBeneficioDao: a promotion's benefits, replaced as a whole under the promotion's code.
#pragma once

#include "framework/persistence/generic_dao.hpp"
#include "model/loyalty/promocao_beneficio.hpp"

namespace talvery::model {

class TPromocaoBeneficioDao : public persistence::TGenericDAO<TPromocaoBeneficio> {
  public:
    using Integer = TPromocaoBeneficio::Integer;

    // Deletes the stored benefits of promotion `pReferencia`, one by one by key.
    static void excluirListaPorPromocao(Integer pReferencia);
    // Inserts each benefit under promotion `pReferencia`, its product taken from
    // pro_cd_produto; the list is consumed.
    static void incluirListaEmPromocaoBeneficio(Integer pReferencia, List pList);
};

}  // namespace talvery::model
