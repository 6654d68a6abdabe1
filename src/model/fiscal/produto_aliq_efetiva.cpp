// Mapping of TProdutoAliqEfetiva onto produto_aliq_efetiva, each property over the column of its
// name, and a product's rows read, deleted and inserted together.
#include "model/fiscal/produto_aliq_efetiva.hpp"

#include "framework/persistence/describe.hpp"

namespace talvery::model {

TALVERY_DESCRIBE(TProdutoAliqEfetiva, TableName("produto_aliq_efetiva"),
                 KeyField("pae_cd_produto_aliq_efetiva"))
    TALVERY_PROP(pae_cd_produto_aliq_efetiva, FieldName("pae_cd_produto_aliq_efetiva"))
    TALVERY_PROP(pae_cd_produto, FieldName("pae_cd_produto"))
    TALVERY_PROP(pae_ds_uf, FieldName("pae_ds_uf"))
    TALVERY_PROP(pae_vl_pr_aliquota_efetiva, FieldName("pae_vl_pr_aliquota_efetiva"))
    TALVERY_PROP(pae_vl_pr_reducao_efetiva, FieldName("pae_vl_pr_reducao_efetiva"))
TALVERY_END_DESCRIBE

TProdutoAliqEfetivaDao::List TProdutoAliqEfetivaDao::getRegistroPorTributo(std::int32_t pCodigo) {
    return readList(
        "select * from TProdutoAliqEfetiva where "
        "TProdutoAliqEfetiva.pae_cd_produto = $1 ",
        {pCodigo});
}

void TProdutoAliqEfetivaDao::excluirListaPorProduto(std::int32_t pCodigo) {
    // One delete by key list for all of the product's rows, not one statement per row.
    excluir(getRegistroPorTributo(pCodigo));
}

void TProdutoAliqEfetivaDao::incluirListaEmProduto(List pList) { incluir(pList, false); }

std::unique_ptr<TProdutoAliqEfetiva> TProdutoAliqEfetivaDao::BuscarAliquotas(std::int32_t pCodigo,
                                                                             std::string_view uf) {
    return ReadObject(
        "select * from TProdutoAliqEfetiva where TProdutoAliqEfetiva.pae_cd_produto = $1 "
        "and TProdutoAliqEfetiva.pae_ds_uf = $2 ",
        {pCodigo, uf});
}

}  // namespace talvery::model
