// TPromocaoItem: a product a promotion covers, a row of promocao_item under its promotion.
#pragma once

#include "framework/persistence/entity.hpp"

namespace talvery::model {

class TPromocaoItem : public persistence::TGenericEntity {
    TALVERY_ENTITY(TPromocaoItem)

    Integer pri_cd_promocao_item = 0;  // the cloud's code of the row; the key
    Integer pri_cd_promocao = 0;       // set to the header's code when stored
    Integer pri_cd_produto = 0;        // set from pro_cd_produto when stored
    Integer pro_cd_produto = 0;        // the product's cloud identifier as sent; not stored
};

}  // namespace talvery::model
