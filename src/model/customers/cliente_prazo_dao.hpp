// TClientePrazoDao: a customer's payment-term links and a term's links, and their removal one
// row at a time, keyed on both columns so customers sharing a term keep each other's rows.
#pragma once

#include <string_view>

#include "framework/persistence/generic_dao.hpp"
#include "model/customers/cliente_prazo.hpp"

namespace talvery::model {

class TClientePrazoDao : public persistence::TGenericDAO<TClientePrazo> {
  public:
    static List getPrazoPorCliente(std::string_view pCliDsReferencia);
    static void excluirListaPorCliente(std::string_view pCliDsReferencia);
    // The links of one term, whatever the customer.
    static List getPrazoPorPrazo(std::string_view pPraDsReferencia);
    static void excluirListaPorPrazo(std::string_view pPraDsReferencia);

  private:
    static void excluirCadaUm(const List& lista);
};

}  // namespace talvery::model
