// TProdutoObservacoesPreparoDao: a product's preparation-note links, replaced as a whole by the
// product download.
#pragma once

#include <string_view>

#include "model/sales/produto_observacoes_preparo.hpp"
#include "model/sales/produto_vinculo_dao.hpp"

namespace talvery::model {

struct ProdutoObservacoesPreparoWords {
    static constexpr std::string_view porProduto =
        "select * from TProdutoObservacoesPreparo where"
        " TProdutoObservacoesPreparo.pop_cd_produto = $1";
};

class TProdutoObservacoesPreparoDao
    : public TProdutoVinculoDao<TProdutoObservacoesPreparo,
                                &TProdutoObservacoesPreparo::pop_cd_produto,
                                ProdutoObservacoesPreparoWords> {};

}  // namespace talvery::model
