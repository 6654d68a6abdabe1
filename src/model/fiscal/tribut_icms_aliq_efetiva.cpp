// Mapping of TTributIcmsAliqEfetiva onto tribut_icms_aliq_efetiva, each property over the column
// of its name, and a rule's rows read, deleted and inserted together.
#include "model/fiscal/tribut_icms_aliq_efetiva.hpp"

#include "framework/persistence/describe.hpp"

namespace talvery::model {

TALVERY_DESCRIBE(TTributIcmsAliqEfetiva, TableName("tribut_icms_aliq_efetiva"),
                 KeyField("tia_cd_produto_tribut_icms"))
    TALVERY_PROP(tia_cd_produto_tribut_icms, FieldName("tia_cd_produto_tribut_icms"))
    TALVERY_PROP(tia_ds_uf, FieldName("tia_ds_uf"))
    TALVERY_PROP(tia_vl_pr_aliquota_efetiva, FieldName("tia_vl_pr_aliquota_efetiva"))
    TALVERY_PROP(tia_vl_pr_reducao_efetiva, FieldName("tia_vl_pr_reducao_efetiva"))
TALVERY_END_DESCRIBE

TTributIcmsAliqEfetivaDao::List TTributIcmsAliqEfetivaDao::getRegistroPorTributo(
    std::int32_t tributo_icms) {
    return readList(
        "select * from TTributIcmsAliqEfetiva where "
        "TTributIcmsAliqEfetiva.tia_cd_produto_tribut_icms = $1 ",
        {tributo_icms});
}

void TTributIcmsAliqEfetivaDao::excluirListaPorProduto(std::int32_t tributo_icms) {
    // The rows share their key: one delete by key removes them all.
    excluir(getRegistroPorTributo(tributo_icms));
}

void TTributIcmsAliqEfetivaDao::incluirListaEmProduto(std::int32_t /*tributo_icms*/, List pList) {
    incluir(pList, false);
}

std::unique_ptr<TTributIcmsAliqEfetiva> TTributIcmsAliqEfetivaDao::BuscarAliquotas(
    std::int32_t tributo_icms, std::string_view uf) {
    return ReadObject(
        "select * from TTributIcmsAliqEfetiva where "
        "TTributIcmsAliqEfetiva.tia_cd_produto_tribut_icms = $1 "
        "and TTributIcmsAliqEfetiva.tia_ds_uf = $2 ",
        {tributo_icms, uf});
}

}  // namespace talvery::model
