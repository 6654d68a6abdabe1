// Mapping of TChequeTroco onto chequesd, keyed by the cloud's identifier of the cheque.
#include "model/tills/cheque_troco.hpp"

#include "framework/persistence/describe.hpp"

namespace talvery::model {

TALVERY_DESCRIBE(TChequeTroco, TableName("chequesd"), KeyField("controle"))
    TALVERY_PROP(chp_cd_cheque_pagar, FieldName("controle"))
    TALVERY_PROP(chp_ds_numero_cheque, FieldName("cheque"))
    TALVERY_PROP(chp_fl_tipo_documento, FieldName("cqt_fl_tipo_documento"))
    TALVERY_PROP(chp_ds_documento, FieldName("cqt_ds_documento"))
    TALVERY_PROP(chp_dt_novo_bom_para, FieldName("chp_dt_novo_bom_para"))
    TALVERY_PROP(chp_vl_novo_valor, FieldName("chp_vl_novo_valor"))
    TALVERY_PROP(chp_cd_funcionario_troco, FieldName("chp_cd_funcionario_troco"))
TALVERY_END_DESCRIBE

}  // namespace talvery::model
