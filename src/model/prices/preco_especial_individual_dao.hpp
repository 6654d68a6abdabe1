// TPrecoEspecialIndividualDao: a customer's or a product's individual special prices deleted
// as a whole; the customer download inserts the new rows through the generic insert.
#pragma once

#include <string_view>

#include "framework/persistence/generic_dao.hpp"
#include "model/prices/preco_especial_individual.hpp"

namespace talvery::model {

class TPrecoEspecialIndividualDao : public persistence::TGenericDAO<TPrecoEspecialIndividual> {
  public:
    // Deletes every row of the customer with local code `cli_ds_referencia`.
    static void excluirListaPorCliente(std::string_view cli_ds_referencia);
    // Deletes every row of the product with local code `pro_ds_referencia`.
    static void excluirListaPorProduto(std::string_view pro_ds_referencia);
};

}  // namespace talvery::model
