// TCartaoPrecoDao: the count and the whole-table refill of card prices, and the purge of the
// card-price history rows that no longer agree with them.
#pragma once

#include <cstdint>

#include "framework/persistence/generic_dao.hpp"
#include "model/prices/cartao_preco.hpp"

namespace talvery::model {

class TCartaoPrecoDao : public persistence::TGenericDAO<TCartaoPreco> {
  public:
    // The number of stored card prices (not logged).
    static std::int32_t count();
    // Removes every card price: the download refills the table whole.
    static void LimpaTabela();
    // Inserts every card price of the list, in order, in as few statements as the parameter
    // limit allows. Texts are written as they are: the code of a product the site does not hold
    // is empty, and its column takes no null, where the generic insert would write one and
    // refuse the whole list.
    static void incluirLista(const List& pList);
    // Deletes every history row stamped before today, and every row whose price set differs
    // from what one of its card's prices for the nozzle's product gives.
    static void LimpaHistoricoInvalido();
};

}  // namespace talvery::model
