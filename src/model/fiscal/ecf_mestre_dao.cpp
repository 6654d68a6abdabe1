// The fiscal-day look-up; the day travels as a date, never as a text in a format.
#include "model/fiscal/ecf_mestre_dao.hpp"

namespace talvery::model {

bool TEcfMestreDao::existeNessaDataEEcf(const TEcfMestre& pEcfMestre) {
    return !executaSql(
                "select 1 from TEcfMestre where TEcfMestre.ecm_dt_reducao = cast( $1 as date)"
                " and TEcfMestre.ecm_cd_ecf_referencia = $2 limit 1",
                {pEcfMestre.ecm_dt_reducao, pEcfMestre.ecm_cd_ecf_referencia})
                .isEmpty();
}

}  // namespace talvery::model
