// TClienteListaNegraDao: the whole blacklist as stored; the blacklist step deletes it entry by
// entry and inserts the cloud's list with the generic one-record forms.
#pragma once

#include "framework/persistence/generic_dao.hpp"
#include "model/customers/cliente_lista_negra.hpp"

namespace talvery::model {

class TClienteListaNegraDao : public persistence::TGenericDAO<TClienteListaNegra> {
  public:
    // Every row, in the database's order; a tax number standing twice comes twice. Logged.
    static List consultarTodos();
};

}  // namespace talvery::model
