// TClienteVeiculoProduto: a product a customer's vehicle may buy, in cliente_veiculo_produto;
// the key alone has the prefix cpv_, the other columns cvp_.
#pragma once

#include "framework/persistence/entity.hpp"

namespace talvery::model {

class TClienteVeiculoProduto : public persistence::TGenericEntity {
    TALVERY_ENTITY(TClienteVeiculoProduto)

    Integer cpv_cd_cliente_veiculo_produto = 0;  // cloud identifier of the link; the key
    Integer cvp_cd_cliente_veiculo = 0;          // the vehicle's cloud identifier
    String clv_ds_placa;                         // as the cloud sent it
    String cli_ds_referencia;                    // the customer's local code
    String pro_ds_referencia;                    // the product's local code (CODPRO)
    // Not stored: the cloud identifiers the local codes are looked up by.
    Integer pro_cd_produto = 0;
    Integer cli_cd_cliente = 0;
};

}  // namespace talvery::model
