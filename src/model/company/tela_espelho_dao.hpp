// The data access shared by the three mirror-screen lists: the generic operations over the
// entry class, plus the deletion of one terminal's entries that a replacement starts with.
#pragma once

#include <string>
#include <string_view>

#include "framework/persistence/generic_dao.hpp"

namespace talvery::model {

template <class T>
class TTelaEspelhoDao : public persistence::TGenericDAO<T> {
  public:
    // Deletes every entry of the terminal whose local code is `pReferencia` (bound as a
    // parameter); entries of other terminals stay.
    static void excluirListaPorPdv(std::string_view pReferencia) {
        const std::string& classe = T::staticClass().className();
        persistence::TGenericDAO<T>::executaUpdateInsert(
            "delete from " + classe + " where " + classe + ".pdv_ds_referencia = $1",
            {std::string(pReferencia)});
    }
};

}  // namespace talvery::model
