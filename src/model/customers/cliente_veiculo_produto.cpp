// Mapping of TClienteVeiculoProduto onto cliente_veiculo_produto.
#include "model/customers/cliente_veiculo_produto.hpp"

#include "framework/persistence/describe.hpp"

namespace talvery::model {

// Pairs the link's properties with their columns; queries name the property, so cli_ds_referencia
// in a where clause stands for cvp_ds_cliente_referencia. pro_cd_produto and cli_cd_cliente have
// no column and serve the insert, which looks up the local codes by them.
TALVERY_DESCRIBE(TClienteVeiculoProduto, TableName("cliente_veiculo_produto"),
                 KeyField("cpv_cd_cliente_veiculo_produto"))
    TALVERY_PROP(cpv_cd_cliente_veiculo_produto, FieldName("cpv_cd_cliente_veiculo_produto"))
    TALVERY_PROP(cvp_cd_cliente_veiculo, FieldName("cvp_cd_cliente_veiculo"))
    TALVERY_PROP(clv_ds_placa, FieldName("cvp_ds_placa"))
    TALVERY_PROP(cli_ds_referencia, FieldName("cvp_ds_cliente_referencia"))
    TALVERY_PROP(pro_ds_referencia, FieldName("cvp_ds_produto_referencia"))
    TALVERY_PROP(pro_cd_produto)
    TALVERY_PROP(cli_cd_cliente)
TALVERY_END_DESCRIBE

}  // namespace talvery::model
