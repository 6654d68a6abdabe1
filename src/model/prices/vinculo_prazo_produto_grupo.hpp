// TVinculoPrazoProdutoGrupo: a link of a payment term to a product group
// (vinculo_prazo_produto_grupo), naming the term by its cloud identifier.
#pragma once

#include "framework/persistence/entity.hpp"

namespace talvery::model {

class TVinculoPrazoProdutoGrupo : public persistence::TGenericEntity {
    TALVERY_ENTITY(TVinculoPrazoProdutoGrupo)

    Integer vpg_cd_vinculo_produto_grupo = 0;  // cloud identifier of the link; the key
    Integer vpg_cd_produto_grupo = 0;          // the product group's cloud identifier
    Integer vpg_cd_prazo = 0;                  // the term's cloud identifier, as sent
};

}  // namespace talvery::model
