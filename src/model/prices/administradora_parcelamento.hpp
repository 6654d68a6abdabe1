// TAdministradoraParcelamento: the rate of one instalment count of a card administrator
// (administradora_parcelamento), which names its administrator by the cloud identifier.
#pragma once

#include "framework/persistence/entity.hpp"

namespace talvery::model {

class TAdministradoraParcelamento : public persistence::TGenericEntity {
    TALVERY_ENTITY(TAdministradoraParcelamento)

    Integer apa_cd_adm_parcelamento = 0;   // the row's cloud identifier; the key
    Integer apa_cd_administradora = 0;     // the administrator's cloud identifier
    Integer apa_cd_parcela = 0;            // number of instalments
    Double apa_vl_pr_taxa = 0;             // fee, percent
    Integer apa_cd_qtd_dias = 0;
    Double apa_vl_taxa_troca_valores = 0;  // fee of a value exchange
};

}  // namespace talvery::model
