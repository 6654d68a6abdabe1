// Mapping of TCentroCustoCliente onto centro_custo_cliente.
#include "model/customers/centro_custo_cliente.hpp"

#include "framework/persistence/describe.hpp"

namespace talvery::model {

// Maps the link's fields onto columns of the same names, except ccu_ds_referencia, which is stored
// in ccc_ds_referencia; a query on the class uses the first name, SQL on the table the second.
TALVERY_DESCRIBE(TCentroCustoCliente, TableName("centro_custo_cliente"),
                 KeyField("ccc_cd_centro_custo_cliente"))
    TALVERY_PROP(ccc_cd_centro_custo_cliente, FieldName("ccc_cd_centro_custo_cliente"))
    TALVERY_PROP(ccc_cd_cliente, FieldName("ccc_cd_cliente"))
    TALVERY_PROP(ccc_cd_centro_custo, FieldName("ccc_cd_centro_custo"))
    TALVERY_PROP(ccu_ds_referencia, FieldName("ccc_ds_referencia"))
TALVERY_END_DESCRIBE

}  // namespace talvery::model
