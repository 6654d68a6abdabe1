// TVendaAbasteceaiDao: the generic data access over TVendaAbasteceai; the sales upload reads a
// sale's payment with Read by the sale's reference, or those of a packet's sales at once.
#pragma once

#include <string>
#include <vector>

#include "framework/persistence/generic_dao.hpp"
#include "model/products/venda_abasteceai.hpp"

namespace talvery::model {

class TVendaAbasteceaiDao : public persistence::TGenericDAO<TVendaAbasteceai> {
  public:
};

}  // namespace talvery::model
