// Mapping of TBanco onto BANCO, keyed by the bank's code.
#include "model/tills/banco.hpp"

#include "framework/persistence/describe.hpp"

namespace talvery::model {

TALVERY_DESCRIBE(TBanco, TableName("BANCO"), KeyField("CODBAN"))
    TALVERY_PROP(ban_ds_codigo_banco, FieldName("CODBAN"))
    TALVERY_PROP(ban_ds_banco, FieldName("NOMBAN"))
    TALVERY_PROP(ban_cd_banco)
TALVERY_END_DESCRIBE

void TBancoDao::limpaTabela() { executaUpdateInsert("delete from TBanco "); }

}  // namespace talvery::model
