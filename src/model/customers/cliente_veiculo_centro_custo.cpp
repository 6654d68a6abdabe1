// Mapping of TClienteVeiculoCentroCusto.
#include "model/customers/cliente_veiculo_centro_custo.hpp"

#include "framework/persistence/describe.hpp"

namespace talvery::model {

// Binds each property to a column of its own name. TClienteVeiculo has a
// cvc_cd_cliente_centro_custo too, and that one is the value kept with the vehicle.
TALVERY_DESCRIBE(TClienteVeiculoCentroCusto, TableName("cliente_veiculo_centro_custo"),
                 KeyField("cvc_cd_veiculo_centro_custo"))
    TALVERY_PROP(cvc_cd_veiculo_centro_custo, FieldName("cvc_cd_veiculo_centro_custo"))
    TALVERY_PROP(cvc_cd_cliente_veiculo, FieldName("cvc_cd_cliente_veiculo"))
    TALVERY_PROP(cvc_cd_cliente_centro_custo, FieldName("cvc_cd_cliente_centro_custo"))
TALVERY_END_DESCRIBE

}  // namespace talvery::model
