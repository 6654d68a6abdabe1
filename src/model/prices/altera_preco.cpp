// Mapping of TAlteraPreco over the columns of preco_programado it corresponds to.
#include "model/prices/altera_preco.hpp"

#include "framework/persistence/describe.hpp"

namespace talvery::model {

// Describes a price change header with two identifiers: the key is the local CONTROLE, while the
// cloud's own number sits in IDT. The business unit, the event time and the shift have no
// FieldName, so no local column stands behind them.
TALVERY_DESCRIBE(TAlteraPreco, TableName("PRECO_PROGRAMADO"), KeyField("CONTROLE"))
    TALVERY_PROP(controle, FieldName("CONTROLE"))
    TALVERY_PROP(alp_cd_altera_preco, FieldName("IDT"))
    TALVERY_PROP(alp_fl_tipo_produto, FieldName("TIPO_PRODUTO"))
    TALVERY_PROP(alp_fl_realizado, FieldName("SITU"))
    TALVERY_PROP(alp_fl_tipo_alteracao, FieldName("TIPO_PREVISAO"))
    TALVERY_PROP(alp_dt_alteracao, FieldName("DATA_PREVISTA"))
    TALVERY_PROP(alp_tm_alteracao, FieldName("HORA_PREVISTA"))
    TALVERY_PROP(alp_cd_unidade_negocio)
    TALVERY_PROP(alp_ts_evento)
    TALVERY_PROP(alp_cd_turno)
TALVERY_END_DESCRIBE

}  // namespace talvery::model
