// TSistemaRegistro: a registration record of the terminal programs (SISTEMA_REGISTRO), which a
// sale refers to; the sales upload reads its application and version.
#pragma once

#include "framework/persistence/entity.hpp"

namespace talvery::model {

class TSistemaRegistro : public persistence::TGenericEntity {
    TALVERY_ENTITY(TSistemaRegistro)

    Integer sre_cd_registro = 0;    // registration code a sale refers to; the key
    String sre_ts_servidor;         // server time, as text
    String sre_ts_inicio;           // start time, as text
    String sre_ts_fim;              // end time, as text
    String sre_ds_ip;               // IP address
    String sre_ds_nomeip;           // name of that address
    String ven_ds_registro_app;     // application that registered (the sale packet's name)
    String ven_ds_registro_versao;  // version of that application (the sale packet's name)
    String sre_ds_usuario;          // user; not stored
};

}  // namespace talvery::model
