// TVendaAbasteceaiDao: the generic data access over TVendaAbasteceai; the sales upload reads a
// sale's payment with Read by the sale's reference.
#pragma once

#include "framework/persistence/generic_dao.hpp"
#include "model/products/venda_abasteceai.hpp"

namespace talvery::model {

class TVendaAbasteceaiDao : public persistence::TGenericDAO<TVendaAbasteceai> {};

}  // namespace talvery::model
