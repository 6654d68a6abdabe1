// Mapping of TPrazoParcelamento; the columns carry the property names. The key exists for the
// data access only: the table has no constraint on it.
#include "model/prices/prazo_parcelamento.hpp"

#include "framework/persistence/describe.hpp"

namespace talvery::model {

TALVERY_DESCRIBE(TPrazoParcelamento, TableName("PRAZO_PARCELAMENTO"),
                 KeyField("PPR_CD_PRAZO_PARCELAMENTO"))
    TALVERY_PROP(PPR_CD_PRAZO_PARCELAMENTO, FieldName("PPR_CD_PRAZO_PARCELAMENTO"))
    TALVERY_PROP(PPR_CD_PRAZO, FieldName("PPR_CD_PRAZO"))
    TALVERY_PROP(PPR_CD_PARCELA, FieldName("PPR_CD_PARCELA"))
    TALVERY_PROP(PPR_CD_QTD_DIAS, FieldName("PPR_CD_QTD_DIAS"))
TALVERY_END_DESCRIBE

}  // namespace talvery::model
