// The look at the tables' statistics against the test cluster: which tables it analyses, and at
// which of a session's records it comes.
#include "service/estatisticas.hpp"

#include <gtest/gtest.h>

#include <string>

#include "support/database_test.hpp"

namespace talvery::service {
namespace {

class EstatisticasTest : public talvery::test::DatabaseTest {
  protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        conn_.exec("set client_min_messages = warning");
        // About 70 rows of 100 bytes to a page. Autovacuum would analyse it on its own time.
        conn_.exec("create table itens (id integer primary key, texto text)");
        conn_.exec("alter table itens set (autovacuum_enabled = false)");
    }

    // Rows up to `ate`, after those the table holds.
    void encherAte(int ate) {
        conn_.exec(
            "insert into itens select g, repeat('x', 80) from generate_series("
            "(select coalesce(max(id), 0) + 1 from itens), $1::int) g",
            {std::to_string(ate)});
    }
    // The rows the planner takes the table to hold: -1 before any analyse.
    double tuplas() {
        return conn_.exec("select reltuples from pg_class where oid = 'itens'::regclass")
            .getDouble(0, 0);
    }
    double paginas() {
        return conn_
            .exec("select pg_relation_size('itens') / current_setting('block_size')::bigint")
            .getDouble(0, 0);
    }
};

struct CrescimentoCase {
    const char* name;
    int analisadaCom;  // rows when the table was last analysed; 0: never
    int agora;
    bool analisa;
};

class CrescimentoTest : public EstatisticasTest,
                        public ::testing::WithParamInterface<CrescimentoCase> {};

TEST_P(CrescimentoTest, AnalysesATableOfEightPagesOrMoreOnceItIsTwiceTheSizeLastAnalysed) {
    const CrescimentoCase& c = GetParam();
    if (c.analisadaCom > 0) {
        encherAte(c.analisadaCom);
        conn_.exec("analyze itens");
    }
    encherAte(c.agora);
    const double antes = tuplas();

    EXPECT_EQ(AnalisaTabelasCrescidas(conn_), c.analisa ? 1 : 0);

    EXPECT_EQ(tuplas(), c.analisa ? c.agora : antes) << paginas() << " pages";
}

INSTANTIATE_TEST_SUITE_P(Tabelas, CrescimentoTest,
                         ::testing::Values(CrescimentoCase{"NeverAnalysedOfTenPages", 0, 700, true},
                                           CrescimentoCase{"NeverAnalysedOfFourPages", 0, 250,
                                                           false},
                                           CrescimentoCase{"EmptyWhenAnalysed", 1, 700, true},
                                           CrescimentoCase{"GrownByHalf", 700, 1'050, false},
                                           CrescimentoCase{"Doubled", 700, 1'500, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EstatisticasTest, AnalysesNothingInsideATransaction) {
    encherAte(700);
    conn_.begin();
    EXPECT_EQ(AnalisaTabelasCrescidas(conn_), 0);
    conn_.rollback();
    EXPECT_EQ(tuplas(), -1);
}

TEST_F(EstatisticasTest, LeavesATableAnotherSessionIsAnalysingForTheNextLook) {
    encherAte(700);
    db::Connection outra(params_);
    outra.begin();
    outra.exec("lock table itens in share update exclusive mode");
    // Were it waited for, the look would fail here instead of hanging the test.
    conn_.exec("set statement_timeout = '10s'");

    EXPECT_EQ(AnalisaTabelasCrescidas(conn_), 1);
    EXPECT_EQ(tuplas(), -1);

    outra.rollback();
    EXPECT_EQ(AnalisaTabelasCrescidas(conn_), 1);
    EXPECT_EQ(tuplas(), 700);
}

// After each record of a session, the rows the table holds: the look comes at the first
// record, then at the 64th, 128th, 256th ...
struct Passo {
    int registro;   // the session's records committed so far
    int linhas;     // the table's rows before this record's look
    double tuplas;  // what the planner takes it to hold after it
};

TEST_F(EstatisticasTest, LooksAtTheFirstRecordOfASessionThenEachTimeItsRecordsDouble) {
    const Passo passos[] = {{1, 700, 700},       {2, 2'000, 700},      {63, 2'000, 700},
                            {64, 2'000, 2'000},  {65, 5'000, 2'000},   {127, 5'000, 2'000},
                            {128, 5'000, 5'000}, {255, 11'000, 5'000}, {256, 11'000, 11'000}};
    Estatisticas estatisticas;
    int registros = 0;
    for (const Passo& p : passos) {
        encherAte(p.linhas);
        while (registros < p.registro) {
            estatisticas.registroGravado(conn_);
            ++registros;
        }
        EXPECT_EQ(tuplas(), p.tuplas) << "record " << p.registro;
    }
}

TEST_F(EstatisticasTest, ANewSessionLooksAtItsFirstRecord) {
    Estatisticas estatisticas;
    encherAte(700);
    estatisticas.registroGravado(conn_);
    encherAte(2'000);
    estatisticas.registroGravado(conn_);
    EXPECT_EQ(tuplas(), 700);

    conn_ = db::Connection(params_);
    estatisticas.registroGravado(conn_);

    EXPECT_EQ(tuplas(), 2'000);
}

}  // namespace
}  // namespace talvery::service
