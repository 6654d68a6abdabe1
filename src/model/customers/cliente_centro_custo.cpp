// Mapping of TClienteCentroCusto onto CLIENTE_CENTRO_CUSTO.
#include "model/customers/cliente_centro_custo.hpp"

#include "framework/persistence/describe.hpp"

namespace talvery::model {

// Binds each cost-centre property to the column of the same name in upper case. The DAO's queries
// are written with class and property names, so these pairs decide which columns they reach.
TALVERY_DESCRIBE(TClienteCentroCusto, TableName("CLIENTE_CENTRO_CUSTO"),
                 KeyField("CCC_CD_CLIENTE_CENTRO_CUSTO"))
    TALVERY_PROP(ccc_cd_cliente_centro_custo, FieldName("CCC_CD_CLIENTE_CENTRO_CUSTO"))
    TALVERY_PROP(ccc_cd_cliente, FieldName("CCC_CD_CLIENTE"))
    TALVERY_PROP(ccc_ds_descricao, FieldName("CCC_DS_DESCRICAO"))
    TALVERY_PROP(ccc_bl_ativo, FieldName("CCC_BL_ATIVO"))
TALVERY_END_DESCRIBE

}  // namespace talvery::model
