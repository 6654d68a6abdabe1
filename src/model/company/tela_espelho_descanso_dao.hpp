// TTelaEspelhoDescansoDao: the data access of the mirror screen's idle-screen images.
#pragma once

#include "model/company/tela_espelho_dao.hpp"
#include "model/company/tela_espelho_descanso.hpp"

namespace talvery::model {

class TTelaEspelhoDescansoDao : public TTelaEspelhoDao<TTelaEspelhoDescanso> {};

}  // namespace talvery::model
