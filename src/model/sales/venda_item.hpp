// TVendaItem: one item of a sale in ITEMPED (a product line, a fueling, a kit component). The
// property names are the cloud's field names of an item and their order is the key order of
// the item's object in the sales upload.
#pragma once

#include "framework/persistence/entity.hpp"

namespace talvery::model {

class TVendaItem : public persistence::TGenericEntity {
    TALVERY_ENTITY(TVendaItem)

  public:
    // Stores the flag as given; the Boolean is true for exactly "S".
    void setVeiFlPrecoEspecial(String value);
    // Stores the gross price and the same value as the gross unit price.
    void setVeiVlPrecoBruto(Real value);

    Integer vei_cd_itemped = 0;                   // local identifier (serial)
    String ven_ds_referencia;                     // the sale's local code (CODI of PEDIDO)
    String pro_ds_referencia;                     // the product's local code (CODPRO of PRODUTOS)
    Real vei_vl_quantidade = 0;                   // quantity
    Real vei_vl_preco_unitario = 0;
    Real vei_vl_preco_bruto = 0;                  // gross unit price; the setter copies it into vei_vl_preco_unitario_bruto
    Real vei_vl_item = 0;
    Real vei_vl_preco_custo = 0;
    String vei_ds_cst;
    Real vei_vl_pr_icms = 0;
    Integer vei_cd_sequencia = 0;
    String vei_fl_preco_especial;                 // special-price flag; the setter sets vei_bl_preco_especial
    Integer vei_cd_abastecimento = 0;             // the fueling this item sells; 0 for none
    Real vei_vl_desconto = 0;
    String vei_ds_funcionario;
    String vei_ds_referencia_kit;
    Integer vei_cd_estoque = 0;                   // stock location the item was taken from
    String vei_ds_cfop;
    Real vei_vl_acrescimo = 0;
    Integer vei_cd_tabela_preco = 0;
    Integer vei_cd_zerbanto_promo = 0;
    Integer vei_cd_cashback_premio = 0;
    Real vei_vl_item_bruto = 0;
    Real vei_vl_subtotal_fiscal = 0;
    String vei_ds_id_kit;
    Double vei_vl_base_calc_icms = 0;             // the eight ICMS/PIS/COFINS values: nullable, see valoresImpostosPreenchidos
    Double vei_vl_icms = 0;
    Double vei_vl_base_calc_pis = 0;
    Double vei_vl_pr_pis = 0;
    Double vei_vl_pis = 0;
    Double vei_vl_base_calc_cofins = 0;
    Double vei_vl_pr_cofins = 0;
    Double vei_vl_cofins = 0;
    String vei_ds_cst_pis;
    String vei_ds_cst_cofins;
    Real vei_vl_pr_mono_icms_ret = 0;             // over vei_pr_mono_icms_ret: the column lacks the vl
    Real vei_vl_mono_icms_ret = 0;
    Integer vei_cd_produto = 0;                   // cloud identifiers, not stored: the sales upload fills them
    Integer vei_cd_funcionario = 0;
    Boolean vei_bl_preco_especial = false;        // not stored; follows vei_fl_preco_especial unless set after it
    Integer vei_cd_produto_kit = 0;
    Double vei_vl_pr_iss = 0;
    Double vei_vl_iss = 0;
    String vei_fl_tabela_preco;
    Double vei_vl_preco_venda_a = 0;
    Double vei_vl_preco_venda_b = 0;
    Double vei_vl_preco_venda_c = 0;
    Real vei_vl_desconto_bruto = 0;
    Real vei_vl_acrescimo_bruto = 0;
    Real vei_vl_subtotal_preco_final = 0;
    String viv_ds_tipo_voucher;
    String viv_ds_voucher;
    Integer vei_cd_promocao = 0;
    Double vei_vl_pr_red_bc_icms_efet = 0;
    Double vei_vl_bc_icms_efet = 0;
    Double vei_vl_pr_icms_efet = 0;
    Double vei_vl_icms_efet = 0;
    String vei_ds_codigo_benef;
    Integer vei_cd_motivo_desoneracao = 0;
    Double vei_vl_icms_desonerado = 0;
    Double vei_vl_base_calc_fcp = 0;
    Double vei_vl_pr_fcp = 0;
    Double vei_vl_fcp = 0;
    Integer vei_cd_bico = 0;
    Integer vei_cd_tanque = 0;
    Real vei_vl_preco_unitario_bruto = 0;         // not stored; follows vei_vl_preco_bruto unless set after it
    Double vei_vl_custo_unitario = 0;
    Double vei_vl_custo_medio = 0;
    String vei_ds_resgate_beneficio_premmia;
    String vei_ds_codigo_premmia;
    String vei_ds_tipo_beneficio_premmia;
    String vei_cd_tipo_premmia;                   // text over an int4 column, as the cloud expects it
    Integer vei_cd_cbs_ibs = 0;
    Integer vei_cd_cbs_ibs_classi_trib = 0;
    String vei_ds_cbs_cst;
    String vei_ds_cbs_classi_trib;
    Double vei_vl_bc_cbs = 0;
    Double vei_vl_aliquota_efetiva_cbs = 0;
    Double vei_vl_cbs = 0;
    String vei_ds_ibs_cst;
    String vei_ds_ibs_classi_trib;
    Double vei_vl_bc_ibs = 0;
    Double vei_vl_aliquota_efetiva_ibs = 0;
    Double vei_vl_ibs = 0;
    Double vei_vl_pr_ad_rem_cbs = 0;
    Double vei_vl_ad_rem_cbs = 0;
    Double vei_vl_pr_ad_rem_ibs = 0;
    Double vei_vl_ad_rem_ibs = 0;
    Double vei_vl_aliquota_cbs = 0;
    Double vei_vl_aliquota_Ibs = 0;
    Double vei_vl_reducao_aliquota = 0;
    Double vei_vl_reducao_aliquota_ibs = 0;
};

}  // namespace talvery::model
