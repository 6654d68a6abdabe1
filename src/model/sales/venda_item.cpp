// Mapping of TVendaItem onto ITEMPED. The key column names no property: nothing reads,
// updates or deletes an item by key. The two setters keep the derived properties in step with
// the stored ones; each derived property has its own plain setter too, so in a packet the last
// assignment wins.
#include "model/sales/venda_item.hpp"

#include <utility>

#include "framework/persistence/describe.hpp"

namespace talvery::model {

// Binds the properties of a sale item to their columns and sends two of them through setters that
// fill a second property each. The special-price text also yields a boolean, and the gross price
// is repeated as the unit gross price. Neither derived property has a column, so after a read from
// the table their values come from these setters. The text is kept next to the boolean because the
// boolean tells only "S" from everything else and could not give the stored text back.
void TVendaItem::setVeiFlPrecoEspecial(String value) {
    // Must come before the move below: once moved from, value no longer has a dependable content,
    // and an "S" could read as false. Only the exact text "S" gives true; "N" and an empty text
    // both give false.
    vei_bl_preco_especial = value == "S";
    // The parameter is the setter's own copy, so its text can be moved into the property without a
    // second copy. The text is stored as received, even when it is neither "S" nor "N".
    vei_fl_preco_especial = std::move(value);
}

// Keeps one price under two names: a PRECO of 12.50 leaves both properties at 12.50, with no
// division by the item's quantity. A write made straight to vei_vl_preco_bruto, past this setter,
// would leave the other property at its former value.
void TVendaItem::setVeiVlPrecoBruto(Real value) {
    vei_vl_preco_bruto = value;
    // Overwrites whatever the unit gross price held. If a packet gives the unit gross price as 10
    // and then the gross price as 12, both end at 12; in the opposite order the gross price stays
    // 12 and the unit one ends at 10.
    vei_vl_preco_unitario_bruto = value;
}

// The Setter entries make an assignment by property name run the methods above; without them the
// derived properties would keep their old values. Entries without a FieldName have no column in
// ITEMPED: the product, employee and kit product codes, the special-price boolean and the unit
// gross price. Column names can't be guessed from property names: vei_vl_preco_unitario is VALUNIT
// while the gross price is PRECO, and vei_vl_pr_mono_icms_ret is stored in vei_pr_mono_icms_ret,
// without the "vl". VEI_CD_ITEMPED is an ordinary column here, not the key.
TALVERY_DESCRIBE(TVendaItem, TableName("ITEMPED"), KeyField("IDT"))
    TALVERY_PROP(vei_cd_itemped, FieldName("VEI_CD_ITEMPED"))
    TALVERY_PROP(ven_ds_referencia, FieldName("PEDIDO"))
    TALVERY_PROP(pro_ds_referencia, FieldName("CODPEC"))
    TALVERY_PROP(vei_vl_quantidade, FieldName("QUANT"))
    TALVERY_PROP(vei_vl_preco_unitario, FieldName("VALUNIT"))
    TALVERY_PROP(vei_vl_preco_bruto, Setter(&TVendaItem::setVeiVlPrecoBruto), FieldName("PRECO"))
    TALVERY_PROP(vei_vl_item, FieldName("VALITEM"))
    TALVERY_PROP(vei_vl_preco_custo, FieldName("PCUSTO"))
    TALVERY_PROP(vei_ds_cst, FieldName("CSTSAI"))
    TALVERY_PROP(vei_vl_pr_icms, FieldName("ICM"))
    TALVERY_PROP(vei_cd_sequencia, FieldName("CONTROLE"))
    TALVERY_PROP(vei_fl_preco_especial, Setter(&TVendaItem::setVeiFlPrecoEspecial),
                 FieldName("PESPECIAL"))
    TALVERY_PROP(vei_cd_abastecimento, FieldName("IDABAST"))
    TALVERY_PROP(vei_vl_desconto, FieldName("DESCONTO"))
    TALVERY_PROP(vei_ds_funcionario, FieldName("vei_ds_funcionario"))
    TALVERY_PROP(vei_ds_referencia_kit, FieldName("vei_ds_referencia_kit"))
    TALVERY_PROP(vei_cd_estoque, FieldName("vei_cd_estoque"))
    TALVERY_PROP(vei_ds_cfop, FieldName("vei_ds_cfop"))
    TALVERY_PROP(vei_vl_acrescimo, FieldName("acrescimo"))
    TALVERY_PROP(vei_cd_tabela_preco, FieldName("tabela_preco"))
    TALVERY_PROP(vei_cd_zerbanto_promo, FieldName("vei_cd_zerbanto_promo"))
    TALVERY_PROP(vei_cd_cashback_premio, FieldName("vei_cd_cashback_premio"))
    TALVERY_PROP(vei_vl_item_bruto, FieldName("valitembruto"))
    TALVERY_PROP(vei_vl_subtotal_fiscal, FieldName("vei_vl_subtotal_fiscal"))
    TALVERY_PROP(vei_ds_id_kit, FieldName("vei_ds_id_kit"))
    TALVERY_PROP(vei_vl_base_calc_icms, FieldName("vei_vl_base_calc_icms"))
    TALVERY_PROP(vei_vl_icms, FieldName("vei_vl_icms"))
    TALVERY_PROP(vei_vl_base_calc_pis, FieldName("vei_vl_base_calc_pis"))
    TALVERY_PROP(vei_vl_pr_pis, FieldName("vei_vl_pr_pis"))
    TALVERY_PROP(vei_vl_pis, FieldName("vei_vl_pis"))
    TALVERY_PROP(vei_vl_base_calc_cofins, FieldName("vei_vl_base_calc_cofins"))
    TALVERY_PROP(vei_vl_pr_cofins, FieldName("vei_vl_pr_cofins"))
    TALVERY_PROP(vei_vl_cofins, FieldName("vei_vl_cofins"))
    TALVERY_PROP(vei_ds_cst_pis, FieldName("vei_ds_cst_pis"))
    TALVERY_PROP(vei_ds_cst_cofins, FieldName("vei_ds_cst_cofins"))
    TALVERY_PROP(vei_vl_pr_mono_icms_ret, FieldName("vei_pr_mono_icms_ret"))
    TALVERY_PROP(vei_vl_mono_icms_ret, FieldName("vei_vl_mono_icms_ret"))
    TALVERY_PROP(vei_cd_produto)
    TALVERY_PROP(vei_cd_funcionario)
    TALVERY_PROP(vei_bl_preco_especial)
    TALVERY_PROP(vei_cd_produto_kit)
    TALVERY_PROP(vei_vl_pr_iss, FieldName("vei_vl_pr_iss"))
    TALVERY_PROP(vei_vl_iss, FieldName("vei_vl_iss"))
    TALVERY_PROP(vei_fl_tabela_preco, FieldName("vei_fl_tabela_preco"))
    TALVERY_PROP(vei_vl_preco_venda_a, FieldName("vei_vl_preco_venda_a"))
    TALVERY_PROP(vei_vl_preco_venda_b, FieldName("vei_vl_preco_venda_b"))
    TALVERY_PROP(vei_vl_preco_venda_c, FieldName("vei_vl_preco_venda_c"))
    TALVERY_PROP(vei_vl_desconto_bruto, FieldName("vei_vl_desconto_bruto"))
    TALVERY_PROP(vei_vl_acrescimo_bruto, FieldName("vei_vl_acrescimo_bruto"))
    TALVERY_PROP(vei_vl_subtotal_preco_final, FieldName("vei_vl_subtotal_preco_final"))
    TALVERY_PROP(viv_ds_tipo_voucher, FieldName("viv_ds_tipo_voucher"))
    TALVERY_PROP(viv_ds_voucher, FieldName("viv_ds_voucher"))
    TALVERY_PROP(vei_cd_promocao, FieldName("vei_cd_promocao"))
    TALVERY_PROP(vei_vl_pr_red_bc_icms_efet, FieldName("vei_vl_pr_red_bc_icms_efet"))
    TALVERY_PROP(vei_vl_bc_icms_efet, FieldName("vei_vl_bc_icms_efet"))
    TALVERY_PROP(vei_vl_pr_icms_efet, FieldName("vei_vl_pr_icms_efet"))
    TALVERY_PROP(vei_vl_icms_efet, FieldName("vei_vl_icms_efet"))
    TALVERY_PROP(vei_ds_codigo_benef, FieldName("vei_ds_codigo_benef"))
    TALVERY_PROP(vei_cd_motivo_desoneracao, FieldName("vei_cd_motivo_desoneracao"))
    TALVERY_PROP(vei_vl_icms_desonerado, FieldName("vei_vl_icms_desonerado"))
    TALVERY_PROP(vei_vl_base_calc_fcp, FieldName("vei_vl_base_calc_fcp"))
    TALVERY_PROP(vei_vl_pr_fcp, FieldName("vei_vl_pr_fcp"))
    TALVERY_PROP(vei_vl_fcp, FieldName("vei_vl_fcp"))
    TALVERY_PROP(vei_cd_bico, FieldName("vei_cd_bico"))
    TALVERY_PROP(vei_cd_tanque, FieldName("vei_cd_tanque"))
    TALVERY_PROP(vei_vl_preco_unitario_bruto)
    TALVERY_PROP(vei_vl_custo_unitario, FieldName("vei_vl_custo_unitario"))
    TALVERY_PROP(vei_vl_custo_medio, FieldName("vei_vl_custo_medio"))
    TALVERY_PROP(vei_ds_resgate_beneficio_premmia, FieldName("vei_ds_resgate_beneficio_premmia"))
    TALVERY_PROP(vei_ds_codigo_premmia, FieldName("vei_ds_codigo_premmia"))
    TALVERY_PROP(vei_ds_tipo_beneficio_premmia, FieldName("vei_ds_tipo_beneficio_premmia"))
    TALVERY_PROP(vei_cd_tipo_premmia, FieldName("vei_cd_tipo_premmia"))
    TALVERY_PROP(vei_cd_cbs_ibs, FieldName("vei_cd_cbs_ibs"))
    TALVERY_PROP(vei_cd_cbs_ibs_classi_trib, FieldName("vei_cd_cbs_ibs_classi_trib"))
    TALVERY_PROP(vei_ds_cbs_cst, FieldName("vei_ds_cbs_cst"))
    TALVERY_PROP(vei_ds_cbs_classi_trib, FieldName("vei_ds_cbs_classi_trib"))
    TALVERY_PROP(vei_vl_bc_cbs, FieldName("vei_vl_bc_cbs"))
    TALVERY_PROP(vei_vl_aliquota_efetiva_cbs, FieldName("vei_vl_aliquota_efetiva_cbs"))
    TALVERY_PROP(vei_vl_cbs, FieldName("vei_vl_cbs"))
    TALVERY_PROP(vei_ds_ibs_cst, FieldName("vei_ds_ibs_cst"))
    TALVERY_PROP(vei_ds_ibs_classi_trib, FieldName("vei_ds_ibs_classi_trib"))
    TALVERY_PROP(vei_vl_bc_ibs, FieldName("vei_vl_bc_ibs"))
    TALVERY_PROP(vei_vl_aliquota_efetiva_ibs, FieldName("vei_vl_aliquota_efetiva_ibs"))
    TALVERY_PROP(vei_vl_ibs, FieldName("vei_vl_ibs"))
    TALVERY_PROP(vei_vl_pr_ad_rem_cbs, FieldName("vei_vl_pr_ad_rem_cbs"))
    TALVERY_PROP(vei_vl_ad_rem_cbs, FieldName("vei_vl_ad_rem_cbs"))
    TALVERY_PROP(vei_vl_pr_ad_rem_ibs, FieldName("vei_vl_pr_ad_rem_ibs"))
    TALVERY_PROP(vei_vl_ad_rem_ibs, FieldName("vei_vl_ad_rem_ibs"))
    TALVERY_PROP(vei_vl_aliquota_cbs, FieldName("vei_vl_aliquota_cbs"))
    TALVERY_PROP(vei_vl_aliquota_Ibs, FieldName("vei_vl_aliquota_Ibs"))
    TALVERY_PROP(vei_vl_reducao_aliquota, FieldName("vei_vl_reducao_aliquota"))
    TALVERY_PROP(vei_vl_reducao_aliquota_ibs, FieldName("vei_vl_reducao_aliquota_ibs"))
TALVERY_END_DESCRIBE

}  // namespace talvery::model
