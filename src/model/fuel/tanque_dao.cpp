// Tank lookups; the codes searched for travel as bound parameters.
#include "model/fuel/tanque_dao.hpp"

#include <string>

namespace talvery::model {

// Finds a tank by its local code and adds up the litres of its open fuelings, both straight from
// the database on each call.
std::unique_ptr<TTanque> TTanqueDao::readReferencia(std::string_view pTanDsReferencia) {
    return ReadObject("select *   from TTanque  where TTanque.tan_ds_referencia = $1",
                      {pTanDsReferencia});
}

double TTanqueDao::getAbastecimentosAbertos(std::string_view pTanDsReferencia) {
    // A sum over no rows is null in SQL; coalesce makes it 0. Open fuelings of 20.5 and 10 litres
    // give 30.5.
    const persistence::Query q = executaSql(
        "select coalesce(sum( TAbastecimento.abt_vl_volume_abastecido ),0) as volume   from "
        "TAbastecimento  where TAbastecimento.tan_ds_referencia = $1   and "
        "TAbastecimento.abt_fl_imprimiu is null ",
        {pTanDsReferencia});
    return q.asFloat("volume");
}

}  // namespace talvery::model
