// Mapping of TControleEstacionamentoTempo onto CONTROLE_ESTACIONAMENTO_TEMPO; it declares no
// key, so the generic reads and deletes by key have nothing to go by.
#include "model/company/controle_estacionamento_tempo.hpp"

#include "framework/persistence/describe.hpp"

namespace talvery::model {

TALVERY_DESCRIBE(TControleEstacionamentoTempo, TableName("CONTROLE_ESTACIONAMENTO_TEMPO"))
    TALVERY_PROP(crt_cd_controle_est_tempo, FieldName("crt_cd_controle_est_tempo"))
    TALVERY_PROP(crt_cd_controle_estacionamento, ForeingKey(),
                 FieldName("crt_cd_controle_estacionamento"))
    TALVERY_PROP(crt_cd_de, FieldName("crt_cd_de"))
    TALVERY_PROP(crt_cd_ate, FieldName("crt_cd_ate"))
    TALVERY_PROP(crt_vl_valor, FieldName("crt_vl_valor"))
TALVERY_END_DESCRIBE

}  // namespace talvery::model
