// TChequeTroco: a change cheque of chequesd, one of the site's own cheques that the cloud
// released for the tills to hand out as change; keyed by the cloud's identifier. It has no sent
// flag: it goes up inside the value exchange that paid it out.
#pragma once

#include "framework/persistence/entity.hpp"

namespace talvery::model {

class TChequeTroco : public persistence::TGenericEntity {
    TALVERY_ENTITY(TChequeTroco)

    Integer chp_cd_cheque_pagar = 0;       // the cloud's identifier, the row's key
    String chp_ds_numero_cheque;
    String chp_fl_tipo_documento;          // the document that paid it out; "T" a value exchange
    String chp_ds_documento;               // that document's number
    TDate chp_dt_novo_bom_para;            // presentation date set at the site
    Real chp_vl_novo_valor = 0;            // value set at the site
    Integer chp_cd_funcionario_troco = 0;  // the employee it is assigned to for change
};

}  // namespace talvery::model
