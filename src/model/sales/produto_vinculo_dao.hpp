// The data access shared by a product's restaurant links (complements, preparation notes): the
// links the product download replaces as a whole, inside the transaction it opened for the
// product.
#pragma once

#include <utility>

#include "framework/persistence/generic_dao.hpp"

namespace talvery::model {

// `Produto` is the link's product property; `Words::porProduto` the class-word query of one
// product's links, its identifier as $1.
template <class T, persistence::TGenericEntity::Integer T::*Produto, class Words>
class TProdutoVinculoDao : public persistence::TGenericDAO<T> {
    using Base = persistence::TGenericDAO<T>;

  public:
    using typename Base::List;
    using Integer = persistence::TGenericEntity::Integer;

    // Every link stored under product `piReferencia` (the product's cloud identifier), in the
    // server's order; logged.
    static List getRegistroPorProduto(Integer piReferencia) {
        return Base::readList(Words::porProduto, {piReferencia});
    }
    // One logged DELETE by key per link read; a product without links runs no DELETE.
    static void excluirListaPorProduto(Integer piReferencia) {
        for (const auto& link : getRegistroPorProduto(piReferencia)) Base::excluir(*link);
    }
    // Every link goes under `piReferencia`, whatever product the cloud's element named, in one
    // INSERT for the whole list (none for an empty one); the list is consumed.
    static void incluirListaEmProduto(Integer piReferencia, List pList) {
        const List list = std::move(pList);
        for (const auto& link : list) (*link).*Produto = piReferencia;
        Base::incluir(list, false);
    }
};

}  // namespace talvery::model
