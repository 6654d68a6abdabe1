// TVendaKitDao: the kits sold in one sale, summed from its item rows, for the sales upload.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "framework/persistence/generic_dao.hpp"
#include "model/sales/venda_kit.hpp"

namespace talvery::model {

class TVendaKitDao : public persistence::TGenericDAO<TVendaKit> {
  public:
    // One record per kit identifier and product code among the sale's item rows that carry a
    // kit identifier, with the summed kit quantity; groups whose sum is not above 0 (or null)
    // give none. Empty when the sale has no kit.
    static List getItens(std::string_view pVenDsReferencia);
    // The same for several sales in one statement, by sale code; a sale without a kit has no
    // entry.
    static std::map<std::string, List, std::less<>> getItens(
        const std::vector<std::string>& pedidos);
    // That statement for the sales whose codes are in $1 (an array of texts), in class words,
    // each kit with its sale's code as `pedido`.
    static std::string sqlDasVendas();
};

}  // namespace talvery::model
