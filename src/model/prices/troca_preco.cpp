// Mapping of TTrocaPreco and the confirmation of a price change at one nozzle.
#include "model/prices/troca_preco.hpp"

#include <string>

#include "framework/persistence/describe.hpp"
#include "framework/persistence/local_context.hpp"
#include "model/fuel/bico.hpp"
#include "model/prices/troca_preco_dao.hpp"
#include "model/products/produto_dao.hpp"

namespace talvery::model {

namespace {
constexpr auto kSim = "S";
constexpr auto kNao = "N";
}  // namespace

void TTrocaPreco::setAlpBlConfirmacaoPdv(Boolean value) {
    alp_bl_confirmacao_pdv = value;
    alp_fl_confirmacao_pdv = value ? kSim : kNao;
}

// Only the price column is written: saving the product or nozzle back whole would put every
// other column through the read/write round trip (texts trimmed, empty texts made null, an
// empty date written as 30/12/1899). A lookup that finds nothing gives key 0, and an update by
// that key would write over whatever row carries IDT 0; such a write is skipped instead.
void TTrocaPreco::confirmaTroca() const {
    const std::string troca = "Troca de preço " + std::to_string(prp_cd_troca_preco) + ": ";
    bool gravouTudo = true;

    const auto produto = TProdutoDao::ReadReferencia(prp_cd_produto);
    if (produto->pro_cd_produto == 0) {
        persistence::LocalContext::log(troca + "produto " + prp_cd_produto +
                                       " não encontrado; preço de venda não gravado.");
        gravouTudo = false;
    } else {
        TProdutoDao::executaUpdateInsert(
            "UPDATE TProduto SET TProduto.pun_vl_preco_venda = $1 WHERE TProduto.pro_cd_produto = $2",
            {prp_vl_preco, produto->pro_cd_produto});
    }

    const auto bico = TBicoDao::ReadCodCb(prp_ds_cb);
    if (bico->bic_cd_bico == 0) {
        persistence::LocalContext::log(troca + "bico " + prp_ds_cb +
                                       " não encontrado; preço do bico não gravado.");
        gravouTudo = false;
    } else {
        TBicoDao::executaUpdateInsert(
            "UPDATE TBico SET TBico.bic_vl_preco = $1 WHERE TBico.bic_cd_bico = $2",
            {prp_vl_preco, bico->bic_cd_bico});
    }

    if (!gravouTudo || !TTrocaPrecoDao::todosBicosAlterados(prp_cd_troca_preco)) return;

    const auto gravada = TTrocaPrecoDao::Read(prp_cd_troca_preco);
    if (gravada->prp_cd_troca_preco == 0) {
        // The change went away since it was listed: there is nothing to mark.
        persistence::LocalContext::log(troca + "não encontrada; situação não gravada.");
        return;
    }
    gravada->prp_fl_situacao = kSim;
    TTrocaPrecoDao::alterar(*gravada, false);
}

TALVERY_DESCRIBE(TTrocaPreco, TableName("PRECO_PROGRAMADO"), KeyField("CONTROLE"))
    TALVERY_PROP(prp_ds_cb, FieldName("CODCB"))
    TALVERY_PROP(prp_cd_produto, FieldName("CODPRO"))
    TALVERY_PROP(prp_vl_preco, FieldName("PRECO_PREVISTO"))
    TALVERY_PROP(prp_cd_troca_preco, FieldName("CONTROLE"))
    TALVERY_PROP(prp_fl_situacao, FieldName("SITU"))
    TALVERY_PROP(prp_fl_autorizada, FieldName("AUTORIZADA"))
    TALVERY_PROP(alp_fl_confirmacao_pdv, FieldName("alp_fl_confirmacao_pdv"))
    TALVERY_PROP(alp_bl_confirmacao_pdv, Setter(&TTrocaPreco::setAlpBlConfirmacaoPdv))
TALVERY_END_DESCRIBE

}  // namespace talvery::model
