// An administrator's instalment rates, by the administrator's cloud identifier.
#include "model/prices/administradora_parcelamento_dao.hpp"

#include "framework/persistence/incluir_cada.hpp"

namespace talvery::model {

TAdministradoraParcelamentoDao::List
TAdministradoraParcelamentoDao::getParcelamentoPorAdministradora(Integer pCdReferencia) {
    return readList(
        "select *   from TAdministradoraParcelamento  where "
        "TAdministradoraParcelamento.apa_cd_administradora =$1",
        {pCdReferencia});
}

void TAdministradoraParcelamentoDao::excluirListaPorAdministradora(Integer pCdReferencia) {
    for (const auto& row : getParcelamentoPorAdministradora(pCdReferencia)) excluir(*row);
}

void TAdministradoraParcelamentoDao::inclurListaEmAdministradora(Integer pCdReferencia,
                                                                 List pList) {
    for (auto& row : pList) row->apa_cd_administradora = pCdReferencia;
    // One statement per row; a row listed twice is written once.
    persistence::incluirCada(pList, false);
}

}  // namespace talvery::model
