// TUnidadeNegocio: a business unit of the network (unidade_negocio), its identifier and trade
// name as the cloud lists them; the business-unit mirror keeps the table in line with that list.
#pragma once

#include "framework/persistence/entity.hpp"

namespace talvery::model {

class TUnidadeNegocio : public persistence::TGenericEntity {
    TALVERY_ENTITY(TUnidadeNegocio)

    Integer unn_cd_unidade_negocio = 0;  // the business unit's cloud identifier; the key
    String unn_ds_fantasia;              // trade name
};

}  // namespace talvery::model
