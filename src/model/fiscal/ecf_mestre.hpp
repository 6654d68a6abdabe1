// TEcfMestre: the master record of one printer's fiscal day in SINTEGRAREG60M (the Z reduction:
// counters and totals), built from the cloud's packets too.
#pragma once

#include "framework/persistence/entity.hpp"
#include "framework/persistence/utils_list.hpp"

namespace talvery::model {

class TEcfMestre : public persistence::TGenericEntity {
    TALVERY_ENTITY(TEcfMestre)

    TDate ecm_dt_reducao;               // fiscal day of the reduction
    Integer ecm_cd_ecf_referencia = 0;  // the printer's local key (ECF.IDECF)
    String ecm_ds_coo_inicio;           // first operation counter of the day
    String ecm_ds_coo_final;            // last operation counter of the day
    String ecm_ds_crz;                  // reduction counter
    String ecm_ds_cro;                  // restart counter
    Double ecm_vl_bruto = 0;            // gross sales of the day
    Double ecm_vl_totalizador = 0;      // grand total of the printer
    String ecm_ds_coo_reducao;          // operation counter of the reduction itself
    Integer ecm_cd_ecf = 0;             // the printer's cloud identifier
    Integer ecm_cd_ecf_mestre = 0;      // the master record's cloud identifier
};

using TEcfMestreList = persistence::TUtilsList<TEcfMestre>;

}  // namespace talvery::model
