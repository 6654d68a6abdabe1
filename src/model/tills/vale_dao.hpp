// TValeDao: the customer vouchers a value exchange generated and those it used. The voucher
// upload writes vouchers with statements of its own; this class only reads them.
#pragma once

#include <string_view>

#include "model/tills/read_only_dao.hpp"
#include "model/tills/vale.hpp"

namespace talvery::model {

class TValeDao : public ReadOnlyDao<TVale> {
  public:
    // The vouchers the exchange of that document generated (kind "T").
    static List getValesGeradoPorTrocaValores(std::string_view pDocumento);
    // The vouchers used in the exchange of that document (kind "T").
    static List getValesUsadoPorTrocaValores(std::string_view pDocumento);
};

}  // namespace talvery::model
