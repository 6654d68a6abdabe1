// Mapping of TCfop onto CFOP, each stored property over the column of its name, and the
// whole-table delete.
#include "model/fiscal/cfop.hpp"

#include "framework/persistence/describe.hpp"

namespace talvery::model {

TALVERY_DESCRIBE(TCfop, TableName("CFOP"), KeyField("cfo_cd_cfop"))
    TALVERY_PROP(cfo_cd_cfop, FieldName("cfo_cd_cfop"))
    TALVERY_PROP(cfo_ds_cfop, FieldName("cfo_ds_cfop"))
    TALVERY_PROP(cfo_ds_descricao, FieldName("cfo_ds_descricao"))
    TALVERY_PROP(cfo_cd_cfop_interestadual, FieldName("cfo_cd_cfop_interestadual"))
    TALVERY_PROP(cfo_ds_md5, FieldName("cfo_ds_md5"))
    TALVERY_PROP(cfo_cd_cfop_local)
TALVERY_END_DESCRIBE

void TCfopDao::limpaTabela() { executaUpdateInsert("delete from TCfop "); }

}  // namespace talvery::model
