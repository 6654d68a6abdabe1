// The lookup of a payment term by its local code.
#include "model/prices/prazo_dao.hpp"

#include <string>

namespace talvery::model {

std::unique_ptr<TPrazo> TPrazoDao::readReferencia(std::string_view pPraDsReferencia) {
    return ReadObject("select *   from TPrazo  where TPrazo.pra_ds_referencia = $1",
                      {std::string(pPraDsReferencia)});
}

}  // namespace talvery::model
