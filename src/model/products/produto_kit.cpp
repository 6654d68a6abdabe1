// Mapping of TProdutoKit onto PRODUTOS_INSUMOS, and the component code writes.
#include "model/products/produto_kit.hpp"

#include <utility>

#include "framework/persistence/describe.hpp"
#include "model/products/codigo_produto.hpp"

namespace talvery::model {

// Maps the components of composite products and turns the codes received for them into local
// product codes. Both setters write the same member, the component's local code, so when both
// values arrive the one applied last decides it.
void TProdutoKit::setPrkDsProdutoInsumoReferencia(String value) {
    prk_ds_produto_insumo_referencia = codigoLocalProduto(value);
}

void TProdutoKit::setProDsReferencia(String value) {
    // The local code is formed before the move, because the content of value cannot be relied on
    // afterwards.
    prk_ds_produto_insumo_referencia = codigoLocalProduto(value);
    pro_ds_referencia = std::move(value);
}

// The last three properties name no column. The key is the composite's code, so it addresses the
// whole set of components, not one of them.
TALVERY_DESCRIBE(TProdutoKit, TableName("PRODUTOS_INSUMOS"), KeyField("CODPRO_COMPOSTO"))
    TALVERY_PROP(prk_ds_produto_composto_referencia, FieldName("CODPRO_COMPOSTO"))
    TALVERY_PROP(prk_ds_produto_insumo_referencia,
                 Setter(&TProdutoKit::setPrkDsProdutoInsumoReferencia), FieldName("CODPRO_INSUMO"))
    TALVERY_PROP(prk_vl_quantidade, FieldName("QUANTIDADE"))
    TALVERY_PROP(prk_bl_variavel, FieldName("variavel"))
    TALVERY_PROP(json_produto_kit_variavel, FieldName("itens_variavel"))
    TALVERY_PROP(pkv_ds_produto_kit_variavel, FieldName("descricao"))
    TALVERY_PROP(prk_cd_rateio, FieldName("prk_cd_rateio"))
    TALVERY_PROP(prk_cd_produto_composto)
    TALVERY_PROP(prk_cd_produto_insumo)
    TALVERY_PROP(pro_ds_referencia, Setter(&TProdutoKit::setProDsReferencia))
TALVERY_END_DESCRIBE

}  // namespace talvery::model
