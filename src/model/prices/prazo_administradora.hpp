// TPrazoAdministradora: a card administrator accepted with a payment term
// (PRAZO_ADMINISTRADORA). The key is the term's local code alone, so every row of one term
// shares it: a delete of any one of them removes them all.
#pragma once

#include "framework/persistence/entity.hpp"

namespace talvery::model {

class TPrazoAdministradora : public persistence::TGenericEntity {
    TALVERY_ENTITY(TPrazoAdministradora)

    String pad_cd_prazo;           // the term's local code; the key
    String pad_cd_administradora;  // the administrator, as sent; the column is an integer
    Boolean selecao = false;       // selection mark; not stored
};

}  // namespace talvery::model
