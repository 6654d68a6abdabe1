// TComplementos: an add-on that can be ordered with a product, kept in complementos under the
// cloud's identifier.
#pragma once

#include "framework/persistence/entity.hpp"
#include "framework/persistence/generic_dao.hpp"

namespace talvery::model {

class TComplementos : public persistence::TGenericEntity {
    TALVERY_ENTITY(TComplementos)

    Integer cpm_cd_complemento = 0;  // the cloud's identifier; the key
    String cpm_ds_referencia;
    String cpm_ds_complemento;  // description
    Integer cpm_cd_produto = 0;  // the product's cloud identifier
    Double cpm_vl_quantidade = 0;
    Double cpm_vl_valor = 0;
    String cpm_ds_md5;  // the cloud's digest, stored as sent
    Boolean cpm_bl_gratuito = false;
};

using TComplementosDao = persistence::TGenericDAO<TComplementos>;

}  // namespace talvery::model
