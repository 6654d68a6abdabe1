// Mapping of TPrazo and its two assignment rules.
#include "model/prices/prazo.hpp"

#include <array>
#include <utility>

#include "framework/persistence/describe.hpp"

namespace talvery::model {

namespace {

// Maps a payment term onto PRAZOS and normalises two values as they are assigned: the payment kind
// goes from a one-letter code to a word through a lookup table, and the Boolean weekend flag is
// copied into its "S"/"N" text. Both rules are setters attached in the mapping, so code that
// writes the fields directly bypasses them.
constexpr std::string_view kSim = "S";
constexpr std::string_view kNao = "N";

struct TipoPrazo {
    std::string_view codigo;
    std::string_view palavra;
};

// "E" has no word of its own: it is kept as it came.
constexpr std::array<TipoPrazo, 12> kTiposPrazo{{
    {"D", "DINHEIRO"},
    {"N", "NOTAS"},
    {"C", "CHEQUE"},
    {"R", "CARTÃO"},
    {"T", "TEF"},
    {"F", "CARTA"},
    {"V", "VALE"},
    {"P", "PRE"},
    {"I", "DIVERSOS"},
    {"O", "CHQTROCO"},
    {"B", "TRANSF"},
    {"E", "E"},
}};

}  // namespace

// The match is exact and case-sensitive: "R" gives "CARTÃO", while "r" or the word itself gives an
// empty view. The views point at string literals, so a result stays valid for the whole run.
std::string_view TPrazo::palavraDoTipo(std::string_view codigo) {
    for (const auto& tipo : kTiposPrazo) {
        if (tipo.codigo == codigo) return tipo.palavra;
    }
    return {};
}

void TPrazo::setPraFlTipo(String value) {
    const std::string_view palavra = palavraDoTipo(value);
    // An empty word means "not found", so no table entry may have one; this is why "E" maps to
    // itself.
    if (!palavra.empty()) pra_fl_tipo = String(palavra);
}

// Works in one direction only: true gives "S" and false gives "N", but assigning the text flag
// leaves the Boolean unchanged.
void TPrazo::setPraBlVencFimDeSemana(Boolean value) {
    pra_bl_venc_fim_de_semana = value;
    pra_fl_venc_fim_de_semana = String(value ? kSim : kNao);
}

// pra_bl_venc_fim_de_semana has no column and reaches the table only through the text flag its
// setter fills. The TEF product code's column, pra_ds_produto_tef, is named differently from its
// property.
TALVERY_DESCRIBE(TPrazo, TableName("PRAZOS"), KeyField("IDT"))
    TALVERY_PROP(pra_cd_prazo, FieldName("IDT"))
    TALVERY_PROP(pra_ds_referencia, Codigo(), FieldName("CODPRA"))
    TALVERY_PROP(pra_ds_prazo, FieldName("NOMPRA"))
    TALVERY_PROP(pra_fl_tipo_recebimento, FieldName("PRAVEN"))
    TALVERY_PROP(pra_fl_tipo, Setter(&TPrazo::setPraFlTipo), FieldName("TPPRAZO"))
    TALVERY_PROP(pra_fl_ativo, FieldName("ATIVO"))
    TALVERY_PROP(pra_cd_dia_venc_semanal, FieldName("DIA_VENCE_SEMANAL"))
    TALVERY_PROP(pra_cd_qtd_dias, FieldName("PRADIAS"))
    TALVERY_PROP(pra_ds_md5, FieldName("PRA_DS_MD5"))
    TALVERY_PROP(pra_vl_quantidade_abastecimento, FieldName("PRA_CD_NUM_ABAST"))
    TALVERY_PROP(pra_fl_venc_fim_de_semana, FieldName("PRA_FL_VENC_FIM_DE_SEMANA"))
    TALVERY_PROP(pra_cd_qtd_parcelas, FieldName("PRA_CD_QTD_PARCELAS"))
    TALVERY_PROP(pra_bl_vinculo_novo_cliente, FieldName("pra_bl_vinculo_novo_cliente"))
    TALVERY_PROP(pra_cd_prazo_tabela_preco, FieldName("pra_cd_prazo_tabela_preco"))
    TALVERY_PROP(pra_vl_pr_max_troco, FieldName("pra_vl_pr_max_troco"))
    TALVERY_PROP(pra_bl_gerar_cashback, FieldName("pra_bl_gerar_cashback"))
    TALVERY_PROP(pra_bl_contabilizar_fds, FieldName("pra_bl_contabilizar_fds"))
    TALVERY_PROP(pra_bl_utilizacao_cupom_sorteio, FieldName("pra_bl_utilizacao_cupom_sorteio"))
    TALVERY_PROP(pra_ds_codigo_externo, FieldName("pra_ds_codigo_externo"))
    TALVERY_PROP(pra_ds_codigo_produto_tef, FieldName("pra_ds_produto_tef"))
    TALVERY_PROP(pra_bl_venda_prod_com_comb, FieldName("pra_bl_venda_prod_com_comb"))
    TALVERY_PROP(pra_bl_venda_comb_diferente, FieldName("pra_bl_venda_comb_diferente"))
    TALVERY_PROP(pra_bl_venda_outro_prazo, FieldName("pra_bl_venda_outro_prazo"))
    TALVERY_PROP(pra_bl_venc_fim_de_semana, Setter(&TPrazo::setPraBlVencFimDeSemana))
TALVERY_END_DESCRIBE

}  // namespace talvery::model
