// The schema runners on a real server: which entries run for each stored counter, where the
// counters end, the catalogue they leave, the correction list, a lost connection, the time zone,
// the duplicate-index drops and the promotion-item repair.
#include "service/schema_scripts.hpp"

#include <gtest/gtest.h>

#include "platform/database/errors.hpp"
#include "service/schema/catalogue_check.hpp"
#include "service_db_fixture.hpp"

namespace talvery::service::test {
namespace {

using schema::kTotalEntries;

// Exercises the functions that bring a site's schema up to date over h_.dmp, while conn_ prepares
// the database and reads the results from a session of its own. Tests put the schema into the
// state of some stored counter, call the runners, then compare the log lines, the counter columns
// in EMPRESA and the schema itself. The correction list comes before the script lists, because its
// entries set the script counter to 0 and so make the lists run again. Other tests end the server
// session to see which functions throw and which only log.
class SchemaScriptsTest : public ServiceDbTest {
  protected:
    void SetUp() override {
        ServiceDbTest::SetUp();
        connectDmp();
        h_.dmp.isPostgresSql = true;
    }

    // Records every value the script counter is set to, in order.
    void recordCounterStores() {
        // The trigger reads the counter through to_jsonb because the column may not exist yet: a
        // missing key gives null, where naming the column directly would raise an error. "is
        // distinct from" treats null as a value, so the first store is recorded, while an update
        // that leaves the counter unchanged is not.
        conn_.exec(
            "create schema teste;"
            "create table teste.contadores (id serial, valor text);"
            "create function teste.registra() returns trigger language plpgsql as $$ begin"
            "  if (to_jsonb(new)->>'idscriptvintora') is distinct from"
            "     (to_jsonb(old)->>'idscriptvintora') then"
            "    insert into teste.contadores (valor) values (to_jsonb(new)->>'idscriptvintora');"
            "  end if; return new; end $$;"
            "create trigger registra_contador after update on public.empresa"
            "  for each row execute function teste.registra()");
    }
    std::vector<std::string> counterStores() {
        std::vector<std::string> v;
        auto r = conn_.exec("select valor from teste.contadores order by id");
        for (int i = 0; i < r.rows(); ++i) v.push_back(r.getText(i, 0));
        return v;
    }

    // The whole upkeep of one connect.
    void upkeep() {
        // The corrections have to run first. If they came after the lists, a counter they reset to
        // 0 would stay there until the next connect.
        ExecutarScriptsCorrecao(h_.dmp);
        ExecutarScripts(h_.dmp, dbname_);
        RemoverIndicesDuplicados(h_.dmp);
        CorrigirPromocaoItem(h_.dmp);
    }

