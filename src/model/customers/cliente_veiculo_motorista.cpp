// Mapping of TClienteVeiculoMotorista onto cliente_veiculo_motorista.
#include "model/customers/cliente_veiculo_motorista.hpp"

#include "framework/persistence/describe.hpp"

namespace talvery::model {

// Pairs the link's properties with their columns, some of which have other names: the customer
// code is cli_ds_referencia in class-word queries but cvm_ds_cliente_referencia in the table.
// cli_cd_cliente is declared without a FieldName, so it has no column.
TALVERY_DESCRIBE(TClienteVeiculoMotorista, TableName("cliente_veiculo_motorista"),
                 KeyField("cvm_cd_cliente_veiculo_motorist"))
    TALVERY_PROP(cvm_cd_cliente_veiculo_motorist, FieldName("cvm_cd_cliente_veiculo_motorist"))
    TALVERY_PROP(cvm_cd_cliente_veiculo, FieldName("cvm_cd_cliente_veiculo"))
    TALVERY_PROP(clv_ds_placa, FieldName("cvm_ds_placa"))
    TALVERY_PROP(cli_ds_referencia, FieldName("cvm_ds_cliente_referencia"))
    TALVERY_PROP(cvm_cd_cliente_motorista, FieldName("cvm_cd_cliente_motorista"))
    TALVERY_PROP(cli_cd_cliente)
TALVERY_END_DESCRIBE

}  // namespace talvery::model
