// Mapping of TObservacoesPreparo onto observacoes_preparo.
#include "model/sales/observacoes_preparo.hpp"

#include "framework/persistence/describe.hpp"

namespace talvery::model {

// Gives each property a column of the same name, with no key generator. The key obp_cd_observacao
// is what TProdutoObservacoesPreparo stores in pop_cd_observacao, so both must keep the same
// numbering.
TALVERY_DESCRIBE(TObservacoesPreparo, TableName("observacoes_preparo"),
                 KeyField("obp_cd_observacao"))
    TALVERY_PROP(obp_cd_observacao, FieldName("obp_cd_observacao"))
    TALVERY_PROP(obp_ds_referencia, FieldName("obp_ds_referencia"))
    TALVERY_PROP(obp_ds_observacao, FieldName("obp_ds_observacao"))
    TALVERY_PROP(obp_ds_md5, FieldName("obp_ds_md5"))
TALVERY_END_DESCRIBE

}  // namespace talvery::model
