// The deletes of individual special prices by customer and by product.
#include "model/prices/preco_especial_individual_dao.hpp"

#include <string>

namespace talvery::model {

// Both deletes name the class and its properties, which the mapping ties to
// PRECO_ESPECIAL_INDIVIDUAL, CODCLI and CODPRO. The code is bound as given, without the conversion
// the entity's setters make, so callers must pass the local code.
void TPrecoEspecialIndividualDao::excluirListaPorCliente(std::string_view cli_ds_referencia) {
    executaUpdateInsert(
        "delete   from TPrecoEspecialIndividual  where TPrecoEspecialIndividual.cli_ds_referencia "
        "= $1",
        {std::string(cli_ds_referencia)});
}

// Removes the product's rows across customers, terms and weekdays.
void TPrecoEspecialIndividualDao::excluirListaPorProduto(std::string_view pro_ds_referencia) {
    executaUpdateInsert(
        "delete   from TPrecoEspecialIndividual  where TPrecoEspecialIndividual.pro_ds_referencia "
        "= $1",
        {std::string(pro_ds_referencia)});
}

}  // namespace talvery::model
