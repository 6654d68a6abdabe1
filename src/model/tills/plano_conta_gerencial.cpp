// Mapping of TPlanoContaGerencial onto plano_conta_gerencial.
#include "model/tills/plano_conta_gerencial.hpp"

#include "framework/persistence/describe.hpp"

namespace talvery::model {

// Ties an account of the chart of accounts to its columns, keyed by plg_cd_plano_conta. The
// property plg_bl_ativo names no column, so its value is not stored, and an object read back from
// the table does not show what was set before.
TALVERY_DESCRIBE(TPlanoContaGerencial, TableName("plano_conta_gerencial"),
                 KeyField("plg_cd_plano_conta"))
    TALVERY_PROP(plg_cd_plano_conta, FieldName("plg_cd_plano_conta"))
    TALVERY_PROP(plg_ds_plano_conta, FieldName("plg_ds_plano_conta"))
    TALVERY_PROP(plg_ds_nivel_hierarquia, FieldName("plg_ds_nivel_hierarquia"))
    TALVERY_PROP(plg_fl_natureza, FieldName("plg_fl_natureza"))
    TALVERY_PROP(plg_cd_tipo, FieldName("plg_cd_tipo"))
    TALVERY_PROP(plg_bl_ativo)
    TALVERY_PROP(plg_ds_md5, FieldName("plg_ds_md5"))
TALVERY_END_DESCRIBE

}  // namespace talvery::model
