// Card prices: the count the download sends, the whole-table refill, and the purge of the
// history of card-price changes at the nozzles.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "model/prices/cartao_preco_dao.hpp"
#include "prices_database.hpp"

namespace talvery::model::test {
namespace {

TCartaoPreco preco(const std::string& cartao, const std::string& tipo, double v,
                   const std::string& produto = "P1") {
    TCartaoPreco p;
    p.crp_ds_produto_referencia = produto;
    p.crp_vl_preco = v;
    p.crp_ds_cartao = cartao;
    p.crp_fl_tipo_preco = tipo;
    p.crp_fl_tipo_transacao = "T";
    p.cpp_fl_bc_preco_venda = "P";
    return p;
}

using CardPrice = PricesDatabaseTest;

TEST_F(CardPrice, CountClearAndTwoCardsForOneProduct) {
    EXPECT_EQ(TCartaoPrecoDao::count(), 0);

    TCartaoPrecoDao::incluir(preco("CARTAO-1", "V", 5.999));
    TCartaoPrecoDao::incluir(preco("CARTAO-2", "P", 10));
    EXPECT_EQ(TCartaoPrecoDao::count(), 2);
    EXPECT_EQ(valor("select string_agg(crp_ds_cartao || '=' || crp_vl_preco, ',' order by 1) "
                    "from cartao_preco where crp_ds_produto_referencia = 'P1'"),
              "CARTAO-1=5.999,CARTAO-2=10.000");

    TCartaoPrecoDao::LimpaTabela();
    EXPECT_EQ(TCartaoPrecoDao::count(), 0);
}

// Past the parameter limit the list goes in several statements, in order; an empty text stays
// empty in a column that takes no null. The shared list insert logs the list once, as one
// statement, before any part of it runs.
TEST_F(CardPrice, AListInsertSplitsUnderTheParameterLimitAndKeepsEmptyTexts) {
    constexpr int kLinhas = 9'363;  // one more than a statement of seven columns holds
    TCartaoPrecoDao::List lista;
    for (int i = 0; i < kLinhas; ++i) {
        lista.push_back(std::make_unique<TCartaoPreco>(
            preco("C" + std::to_string(i), "V", i, i == 0 ? "" : "P1")));
    }
    TCartaoPrecoDao::incluirLista(lista);
    EXPECT_EQ(logged("INSERT INTO cartao_preco").size(), 1u);
    EXPECT_EQ(TCartaoPrecoDao::count(), kLinhas);
    EXPECT_EQ(valor("select count(*) from cartao_preco where crp_ds_cartao = 'C' || "
                    "(crp_vl_preco::int)::text"),
              std::to_string(kLinhas));
    EXPECT_EQ(valor("select crp_ds_cartao || '/' || crp_ds_produto_referencia from cartao_preco "
                    "order by crp_cd_cartao_preco limit 1"),
              "C0/");
    EXPECT_EQ(valor("select crp_ds_cartao from cartao_preco order by crp_cd_cartao_preco desc "
                    "limit 1"),
              "C9362");
}

// One history row of a card at nozzle A1 (product P1: sale 5.999, table 3.00, price C 2.00,
// cost 4.00), its card's prices, and whether the purge keeps it.
struct Historico {
    const char* name;
    std::vector<std::pair<const char*, double>> precos;  // type, v
    const char* nivel;
    const char* alterado;  // the price set
    const char* evento;    // SQL time stamp
    bool fica;
};

const char* const kHoje = "current_date";
const char* const kOntem2359 = "current_date - interval '1 minute'";
const char* const kOntem = "current_date - interval '12 hours'";
const char* const kNulo = "null";

const Historico kHistorico[] = {
    {"PercentOfSaleAgrees", {{"P", 10}}, "A", "6.598", kHoje, true},
    {"PercentOfSaleDiffers", {{"P", 10}}, "A", "6.599", kHoje, false},
    {"PercentOfCost", {{"D", 2.5}}, "A", "4.100", kHoje, true},
    {"CostPlus", {{"T", 0.35}}, "A", "4.350", kHoje, true},
    {"CostPlusDiffers", {{"T", 0.35}}, "A", "4.349", kHoje, false},
    {"FixedValue", {{"V", 7.25}}, "A", "7.250", kHoje, true},
    {"FixedValueDiffers", {{"V", 7.25}}, "A", "7.000", kHoje, false},
    {"TablePricePlus", {{"R", 0.5}}, "B", "3.500", kHoje, true},
    {"Cost", {{"C", 0}}, "C", "4.000", kHoje, true},
    {"PercentOfPriceC", {{"P", 10}}, "C", "2.200", kHoje, true},
    {"TwoCardPricesOneDisagrees", {{"V", 5}, {"V", 6}}, "A", "5.000", kHoje, false},
    {"YesterdayAt2359Agreeing", {{"V", 5}}, "A", "5.000", kOntem2359, false},
    {"TodayAtMidnightAgreeing", {{"V", 5}}, "A", "5.000", kHoje, true},
    {"NoCardPriceYesterday", {}, "A", "1.000", kOntem, false},
    {"NoCardPriceToday", {}, "A", "1.000", kHoje, true},
    {"NoCardPriceNoStamp", {}, "A", "1.000", kNulo, true},
    {"DisagreeingWithoutStamp", {{"V", 5}}, "A", "9.000", kNulo, false},
    {"LevelDUnderPercent", {{"P", 10}}, "D", "1.000", kHoje, true},
};

TEST_F(CardPrice, ThePurgeKeepsOnlyTodaysAgreeingRows) {
    conn_.exec("insert into produtos (codpro, valvenda, pun_vl_tabela_preco, "
               "pun_vl_preco_venda_c, custo) values ('P1', 5.999, 3.00, 2.00, 4.00)");
    conn_.exec("insert into bombas (codbom, codcb, bic_cd_concentrador, codpro) "
               "values ('01', 'A1', 1, 'P1')");
    int n = 0;
    for (const auto& h : kHistorico) {
        const std::string cartao = "C" + std::to_string(++n);
        for (const auto& [tipo, v] : h.precos) TCartaoPrecoDao::incluir(preco(cartao, tipo, v));
        conn_.exec("insert into alteracao_preco_cartao (apc_ds_cod_concentrador, "
                   "apc_cd_concentrador, apc_ds_cartao, apc_fl_nivel_preco, "
                   "apc_vl_preco_alterado, apc_ts_evento) values ('A1', 1, '" +
                   cartao + "', '" + h.nivel + "', " + h.alterado + ", " + h.evento + ")");
    }

    TCartaoPrecoDao::LimpaHistoricoInvalido();

    n = 0;
    for (const auto& h : kHistorico) {
        const std::string cartao = "C" + std::to_string(++n);
        EXPECT_EQ(count("alteracao_preco_cartao", "apc_ds_cartao = '" + cartao + "'"),
                  h.fica ? 1 : 0)
            << h.name;
    }
}

}  // namespace
}  // namespace talvery::model::test
