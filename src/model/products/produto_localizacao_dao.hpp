// TProdutoLocalizacaoDao: the generic data access over TProdutoLocalizacao, which the location
// download writes each record with.
#pragma once

#include "framework/persistence/generic_dao.hpp"
#include "model/products/produto_localizacao.hpp"

namespace talvery::model {

class TProdutoLocalizacaoDao : public persistence::TGenericDAO<TProdutoLocalizacao> {};

}  // namespace talvery::model
