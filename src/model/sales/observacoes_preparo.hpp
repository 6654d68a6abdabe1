// TObservacoesPreparo: a preparation note that can be attached to a product, kept in
// observacoes_preparo under the cloud's identifier.
#pragma once

#include "framework/persistence/entity.hpp"
#include "framework/persistence/generic_dao.hpp"

namespace talvery::model {

class TObservacoesPreparo : public persistence::TGenericEntity {
    TALVERY_ENTITY(TObservacoesPreparo)

    Integer obp_cd_observacao = 0;  // the cloud's identifier; the key
    String obp_ds_referencia;
    String obp_ds_observacao;  // the note's text
    // The cloud's digest, stored as sent, so that the change-detection walk leaves an unchanged
    // note alone instead of fetching every note again on every cycle.
    String obp_ds_md5;
};

using TObservacoesPreparoDao = persistence::TGenericDAO<TObservacoesPreparo>;

}  // namespace talvery::model
