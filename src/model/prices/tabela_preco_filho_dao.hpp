// The data access shared by the three child lists of a price table (products, terms,
// customers). Their rows have no key: they are only deleted all together for one table and
// inserted again as a whole list, never updated or deleted one by one.
#pragma once

#include <string>
#include <string_view>

#include "framework/persistence/generic_dao.hpp"

namespace talvery::model {

// `Words` gives the class-word statements of one child table, each ending just before the
// table identifier: `excluir` (delete) and `listar` (select).
template <class T, class Words>
class TTabelaPrecoFilhoDao : public persistence::TGenericDAO<T> {
    using Base = persistence::TGenericDAO<T>;

  public:
    using typename Base::List;

    // Deletes every row of the table that belongs to price table `prt_cd_produto_tabela`.
    static void excluirListaPorTabelaPreco(persistence::TGenericEntity::Integer prt_cd_produto_tabela) {
        Base::executaUpdateInsert(std::string(Words::excluir) + " $1", {prt_cd_produto_tabela});
    }
    // Inserts the whole list in one go (the generic list insert) and consumes it; an empty list
    // writes nothing.
    static void incluirListaEmTabelaPreco(List pList) { Base::incluir(pList, false); }
    // The rows of the table that belong to price table `prt_cd_produto_tabela`.
    static List getProdutoTabelaPrecoPorTabela(
        persistence::TGenericEntity::Integer prt_cd_produto_tabela) {
        return Base::readList(std::string(Words::listar) + " $1", {prt_cd_produto_tabela});
    }
};

}  // namespace talvery::model
