// Mapping of TChequeTrocoCaixa onto cheque_troco_caixa; the database numbers new rows.
#include "model/tills/cheque_troco_caixa.hpp"

#include "framework/persistence/describe.hpp"

namespace talvery::model {

// Ties a change-cheque hand-out to its columns. The cheque's property and column differ by more
// than the prefix: cct_cd_cheque_pagar lies over ctv_cd_cheque. The sent flag keeps one name in
// both, and TChequeTrocoCaixaDao::sqlPendentes selects on it.
TALVERY_DESCRIBE(TChequeTrocoCaixa, TableName("cheque_troco_caixa"),
                 KeyField("ctv_cd_cheque_troco_caixa"))
    TALVERY_PROP(ctv_cd_cheque_troco_caixa, FieldName("ctv_cd_cheque_troco_caixa"))
    TALVERY_PROP(cct_cd_caixa, FieldName("ctv_cd_caixa"))
    TALVERY_PROP(cct_cd_cheque_pagar, FieldName("ctv_cd_cheque"))
    TALVERY_PROP(cct_ts_evento, FieldName("ctv_ts_evento"))
    TALVERY_PROP(ctv_fl_integracao_web, FieldName("ctv_fl_integracao_web"))
TALVERY_END_DESCRIBE

}  // namespace talvery::model
