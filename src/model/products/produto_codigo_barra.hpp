// TProdutoCodigoBarra: one barcode of a product in the older table PRODUTO_CBARRA, which names
// the product by its local code. That code is the key, shared by every barcode of the product.
#pragma once

#include "framework/persistence/entity.hpp"

namespace talvery::model {

class TProdutoCodigoBarra : public persistence::TGenericEntity {
    TALVERY_ENTITY(TProdutoCodigoBarra)

    String pcb_ds_produto_referencia;  // the product's local code; the key
    String pcb_ds_produto_codigo_barra;
    Boolean pcb_bl_principal = false;  // the product's main barcode
    Integer pcb_cd_produto = 0;        // the product's cloud identifier; not stored
};

}  // namespace talvery::model
