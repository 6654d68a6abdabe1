// TVendaKit: one kit sold in a sale. Kits have no rows of their own: each record is summed from
// the sale's item rows when it is read.
#pragma once

#include "framework/persistence/entity.hpp"

namespace talvery::model {

class TVendaKit : public persistence::TGenericEntity {
    TALVERY_ENTITY(TVendaKit)

    String vdk_ds_id_kit;          // the kit's identifier on its item rows (vei_ds_id_kit)
    Integer vdk_cd_produto = 0;    // the product code on those rows (vei_cd_produto_info)
    Double vdk_vl_quantidade = 0;  // the sum of their kit quantities (vei_vl_quantidade_info)
};

}  // namespace talvery::model
