// TSaldoEstoque: the balance of one product in one stock location (SALDO_ESTOQUE), downloaded
// inside the product record and replaced whole at every update of the product.
#pragma once

#include "framework/persistence/entity.hpp"

namespace talvery::model {

class TSaldoEstoque : public persistence::TGenericEntity {
    TALVERY_ENTITY(TSaldoEstoque)

    Integer sle_cd_produto = 0;  // the product's cloud identifier (PRODUTOS.IDT)
    Real sle_vl_padrao = 0;
    Real sle_vl_estoque = 0;     // corrected by unsent local sales before it is stored
    Integer sle_cd_estoque = 0;  // the stock location (est_cd_estoque)
};

}  // namespace talvery::model
