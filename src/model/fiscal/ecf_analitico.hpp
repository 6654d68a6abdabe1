// TEcfAnalitico: one analytic line of a printer's fiscal day in SINTEGRAREG60A (the total of one
// tax situation), built from the cloud's packets too; its data access is the generic one.
#pragma once

#include "framework/persistence/entity.hpp"
#include "framework/persistence/generic_dao.hpp"
#include "framework/persistence/utils_list.hpp"

namespace talvery::model {

class TEcfAnalitico : public persistence::TGenericEntity {
    TALVERY_ENTITY(TEcfAnalitico)

    TDate eca_dt_reducao;               // fiscal day
    Integer eca_cd_ecf_referencia = 0;  // the printer's local key
    String eca_ds_crz;                  // reduction counter of the master record
    String eca_ds_aliquota;             // tax situation or rate code of the line
    Double eca_vl_aliquota = 0;         // total of the line
};

using TEcfAnaliticoDao = persistence::TGenericDAO<TEcfAnalitico>;
using TEcfAnaliticoList = persistence::TUtilsList<TEcfAnalitico>;

}  // namespace talvery::model
