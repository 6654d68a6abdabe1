// TAnp: one fuel product code of the national petroleum agency (ANP) with its name; the cloud
// owns the table, and the refill empties it and writes it again whole in one transaction.
#pragma once

#include "framework/persistence/entity.hpp"
#include "framework/persistence/generic_dao.hpp"

namespace talvery::model {

class TAnp : public persistence::TGenericEntity {
    TALVERY_ENTITY(TAnp)

    String anp_ds_codigo_anp;  // nine characters, the key
    String anp_ds_produto;
};

class TAnpDao : public persistence::TGenericDAO<TAnp> {
  public:
    // Deletes every ANP code.
    static void limpaTabela();
};

}  // namespace talvery::model
