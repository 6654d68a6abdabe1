// TPrazo: one payment term (PRAZOS), master data of the cloud. The cloud identifier is the
// key; the three-character local code is how the older tables and the uploads name the term.
#pragma once

#include <string_view>

#include "framework/persistence/entity.hpp"

namespace talvery::model {

class TPrazo : public persistence::TGenericEntity {
    TALVERY_ENTITY(TPrazo)

    // The payment kind is kept as the word other programs match ("DINHEIRO", "CARTA"); the
    // cloud sends a one-letter code. A value that is not a known code leaves the kind as it is.
    void setPraFlTipo(String value);
    // The Boolean form of the weekend flag also sets the stored "S"/"N" flag.
    void setPraBlVencFimDeSemana(Boolean value);

    // The word of a one-letter payment-kind code, or an empty view for any other text.
    static std::string_view palavraDoTipo(std::string_view codigo);

    Integer pra_cd_prazo = 0;                     // cloud identifier; the key
    String pra_ds_referencia;                     // local code, three characters
    String pra_ds_prazo;                          // name
    String pra_fl_tipo_recebimento;               // receipt-type flag, as sent
    String pra_fl_tipo;                           // payment kind as a word
    String pra_fl_ativo;                          // active flag, as sent
    Integer pra_cd_dia_venc_semanal = 0;          // weekly due day
    Integer pra_cd_qtd_dias = 0;                  // days of the term
    String pra_ds_md5;                            // digest the change walk compares
    Integer pra_vl_quantidade_abastecimento = 0;  // number of fuelings
    String pra_fl_venc_fim_de_semana;             // weekend due date, "S" or "N"
    Integer pra_cd_qtd_parcelas = 0;              // instalments
    Boolean pra_bl_vinculo_novo_cliente = false;  // link to new customers
    Integer pra_cd_prazo_tabela_preco = 0;        // the term's price table; 0 or less: none
    Double pra_vl_pr_max_troco = 0;               // maximum change, percent
    Boolean pra_bl_gerar_cashback = false;
    Boolean pra_bl_contabilizar_fds = false;      // weekends count
    Boolean pra_bl_utilizacao_cupom_sorteio = false;
    String pra_ds_codigo_externo;
    String pra_ds_codigo_produto_tef;             // product code passed to TEF
    Boolean pra_bl_venda_prod_com_comb = false;   // products may be sold with fuel
    Boolean pra_bl_venda_comb_diferente = false;  // another fuel may be sold
    Boolean pra_bl_venda_outro_prazo = false;     // the sale may also use another term
    Boolean pra_bl_venc_fim_de_semana = false;    // Boolean form of the weekend flag; not stored
};

}  // namespace talvery::model
