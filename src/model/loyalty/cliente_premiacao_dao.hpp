// TClientePremiacaoDao: a customer's award factors, listed and deleted by the customer's local
// code; the customer-award download replaces them whole with the list insert.
#pragma once

#include <string_view>

#include "framework/persistence/generic_dao.hpp"
#include "model/loyalty/cliente_premiacao.hpp"

namespace talvery::model {

class TClientePremiacaoDao : public persistence::TGenericDAO<TClientePremiacao> {
  public:
    // Every factor row of the customer with local code `pCliDsReferencia`, in the order the
    // database returns them.
    static List getPremiacaoPorCliente(std::string_view pCliDsReferencia);
    // Deletes the customer's rows one by one, each by its whole key.
    static void excluirListaPorCliente(std::string_view pCliDsReferencia);
};

}  // namespace talvery::model
