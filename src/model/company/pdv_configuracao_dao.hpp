// TPdvConfiguracaoDao: the generic data access over TPdvConfiguracao; columns the entity does
// not map keep the table's defaults on insert and their values on update.
#pragma once

#include "framework/persistence/generic_dao.hpp"
#include "model/company/pdv_configuracao.hpp"

namespace talvery::model {

class TPdvConfiguracaoDao : public persistence::TGenericDAO<TPdvConfiguracao> {};

}  // namespace talvery::model
