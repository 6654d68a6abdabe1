// TVendaCupomDao: the discount coupons of one sale, for the sales upload.
#pragma once

#include <string_view>

#include "framework/persistence/generic_dao.hpp"
#include "model/sales/venda_cupom.hpp"

namespace talvery::model {

class TVendaCupomDao : public persistence::TGenericDAO<TVendaCupom> {
  public:
    // Every coupon row of the sale whose code is psVenda, compared whole, in the database's
    // order; empty when it has none.
    static List getItens(std::string_view psVenda);
};

}  // namespace talvery::model
