// Mapping of TProdutoComplementos onto produto_complementos.
#include "model/sales/produto_complementos.hpp"

#include "framework/persistence/describe.hpp"

namespace talvery::model {

// Maps the link's own key and the two identifiers it joins. TProdutoVinculoDao finds links by
// pcm_cd_produto but deletes them by the key declared here, so both must stay mapped.
TALVERY_DESCRIBE(TProdutoComplementos, TableName("produto_complementos"),
                 KeyField("pcm_cd_produto_complementos"))
    TALVERY_PROP(pcm_cd_produto_complementos, FieldName("pcm_cd_produto_complementos"))
    TALVERY_PROP(pcm_cd_produto, FieldName("pcm_cd_produto"))
    TALVERY_PROP(pcm_cd_complemento, FieldName("pcm_cd_complemento"))
TALVERY_END_DESCRIBE

}  // namespace talvery::model
