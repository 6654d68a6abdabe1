// The administrators' own queries.
#include "model/prices/administradora_dao.hpp"

#include <string>

namespace talvery::model {

// Finds an administrator by local code, bound as $1, because the entity's key is the cloud
// identifier instead.
std::unique_ptr<TAdministradora> TAdministradoraDao::readReferencia(
    std::string_view pAdmDsReferencia) {
    return ReadObject(
        "select *   from TAdministradora  where TAdministradora.adm_ds_referencia = $1",
        {std::string(pAdmDsReferencia)});
}

}  // namespace talvery::model
