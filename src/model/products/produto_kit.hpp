// TProdutoKit: one component of a composite product in the older table PRODUTOS_INSUMOS, which
// names both products by their local codes. The composite's code is the key, shared by all its
// components; the table numbers the rows itself.
#pragma once

#include "framework/persistence/entity.hpp"

namespace talvery::model {

class TProdutoKit : public persistence::TGenericEntity {
    TALVERY_ENTITY(TProdutoKit)

    // Stores the component's local code, formed from the value as a product's is.
    void setPrkDsProdutoInsumoReferencia(String value);
    // Keeps the cloud's reference and sets the component's local code from it.
    void setProDsReferencia(String value);

    String prk_ds_produto_composto_referencia;  // the composite's local code; the key
    String prk_ds_produto_insumo_referencia;    // the component's local code
    Real prk_vl_quantidade = 0;
    Boolean prk_bl_variavel = false;
    String json_produto_kit_variavel;  // items of a variable entry, JSON text
    String pkv_ds_produto_kit_variavel;
    Integer prk_cd_rateio = 0;  // apportionment code
    // Carried from the cloud only.
    Integer prk_cd_produto_composto = 0;
    Integer prk_cd_produto_insumo = 0;
    String pro_ds_referencia;  // the component's cloud reference
};

}  // namespace talvery::model
