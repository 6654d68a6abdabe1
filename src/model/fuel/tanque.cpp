// Mapping of TTanque onto TANQUES; the cloud identifier is the key.
#include "model/fuel/tanque.hpp"

#include "framework/persistence/describe.hpp"

namespace talvery::model {

// Maps a tank to its row. No key query is given, so IDT has to come with the entity, as the
// cloud's identifier does. The last property, prl_fl_gera_lmc, names no column and lives only in
// memory.
TALVERY_DESCRIBE(TTanque, TableName("TANQUES"), KeyField("IDT"))
    TALVERY_PROP(tan_cd_tanque, FieldName("IDT"))
    TALVERY_PROP(tan_ds_referencia, Codigo(), FieldName("CODTAN"))
    TALVERY_PROP(tan_vl_estoque_escritural, FieldName("QTDEAT"))
    TALVERY_PROP(tan_vl_capacidade, FieldName("CAPACIDADE"))
    TALVERY_PROP(tan_cd_produto_lmc, FieldName("CODLMC"))
    TALVERY_PROP(tan_ds_md5, FieldName("TAN_DS_MD5"))
    TALVERY_PROP(tan_vl_vendas_turno, FieldName("VENDASTURNO"))
    TALVERY_PROP(prl_ds_produto_lmc, FieldName("prl_ds_produto_lmc"))
    TALVERY_PROP(prl_fl_gera_lmc)
TALVERY_END_DESCRIBE

}  // namespace talvery::model
