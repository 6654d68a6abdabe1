// TPremiacaoAcumuladaItem: a product that counts towards an accumulated award
// (premiacao_acumulada_item); the key keeps its shortened name in the property and the column.
#pragma once

#include "framework/persistence/entity.hpp"

namespace talvery::model {

class TPremiacaoAcumuladaItem : public persistence::TGenericEntity {
    TALVERY_ENTITY(TPremiacaoAcumuladaItem)

    Integer pai_cd_premiacao_acumul_item = 0;  // the item's cloud identifier; key
    Integer pai_cd_premiacao_acumulada = 0;    // the award
    Integer pai_cd_produto = 0;                // the product's cloud identifier
    Real pai_vl_quant_min_premiacao = 0;       // minimum quantity for the award
    Real pai_vl_fator_premiacao = 0;           // award factor
    String pai_ds_md5;                         // the cloud's digest of the record
    Integer pai_vl_quant_vias_cupom = 0;       // number of copies of the coupon
};

}  // namespace talvery::model
