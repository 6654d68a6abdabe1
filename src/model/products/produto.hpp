// TProduto: the product master record of PRODUTOS, filled from the cloud's product packet; the
// upload and lookup steps read it back to turn a local product code into the cloud's
// identifier. Five setters derive stored values from what the cloud sends.
#pragma once

#include <cstddef>

#include "framework/persistence/entity.hpp"

namespace talvery::model {

// The short name the tills print has at most this many characters.
inline constexpr std::size_t kResumidoMaxCaracteres = 20;

class TProduto : public persistence::TGenericEntity {
    TALVERY_ENTITY(TProduto)

    // Stores the local code (a six-character reference without its first character, any other
    // reference as it is) and the whole reference in pro_ds_referencia_web.
    void setProDsReferencia(String value);
    // Keeps the first kResumidoMaxCaracteres characters.
    void setProDsResumido(String value);
    // A letter code becomes its word ("C" is "COMBUSTIVEL", the one type with LMC entries);
    // pro_fl_possui_lmc is "N" for every other value, which leaves the type as it was.
    void setProFlTipo(String value);
    // Stores the percentage and pro_fl_desconto: "S" when it is above 0, else "N".
    void setPdsVlPrDesconto(Real value);
    // Stores the code and its decimal text in pro_ds_cod_lmc.
    void setProCdProdutoLmc(Integer value);

