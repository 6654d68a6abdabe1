// TCentroCusto: one of the site's cost centres, in the older table CENTROCUSTO, keyed by the
// cloud's identifier. The stored digest is what keeps an unchanged cost centre from being
// downloaded again.
#pragma once

#include "framework/persistence/entity.hpp"
#include "framework/persistence/generic_dao.hpp"

namespace talvery::model {

class TCentroCusto : public persistence::TGenericEntity {
    TALVERY_ENTITY(TCentroCusto)

    Integer ccu_cd_centro_custo = 0;  // the key
    String ccu_ds_referencia;         // the local code
    String ccu_ds_centro_custo;       // the name
    String ccu_ds_md5;                // the cloud's digest of the record, as received
};

using TCentroCustoDao = persistence::TGenericDAO<TCentroCusto>;

}  // namespace talvery::model
