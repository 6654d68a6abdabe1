// TClienteCentroCusto: one of a customer's own cost centres, table CLIENTE_CENTRO_CUSTO. Its key
// is what vehicles and sales refer to and the sales upload sends back, so it is stored exactly
// as the cloud sends it.
#pragma once

#include "framework/persistence/entity.hpp"

namespace talvery::model {

class TClienteCentroCusto : public persistence::TGenericEntity {
    TALVERY_ENTITY(TClienteCentroCusto)

    Integer ccc_cd_cliente_centro_custo = 0;  // the key
    Integer ccc_cd_cliente = 0;
    String ccc_ds_descricao;
    Boolean ccc_bl_ativo = false;
};

}  // namespace talvery::model
