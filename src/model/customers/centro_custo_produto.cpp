// Mapping of TCentroCustoProduto onto CENTRO_CUSTO_PRODUTO.
#include "model/customers/centro_custo_produto.hpp"

#include "framework/persistence/describe.hpp"

namespace talvery::model {

// Maps a product's cost-centre link onto columns named like the fields but in upper case;
// PRO_DS_REFERENCIA holds the product's local code, by which the DAO finds the links.
TALVERY_DESCRIBE(TCentroCustoProduto, TableName("CENTRO_CUSTO_PRODUTO"),
                 KeyField("CCP_CD_CENTRO_CUSTO_PRODUTO"))
    TALVERY_PROP(ccp_cd_centro_custo_produto, FieldName("CCP_CD_CENTRO_CUSTO_PRODUTO"))
    TALVERY_PROP(ccp_cd_produto, FieldName("CCP_CD_PRODUTO"))
    TALVERY_PROP(ccp_cd_centro_custo, FieldName("CCP_CD_CENTRO_CUSTO"))
    TALVERY_PROP(pro_ds_referencia, FieldName("PRO_DS_REFERENCIA"))
TALVERY_END_DESCRIBE

}  // namespace talvery::model
