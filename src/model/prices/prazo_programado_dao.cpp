// A payment term's schedule, by the term's local code.
#include "model/prices/prazo_programado_dao.hpp"

#include <string>

#include "framework/persistence/incluir_cada.hpp"

namespace talvery::model {

TPrazoProgramadoDao::List TPrazoProgramadoDao::getProgramadoPorPrazo(
    std::string_view pPraDsReferencia) {
    return readList(
        "select *   from TPrazoProgramado  where TPrazoProgramado.prp_ds_referencia = $1",
        {std::string(pPraDsReferencia)});
}

void TPrazoProgramadoDao::excluirListaPorPrazo(std::string_view pPraDsReferencia) {
    for (const auto& row : getProgramadoPorPrazo(pPraDsReferencia)) excluir(*row);
}

void TPrazoProgramadoDao::inclurListaEmPrazo(std::string_view pPraDsReferencia, List pList) {
    for (auto& row : pList) row->prp_ds_referencia = std::string(pPraDsReferencia);
    // One statement per row; a row listed twice is written once.
    persistence::incluirCada(pList);
}

}  // namespace talvery::model
