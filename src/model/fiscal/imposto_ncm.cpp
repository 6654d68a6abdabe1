// Mapping of TImpostoNcm onto IBPT.
#include "model/fiscal/imposto_ncm.hpp"

#include "framework/persistence/describe.hpp"

namespace talvery::model {

// Ties the rate entity's fields to the columns of IBPT, with NCM as the key, and empties that
// table through one unconditional delete, written with the entity's name where the table's would
// stand.
TALVERY_DESCRIBE(TImpostoNcm, TableName("IBPT"), KeyField("NCM"))
    TALVERY_PROP(inc_ds_ncm, FieldName("NCM"))
    TALVERY_PROP(inc_vl_pr_imposto_municipal, FieldName("ALIQMUNICIPAL"))
    TALVERY_PROP(inc_vl_pr_imposto_estadual, FieldName("ALIQESTADUAL"))
    TALVERY_PROP(inc_vl_pr_imposto_federal, FieldName("ALIQNAC"))
TALVERY_END_DESCRIBE

void TImpostoNcmDao::limpaTabela() { executaUpdateInsert("delete from TImpostoNcm "); }

}  // namespace talvery::model