    void terminateDmpSession() {
        // The process number is asked for over the session to be ended, and the termination is
        // sent over conn_. The client object in h_.dmp isn't told, so its next statement is the
        // one that fails.
        const std::string pid = h_.dmp.Conect.exec("select pg_backend_pid()").getText(0, 0);
        // The timeout makes the call wait until the session is gone.
        conn_.exec("select pg_terminate_backend($1::int, 60000)", {pid});
    }
};

struct CounterCase {
    const char* name;
    std::size_t before;  // 0: the counter column does not exist yet
    std::vector<std::string> stores;
};

class CounterTest : public SchemaScriptsTest, public ::testing::WithParamInterface<CounterCase> {};

TEST_P(CounterTest, RunsThePendingEntriesAndEndsAtTheTotalWithTheCatalogue) {
    const CounterCase& c = GetParam();
    // Builds the schema an installation with that counter would have. A counter beyond the total,
    // such as 2000, is capped because there are only 1504 entries to apply.
    applyEntries(1, std::min(c.before, kTotalEntries));
    if (c.before > 0)
        conn_.exec("update empresa set idscriptvintora = " + std::to_string(c.before));
    // Installed after the starting counter is set, so that the preparation isn't recorded as a
    // store.
    recordCounterStores();

    ExecutarScripts(h_.dmp, dbname_);

    const std::size_t applied = std::min(c.before, kTotalEntries);
    // Each pending entry writes one line. From 300 that makes 1504 - 300 = 1204 lines, and for
    // 1504 or 2000 there are none.
    EXPECT_EQ(h_.countStartingWith("Script:"), kTotalEntries - applied);
    // Only the first script line is compared. When nothing is pending no line matches, so
    // allEntries() isn't read at an index past its end.
    for (const auto& m : h_.logMessages()) {
        if (!m.starts_with("Script:")) continue;
        EXPECT_EQ(m, "Script:" + allEntries()[applied]) << "the first entry run";
        break;
    }
    EXPECT_EQ(counterStores(), c.stores);
    EXPECT_EQ(scalar("select idscriptvintora from empresa"), "1504");
    EXPECT_GT(talvery::test::expectCatalogue(conn_, TALVERY_SCHEMA_CATALOGUE), 1400u);
    EXPECT_EQ(databaseTimeZone(dbname_), "TimeZone=" + FusoHorarioGmt());
}

INSTANTIATE_TEST_SUITE_P(Counters, CounterTest,
                         ::testing::Values(CounterCase{"Unreadable", 0, {"626", "1504"}},
                                           CounterCase{"InsideList1", 300, {"626", "1504"}},
                                           CounterCase{"EndOfList1", 626, {"1504"}},
                                           CounterCase{"InsideList2", 700, {"1504"}},
                                           CounterCase{"InsideList3", 1000, {"1504"}},
                                           CounterCase{"UpToDate", 1504, {}},
                                           CounterCase{"LaterRelease", 2000, {"1504"}}),
                         [](const auto& info) { return std::string(info.param.name); });

struct CorrectionCase {
    const char* name;
    int before;  // -1: neither counter column exists yet
    std::size_t corrections;
};

class CorrectionTest : public SchemaScriptsTest,
                       public ::testing::WithParamInterface<CorrectionCase> {};

TEST_P(CorrectionTest, RunsOnceAndResetsTheListsWhenPending) {
    const CorrectionCase& c = GetParam();
    // At -1 the base schema is left as it is, so the correction list's first entry has to create
    // its own counter column. In the other cases the column is added here by hand.
    if (c.before >= 0) {
        applyEntries(1, kTotalEntries);
        conn_.exec("update empresa set idscriptvintora = 1504");
        conn_.exec("alter table empresa add idscriptcorrecaovintora integer");
        conn_.exec("update empresa set idscriptcorrecaovintora = " + std::to_string(c.before));
    }

    ExecutarScriptsCorrecao(h_.dmp);
    ExecutarScripts(h_.dmp, dbname_);

    EXPECT_EQ(h_.countStartingWith("Script Correcao:"), c.corrections);
    // The last two corrections both set the script counter to 0. Even with only one of them
    // pending, as in the case "Two", all 1504 entries run again, while with none pending the
    // stored 1504 leaves nothing to do.
    EXPECT_EQ(h_.countStartingWith("Script:"), c.corrections > 0 ? kTotalEntries : 0u);
    EXPECT_EQ(scalar("select idscriptcorrecaovintora from empresa"), "3");
    EXPECT_EQ(scalar("select idscriptvintora from empresa"), "1504");
    // Without the script counter column the two resets fail, but that is an ordinary statement
    // error and mustn't be logged as a lost connection.
    EXPECT_EQ(h_.countStartingWith("Erro de Conexao"), 0u);
}

INSTANTIATE_TEST_SUITE_P(Corrections, CorrectionTest,
                         ::testing::Values(CorrectionCase{"NoCounterColumns", -1, 3},
                                           CorrectionCase{"Zero", 0, 3},
                                           CorrectionCase{"One", 1, 2}, CorrectionCase{"Two", 2, 1},
                                           CorrectionCase{"Done", 3, 0},
                                           CorrectionCase{"LaterRelease", 5, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SchemaScriptsTest, CorrectionsWithoutTheScriptCounterLogTheirFailures) {
    ExecutarScriptsCorrecao(h_.dmp);
    const auto messages = h_.logMessages();
    // Three entries and two failures make five lines. The first entry succeeds, and each UPDATE is
    // followed by its error because the base schema has no idscriptvintora.
    ASSERT_EQ(messages.size(), 5u);
    EXPECT_EQ(messages[0],
              "Script Correcao:ALTER TABLE EMPRESA ADD IDSCRIPTCORRECAOVINTORA INTEGER ");
    EXPECT_EQ(messages[1], "Script Correcao:UPDATE EMPRESA SET idscriptvintora = 0");
    EXPECT_NE(messages[2].find("idscriptvintora"), std::string::npos) << messages[2];
    EXPECT_EQ(messages[3], "Script Correcao:UPDATE EMPRESA SET idscriptvintora = 0");
    // The counter still reaches 3, so failed corrections count as done and aren't tried again.
    EXPECT_EQ(scalar("select idscriptcorrecaovintora from empresa"), "3");
}

TEST_F(SchemaScriptsTest, RunningEverythingTwiceChangesNothingTheSecondTime) {
    upkeep();
    const std::string first = talvery::test::schemaSnapshot(conn_);
    // The log keeps growing, so the second pass is judged only from this index on.
    const std::size_t linesAfterFirst = h_.logMessages().size();

    upkeep();
    const auto messages = h_.logMessages();
    for (std::size_t i = linesAfterFirst; i < messages.size(); ++i) {
        // The bare prefix "Script" matches the lines of the lists as well as those of the
        // corrections.
        EXPECT_FALSE(messages[i].starts_with("Script")) << messages[i];
    }
    EXPECT_EQ(talvery::test::schemaSnapshot(conn_), first);

    // Even a forced re-run of every list leaves the schema as it was.
    conn_.exec("update empresa set idscriptvintora = 0");
    // The correction counter is still 3, so this pass runs the script lists alone.
    upkeep();
    EXPECT_EQ(talvery::test::schemaSnapshot(conn_), first);
    EXPECT_EQ(scalar("select idscriptvintora from empresa"), "1504");
    EXPECT_EQ(scalar("select idscriptcorrecaovintora from empresa"), "3");
}

TEST_F(SchemaScriptsTest, AFailingEntryIsLoggedAndTheNextFollows) {
    // The second entry is valid PostgreSQL syntax, as a select list may be empty, so it fails for
    // the missing table. The third is empty: it gets its own line "Script:" but no error line.
    const std::vector<std::string> entries{"create table teste_a (x int)", "select from nao_existe",
                                           "", "create table teste_b (x int)"};
    ExecutarEntradas(h_.dmp, entries, 0, "Script:");
    const auto messages = h_.logMessages();
    // The five lines are the four entries plus one error, which directly follows the entry that
    // caused it.
    ASSERT_EQ(messages.size(), 5u);
    EXPECT_EQ(messages[1], "Script:select from nao_existe");
    EXPECT_NE(messages[2].find("nao_existe"), std::string::npos) << messages[2];
    EXPECT_EQ(messages[3], "Script:");
    EXPECT_EQ(scalar("select count(*) from pg_tables where tablename in ('teste_a', 'teste_b')"),
              "2");
}

TEST_F(SchemaScriptsTest, ALostConnectionStopsTheEntries) {
    // The second entry ends the very session it runs in. Unlike the failing statement of the test
    // above, this leaves nothing to run the third entry on.
    const std::vector<std::string> entries{"create table teste_a (x int)",
                                           "select pg_terminate_backend(pg_backend_pid())",
                                           "create table teste_b (x int)"};
    try {
        ExecutarEntradas(h_.dmp, entries, 0, "Script:");
        ADD_FAILURE() << "no error";
    } catch (const db::DatabaseError& e) {
        // An unusable connection is what sets this error apart from an ordinary failure, which is
        // logged and passed over.
        EXPECT_FALSE(e.connectionUsable());
    }
    // The table of the first entry is there, so each entry is committed on its own and isn't
    // undone when the session is lost.
    EXPECT_EQ(scalar("select count(*) from pg_tables where tablename = 'teste_a'"), "1");
    EXPECT_EQ(scalar("select count(*) from pg_tables where tablename = 'teste_b'"), "0");
}

TEST_F(SchemaScriptsTest, ALostConnectionEndsTheListsWithoutStoringTheCounter) {
    applyEntries(1, 300);
    conn_.exec("update empresa set idscriptvintora = 300");
    terminateDmpSession();

    try {
        ExecutarScripts(h_.dmp, dbname_);
        ADD_FAILURE() << "no error";
    } catch (const db::DatabaseError& e) {
        EXPECT_FALSE(e.connectionUsable());
    }
    // The one line shows that an entry is logged before it is executed, and that the run stops at
    // the first one.
    EXPECT_EQ(h_.countStartingWith("Script:"), 1u);
    // With 300 kept, the next run can take up the pending entries again. The database's time zone
    // isn't set either, as the run ends before that step.
    EXPECT_EQ(scalar("select idscriptvintora from empresa"), "300");
    EXPECT_EQ(databaseTimeZone(dbname_), "");
}

TEST_F(SchemaScriptsTest, ALostConnectionDuringTheCorrectionsIsLoggedAndReturns) {
    terminateDmpSession();
    // Unlike ExecutarScripts, this function doesn't pass the lost connection on. It logs the entry
    // it was at, then "Erro de Conexao", and returns.
    EXPECT_NO_THROW(ExecutarScriptsCorrecao(h_.dmp));
    EXPECT_EQ(h_.countStartingWith("Script Correcao:"), 1u);
    EXPECT_EQ(h_.logMessages().back(), "Erro de Conexao");
}

TEST_F(SchemaScriptsTest, ACounterStoreFailureReachesTheCallerAfterTheLaterLists) {
    // Without the EMPRESA table every counter read gives 0 and every store fails.
    applyEntries(1, kTotalEntries);
    conn_.exec("alter table empresa rename to empresa_guardada");
    EXPECT_THROW(ExecutarScripts(h_.dmp, dbname_), db::DatabaseError);
    // Every list still ran: the unreadable counter counts as 0.
    EXPECT_EQ(h_.countStartingWith("Script:"), kTotalEntries);
}

TEST_F(SchemaScriptsTest, NoTimeZoneStatementOutsidePostgresLines) {
    applyEntries(1, kTotalEntries);
    // With the counter at the total no entry is pending, so only the time zone step could still do
    // something.
    conn_.exec("update empresa set idscriptvintora = 1504");
    h_.dmp.isPostgresSql = false;
    ExecutarScripts(h_.dmp, "");
    EXPECT_EQ(databaseTimeZone(dbname_), "");
    EXPECT_EQ(h_.countStartingWith("Script:"), 0u);
}

TEST_F(SchemaScriptsTest, TheTimeZoneStatementQuotesTheDatabaseName) {
    // Capitals, a blank, an accent and double quotes each break an unquoted identifier or change
    // its meaning. Inside a quoted one the double quotes have to be doubled.
    const std::string name = dbname_ + "_Sítio \"x\"";
    cluster().createDatabase(name);
    auto params = cluster().params(name);
    h_.dmp.Conect = db::Connection(params);
    // The new database needs no more than the counter. At 1504 the third list has nothing pending
    // and the call comes straight to the time zone.
    h_.dmp.Conect.exec("create table empresa (idscriptvintora integer)");
    h_.dmp.Conect.exec("insert into empresa values (1504)");

    // The last argument is the number of entries that stand before the third list.
    ExecutarScripts3(h_.dmp, name, schema::kList1Size + schema::kList2Size);

    EXPECT_EQ(databaseTimeZone(name), "TimeZone=" + FusoHorarioGmt());
    EXPECT_EQ(databaseTimeZone(dbname_), "");
    // PostgreSQL refuses to drop a database that still has sessions, so the connection is closed
    // first.
    h_.dmp.Conect.close();
    cluster().dropDatabase(name);
}

TEST_F(SchemaScriptsTest, NoDuplicateIndexesMeansNoDrop) {
    applyEntries(1, kTotalEntries);
    RemoverIndicesDuplicados(h_.dmp);
    EXPECT_EQ(h_.countStartingWith("Remove Index Duplicado:"), 0u);
}

TEST_F(SchemaScriptsTest, DuplicateIndexDropsAreQuotedAndAFailureIsSkipped) {
    conn_.exec(
        "create table teste_dup (a int constraint \"Chave A\" unique, b int);"
        "create index teste_dup_b on teste_dup (b)");
    // The pairs are index name and table. teste_dup_b is a plain index with no constraint behind
    // it, so dropping it as a constraint fails. "Chave A" belongs to a unique constraint, and its
    // blank and capitals make the quotes necessary.
    RemoverIndices(h_.dmp, {{"teste_dup_b", "teste_dup"}, {"Chave A", "teste_dup"}});
    const auto messages = h_.logMessages();
    // The three lines are the first statement, its error and the second statement, so one failure
    // doesn't keep the next pair from being handled.
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0],
              "Remove Index Duplicado:alter table teste_dup drop constraint \"teste_dup_b\";");
    EXPECT_NE(messages[1].find("teste_dup_b"), std::string::npos) << messages[1];
    EXPECT_EQ(messages[2],
              "Remove Index Duplicado:alter table teste_dup drop constraint \"Chave A\";");
    EXPECT_EQ(scalar("select count(*) from pg_constraint where conname = 'Chave A'"), "0");
}

TEST_F(SchemaScriptsTest, PromotionItemsWithoutKeyAreAllDeletedAndTheKeyIsAdded) {
    applyEntries(1, kTotalEntries);
    // A site whose promotion-item table came without the key.
    conn_.exec("alter table promocao_item drop constraint promocao_item_pkey");
    // Dropping the primary key leaves the column's NOT NULL in place, so it is removed separately.
    // Otherwise the row with the null key below couldn't be inserted.
    conn_.exec("alter table promocao_item alter column pri_cd_promocao_item drop not null");
    conn_.exec("insert into promocao values (1, 'L', 'm', 'm', now(), now(), 1)");
    conn_.exec(
        "insert into promocao_item (pri_cd_promocao, pri_cd_produto, pri_cd_promocao_item) "
        "select 1, 1, g from generate_series(1, 10) g");
    conn_.exec(
        "insert into promocao_item (pri_cd_promocao, pri_cd_produto, pri_cd_promocao_item) "
        "values (1, 1, null)");

    CorrigirPromocaoItem(h_.dmp);

    EXPECT_EQ(h_.logMessages().size(), 0u) << h_.logText();
    // The ten rows with keys 1 to 10 go along with the one whose key is null, and the promotion
    // itself is deleted too.
    EXPECT_EQ(scalar("select count(*) from promocao_item"), "0");
    EXPECT_EQ(scalar("select count(*) from promocao"), "0");
    EXPECT_EQ(scalar("select is_nullable from information_schema.columns where table_name = "
                     "'promocao_item' and column_name = 'pri_cd_promocao_item'"),
              "NO");
    EXPECT_EQ(scalar("select pg_get_constraintdef(oid) from pg_constraint where conname = "
                     "'promocao_item_pkey'"),
              "PRIMARY KEY (pri_cd_promocao_item)");

    conn_.exec(
        "insert into promocao_item (pri_cd_promocao, pri_cd_produto, pri_cd_promocao_item) "
        "values (1, 1, 5)");
    // Now the key exists, and the second call leaves the item with key 5 alone. The deletion
    // therefore happens only when the key is missing.
    CorrigirPromocaoItem(h_.dmp);
    EXPECT_EQ(scalar("select count(*) from promocao_item"), "1");
}

TEST_F(SchemaScriptsTest, ThePromotionRepairEndsSilentlyWithoutItsTable) {
    // No entries are applied here, so the table is absent. The repair must neither throw nor write
    // to the log.
    EXPECT_NO_THROW(CorrigirPromocaoItem(h_.dmp));
    EXPECT_EQ(h_.logMessages().size(), 0u);
}

TEST_F(SchemaScriptsTest, ScriptsLegadoAppendsTheOpeningBlock) {
    // The list begins with one entry to show that the block is added behind it: "x" keeps index 0
    // and the block starts at index 1.
    std::vector<std::string> lista{"x"};
    ScriptsLegado(lista);
    ASSERT_EQ(lista.size(), 1 + schema::kOpeningBlockSize);
    EXPECT_EQ(lista[1], allEntries()[0]);
    EXPECT_EQ(lista.back(), allEntries()[schema::kOpeningBlockSize - 1]);
}

}  // namespace
}  // namespace talvery::service::test
