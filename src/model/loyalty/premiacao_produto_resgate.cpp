// Mapping of TPremiacaoProdutoResgate.
#include "model/loyalty/premiacao_produto_resgate.hpp"

#include "framework/persistence/describe.hpp"

namespace talvery::model {

// Keys an entry by its own cloud identifier; the award is an ordinary column, by which
// TPremiacaoProdutoResgateDao::LimpaTabela removes all entries of one award in a single statement.
TALVERY_DESCRIBE(TPremiacaoProdutoResgate, TableName("premiacao_produto_resgate"),
                 KeyField("ppr_cd_premiacao_produto_resgate"))
    TALVERY_PROP(ppr_cd_premiacao_produto_resgate, FieldName("ppr_cd_premiacao_produto_resgate"))
    TALVERY_PROP(ppr_cd_premiacao_acumulada, FieldName("ppr_cd_premiacao_acumulada"))
    TALVERY_PROP(ppr_cd_produto, FieldName("ppr_cd_produto"))
TALVERY_END_DESCRIBE

}  // namespace talvery::model
