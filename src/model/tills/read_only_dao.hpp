// The data access of a class the service only reads: the generic reads of TGenericDAO, with its
// generic writes withheld so that no call can compile.
#pragma once

#include "framework/persistence/generic_dao.hpp"

namespace talvery::model {

template <class T>
class ReadOnlyDao : public persistence::TGenericDAO<T> {
  public:
    using List = typename persistence::TGenericDAO<T>::List;

    static bool incluir(const T&, bool = false) = delete;
    static bool incluir(const List&, bool = false) = delete;
    static bool alterar(const T&, bool = false) = delete;
    static bool excluir(const T&) = delete;
    static bool excluir(const List&) = delete;
};

}  // namespace talvery::model
