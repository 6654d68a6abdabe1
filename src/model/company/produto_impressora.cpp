// Mapping of TProdutoImpressora onto produto_impressora.
#include "model/company/produto_impressora.hpp"

#include "framework/persistence/describe.hpp"

namespace talvery::model {

// Maps a product link and supplies its key by query: coalesce makes the first key 1 in an empty
// table, and a largest key of 7 gives 8. Deleting the highest link therefore lets its number be
// used again.
TALVERY_DESCRIBE(TProdutoImpressora, TableName("produto_impressora"),
                 KeyField("pmd_cd_produto_impressora"),
                 GeneratedQry("select coalesce(max(pmd_cd_produto_impressora),0)+1 from "
                              "produto_impressora"))
    TALVERY_PROP(pmd_cd_produto_impressora, FieldName("pmd_cd_produto_impressora"))
    TALVERY_PROP(pmd_ds_produto, FieldName("pmd_ds_produto"))
    TALVERY_PROP(pmd_cd_impressora, FieldName("pmd_cd_impressora"))
    TALVERY_PROP(pim_cd_produto)
    TALVERY_PROP(pro_ds_referencia)
TALVERY_END_DESCRIBE

}  // namespace talvery::model
