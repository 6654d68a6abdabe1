// TPrazoParcelamento: one instalment of a payment term's plan (PRAZO_PARCELAMENTO): its number
// and its number of days, under the term's cloud identifier.
#pragma once

#include "framework/persistence/entity.hpp"

namespace talvery::model {

class TPrazoParcelamento : public persistence::TGenericEntity {
    TALVERY_ENTITY(TPrazoParcelamento)

    // The names are the cloud's keys, upper case as it sends them.
    Integer PPR_CD_PRAZO_PARCELAMENTO = 0;  // cloud identifier of the instalment row; the key
    Integer PPR_CD_PRAZO = 0;               // the term's cloud identifier (IDT of PRAZOS)
    Integer PPR_CD_PARCELA = 0;             // the instalment's number
    Integer PPR_CD_QTD_DIAS = 0;            // its number of days
};

}  // namespace talvery::model
