// Mapping of TProdutoObservacoesPreparo onto produto_observacoes_preparo.
#include "model/sales/produto_observacoes_preparo.hpp"

#include "framework/persistence/describe.hpp"

namespace talvery::model {

// Maps a link under its own key, so one product can hold several notes. The porProduto query names
// this class and pop_cd_produto, so renaming either means changing that text too.
TALVERY_DESCRIBE(TProdutoObservacoesPreparo, TableName("produto_observacoes_preparo"),
                 KeyField("pop_cd_produto_observacoes"))
    TALVERY_PROP(pop_cd_produto_observacoes, FieldName("pop_cd_produto_observacoes"))
    TALVERY_PROP(pop_cd_produto, FieldName("pop_cd_produto"))
    TALVERY_PROP(pop_cd_observacao, FieldName("pop_cd_observacao"))
TALVERY_END_DESCRIBE

}  // namespace talvery::model
