// TCentroCustoCliente: a customer's link to one of the site's cost centres, table
// centro_custo_cliente. The customer is named by its cloud identifier, kept as the cloud's
// record carries it.
#pragma once

#include "framework/persistence/entity.hpp"

namespace talvery::model {

class TCentroCustoCliente : public persistence::TGenericEntity {
    TALVERY_ENTITY(TCentroCustoCliente)

    Integer ccc_cd_centro_custo_cliente = 0;  // the key
    Integer ccc_cd_cliente = 0;
    Integer ccc_cd_centro_custo = 0;  // ccu_cd_centro_custo of TCentroCusto
    // The cost centre's local code; the cloud names it with the cost centre's prefix.
    String ccu_ds_referencia;
};

}  // namespace talvery::model
