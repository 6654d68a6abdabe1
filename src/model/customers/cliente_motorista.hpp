// TClienteMotorista: a driver who buys on a fleet customer's account, table cliente_motorista.
// The customer download writes the rows the cloud sends; other programs on the site may mark a
// row "N" in clm_ds_integracaoweb for the driver upload to send.
#pragma once

#include "framework/persistence/entity.hpp"

namespace talvery::model {

class TClienteMotorista : public persistence::TGenericEntity {
    TALVERY_ENTITY(TClienteMotorista)

    Integer clm_cd_cliente_motorista = 0;  // the driver's cloud identifier; the key
    String clm_ds_cliente_motorista;       // the driver's name
    String clm_ds_cpf;
    String clm_ds_senha;  // as the cloud sends it; never logged
    String clm_fl_exige_senha;
    String cli_ds_referencia;             // the customer's local code
    Integer cli_cd_codigo_motorista = 0;  // local code; the download sets the cloud identifier
    Double clm_pontuacao_acumulada = 0;
    String clm_fl_exige_biometria;
    String clm_ds_integracaoweb;  // "S" in step with the cloud, "N" waiting for the upload
    String clm_ds_celular;
    // Not stored: reaches the table only through clm_fl_exige_biometria.
    Boolean clm_bl_exige_biometria = false;
};

}  // namespace talvery::model
