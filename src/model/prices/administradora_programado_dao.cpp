// An administrator's receiving schedule, by the administrator's local code.
#include "model/prices/administradora_programado_dao.hpp"

#include <string>

#include "framework/persistence/incluir_cada.hpp"

namespace talvery::model {

TAdministradoraProgramadoDao::List TAdministradoraProgramadoDao::getProgramadoPorAdministradora(
    std::string_view pAdmDsReferencia) {
    return readList(
        "select *   from TAdministradoraProgramado  where "
        "TAdministradoraProgramado.adp_ds_referencia =$1",
        {std::string(pAdmDsReferencia)});
}

void TAdministradoraProgramadoDao::excluirListaPorAdministraoda(
    std::string_view pAdmDsReferencia) {
    for (const auto& row : getProgramadoPorAdministradora(pAdmDsReferencia)) excluir(*row);
}

void TAdministradoraProgramadoDao::inclurListaEmAdministradora(std::string_view pAdmDsReferencia,
                                                               List pList) {
    for (auto& row : pList) row->adp_ds_referencia = std::string(pAdmDsReferencia);
    // One statement per row; a row listed twice is written once.
    persistence::incluirCada(pList);
}

}  // namespace talvery::model
