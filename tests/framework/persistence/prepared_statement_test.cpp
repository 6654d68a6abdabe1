// The session's prepared statements the data access runs its fixed shapes through.
#include <gtest/gtest.h>

#include "platform/database/errors.hpp"
#include "support/database_test.hpp"

namespace talvery::db {
namespace {

class PreparedStatementTest : public test::DatabaseTest {};

TEST_F(PreparedStatementTest, ATextIsPreparedOnceAndRunsWithEachCallsValues) {
    conn_.exec("CREATE TABLE t (k integer PRIMARY KEY, v text)");
    const std::string insert = "INSERT INTO t (k, v) VALUES ($1, $2)";
    EXPECT_EQ(conn_.execPrepared(insert, {"1", "um"}).rowsAffected(), 1);
    EXPECT_EQ(conn_.execPrepared(insert, {"2", std::nullopt}).rowsAffected(), 1);
    EXPECT_EQ(conn_.preparedCount(), 1u);
    const Result r = conn_.execPrepared("SELECT v FROM t WHERE k = $1", {"1"});
    EXPECT_EQ(r.getText(0, 0), "um");
    EXPECT_EQ(conn_.preparedCount(), 2u);
    EXPECT_EQ(conn_.exec("SELECT count(*) FROM pg_prepared_statements").getInt32(0, 0), 2);
}

TEST_F(PreparedStatementTest, AFailingRunReportsTheStatementAndKeepsThePreparation) {
    conn_.exec("CREATE TABLE t (k integer PRIMARY KEY)");
    const std::string insert = "INSERT INTO t (k) VALUES ($1)";
    conn_.execPrepared(insert, {"1"});
    try {
        conn_.execPrepared(insert, {"1"});
        FAIL() << "no error";
    } catch (const UniqueViolation& e) {
        EXPECT_EQ(e.statement(), insert);
        EXPECT_TRUE(e.connectionUsable());
    }
    EXPECT_EQ(conn_.execPrepared(insert, {"2"}).rowsAffected(), 1);
    EXPECT_EQ(conn_.preparedCount(), 1u);
}

TEST_F(PreparedStatementTest, AStatementThatDoesNotPrepareIsNotKept) {
    EXPECT_THROW(conn_.execPrepared("SELECT * FROM nao_existe WHERE k = $1", {"1"}),
                 UndefinedTable);
    EXPECT_EQ(conn_.preparedCount(), 0u);
}

TEST_F(PreparedStatementTest, StatementsDiscardedByTheSessionArePreparedAgain) {
    const std::string select = "SELECT $1::int + 1";
    EXPECT_EQ(conn_.execPrepared(select, {"1"}).getInt32(0, 0), 2);
    conn_.exec("DISCARD ALL");
    EXPECT_EQ(conn_.execPrepared(select, {"2"}).getInt32(0, 0), 3);
}

}  // namespace
}  // namespace talvery::db
