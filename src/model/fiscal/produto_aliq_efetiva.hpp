// TProdutoAliqEfetiva: the effective ICMS rate of one product in one state; the product
// download replaces a product's rows whenever it writes the product.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "framework/persistence/entity.hpp"
#include "framework/persistence/generic_dao.hpp"

namespace talvery::model {

class TProdutoAliqEfetiva : public persistence::TGenericEntity {
    TALVERY_ENTITY(TProdutoAliqEfetiva)

    Integer pae_cd_produto_aliq_efetiva = 0;  // the key
    Integer pae_cd_produto = 0;               // the product's cloud identifier (IDT of PRODUTOS)
    String pae_ds_uf;
    Double pae_vl_pr_aliquota_efetiva = 0;  // per cent, as is the reduction
    Double pae_vl_pr_reducao_efetiva = 0;
};

class TProdutoAliqEfetivaDao : public persistence::TGenericDAO<TProdutoAliqEfetiva> {
  public:
    // The rows of the product whose cloud identifier is `pCodigo`.
    static List getRegistroPorTributo(std::int32_t pCodigo);
    // Deletes every row of that product.
    static void excluirListaPorProduto(std::int32_t pCodigo);
    // Inserts the whole list in one statement (nothing for an empty one) and frees it.
    static void incluirListaEmProduto(List pList);
    // The row of that product and state; a new object (key 0) when there is none.
    static std::unique_ptr<TProdutoAliqEfetiva> BuscarAliquotas(std::int32_t pCodigo,
                                                                std::string_view uf);
};

}  // namespace talvery::model
