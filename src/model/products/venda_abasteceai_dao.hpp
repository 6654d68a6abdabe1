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
    // The rows of several sales in one statement, by sale reference, each sale's in the table's
    // order: a sale's first is the one Read returns.
    static List ReadVendas(const std::vector<std::string>& vendas) {
        return readList(
            "select * from TVendaAbasteceai"
            " where TVendaAbasteceai.vab_ds_venda_referencia = any($1)"
            " order by TVendaAbasteceai.vab_ds_venda_referencia, ctid",
            {persistence::SqlParam::array(vendas)});
    }
};

}  // namespace talvery::model
