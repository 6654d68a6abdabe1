// TAdministradoraDao: the lookup of an administrator by its local code.
#pragma once

#include <memory>
#include <string_view>

#include "framework/persistence/generic_dao.hpp"
#include "model/prices/administradora.hpp"

namespace talvery::model {

class TAdministradoraDao : public persistence::TGenericDAO<TAdministradora> {
  public:
    // The administrator with local code `pAdmDsReferencia`; with none, a fresh object whose
    // identifier is 0.
    static std::unique_ptr<TAdministradora> readReferencia(std::string_view pAdmDsReferencia);
};

}  // namespace talvery::model
