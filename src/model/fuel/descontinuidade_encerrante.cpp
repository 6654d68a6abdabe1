// Mapping of TDescontinuidadeEncerrante onto descontinuidade_encerrante; the key is the row's
// own number, inserted as the entity carries it (a downloaded one without reference gets 0).
#include "model/fuel/descontinuidade_encerrante.hpp"

#include "framework/persistence/describe.hpp"

namespace talvery::model {

// Ties the properties to columns whose names mostly differ from theirs, and lists the rows still
// to be sent. Every property has a column here, so nothing is derived or lost between entity and
// row. The pending query is written with the class and property names, so renaming dee_fl_enviado
// means changing the query text along with this mapping.
TALVERY_DESCRIBE(TDescontinuidadeEncerrante, TableName("descontinuidade_encerrante"),
                 KeyField("id_descontinuidade"))
    TALVERY_PROP(dee_cd_referencia, FieldName("id_descontinuidade"))
    TALVERY_PROP(dee_ds_bomba, FieldName("numero_bomba"))
    TALVERY_PROP(dee_ds_bico_referencia, FieldName("numero_bico"))
    TALVERY_PROP(dee_dt_descontinuidade, FieldName("data"))
    TALVERY_PROP(dee_tm_descontinuidade, FieldName("hora"))
    TALVERY_PROP(dee_tx_motivo, FieldName("motivo"))
    TALVERY_PROP(dee_tx_justificativa, FieldName("justificativa"))
    TALVERY_PROP(dee_tx_medidas_adotadas, FieldName("medidas_adotadas"))
    TALVERY_PROP(dee_vl_encerrante_inicial, FieldName("encerrante_inicial"))
    TALVERY_PROP(dee_vl_encerrante_final, FieldName("encerrante_final"))
    TALVERY_PROP(dee_vl_encerrante_inicio_dia, FieldName("encerrante_inicio_dia"))
    TALVERY_PROP(dee_vl_situacao, FieldName("situ"))
    TALVERY_PROP(dee_fl_enviado, FieldName("dee_fl_enviado"))
TALVERY_END_DESCRIBE

TDescontinuidadeEncerranteDao::List TDescontinuidadeEncerranteDao::getDescontinuidadesPendentes() {
    // The query tests for null separately because in SQL a null flag never equals 'N'. It has no
    // order clause, so callers can't count on the sequence of the rows.
    return readList(kSqlPendentes);
}

}  // namespace talvery::model
