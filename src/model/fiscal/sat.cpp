// Mapping of TSat onto SAT.
#include "model/fiscal/sat.hpp"

#include "framework/persistence/describe.hpp"

namespace talvery::model {

// Binds a SAT receipt's properties to the columns of SAT, so that code and queries can work in
// class words. The three sac_ properties sit over sat_ columns ending in "cancelamento". The last
// two properties name no column: they live in the object alone, where the upload fills them.
TALVERY_DESCRIBE(TSat, TableName("SAT"), KeyField("SAT_DS_PEDIDO"))
    TALVERY_PROP(sat_tx_xml, FieldName("sat_tx_xml"))
    TALVERY_PROP(sat_dt_recibo, FieldName("sat_dt_recibo"))
    TALVERY_PROP(sat_fl_status, FieldName("sat_fl_status"))
    TALVERY_PROP(sat_ds_pedido, FieldName("sat_ds_pedido"))
    TALVERY_PROP(sat_ds_chave, FieldName("sat_ds_chave"))
    TALVERY_PROP(sat_cd_numero, FieldName("sat_cd_numero"))
    TALVERY_PROP(sat_fl_vintoraweb, FieldName("sat_fl_vintoraweb"))
    TALVERY_PROP(sat_cd_numero_serie, FieldName("sat_cd_numero_serie"))
    TALVERY_PROP(sac_tx_xml, FieldName("sat_tx_cancelamento"))
    TALVERY_PROP(sac_ds_chave, FieldName("sat_ds_chave_cancelamento"))
    TALVERY_PROP(sac_cd_numero, FieldName("sat_cd_numero_cancelamento"))
    TALVERY_PROP(sat_cd_venda)
    TALVERY_PROP(sat_tx_motivo_cancelamento)
TALVERY_END_DESCRIBE

}  // namespace talvery::model
