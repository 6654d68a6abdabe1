// Mapping of TPrazoTabelaPreco: every property in the column of its own name.
#include "model/prices/prazo_tabela_preco.hpp"

#include "framework/persistence/describe.hpp"

namespace talvery::model {

// Maps a term price table onto prazo_tabela_preco, keyed by its own identifier. No setter is
// attached, so no value is converted on assignment here. The column names are separate text from
// the property names: renaming a property must leave its FieldName alone unless the table's column
// changes too.
TALVERY_DESCRIBE(TPrazoTabelaPreco, TableName("prazo_tabela_preco"),
                 KeyField("ptb_cd_prazo_tabela_preco"))
    TALVERY_PROP(ptb_cd_prazo_tabela_preco, FieldName("ptb_cd_prazo_tabela_preco"))
    TALVERY_PROP(ptb_ds_prazo_tabela_preco, FieldName("ptb_ds_prazo_tabela_preco"))
    TALVERY_PROP(ptb_ds_referencia, FieldName("ptb_ds_referencia"))
    TALVERY_PROP(ptb_cd_usuario, FieldName("ptb_cd_usuario"))
    TALVERY_PROP(ptb_ts_evento, FieldName("ptb_ts_evento"))
    TALVERY_PROP(ptb_ts_validade_inicial, FieldName("ptb_ts_validade_inicial"))
    TALVERY_PROP(ptb_ts_validade_final, FieldName("ptb_ts_validade_final"))
    TALVERY_PROP(ptb_ds_dias_permitidos, FieldName("ptb_ds_dias_permitidos"))
    TALVERY_PROP(ptb_bl_hora_dia, FieldName("ptb_bl_hora_dia"))
TALVERY_END_DESCRIBE

}  // namespace talvery::model
