// TProdutoComplementosDao: a product's complement links, replaced as a whole by the product
// download.
#pragma once

#include <string_view>

#include "model/sales/produto_complementos.hpp"
#include "model/sales/produto_vinculo_dao.hpp"

namespace talvery::model {

struct ProdutoComplementosWords {
    static constexpr std::string_view porProduto =
        "select * from TProdutoComplementos where TProdutoComplementos.pcm_cd_produto = $1";
};

class TProdutoComplementosDao
    : public TProdutoVinculoDao<TProdutoComplementos, &TProdutoComplementos::pcm_cd_produto,
                                ProdutoComplementosWords> {};

}  // namespace talvery::model
