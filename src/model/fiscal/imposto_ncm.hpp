// TImpostoNcm: the approximate tax rates of one NCM code (table IBPT) that the tills print on
// their receipts; the cloud owns the table and a new version replaces it whole.
#pragma once

#include "framework/persistence/entity.hpp"
#include "framework/persistence/generic_dao.hpp"

namespace talvery::model {

class TImpostoNcm : public persistence::TGenericEntity {
    TALVERY_ENTITY(TImpostoNcm)

    String inc_ds_ncm;                       // the key
    Double inc_vl_pr_imposto_municipal = 0;  // per cent, as are the other two
    Double inc_vl_pr_imposto_estadual = 0;
    Double inc_vl_pr_imposto_federal = 0;
};

class TImpostoNcmDao : public persistence::TGenericDAO<TImpostoNcm> {
  public:
    // Deletes every NCM row.
    static void limpaTabela();
};

}  // namespace talvery::model
