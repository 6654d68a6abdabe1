// TClientePremiacao: one customer's award factor for one product (cliente_premiacao), under the
// local codes of both; the table has no key constraint, so one pair may stand twice.
#pragma once

#include "framework/persistence/entity.hpp"

namespace talvery::model {

class TClientePremiacao : public persistence::TGenericEntity {
    TALVERY_ENTITY(TClientePremiacao)

    String cpr_ds_cliente_referencia;     // the customer's local code; first key column
    String cpr_ds_referencia_produto;     // the product's local code; second key column
    Real cpr_vl_fator_premiacao = 0;      // award factor
    Real cpr_vl_quant_min_premiacao = 0;  // minimum quantity for the award
    Integer cpr_cd_cliente =
        0;  // the customer's cloud identifier, as the packet carries it; not stored
    Integer cpr_cd_produto =
        0;  // the product's cloud identifier, as the packet carries it; not stored
};

}  // namespace talvery::model
