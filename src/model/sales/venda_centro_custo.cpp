// Mapping of TVendaCentroCusto onto VENDA_CENTRO_CUSTO.
#include "model/sales/venda_centro_custo.hpp"

#include "framework/persistence/describe.hpp"

namespace talvery::model {

// Maps three properties to columns that differ from them only in letter case. The key is the
// record's own code, not vcc_ds_pedido, and no key generator is declared.
TALVERY_DESCRIBE(TVendaCentroCusto, TableName("VENDA_CENTRO_CUSTO"),
                 KeyField("VCC_CD_VENDA_CENTRO_CUSTO"))
    TALVERY_PROP(vcc_cd_venda_centro_custo, FieldName("VCC_CD_VENDA_CENTRO_CUSTO"))
    TALVERY_PROP(vcc_ds_pedido, FieldName("VCC_DS_PEDIDO"))
    TALVERY_PROP(vcc_cd_cliente_centro_custo, FieldName("VCC_CD_CLIENTE_CENTRO_CUSTO"))
TALVERY_END_DESCRIBE

}  // namespace talvery::model
