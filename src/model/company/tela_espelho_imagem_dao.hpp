// TTelaEspelhoImagemDao: the data access of the mirror screen's images.
#pragma once

#include "model/company/tela_espelho_dao.hpp"
#include "model/company/tela_espelho_imagem.hpp"

namespace talvery::model {

class TTelaEspelhoImagemDao : public TTelaEspelhoDao<TTelaEspelhoImagem> {};

}  // namespace talvery::model
