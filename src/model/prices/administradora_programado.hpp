// TAdministradoraProgramado: one row of a card administrator's receiving schedule
// (SUBPRAZOADM), keyed by the administrator's local code and the row's cloud identifier.
#pragma once

#include "framework/persistence/entity.hpp"

namespace talvery::model {

class TAdministradoraProgramado : public persistence::TGenericEntity {
    TALVERY_ENTITY(TAdministradoraProgramado)

    // Exactly "S" or "1" is an extended due date ("1"); any other text is "0".
    void setAdpFlVencEstendido(String value);

    String adp_ds_referencia;                     // the administrator's local code
    String adp_cd_vendas_de;                      // sales from, as sent
    String adp_cd_vendas_ate;                     // sales up to, as sent
    String adp_cd_vence;                          // falls due, as sent
    String adp_fl_venc_estendido;                 // extended due date, "1" or "0"
    Integer adp_cd_administradora_programad = 0;  // the cloud's name, kept; stored as SEQUEN
};

}  // namespace talvery::model
