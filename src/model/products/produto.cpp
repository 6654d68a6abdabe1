// Mapping of TProduto onto PRODUTOS, and its five converting setters.
#include "model/products/produto.hpp"

#include <array>
#include <string_view>
#include <utility>

#include "core/utf8.hpp"
#include "framework/persistence/describe.hpp"
#include "model/products/codigo_produto.hpp"

namespace talvery::model {

namespace {

// Fills a product from cloud values and ties its fields to the columns of PRODUTOS. Five
// properties go through setters: one only shortens its text, and the other four also write a
// companion field, namely the whole reference, the LMC flag, the discount flag or the LMC code as
// text. No two setters touch the same field, so their order among themselves does not matter. Each
// companion is also a property of its own without a setter, so a value assigned to it after the
// setter has run replaces the derived one.
constexpr std::string_view kSim = "S";
constexpr std::string_view kNao = "N";

// The letter codes of the cloud's product types and the words the site's programs store.
struct TipoProduto {
    // Compared exactly and with case, so "c" does not match "C".
    std::string_view codigo;
    // The text that goes into pro_fl_tipo and from there to column TPPROD. Changing a word here
    // does not alter rows already stored, which would then hold a different word for the same
    // type.
    std::string_view palavra;
    // Decides between "S" and "N" in pro_fl_possui_lmc, so a new type with LMC entries needs only
    // its row here and no change in the setter.
    bool possuiLmc;
};
// The array size must match the number of rows. With too small a size the code does not compile;
// with too large a size the spare entries have an empty code, which an empty type value would
// match, and the setter would then store an empty word. Codes must stay distinct, because the
// search stops at the first match.
constexpr std::array<TipoProduto, 7> kTipos{{
    {"C", "COMBUSTIVEL", true},
    {"P", "PRODUTO", false},
    {"I", "INSUMO", false},
    {"O", "COMPOSTO", false},
    {"U", "USO CONSUMO", false},
    {"K", "KIT", false},
    {"S", "SERVICO", false},
}};

}  // namespace

// Expects the cloud's reference, not the local code. "012345" stores "12345" as the local code and
// "012345" as the whole reference. Passing "12345" afterwards would leave the local code as it is
// but overwrite the whole reference with "12345", losing its first character.
void TProduto::setProDsReferencia(String value) {
    // The local code has to be derived before the next line moves the text out of value; in the
    // opposite order it would be cut from a string whose content is no longer specified.
    pro_ds_referencia = codigoLocalProduto(value);
    pro_ds_referencia_web = std::move(value);
}

// The limit counts characters and not bytes, so accented letters do not shorten the name further.
// A name of 25 characters keeps the first 20, and one of 20 or fewer stays whole. The rest is
// dropped here, while pro_ds_produto is a separate field and is not affected.
void TProduto::setProDsResumido(String value) {
    pro_ds_resumido = std::string(utf8::leftCharacters(value, kResumidoMaxCaracteres));
}

// Expects a letter code and not a stored word. "C" gives "COMBUSTIVEL" with "S", and "K" gives
// "KIT" with "N". Passing the word "COMBUSTIVEL" matches no row, so the type keeps its earlier
// value while the LMC flag still falls to "N".
void TProduto::setProFlTipo(String value) {
    // Reset before the search so that no earlier "S" survives: a product that changes from "C" to
    // "P" must lose the flag, and so must one whose new code is not in the table.
    pro_fl_possui_lmc = String(kNao);
    for (const TipoProduto& t : kTipos) {
        if (value != t.codigo) continue;
        pro_fl_tipo = String(t.palavra);
        // Only the "S" case needs a write, since the flag is already "N" at this point.
        if (t.possuiLmc) pro_fl_possui_lmc = String(kSim);
        // Leaving here ends the search at the matching row. An unknown code runs through the whole
        // table and falls out of the loop without an error, so a caller gets no sign that the type
        // was not recognised.
        return;
    }
}

// The percentage is stored as it comes, without rounding or a range check; only the flag is
// derived from it.
void TProduto::setPdsVlPrDesconto(Real value) {
    pds_vl_pr_desconto = value;
    // The comparison is strict: 0.5 gives "S", while 0 and a negative percentage give "N". Writing
    // the flag on both outcomes clears an earlier "S" once the discount returns to 0.
    pro_fl_desconto = String(value > 0 ? kSim : kNao);
}

// The number itself is described without a column, so the text in CODLMC is the form that is
// stored. Assigning pro_cd_produto_lmc directly would leave that text at its old value.
void TProduto::setProCdProdutoLmc(Integer value) {
    pro_cd_produto_lmc = value;
    // Plain decimal digits without padding: 7 becomes "7". A code of 0 becomes "0" and not an
    // empty text, so a reader testing for no LMC code has to allow for "0".
    pro_ds_cod_lmc = std::to_string(value);
}

// A row read back keeps what the table holds: through the setters every pump price change
// that reads and saves a product would empty TPPROD, turn POSSUI_LMC to "N" and recompute
// DESCONTO. The cloud's fills still pass through them.
TALVERY_DESCRIBE(TProduto, TableName("PRODUTOS"), KeyField("IDT"), StoreRowsDirectly())
    TALVERY_PROP(pro_cd_produto, FieldName("IDT"))
    TALVERY_PROP(pro_ds_referencia, Setter(&TProduto::setProDsReferencia), Codigo(),
                 FieldName("CODPRO"))
    TALVERY_PROP(pro_ds_referencia_web, FieldName("pro_ds_referencia"))
    TALVERY_PROP(pro_ds_produto, FieldName("NOMPRO"))
    TALVERY_PROP(pro_ds_resumido, Setter(&TProduto::setProDsResumido),
                 FieldName("DESCRICAO_RESUMIDA"))
    TALVERY_PROP(pro_ds_grupo, FieldName("CODGRU"))
    TALVERY_PROP(pro_ds_unidade_medida_venda, FieldName("UNI"))
    TALVERY_PROP(pti_ds_cst_saida, FieldName("CSTSAI"))
    TALVERY_PROP(pun_vl_quantidade, FieldName("QTDEAT"))
    TALVERY_PROP(pti_vl_pr_icms_saida, FieldName("PERICMSE"))
    TALVERY_PROP(ptp_vl_pr_cofins_saida, FieldName("PERCOF"))
    TALVERY_PROP(ptp_vl_pr_pis_saida, FieldName("PERPIS"))
    TALVERY_PROP(ptp_vl_pr_cofins_entrada, FieldName("PER_COF_ENT"))
    TALVERY_PROP(ptp_vl_pr_pis_entrada, FieldName("PER_PIS_ENT"))
    TALVERY_PROP(pun_vl_preco_venda, FieldName("VALVENDA"))
    TALVERY_PROP(pun_vl_preco_custo, FieldName("CUSTO"))
    TALVERY_PROP(pro_ds_cod_lmc, FieldName("CODLMC"))
    TALVERY_PROP(pun_vl_preco_compra, FieldName("PRECO_COMPRA"))
    TALVERY_PROP(pro_ds_unidade_medida_compra, FieldName("UNICOMPRA"))
    TALVERY_PROP(pun_fl_vende_estoque_negativo, FieldName("VENDEESTOQUENEGATIVO"))
    TALVERY_PROP(pro_fl_estoque, FieldName("POSSUI_ESTOQUE"))
    TALVERY_PROP(pro_ds_ncm, FieldName("NCM"))
    TALVERY_PROP(pun_fl_ativo, FieldName("ATIVO"))
    TALVERY_PROP(pro_fl_participa_premiacao, FieldName("PRO_PARTICIPAPREMIACAO"))
    TALVERY_PROP(ptp_ds_cst_pis_saida, FieldName("CST_PIS_SAI"))
    TALVERY_PROP(ptp_ds_cst_cofins_saida, FieldName("CST_COFINS_SAI"))
    TALVERY_PROP(ptp_ds_cst_pis_entrada, FieldName("CST_PIS_ENT"))
    TALVERY_PROP(ptp_ds_cst_cofins_entrada, FieldName("CST_COFINS_ENT"))
    TALVERY_PROP(pro_ds_codigo_receita, FieldName("CODIGO_NATUREZA_RECEITA"))
    TALVERY_PROP(pro_fl_balanca, FieldName("BALANCA"))
    TALVERY_PROP(pro_fl_vende_fracionado, FieldName("VENDEFRACIONADO"))
    TALVERY_PROP(pro_ds_md5, FieldName("PRO_DS_MD5"))
    TALVERY_PROP(pro_fl_possui_lmc, FieldName("POSSUI_LMC"))
    TALVERY_PROP(pro_fl_tipo, Setter(&TProduto::setProFlTipo), FieldName("TPPROD"))
    TALVERY_PROP(pro_fl_desconto, FieldName("DESCONTO"))
    TALVERY_PROP(pds_vl_pr_desconto, Setter(&TProduto::setPdsVlPrDesconto),
                 FieldName("PERDESCONTO"))
    TALVERY_PROP(prl_fl_tipo, FieldName("TPCOMBUSTIVEL"))
    TALVERY_PROP(prc_vl_comissao, FieldName("PERCOM"))
    TALVERY_PROP(pro_ds_cest, FieldName("CEST"))
    TALVERY_PROP(pro_ds_anp, FieldName("CODIGO_ANP"))
    TALVERY_PROP(pro_cd_imagem_touch, FieldName("IMAGEMTOUCH"))
    TALVERY_PROP(pro_cd_posicao_touch, FieldName("POSICAOTOUCH"))
    TALVERY_PROP(pro_cd_imagem, FieldName("PRO_CD_IMAGEM"))
    TALVERY_PROP(pti_ds_csosn_saida, FieldName("CSOSN"))
    TALVERY_PROP(pti_ds_csosn_entrada, FieldName("CSOSN_ENTRADA"))
    TALVERY_PROP(pro_vl_fator_premiacao, FieldName("PRO_VL_FATOR_PREMIACAO"))
    TALVERY_PROP(pro_vl_quant_min_premiacao, FieldName("PRO_VL_QUANT_MIN_PREMIACAO"))
    TALVERY_PROP(pro_fl_gera_pedido, FieldName("PRO_FL_GERA_PEDIDO"))
    TALVERY_PROP(pro_cd_produto_sub_grupo, FieldName("PRO_CD_PRODUTO_SUB_GRUPO"))
    TALVERY_PROP(cfo_ds_cfop, FieldName("PRO_DS_CFOP_SAIDA"))
    TALVERY_PROP(pro_ds_cod_abrasf, FieldName("pro_ds_cod_abrasf"))
    TALVERY_PROP(pun_vl_tabela_preco, FieldName("pun_vl_tabela_preco"))
    TALVERY_PROP(pun_fl_tabela_preco, FieldName("pun_fl_tabela_preco"))
    TALVERY_PROP(pro_fl_envia_gtin, FieldName("pro_fl_envia_gtin"))
    TALVERY_PROP(pgl_ds_especie_recipiente, FieldName("pgl_ds_especie_recipiente"))
    TALVERY_PROP(pro_fl_desc_simplificada, FieldName("pro_fl_desc_simplificada"))
    TALVERY_PROP(pds_ds_descricao, FieldName("pds_ds_descricao"))
    TALVERY_PROP(pro_fl_usa_codigo_barras, FieldName("pro_fl_usa_codigo_barras"))
    TALVERY_PROP(pti_vl_pr_fcp, FieldName("pti_vl_pr_fcp"))
    TALVERY_PROP(pun_bl_vende_bomba, FieldName("pun_bl_vende_bomba"))
    TALVERY_PROP(pro_fl_destaca_insumos, FieldName("pro_fl_destaca_insumos"))
    TALVERY_PROP(pro_ds_cod_benef, FieldName("pro_ds_cod_benef"))
    TALVERY_PROP(pgl_vl_pr_glp, FieldName("pgl_vl_pr_glp"))
    TALVERY_PROP(pgl_vl_pr_gas_natural, FieldName("pgl_vl_pr_gas_natural"))
    TALVERY_PROP(pgl_vl_pr_gas_natural_importado, FieldName("pgl_vl_pr_gas_natural_importado"))
    TALVERY_PROP(pgl_vl_partida, FieldName("pgl_vl_partida"))
    TALVERY_PROP(pun_ds_fabricante, FieldName("pun_ds_fabricante"))
    TALVERY_PROP(pro_fl_depto_selcon, FieldName("pro_fl_depto_selcon"))
    TALVERY_PROP(sel_ds_cod_mix, FieldName("sel_ds_cod_mix"))
    TALVERY_PROP(sel_ds_cod_produto, FieldName("sel_ds_cod_produto"))
    TALVERY_PROP(sel_ds_ean_pac, FieldName("sel_ds_ean_pac"))
    TALVERY_PROP(sel_ds_cod_barra_principal, FieldName("sel_ds_cod_barra_principal"))
    TALVERY_PROP(ipp_ds_codigo, FieldName("ipp_ds_codigo"))
    TALVERY_PROP(ipp_cd_tipo_componente, FieldName("ipp_cd_tipo_componente"))
    TALVERY_PROP(ipp_cd_qtd_km, FieldName("ipp_cd_qtd_km"))
    TALVERY_PROP(ipp_dt_ini, FieldName("ipp_dt_ini"))
    TALVERY_PROP(ipp_dt_fim, FieldName("ipp_dt_fim"))
    TALVERY_PROP(ipp_fl_estoque, FieldName("ipp_fl_estoque"))
    TALVERY_PROP(pro_vl_pr_iss, FieldName("periss"))
    TALVERY_PROP(pro_ds_imagem_touch, FieldName("pro_ds_imagem_touch"))
    TALVERY_PROP(pro_cd_quant_compl_sem_cobr, FieldName("pro_cd_quant_compl_sem_cobr"))
    TALVERY_PROP(pti_cd_motivo_desoneracao, FieldName("pti_cd_motivo_desoneracao"))
    TALVERY_PROP(pun_vl_preco_venda_c, FieldName("pun_vl_preco_venda_c"))
    TALVERY_PROP(pun_fl_bc_preco_venda, FieldName("pun_fl_bc_preco_venda"))
    TALVERY_PROP(pun_vl_pmpf, FieldName("pun_vl_pmpf"))
    TALVERY_PROP(pun_vl_pr_pmpf_estadual, FieldName("pun_vl_pr_pmpf_estadual"))
    TALVERY_PROP(pun_vl_pr_pmpf_federal, FieldName("pun_vl_pr_pmpf_federal"))
    TALVERY_PROP(pro_bl_imprimir_expedicao, FieldName("pro_bl_imprimir_expedicao"))
    TALVERY_PROP(pun_bl_tabela_preco)
    TALVERY_PROP(pro_cd_produto_grupo)
    TALVERY_PROP(pro_cd_produto_lmc, Setter(&TProduto::setProCdProdutoLmc))
    TALVERY_PROP(pro_bl_enviar_gtin)
    TALVERY_PROP(pro_bl_desc_simplificada)
    TALVERY_PROP(prc_cd_tabela_prog_comissao)
    TALVERY_PROP(pun_bl_ducha, FieldName("pun_bl_ducha"))
    TALVERY_PROP(pro_ds_codigo_externo, FieldName("pro_ds_codigo_externo"))
    TALVERY_PROP(pun_vl_densidade, FieldName("pun_vl_densidade"))
    TALVERY_PROP(pro_ds_codigo_premmia, FieldName("pro_ds_codigo_premmia"))
    TALVERY_PROP(pgc_vl_comissao)
    TALVERY_PROP(pro_vl_pr_mono_icms_ret, FieldName("pro_pr_mono_icms_ret"))
    TALVERY_PROP(pti_vl_pr_red_bc_icms, FieldName("pti_vl_pr_red_bc_icms"))
    TALVERY_PROP(pti_vl_pr_red_bc_icms_st, FieldName("pti_vl_pr_red_bc_icms_st"))
    TALVERY_PROP(pro_ds_pro_frotas, FieldName("ipp_ds_descricao_pro_frotas"))
    TALVERY_PROP(ipp_ds_cod_grupo, FieldName("ipp_ds_cod_grupo"))
    TALVERY_PROP(pro_Vl_Pr_Mistura_Biodisel, FieldName("pro_Vl_Pr_Mistura_Biodisel"))
    TALVERY_PROP(pro_js_produto_origem, FieldName("pro_js_produto_origem"))
    TALVERY_PROP(prs_vl_sorteio_a_partir_de, FieldName("prs_vl_sorteio_a_partir_de"))
    TALVERY_PROP(prs_vl_sorteio_a_cada, FieldName("prs_vl_sorteio_a_cada"))
    TALVERY_PROP(prs_cd_quant_vias_cupom_sorteio, FieldName("prs_cd_quant_vias_cupom_sorteio"))
    TALVERY_PROP(gfp_cd_codigo_gasfourus, FieldName("gfp_cd_codigo_gasfourus"))
    TALVERY_PROP(pro_cd_produto_sub_grupo_b, FieldName("pro_cd_produto_sub_grupo_b"))
    TALVERY_PROP(pro_cd_produto_sub_grupo_c, FieldName("pro_cd_produto_sub_grupo_c"))
    TALVERY_PROP(ptc_vl_pr_ir, FieldName("ptc_vl_pr_ir"))
    TALVERY_PROP(ptc_vl_pr_bc_ir, FieldName("ptc_vl_pr_bc_ir"))
    TALVERY_PROP(ptc_vl_pr_bc_csll, FieldName("ptc_vl_pr_bc_csll"))
    TALVERY_PROP(ptc_vl_pr_csll, FieldName("ptc_vl_pr_csll"))
    TALVERY_PROP(brp_ds_posicao_livre, FieldName("brp_ds_posicao_livre"))
    TALVERY_PROP(pti_cd_produto_tribut_icms, FieldName("pti_cd_produto_tribut_icms"))
    TALVERY_PROP(pun_ds_unidade_tributavel, FieldName("pun_ds_unidade_tributavel"))
    TALVERY_PROP(pun_vl_conversao_tributavel, FieldName("pun_vl_conversao_tributavel"))
    TALVERY_PROP(brp_ds_ean_br, FieldName("brp_ds_ean_br"))
    TALVERY_PROP(codigo_premmia, FieldName("codigo_premmia"))
    TALVERY_PROP(bcc_dt_data_final_br, FieldName("bcc_dt_data_final_br"))
    TALVERY_PROP(bcc_dt_data_inicial_br, FieldName("bcc_dt_data_inicial_br"))
    TALVERY_PROP(ptp_vl_pr_bc_pis_saida, FieldName("ptp_vl_pr_bc_pis_saida"))
    TALVERY_PROP(ptp_vl_pr_bc_cofins_saida, FieldName("ptp_vl_pr_bc_cofins_saida"))
    TALVERY_PROP(pun_ds_unidade_medida_etiqueta, FieldName("pun_ds_unidade_medida_etiqueta"))
    TALVERY_PROP(pun_vl_preco_unidade_medida, FieldName("pun_vl_preco_unidade_medida"))
    TALVERY_PROP(pun_vl_ad_rem_cbs, FieldName("pun_vl_ad_rem_cbs"))
    TALVERY_PROP(pun_vl_ad_rem_ibs, FieldName("pun_vl_ad_rem_ibs"))
    TALVERY_PROP(pun_vl_custo_unitario, FieldName("pun_vl_custo_unitario"))
    TALVERY_PROP(pun_vl_custo_medio, FieldName("pun_vl_custo_medio"))
    TALVERY_PROP(ctp_cd_cbs_ibs_classi_trib, FieldName("ctp_cd_cbs_ibs_classi_trib"))
    TALVERY_PROP(tid_vl_aliquota, FieldName("tid_vl_aliquota"))
    TALVERY_PROP(aud_ds_uf, FieldName("aud_ds_uf"))
    TALVERY_PROP(aud_ds_ncm, FieldName("aud_ds_ncm"))
    TALVERY_PROP(aud_ds_descricao_anp, FieldName("aud_ds_descricao_anp"))
    TALVERY_PROP(aud_cd_versao, FieldName("aud_cd_versao"))
    TALVERY_PROP(pci_ds_informacao_complementar, FieldName("pci_ds_informacao_complementar"))
    TALVERY_PROP(pci_ds_info_adicional_fisco, FieldName("pci_ds_info_adicional_fisco"))
TALVERY_END_DESCRIBE

}  // namespace talvery::model
