// A payment term's instalment plan, by the term's cloud identifier.
#include "model/prices/prazo_parcelamento_dao.hpp"

namespace talvery::model {

// Reads a term's instalments by PPR_CD_PRAZO and deletes them one by one from that list. The
// insert keeps the term identifier each row already carries, so PPR_CD_PRAZO must be filled in
// beforehand.
TPrazoParcelamentoDao::List TPrazoParcelamentoDao::getPrazoPorPrazo(Integer pPraCdprazo) {
    return readList(
        "select *   from TPrazoParcelamento  where TPrazoParcelamento.PPR_CD_PRAZO = $1",
        {pPraCdprazo});
}

void TPrazoParcelamentoDao::excluirListaPorPrazo(Integer pPraCdprazo) {
    for (const auto& parcela : getPrazoPorPrazo(pPraCdprazo)) excluir(*parcela);
}

void TPrazoParcelamentoDao::inclurLista(List pList) {
    for (const auto& parcela : pList) incluir(*parcela, false);
}

}  // namespace talvery::model
