// TProdutoImagem: the key under which the cloud keeps a product's picture (produto_imagem).
// The table's own serial key is not mapped, so every insert adds a row; the mapped key names
// the product and so addresses every image row of it.
#pragma once

#include "framework/persistence/entity.hpp"

namespace talvery::model {

class TProdutoImagem : public persistence::TGenericEntity {
    TALVERY_ENTITY(TProdutoImagem)

    Integer pdi_cd_produto = 0;  // the product's cloud identifier (IDT of PRODUTOS)
    String pdi_ds_chave_imagem;  // the cloud's key of the picture file
};

}  // namespace talvery::model
