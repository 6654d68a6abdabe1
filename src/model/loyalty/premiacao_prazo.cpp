// Mapping of TPremiacaoPrazo.
#include "model/loyalty/premiacao_prazo.hpp"

#include "framework/persistence/describe.hpp"

namespace talvery::model {

// Keys a link by its own identifier, while TPremiacaoPrazoDao::LimpaTabela deletes by
// prp_cd_premiacao_acumulada, an ordinary column, and so can remove several rows at once.
TALVERY_DESCRIBE(TPremiacaoPrazo, TableName("premiacao_prazo"), KeyField("prp_cd_premiacao_prazo"))
    TALVERY_PROP(prp_cd_premiacao_prazo, FieldName("prp_cd_premiacao_prazo"))
    TALVERY_PROP(prp_cd_premiacao_acumulada, FieldName("prp_cd_premiacao_acumulada"))
    TALVERY_PROP(prp_cd_prazo, FieldName("prp_cd_prazo"))
TALVERY_END_DESCRIBE

}  // namespace talvery::model
