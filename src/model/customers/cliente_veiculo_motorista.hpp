// TClienteVeiculoMotorista: a driver allowed on a customer's vehicle, in
// cliente_veiculo_motorista; the plate is kept as the cloud sent it.
#pragma once

#include "framework/persistence/entity.hpp"

namespace talvery::model {

class TClienteVeiculoMotorista : public persistence::TGenericEntity {
    TALVERY_ENTITY(TClienteVeiculoMotorista)

    // The key's name is cut at 31 characters, in the property as in the column.
    Integer cvm_cd_cliente_veiculo_motorist = 0;  // cloud identifier of the link; the key
    Integer cvm_cd_cliente_veiculo = 0;           // the vehicle's cloud identifier
    String clv_ds_placa;
    String cli_ds_referencia;  // the customer's local code
    Integer cvm_cd_cliente_motorista = 0;  // the driver's cloud identifier
    // Not stored.
    Integer cli_cd_cliente = 0;
};

}  // namespace talvery::model
