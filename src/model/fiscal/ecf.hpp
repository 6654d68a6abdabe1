// TEcf: a fiscal issuer a sale can point to, in ECF: a fiscal printer, a SAT device (by its
// serial number) or the pseudo-series row of an electronic document model.
#pragma once

#include "framework/persistence/entity.hpp"

namespace talvery::model {

class TEcf : public persistence::TGenericEntity {
    TALVERY_ENTITY(TEcf)

    Integer ecf_cd_referencia = 0;  // local key (IDECF)
    String ecf_ds_ordem;            // order number, 3 characters
    String ecf_ds_serie;            // serial number, or the pseudo-series name
    String ecf_ds_marca;
    String ecf_ds_modelo;
    Integer ecf_cd_ecf = 0;  // cloud identifier; null or 0 until registered there
};

}  // namespace talvery::model
