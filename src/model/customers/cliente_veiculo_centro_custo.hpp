// TClienteVeiculoCentroCusto: a vehicle's link to a cost centre, declared for the class
// registry only; nothing reads or writes it (the stored cost centre of a vehicle is its column
// in AGREGADO), so it has no data access and no table.
#pragma once

#include "framework/persistence/entity.hpp"

namespace talvery::model {

class TClienteVeiculoCentroCusto : public persistence::TGenericEntity {
    TALVERY_ENTITY(TClienteVeiculoCentroCusto)

    Integer cvc_cd_veiculo_centro_custo = 0;  // the key
    Integer cvc_cd_cliente_veiculo = 0;
    Integer cvc_cd_cliente_centro_custo = 0;
};

}  // namespace talvery::model
