// The customer lookup by local code; the code travels as a bound parameter.
#include "model/customers/cliente_dao.hpp"

#include <string>

namespace talvery::model {

std::unique_ptr<TCliente> TClienteDao::readReferencia(std::string_view pCliDsReferencia) {
    return ReadObject("select *   from TCliente  where TCliente.cli_ds_referencia = $1",
                      {std::string(pCliDsReferencia)});
}

}  // namespace talvery::model
