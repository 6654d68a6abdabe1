// Card rows: one fixture read by every query of TCartaoDao, and the sent marks.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "framework/persistence/registry.hpp"
#include "model/prices/cartao_dao.hpp"
#include "model/sales/registry.hpp"
#include "model/tills/registry.hpp"
#include "prices_database.hpp"

namespace talvery::model::test {
namespace {

class CardQueries : public PricesDatabaseTest {
  protected:
    void SetUp() override {
        PricesDatabaseTest::SetUp();
        // The stand-alone entries wait for their till's registration by the till data's rule,
        // whose listing names tills and sales.
        registerTillsEntities(persistence::EntityRegistry::global());
        registerSalesEntities(persistence::EntityRegistry::global());
        conn_.exec("insert into administradora (idt, codadm) values (501, 'A1'), (502, 'A2')");
        conn_.exec(
            "insert into cartes (controle, docu, codadm, car_fl_enviado, valor, "
            "car_fl_tipo_inclusao, numero_vale, cd_prepago, car_cd_servico, "
            "car_ds_doc_troca_valores, car_bl_lancamento_avulso, car_cd_administradora) values "
            "(1, 100, 'A1', 'N', 10, 'P', null, null, null, null, false, null),"
            "(2, 100, 'A2', 'S', 0, 'P', null, null, null, null, false, null),"
            "(3, 200, 'A1', 'N', 5, 'P', null, null, null, null, false, null),"
            "(4, null, 'A1', null, 5, 'P', null, null, null, null, true, null),"
            "(5, null, 'A1', 'N', 5, 'P', null, null, null, null, true, null),"
            "(6, null, 'A1', 'S', 5, 'P', null, null, null, null, true, null),"
            "(7, null, 'A1', 'N', 5, 'V', 3000000000, null, null, null, false, null),"
            "(8, null, 'A1', 'N', 5, 'E', 3000000000, null, null, null, false, null),"
            "(9, null, 'A1', 'N', 5, 'E', null, 55, null, null, false, null),"
            "(10, null, 'A1', 'N', 5, 'V', 55, 55, null, null, false, null),"
            "(11, null, 'A1', 'N', 5, 'P', null, null, 77, null, false, null),"
            "(12, null, 'A1', 'N', 5, 'P', null, null, null, 'T1', false, 999),"
            "(13, null, 'NENHUMA', 'N', 5, 'P', null, null, null, 'T1', false, 888),"
            "(14, null, 'A2', 'N', 5, 'P', null, null, null, 'X''Y', false, null),"
            "(15, null, 'A1', 'N', 5, 'P', null, null, null, 'T2', false, null)");
    }

