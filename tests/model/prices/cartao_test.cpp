// Card rows: one fixture read by every query of TCartaoDao.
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

// Stores fifteen card rows and two administrators afresh for each test, then checks which cards
// the TCartaoDao queries return and what those cards hold. The parameterised suite runs one query
// per case and compares the card codes it gets with an expected set. The two plain tests look into
// the returned objects, at the joined administrator and at a large voucher number. All of them
// share these rows, so a row added or changed here can alter the expected result of several cases
// at once.
class CardQueries : public PricesDatabaseTest {
  protected:
    // The base set-up comes first because the inserts below need its connection and tables.
    void SetUp() override {
        PricesDatabaseTest::SetUp();
        // The stand-alone entries wait for their till's registration by the till data's rule,
        // whose listing names tills and sales.
        registerTillsEntities(persistence::EntityRegistry::global());
        registerSalesEntities(persistence::EntityRegistry::global());
        // Only the codes A1 and A2 exist as administrators. Card 13 carries 'NENHUMA', which
        // matches neither, so a join on codadm finds nothing for it.
        conn_.exec("insert into administradora (idt, codadm) values (501, 'A1'), (502, 'A2')");
        // Rows come in near pairs that differ in what a query must tell apart. Cards 7 and 8 share
        // voucher 3000000000 but have types V and E; cards 9 and 10 share pre-paid code 55 with
        // types E and V. Cards 1 and 2 share document 100 and differ in flag and amount. No case
        // here expects the stand-alone cards 4 to 6.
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

    // A set drops order and repeats, so a test that cares about the number of cards checks the
    // list's size itself.
    static std::set<int> codigos(const TCartaoDao::List& lista) {
        std::set<int> out;
        for (const auto& c : lista) out.insert(c->car_cd_referencia);
        return out;
    }
};

struct QueryCase {
    const char* name;
    // Held as a callable because the cases are built before any fixture exists; the query runs in
    // the test body, once SetUp has filled the tables.
    std::function<TCartaoDao::List()> consulta;
    std::set<int> cards;
};

class CardQuery : public CardQueries, public ::testing::WithParamInterface<QueryCase> {};

TEST_P(CardQuery, SelectsExactlyItsCards) {
    // Set equality works both ways: a missing card fails the case, and so does an extra one.
    EXPECT_EQ(codigos(GetParam().consulta()), GetParam().cards);
}

INSTANTIATE_TEST_SUITE_P(
    Queries, CardQuery,
    ::testing::Values(
        QueryCase{"SaleWhateverFlagOrAmount", [] { return TCartaoDao::ConsultaCartoes("100"); }, {1, 2}},
        QueryCase{"SaleWithoutCards", [] { return TCartaoDao::ConsultaCartoes("300"); }, {}},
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

// Cards 12 and 13 store 999 and 888 in their own administrator column, yet neither value comes
// back. Card 12 gets 501 through its code A1, and card 13 gets 0 because no administrator has its
// code.
TEST_F(CardQueries, AValueExchangeCarriesTheJoinedAdministratorOrNone) {
    const auto lista = TCartaoDao::ConsultaCartoesPorTrocaValores("T1");
    ASSERT_EQ(lista.size(), 2u);
    for (const auto& c : lista) {
        const bool conhecida = c->car_cd_referencia == 12;
        EXPECT_EQ(c->car_cd_administradora, conhecida ? 501 : 0) << c->car_cd_referencia;
        // The reference is still filled when the join finds nothing: card 13 shows its own codadm.
        EXPECT_EQ(c->adm_ds_referencia, conhecida ? "A1" : "NENHUMA");
        EXPECT_EQ(c->car_ds_doc_troca_valores, "T1");
        const json::Value form = c->AsJsonObject();
        // The JSON form leaves the administrator's member out when the code is 0.
        EXPECT_EQ(form.find("CAR_CD_ADMINISTRADORA") != nullptr, conhecida) << json::write(form);
    }
    // Other queries read the card's own column.
    EXPECT_EQ(TCartaoDao::ConsultaCartoesPorServico("77")[0]->car_cd_administradora, 0);
}

// 3000000000 is above 2147483647, the largest 32-bit signed integer, so a narrower field or
// conversion would change it.
TEST_F(CardQueries, AVoucherNumberAboveTheIntegerRangeIsReadIntact) {
    const auto lista = TCartaoDao::ConsultaCartoesPorVale("3000000000");
    ASSERT_EQ(lista.size(), 1u);
    EXPECT_EQ(lista[0]->car_cd_numero_vale, 3000000000LL);
    EXPECT_EQ(lista[0]->car_fl_tipo_inclusao, "V");
}

}  // namespace
}  // namespace talvery::model::test
