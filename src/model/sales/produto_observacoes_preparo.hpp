// TProdutoObservacoesPreparo: one preparation note offered with a product
// (produto_observacoes_preparo), under the link identifier the cloud sends; the product is its
// cloud identifier.
#pragma once

#include "framework/persistence/entity.hpp"

namespace talvery::model {

class TProdutoObservacoesPreparo : public persistence::TGenericEntity {
    TALVERY_ENTITY(TProdutoObservacoesPreparo)

    Integer pop_cd_produto_observacoes = 0;  // the cloud's link identifier; the key
    Integer pop_cd_produto = 0;              // the product's cloud identifier
    Integer pop_cd_observacao = 0;           // obp_cd_observacao of the note
};

}  // namespace talvery::model
