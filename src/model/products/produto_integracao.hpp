// TProdutoIntegracao: a product's partner price (produto_integracao). The table's Ticketlog code
// and second partner price columns are not mapped: the Ticketlog step writes its column itself.
#pragma once

#include "framework/persistence/entity.hpp"

namespace talvery::model {

class TProdutoIntegracao : public persistence::TGenericEntity {
    TALVERY_ENTITY(TProdutoIntegracao)

    Integer pin_cd_produto = 0;        // the product's cloud identifier; the key
    Double pin_vl_preco_postoaki = 0;  // the product's price for that partner
};

}  // namespace talvery::model
