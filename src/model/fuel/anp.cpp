// Mapping of TAnp onto ANP, each property over the column of its name.
#include "model/fuel/anp.hpp"

#include "framework/persistence/describe.hpp"

namespace talvery::model {

TALVERY_DESCRIBE(TAnp, TableName("ANP"), KeyField("anp_ds_codigo_anp"))
    TALVERY_PROP(anp_ds_codigo_anp, FieldName("anp_ds_codigo_anp"))
    TALVERY_PROP(anp_ds_produto, FieldName("anp_ds_produto"))
TALVERY_END_DESCRIBE

void TAnpDao::limpaTabela() { executaUpdateInsert("delete   from TAnp "); }

}  // namespace talvery::model
