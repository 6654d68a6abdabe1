// TCupomDescontoProdutoDao: a coupon's allowed products, read, deleted and inserted as a whole
// under the coupon's key.
#pragma once

#include <cstddef>
#include <string_view>

#include "framework/persistence/generic_dao.hpp"
#include "model/loyalty/cupom_desconto_produto.hpp"

namespace talvery::model {

class TCupomDescontoProdutoDao : public persistence::TGenericDAO<TCupomDescontoProduto> {
  public:
    using Integer = TCupomDescontoProduto::Integer;
    using String = TCupomDescontoProduto::String;

    // The stored product rows of coupon `pReferencia`, in the order the database gives them.
    static List getCupomDescontoProduto(Integer pReferencia);
    // Deletes the coupon's product rows, one by one by key.
    static void excluirListaPorTabelaRef(Integer pReferencia);
    // Inserts each row under coupon `pReferencia`, its local product code taken from
    // pro_ds_referencia; the list is consumed.
    static void inclurListaEmTabelaRef(Integer pReferencia, List pList);

    // The local product code of a cloud reference: its characters 2 to 6 (P54321 -> 54321),
    // fewer for a shorter reference, empty below two characters.
    static String codigoProduto(std::string_view proDsReferencia);
};

}  // namespace talvery::model
