// Mapping of TAdministradoraProgramado; the extended-due-date rule is the payment terms' one.
#include "model/prices/administradora_programado.hpp"

#include "framework/persistence/describe.hpp"
#include "model/prices/prazo_programado.hpp"

namespace talvery::model {

// Maps a receiving-schedule row and normalises its extended-due-date flag on assignment. The text
// goes through the payment terms' rule, so both classes read it alike: "S" is kept as "1".
void TAdministradoraProgramado::setAdpFlVencEstendido(String value) {
    adp_fl_venc_estendido = TPrazoProgramado::vencEstendido(value);
}

// CODADM alone is shared by an administrator's whole schedule; SEQUEN is the second key part that
// tells its rows apart.
TALVERY_DESCRIBE(TAdministradoraProgramado, TableName("SUBPRAZOADM"), KeyField("CODADM"),
                 KeyField("SEQUEN"))
    TALVERY_PROP(adp_ds_referencia, FieldName("CODADM"))
    TALVERY_PROP(adp_cd_vendas_de, FieldName("VENDASDE"))
    TALVERY_PROP(adp_cd_vendas_ate, FieldName("VENDASATE"))
    TALVERY_PROP(adp_cd_vence, FieldName("VENCE"))
    TALVERY_PROP(adp_fl_venc_estendido, Setter(&TAdministradoraProgramado::setAdpFlVencEstendido),
                 FieldName("FATOR"))
    TALVERY_PROP(adp_cd_administradora_programad, FieldName("SEQUEN"))
TALVERY_END_DESCRIBE

}  // namespace talvery::model
