// Mapping of TScanntech: the table it names exists on no site; only the JSON keys and the
// property kinds are used.
#include "model/products/scanntech.hpp"

#include "framework/persistence/describe.hpp"

namespace talvery::model {

TALVERY_DESCRIBE(TScanntech, TableName("Scanntech"), KeyField("scn_cd_unidade_negocio"))
    TALVERY_PROP(scn_cd_unidade_negocio, FieldName("scn_cd_unidade_negocio"))
    TALVERY_PROP(scn_cd_id_filial, FieldName("scn_cd_id_filial"))
    TALVERY_PROP(scn_cd_id_empresa, FieldName("scn_cd_id_empresa"))
    TALVERY_PROP(scn_tm_hora_envio, FieldName("scn_tm_hora_envio"))
    TALVERY_PROP(scn_ts_ultimo_envio, FieldName("scn_ts_ultimo_envio"))
    TALVERY_PROP(scn_ts_evento, FieldName("scn_ts_evento"))
TALVERY_END_DESCRIBE

}  // namespace talvery::model
