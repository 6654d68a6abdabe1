// TPremiacaoPrazo: a payment term linked to an accumulated award (premiacao_prazo); the award's key
// is held as text over an integer column, so the database refuses one that is no number.
#pragma once

#include "framework/persistence/entity.hpp"

namespace talvery::model {

class TPremiacaoPrazo : public persistence::TGenericEntity {
    TALVERY_ENTITY(TPremiacaoPrazo)

    Integer prp_cd_premiacao_prazo = 0;  // the link's cloud identifier; key
    String prp_cd_premiacao_acumulada;   // the award's key, as text
    Integer prp_cd_prazo = 0;            // the payment term's cloud identifier (idt of prazos)
};

}  // namespace talvery::model
