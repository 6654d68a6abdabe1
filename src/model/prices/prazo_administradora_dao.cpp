// A payment term's card-administrator links, by the term's local code.
#include "model/prices/prazo_administradora_dao.hpp"

#include <string>

namespace talvery::model {

// Handles a term's administrator links as a set: the lookup by local code feeds the delete, and
// the insert stamps the code on each link before storing it. Inserting does not clear earlier
// links, so replacing a set takes the delete first.
TPrazoAdministradoraDao::List TPrazoAdministradoraDao::getAdministradoraPorPrazo(
    std::string_view pPraDsReferencia) {
    return readList(
        "select *   from TPrazoAdministradora  where TPrazoAdministradora.pad_cd_prazo = $1",
        {std::string(pPraDsReferencia)});
}

void TPrazoAdministradoraDao::excluirListaPorPrazo(std::string_view pPraDsReferencia) {
    for (const auto& link : getAdministradoraPorPrazo(pPraDsReferencia)) excluir(*link);
}

void TPrazoAdministradoraDao::inclurListaEmPrazo(std::string_view pPraDsReferencia, List pList) {
    for (auto& link : pList) {
        link->pad_cd_prazo = std::string(pPraDsReferencia);
        incluir(*link, false);
    }
}

}  // namespace talvery::model
