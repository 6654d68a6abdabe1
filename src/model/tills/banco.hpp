// TBanco: one bank of the cloud's list, mirrored into BANCO by its code; the same class carries
// the one bank a lookup by code returns, with the cloud's identifier of that bank.
#pragma once

#include "framework/persistence/entity.hpp"
#include "framework/persistence/generic_dao.hpp"

namespace talvery::model {

class TBanco : public persistence::TGenericEntity {
    TALVERY_ENTITY(TBanco)

    String ban_ds_codigo_banco;  // the bank's code, the key
    String ban_ds_banco;         // the bank's name
    Integer ban_cd_banco = 0;    // the cloud's identifier; not stored
};

class TBancoDao : public persistence::TGenericDAO<TBanco> {
  public:
    // Deletes every bank.
    static void limpaTabela();
};

}  // namespace talvery::model
