// Mapping of TCartaoAfericao onto CARTAO_AFERICAO, each property over the column of its name.
#include "model/fuel/cartao_afericao.hpp"

#include "framework/persistence/describe.hpp"

namespace talvery::model {

TALVERY_DESCRIBE(TCartaoAfericao, TableName("CARTAO_AFERICAO"), KeyField("cid_cd_cartao_identfid"))
    TALVERY_PROP(cid_cd_cartao_identfid, FieldName("cid_cd_cartao_identfid"))
    TALVERY_PROP(cid_ds_descricao, FieldName("cid_ds_descricao"))
    TALVERY_PROP(cid_ds_codigo, FieldName("cid_ds_codigo"))
TALVERY_END_DESCRIBE

void TCartaoAfericaoDao::limpaTabela() { executaUpdateInsert("delete from TCartaoAfericao "); }

}  // namespace talvery::model
