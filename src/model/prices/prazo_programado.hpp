// TPrazoProgramado: one row of a payment term's schedule (SUBPRAZO): for a range of sale days,
// when the sales fall due. Keyed by the term's local code and the row number.
#pragma once

#include <string_view>

#include "framework/persistence/entity.hpp"

namespace talvery::model {

class TPrazoProgramado : public persistence::TGenericEntity {
    TALVERY_ENTITY(TPrazoProgramado)

    // Exactly "S" or "1" is an extended due date ("1"); any other text is "0".
    void setPrpFlVencEstendido(String value);
    // The stored form of that rule, shared with the administrators' schedule.
    static String vencEstendido(std::string_view value);

    String prp_ds_referencia;               // the term's local code
    String prp_cd_vendas_de;                // first sale day of the range, as sent
    String prp_cd_vendas_ate;               // last sale day of the range, as sent
    String prp_cd_vence;                    // when the range falls due, as sent
    String prp_fl_venc_estendido;           // extended due date, "1" or "0"
    Integer prp_cd_venc_estendido_dia = 0;  // day of the extended due date
    Integer prp_cd_prazo_programado = 0;    // row number, as sent
};

}  // namespace talvery::model