    // Beware: the property pro_ds_referencia is the local code, column CODPRO; the column
    // named pro_ds_referencia holds pro_ds_referencia_web, the cloud's whole reference.
    Integer pro_cd_produto = 0;  // the cloud's identifier; the key
    String pro_ds_referencia;
    String pro_ds_referencia_web;
    String pro_ds_produto;
    String pro_ds_resumido;
    String pro_ds_grupo;  // local code of the product's group; set by the download step
    String pro_ds_unidade_medida_venda;
    String pti_ds_cst_saida;
    Real pun_vl_quantidade = 0;  // stock; an update adds the quantity of unsent sales
    Real pti_vl_pr_icms_saida = 0;
    Real ptp_vl_pr_cofins_saida = 0;
    Real ptp_vl_pr_pis_saida = 0;
    Real ptp_vl_pr_cofins_entrada = 0;
    Real ptp_vl_pr_pis_entrada = 0;
    Real pun_vl_preco_venda = 0;
    Real pun_vl_preco_custo = 0;
    String pro_ds_cod_lmc;  // LMC code as decimal text, read back as an integer elsewhere
    Real pun_vl_preco_compra = 0;
    String pro_ds_unidade_medida_compra;
    String pun_fl_vende_estoque_negativo;  // may be sold into negative stock
    String pro_fl_estoque;
    String pro_ds_ncm;
    String pun_fl_ativo;
    String pro_fl_participa_premiacao;
    String ptp_ds_cst_pis_saida;
    String ptp_ds_cst_cofins_saida;
    String ptp_ds_cst_pis_entrada;
    String ptp_ds_cst_cofins_entrada;
    String pro_ds_codigo_receita;  // revenue nature code
    String pro_fl_balanca;         // weighed on a scale
    String pro_fl_vende_fracionado;
    String pro_ds_md5;  // digest of the cloud record, compared by the change-detection walk
    String pro_fl_possui_lmc;
    String pro_fl_tipo;  // the type as a word
    String pro_fl_desconto;
    Real pds_vl_pr_desconto = 0;
    String prl_fl_tipo;  // fuel type
    Real prc_vl_comissao = 0;
    String pro_ds_cest;
    String pro_ds_anp;
    Integer pro_cd_imagem_touch = 0;
    Integer pro_cd_posicao_touch = 0;
    Integer pro_cd_imagem = 0;  // cloud image identifier
    String pti_ds_csosn_saida;
    String pti_ds_csosn_entrada;
    Real pro_vl_fator_premiacao = 0;
    Real pro_vl_quant_min_premiacao = 0;
    String pro_fl_gera_pedido;
    Integer pro_cd_produto_sub_grupo = 0;
    String cfo_ds_cfop;
    String pro_ds_cod_abrasf;  // ABRASF service code
    Real pun_vl_tabela_preco = 0;
    String pun_fl_tabela_preco;
    String pro_fl_envia_gtin;
    String pgl_ds_especie_recipiente;  // LPG container kind
    String pro_fl_desc_simplificada;
    String pds_ds_descricao;
    String pro_fl_usa_codigo_barras;
    Real pti_vl_pr_fcp = 0;
    Boolean pun_bl_vende_bomba = false;  // sold at the pump
    String pro_fl_destaca_insumos;
    String pro_ds_cod_benef;  // tax benefit code
    Real pgl_vl_pr_glp = 0;
    Real pgl_vl_pr_gas_natural = 0;
    Real pgl_vl_pr_gas_natural_importado = 0;
    Real pgl_vl_partida = 0;
    String pun_ds_fabricante;
    String pro_fl_depto_selcon;
    String sel_ds_cod_mix;
    String sel_ds_cod_produto;
    String sel_ds_ean_pac;
    String sel_ds_cod_barra_principal;
    String ipp_ds_codigo;
    Integer ipp_cd_tipo_componente = 0;
    Integer ipp_cd_qtd_km = 0;
    TDate ipp_dt_ini;
    TDate ipp_dt_fim;
    String ipp_fl_estoque;
    Real pro_vl_pr_iss = 0;
    String pro_ds_imagem_touch;
    Integer pro_cd_quant_compl_sem_cobr = 0;  // complements without charge
    Integer pti_cd_motivo_desoneracao = 0;    // ICMS relief reason
    Real pun_vl_preco_venda_c = 0;
    String pun_fl_bc_preco_venda;
    Real pun_vl_pmpf = 0;
    Real pun_vl_pr_pmpf_estadual = 0;
    Real pun_vl_pr_pmpf_federal = 0;
    Boolean pro_bl_imprimir_expedicao = false;  // printed at dispatch
    // Carried from the cloud only; the download step derives stored values from them.
    Boolean pun_bl_tabela_preco = false;
    Integer pro_cd_produto_grupo = 0;  // the group's cloud identifier
    Integer pro_cd_produto_lmc = 0;
    Boolean pro_bl_enviar_gtin = false;
    Boolean pro_bl_desc_simplificada = false;
    Integer prc_cd_tabela_prog_comissao = 0;  // progressive commission table
    Boolean pun_bl_ducha = false;
    String pro_ds_codigo_externo;
    Real pun_vl_densidade = 0;
    String pro_ds_codigo_premmia;
    Real pgc_vl_comissao = 0;  // the group's commission; not stored
    Real pro_vl_pr_mono_icms_ret = 0;  // retained single-phase ICMS rate
    Real pti_vl_pr_red_bc_icms = 0;
    Real pti_vl_pr_red_bc_icms_st = 0;
    String pro_ds_pro_frotas;
    String ipp_ds_cod_grupo;
    Real pro_Vl_Pr_Mistura_Biodisel = 0;
    String pro_js_produto_origem;  // origin product, JSON text
    Real prs_vl_sorteio_a_partir_de = 0;  // raffle: amount from which coupons are given
    Real prs_vl_sorteio_a_cada = 0;       // raffle: amount per coupon
    Integer prs_cd_quant_vias_cupom_sorteio = 0;
    Integer gfp_cd_codigo_gasfourus = 0;
    Integer pro_cd_produto_sub_grupo_b = 0;
    Integer pro_cd_produto_sub_grupo_c = 0;
    Double ptc_vl_pr_ir = 0;
    Double ptc_vl_pr_bc_ir = 0;
    Double ptc_vl_pr_bc_csll = 0;
    Double ptc_vl_pr_csll = 0;
    String brp_ds_posicao_livre;
    Integer pti_cd_produto_tribut_icms = 0;  // identifier of the product's ICMS rule
    String pun_ds_unidade_tributavel;
    Double pun_vl_conversao_tributavel = 0;  // factor to the taxable unit
    String brp_ds_ean_br;
    String codigo_premmia;
    TDate bcc_dt_data_final_br;
    TDate bcc_dt_data_inicial_br;
    Double ptp_vl_pr_bc_pis_saida = 0;
    Double ptp_vl_pr_bc_cofins_saida = 0;
    String pun_ds_unidade_medida_etiqueta;  // unit shown on the shelf label
    Double pun_vl_preco_unidade_medida = 0;
    Double pun_vl_ad_rem_cbs = 0;
    Double pun_vl_ad_rem_ibs = 0;
    Double pun_vl_custo_unitario = 0;
    Double pun_vl_custo_medio = 0;
    Integer ctp_cd_cbs_ibs_classi_trib = 0;
    Currency tid_vl_aliquota;
    String aud_ds_uf;
    String aud_ds_ncm;
    String aud_ds_descricao_anp;
    Integer aud_cd_versao = 0;
    String pci_ds_informacao_complementar;
    String pci_ds_info_adicional_fisco;
};

}  // namespace talvery::model
