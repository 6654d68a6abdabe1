// Mapping of TTributoCfop onto tributo_cfop, each property over the column of its name, and the
// rules' deletes.
#include "model/fiscal/tributo_cfop.hpp"

#include "framework/persistence/describe.hpp"
#include "framework/persistence/lista_codigos.hpp"

namespace talvery::model {

// Maps the tax rule of a CFOP and deletes rules, either all of them or those the cloud's list no
// longer names. The pti_ and ptp_ values are columns of tributo_cfop itself, so reading a rule
// needs no join to the ICMS or PIS/COFINS rules. Those copies are therefore only as recent as the
// last write of the row.
TALVERY_DESCRIBE(TTributoCfop, TableName("tributo_cfop"), KeyField("tcf_cd_tributo_cfop"))
    TALVERY_PROP(tcf_cd_tributo_cfop, FieldName("tcf_cd_tributo_cfop"))
    TALVERY_PROP(tcf_cd_referencia, FieldName("tcf_cd_referencia"))
    TALVERY_PROP(tcf_ds_referencia, FieldName("tcf_ds_referencia"))
    TALVERY_PROP(tcf_cd_cfop, FieldName("tcf_cd_cfop"))
    TALVERY_PROP(tcf_cd_produto_tributo_icms, FieldName("tcf_cd_produto_tributo_icms"))
    TALVERY_PROP(tcf_cd_produto_tributo_pis_cof, FieldName("tcf_cd_produto_tributo_pis_cof"))
    TALVERY_PROP(pti_vl_pr_icms_saida, FieldName("pti_vl_pr_icms_saida"))
    TALVERY_PROP(pti_ds_cst_saida, FieldName("pti_ds_cst_saida"))
    TALVERY_PROP(pti_vl_pr_fcp, FieldName("pti_vl_pr_fcp"))
    TALVERY_PROP(pti_ds_csosn_saida, FieldName("pti_ds_csosn_saida"))
    TALVERY_PROP(pti_vl_pr_red_bc_icms_de, FieldName("pti_vl_pr_red_bc_icms_de"))
    TALVERY_PROP(pti_vl_pr_red_bc_icms_para, FieldName("pti_vl_pr_red_bc_icms_para"))
    TALVERY_PROP(pti_vl_pr_red_bc_icms, FieldName("pti_vl_pr_red_bc_icms"))
    TALVERY_PROP(ptp_vl_pr_cofins_saida, FieldName("ptp_vl_pr_cofins_saida"))
    TALVERY_PROP(ptp_vl_pr_bc_cofins_saida, FieldName("ptp_vl_pr_bc_cofins_saida"))
    TALVERY_PROP(ptp_ds_cst_cofins_saida, FieldName("ptp_ds_cst_cofins_saida"))
    TALVERY_PROP(ptp_vl_pr_pis_saida, FieldName("ptp_vl_pr_pis_saida"))
    TALVERY_PROP(ptp_vl_pr_bc_pis_saida, FieldName("ptp_vl_pr_bc_pis_saida"))
    TALVERY_PROP(ptp_ds_cst_pis_saida, FieldName("ptp_ds_cst_pis_saida"))
    TALVERY_PROP(pti_cd_produto_tribut_icms, FieldName("pti_cd_produto_tribut_icms"))
    TALVERY_PROP(pti_cd_motivo_desoneracao, FieldName("pti_cd_motivo_desoneracao"))
TALVERY_END_DESCRIBE

void TTributoCfopDao::limpaTabela() { executaUpdateInsert("delete from TTributoCfop "); }

void TTributoCfopDao::limpaListaTabela(std::string_view psLista) {
    // The list names the rules to keep, not those to delete: with rules 10, 11 and 12 stored,
    // "10,12" removes 11. It is compared with the key tcf_cd_tributo_cfop, not with
    // tcf_cd_referencia or the CFOP number, so it must carry the cloud's identifiers.
    const auto exclusao =
        persistence::exclusaoForaDaLista("TTributoCfop", "tcf_cd_tributo_cfop", psLista);
    // The SQL and its values come from the same call and must stay paired, since the values fill
    // that statement's parameters.
    executaUpdateInsert(exclusao.sql, exclusao.valores);
}

}  // namespace talvery::model
