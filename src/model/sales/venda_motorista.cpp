// Mapping of TVendaMotorista onto venda_motorista. The service never inserts driver rows; the
// key generator only serves the generic insert.
#include "model/sales/venda_motorista.hpp"

#include "framework/persistence/describe.hpp"

namespace talvery::model {

TALVERY_DESCRIBE(TVendaMotorista, TableName("venda_motorista"),
                 KeyField("vmo_cd_venda_motorista"),
                 GeneratedQry("select coalesce(max(vmo_cd_venda_motorista),0)+1 from "
                              "venda_motorista"))
    TALVERY_PROP(vmo_cd_venda_motorista, FieldName("vmo_cd_venda_motorista"))
    TALVERY_PROP(vmo_ds_pedido, FieldName("vmo_ds_pedido"))
    TALVERY_PROP(vmo_ds_motorista, FieldName("vmo_ds_motorista"))
TALVERY_END_DESCRIBE

}  // namespace talvery::model
