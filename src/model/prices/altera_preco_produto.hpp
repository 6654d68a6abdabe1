// TAlteraPrecoProduto: one product line of a price change the site uploads; JSON only.
#pragma once

#include "framework/persistence/entity.hpp"

namespace talvery::model {

class TAlteraPrecoProduto : public persistence::TGenericEntity {
    TALVERY_ENTITY(TAlteraPrecoProduto)

    Integer app_cd_altera_preco = 0;   // never filled by the site
    Integer app_cd_produto = 0;        // the product's cloud identifier
    Double app_vl_preco_anterior = 0;  // the sale price before the change
    Double app_vl_preco = 0;           // the new sale price
    Double app_vl_tabela_preco = 0;
    Double app_vl_tabela_preco_anterior = 0;
    Double app_vl_preco_venda_c = 0;
    Double app_vl_preco_venda_anterior_c = 0;
};

}  // namespace talvery::model
