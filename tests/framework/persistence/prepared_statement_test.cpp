// The session's prepared statements the data access runs its fixed shapes through.
#include <gtest/gtest.h>

#include "platform/database/errors.hpp"
#include "support/database_test.hpp"

namespace talvery::db {
namespace {

// Each test counts preparations from zero and several create a plain table t, so the fixture has
// to hand every test a session and a schema with nothing left over from another.
class PreparedStatementTest : public test::DatabaseTest {};

TEST_F(PreparedStatementTest, ATextIsPreparedOnceAndRunsWithEachCallsValues) {
    conn_.exec("CREATE TABLE t (k integer PRIMARY KEY, v text)");
    const std::string insert = "INSERT INTO t (k, v) VALUES ($1, $2)";
    EXPECT_EQ(conn_.execPrepared(insert, {"1", "um"}).rowsAffected(), 1);
    // std::nullopt passes NULL for $2. The text is the same as in the run before, so the count
    // stays at 1 although the values differ.
    EXPECT_EQ(conn_.execPrepared(insert, {"2", std::nullopt}).rowsAffected(), 1);
    EXPECT_EQ(conn_.preparedCount(), 1u);
    const Result r = conn_.execPrepared("SELECT v FROM t WHERE k = $1", {"1"});
    EXPECT_EQ(r.getText(0, 0), "um");
    EXPECT_EQ(conn_.preparedCount(), 2u);
    // Asks the server for its own list, so the connection's count is checked against what the
    // session really holds: the insert and the select, 2. This query goes through exec and adds no
    // entry of its own.
    EXPECT_EQ(conn_.exec("SELECT count(*) FROM pg_prepared_statements").getInt32(0, 0), 2);
}

TEST_F(PreparedStatementTest, AFailingRunReportsTheStatementAndKeepsThePreparation) {
    conn_.exec("CREATE TABLE t (k integer PRIMARY KEY)");
    const std::string insert = "INSERT INTO t (k) VALUES ($1)";
    conn_.execPrepared(insert, {"1"});
    try {
        // Key 1 is already there, so the server prepares nothing new and fails while running the
        // statement. That is a failure of the values, not of the preparation.
        conn_.execPrepared(insert, {"1"});
        FAIL() << "no error";
    } catch (const UniqueViolation& e) {
        EXPECT_EQ(e.statement(), insert);
        EXPECT_TRUE(e.connectionUsable());
    }
    // Outside a transaction the failed insert undid only itself, so key 2 goes in through the same
    // preparation and the count does not grow.
    EXPECT_EQ(conn_.execPrepared(insert, {"2"}).rowsAffected(), 1);
    EXPECT_EQ(conn_.preparedCount(), 1u);
}

TEST_F(PreparedStatementTest, AStatementThatDoesNotPrepareIsNotKept) {
    // An unknown table is found while the server analyses the text, before any run. Nothing was
    // prepared, so a later call with this text must not find an entry.
    EXPECT_THROW(conn_.execPrepared("SELECT * FROM nao_existe WHERE k = $1", {"1"}),
                 UndefinedTable);
    EXPECT_EQ(conn_.preparedCount(), 0u);
}

TEST_F(PreparedStatementTest, StatementsDiscardedByTheSessionArePreparedAgain) {
    const std::string select = "SELECT $1::int + 1";
    EXPECT_EQ(conn_.execPrepared(select, {"1"}).getInt32(0, 0), 2);
    // DISCARD ALL drops the session's prepared statements on the server without going through
    // execPrepared, so the next call must still work when its earlier preparation is gone.
    // PostgreSQL refuses this command inside a transaction block, so none may be open here.
    conn_.exec("DISCARD ALL");
    EXPECT_EQ(conn_.execPrepared(select, {"2"}).getInt32(0, 0), 3);
}

TEST_F(PreparedStatementTest, AReusedTextRunsUnpreparedOnceThenPrepared) {
    conn_.exec("CREATE TABLE t (k integer PRIMARY KEY, v text)");
    conn_.exec("INSERT INTO t VALUES (1, 'um'), (2, 'dois'), (3, 'três')");
    const std::string select = "SELECT v FROM t WHERE k = $1";
    // Pairs the text expected from each run with the count after it. Run 1 leaves 0 prepared, run
    // 2 prepares the text and gives 1, run 3 uses that preparation and stays at 1.
    const std::vector<std::pair<const char*, std::size_t>> runs = {
        {"um", 0u}, {"dois", 1u}, {"três", 1u}};
    for (std::size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(conn_.execReused(select, {std::to_string(i + 1)}).getText(0, 0),
                  runs[i].first);
        EXPECT_EQ(conn_.preparedCount(), runs[i].second);
    }
    // Declared types make another statement of the same text.
    EXPECT_EQ(conn_.execReused(select, {Param(std::string("1"), ParamType::Int4)}).getText(0, 0),
              "um");
    EXPECT_EQ(conn_.preparedCount(), 1u);
}

// A schema script (or another program's upgrade) that adds a column under a prepared SELECT *
// makes its plan stale: the server answers "cached plan must not change result type".
TEST_F(PreparedStatementTest, APlanMadeStaleByANewColumnIsPreparedAgainOutsideATransaction) {
    conn_.exec("CREATE TABLE t (k integer PRIMARY KEY, v text)");
    conn_.exec("INSERT INTO t VALUES (1, 'um')");
    const std::string select = "SELECT * FROM t WHERE k = $1";
    EXPECT_EQ(conn_.execPrepared(select, {"1"}).columns(), 2);
    conn_.exec("ALTER TABLE t ADD COLUMN w integer DEFAULT 7");

    // Inside a transaction the failure has ended the transaction's work: the caller sees it.
    conn_.begin();
    // PostgreSQL rejects further statements in a failed transaction until it is rolled back, so
    // preparing and running again within the call could not succeed here.
    EXPECT_THROW(conn_.execPrepared(select, {"1"}), DatabaseError);
    conn_.rollback();
    // The stale preparation was dropped: the next run reads the table as it is now.
    const Result r = conn_.execPrepared(select, {"1"});
    ASSERT_EQ(r.columns(), 3);
    // Column 2 is the added w. The row was stored before the column existed and reads its default,
    // 7.
    EXPECT_EQ(r.getInt32(0, 2), 7);

    // Dropping v makes the three-column plan stale again, this time with no transaction open. The
    // call recovers by itself and returns k and w, and both counts of 1 show that the stale entry
    // was replaced, not kept beside the new one.
    conn_.exec("ALTER TABLE t DROP COLUMN v");
    EXPECT_EQ(conn_.execReused(select, {"1"}).columns(), 2);
    EXPECT_EQ(conn_.preparedCount(), 1u);
    EXPECT_EQ(conn_.exec("SELECT count(*) FROM pg_prepared_statements").getInt32(0, 0), 1);
}

// Readers keep what they found about a result's columns per shape, so a shape stands for one
// preparation only.
TEST_F(PreparedStatementTest, ResultsOfOnePreparationShareAShapeAndNoOtherHasIt) {
    conn_.exec("CREATE TABLE t (k integer PRIMARY KEY, v text)");
    conn_.exec("INSERT INTO t VALUES (1, 'um')");
    const std::string select = "SELECT * FROM t WHERE k = $1";
    const std::uint64_t first = conn_.execPrepared(select, {"1"}).shape();
    EXPECT_NE(first, 0u);
    // Key 2 matches no row, yet the shape is the same: it belongs to the preparation and not to
    // the rows found. Results of an unprepared exec have shape 0, which therefore cannot serve as
    // a key for remembered columns.
    EXPECT_EQ(conn_.execPrepared(select, {"2"}).shape(), first);
    EXPECT_EQ(conn_.exec(select, {"1"}).shape(), 0u);

    // The second session prepares the same text on its own. Its shape must differ, because readers
    // may see results of both connections and a number counted per connection would collide.
    Connection other(params_);
    const std::uint64_t elsewhere = other.execPrepared(select, {"1"}).shape();
    EXPECT_NE(elsewhere, 0u);
    EXPECT_NE(elsewhere, first);

    conn_.exec("ALTER TABLE t ADD COLUMN w integer");
    // The text is unchanged but now yields three columns. A new shape keeps a reader from applying
    // column positions it remembered for the two-column result.
    const std::uint64_t again = conn_.execPrepared(select, {"1"}).shape();
    EXPECT_NE(again, 0u);
    EXPECT_NE(again, first);
    EXPECT_NE(again, elsewhere);
}

TEST_F(PreparedStatementTest, ASessionKeepsABoundedNumberOfPreparations) {
    // Runs ten more distinct texts than the limit allows. The added constant makes each text
    // unique, and with $1 = 1 the result is i + 1, which shows that the right statement ran even
    // after others were dropped.
    for (std::size_t i = 0; i < kMaxPreparedStatements + 10; ++i) {
        const std::string select = "SELECT $1::int + " + std::to_string(i);
        ASSERT_EQ(conn_.execPrepared(select, {"1"}).getInt32(0, 0), static_cast<int>(i) + 1);
        ASSERT_LE(conn_.preparedCount(), kMaxPreparedStatements);
    }
    // Forgetting an entry only on the client would leave the server's list growing, so both sides
    // must agree at the end.
    EXPECT_EQ(conn_.exec("SELECT count(*) FROM pg_prepared_statements").getInt32(0, 0),
              static_cast<int>(conn_.preparedCount()));
}

}  // namespace
}  // namespace talvery::db
