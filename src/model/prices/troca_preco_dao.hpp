// TTrocaPrecoDao: the nozzles still waiting for an authorised price change, and whether a
// change has reached every nozzle of its product.
#pragma once

#include "framework/persistence/generic_dao.hpp"
#include "model/prices/troca_preco.hpp"

namespace talvery::model {

class TTrocaPrecoDao : public persistence::TGenericDAO<TTrocaPreco> {
  public:
    using Integer = TTrocaPreco::Integer;

    // One entity per authorised pending change and nozzle of its product whose price (0 when
    // null) differs from the new price: the nozzle's concentrator code with the change's price,
    // key and product. Logged.
    static List getTrocas();
    // True when no nozzle of the change's product shows a price (0 when null) other than the
    // change's new price. Not logged.
    static bool todosBicosAlterados(Integer pControle);
};

}  // namespace talvery::model
