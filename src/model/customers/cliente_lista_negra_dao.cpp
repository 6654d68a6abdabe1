// The blacklist read.
#include "model/customers/cliente_lista_negra_dao.hpp"

namespace talvery::model {

TClienteListaNegraDao::List TClienteListaNegraDao::consultarTodos() {
    return readList("select *   from TClienteListaNegra ");
}

}  // namespace talvery::model
