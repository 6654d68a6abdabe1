// TPremiacaoProdutoResgate: a product that can be redeemed with an accumulated award
// (premiacao_produto_resgate).
#pragma once

#include "framework/persistence/entity.hpp"

namespace talvery::model {

class TPremiacaoProdutoResgate : public persistence::TGenericEntity {
    TALVERY_ENTITY(TPremiacaoProdutoResgate)

    Integer ppr_cd_premiacao_produto_resgate = 0;  // the entry's cloud identifier; key
    Integer ppr_cd_premiacao_acumulada = 0;        // the award
    Integer ppr_cd_produto = 0;                    // the redeemable product, as the cloud sends it
};

}  // namespace talvery::model