    static std::set<int> codigos(const TCartaoDao::List& lista) {
        std::set<int> out;
        for (const auto& c : lista) out.insert(c->car_cd_referencia);
        return out;
    }
};

struct QueryCase {
    const char* name;
    std::function<TCartaoDao::List()> consulta;
    std::set<int> cards;
};

class CardQuery : public CardQueries, public ::testing::WithParamInterface<QueryCase> {};

TEST_P(CardQuery, SelectsExactlyItsCards) {
    EXPECT_EQ(codigos(GetParam().consulta()), GetParam().cards);
}

INSTANTIATE_TEST_SUITE_P(
    Queries, CardQuery,
    ::testing::Values(
        QueryCase{"SaleWhateverFlagOrAmount", [] { return TCartaoDao::ConsultaCartoes("100"); }, {1, 2}},
        QueryCase{"SaleWithoutCards", [] { return TCartaoDao::ConsultaCartoes("300"); }, {}},
        QueryCase{"StandAloneNullOrN", [] { return TCartaoDao::ConsultaAvulsos(); }, {4, 5}},
        QueryCase{"VoucherVRowsOnly", [] { return TCartaoDao::ConsultaCartoesPorVale("3000000000"); }, {7}},
        QueryCase{"PrePaidERowsOnly", [] { return TCartaoDao::ConsultaCartoesPorPrePago("55"); }, {9}},
        QueryCase{"TillMovement", [] { return TCartaoDao::ConsultaCartoesPorServico("77"); }, {11}},
        QueryCase{"ValueExchange", [] { return TCartaoDao::ConsultaCartoesPorTrocaValores("T1"); }, {12, 13}},
        QueryCase{"QuoteMatchesLiterally", [] { return TCartaoDao::ConsultaCartoesPorTrocaValores("X'Y"); }, {14}},
        QueryCase{"InjectionMatchesNothing",
                  [] { return TCartaoDao::ConsultaCartoesPorTrocaValores("T1' or ''='"); }, {}},
        QueryCase{"ClassWordMatchesLiterally",
                  [] { return TCartaoDao::ConsultaCartoesPorTrocaValores("TAdministradora.adm_ds_referencia"); },
                  {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CardQueries, AValueExchangeCarriesTheJoinedAdministratorOrNone) {
    const auto lista = TCartaoDao::ConsultaCartoesPorTrocaValores("T1");
    ASSERT_EQ(lista.size(), 2u);
    for (const auto& c : lista) {
        const bool conhecida = c->car_cd_referencia == 12;
        EXPECT_EQ(c->car_cd_administradora, conhecida ? 501 : 0) << c->car_cd_referencia;
        EXPECT_EQ(c->adm_ds_referencia, conhecida ? "A1" : "NENHUMA");
        EXPECT_EQ(c->car_ds_doc_troca_valores, "T1");
        const json::Value form = c->AsJsonObject();
        EXPECT_EQ(form.find("CAR_CD_ADMINISTRADORA") != nullptr, conhecida) << json::write(form);
    }
    // Other queries read the card's own column.
    EXPECT_EQ(TCartaoDao::ConsultaCartoesPorServico("77")[0]->car_cd_administradora, 0);
}

TEST_F(CardQueries, AVoucherNumberAboveTheIntegerRangeIsReadIntact) {
    const auto lista = TCartaoDao::ConsultaCartoesPorVale("3000000000");
    ASSERT_EQ(lista.size(), 1u);
    EXPECT_EQ(lista[0]->car_cd_numero_vale, 3000000000LL);
    EXPECT_EQ(lista[0]->car_fl_tipo_inclusao, "V");
}

TEST_F(CardQueries, ConfirmationsMarkTheirCardsOnly) {
    TCartaoDao::ConfirmaCartoesAlterados({});
    EXPECT_TRUE(log_.empty());

    const auto venda = TCartaoDao::ConsultaCartoes("100");
    log_.clear();
    TCartaoDao::ConfirmaCartoesAlterados(venda);
    EXPECT_EQ(log_.size(), 2u);
    EXPECT_EQ(venda.size(), 2u);  // the list stays the caller's
    EXPECT_EQ(count("cartes", "docu = '100' and car_fl_enviado = 'S'"), 2);

    const auto avulsos = TCartaoDao::ConsultaAvulsos();
    TCartaoDao::ConfirmaCartoaoEnviado(*avulsos.front());
    EXPECT_EQ(TCartaoDao::ConsultaAvulsos().size(), 1u);
    EXPECT_EQ(count("cartes", "car_fl_enviado = 'S'"), 4);
}

// A stand-alone entry goes up with its till's cloud identifier: it waits while its till, open,
// has none; a closed till that no registration will send lets it go.
TEST_F(CardQueries, AStandAloneEntryWaitsForItsOpenTillsRegistration) {
    conn_.exec(
        "insert into fechacaixa (dtmov, turno, codpdv, fechado) values"
        " ('2025-05-23', 1, '01', 'N'), ('2025-05-23', 1, '02', 'S');"
        "insert into cartes (controle, movto, pdv, turno, codadm, car_fl_enviado, valor,"
        " car_bl_lancamento_avulso) values (16, '2025-05-23', '01', 1, 'A1', 'N', 5, true),"
        " (17, '2025-05-23', '02', 1, 'A1', 'N', 5, true)");
    EXPECT_EQ(codigos(TCartaoDao::ConsultaAvulsos()), (std::set<int>{4, 5, 17}));
    conn_.exec("update fechacaixa set idt = 601 where codpdv = '01'");
    EXPECT_EQ(codigos(TCartaoDao::ConsultaAvulsos()), (std::set<int>{4, 5, 16, 17}));
}

}  // namespace
}  // namespace talvery::model::test
