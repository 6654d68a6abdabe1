// TPromocaoBeneficio: a product a promotion grants a discount on, a row of promocao_beneficio.
#pragma once

#include "framework/persistence/entity.hpp"

namespace talvery::model {

class TPromocaoBeneficio : public persistence::TGenericEntity {
    TALVERY_ENTITY(TPromocaoBeneficio)

    Integer prb_cd_promocao_beneficio = 0;  // the cloud's code of the row; the key
    Integer prb_cd_promocao = 0;            // set to the header's code when stored
    Integer prb_cd_produto = 0;             // set from pro_cd_produto when stored
    Integer pro_cd_produto = 0;             // the product's cloud identifier as sent; not stored
    Double prb_vl_desconto = 0;
    Boolean prb_bl_desconto_percentual = false;
};

}  // namespace talvery::model
