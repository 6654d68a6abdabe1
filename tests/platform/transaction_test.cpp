// Read-committed transactions and the guard that rolls back what was not committed.
#include <gtest/gtest.h>

#include "platform/database/connection.hpp"
#include "platform/database/errors.hpp"
#include "support/database_test.hpp"

namespace talvery::db {
namespace {

// Checks begin, commit and rollback on a real server, using a table whose primary key makes
// statements fail on demand. Tests open a Transaction guard or call begin directly, then use
// count() and inTransaction() to see what stayed and whether the connection left the transaction.
class TransactionTest : public test::DatabaseTest {
  protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        conn_.exec("CREATE TABLE conta (id int PRIMARY KEY)");
    }
    std::int64_t count() { return conn_.exec("SELECT count(*) FROM conta").getInt64(0, 0); }
};

TEST_F(TransactionTest, RunsReadCommitted) {
    Transaction tx(conn_);
    EXPECT_TRUE(conn_.inTransaction());
    EXPECT_EQ(conn_.exec("SHOW transaction_isolation").getText(0, 0), "read committed");
    tx.commit();
    EXPECT_FALSE(conn_.inTransaction());
}

TEST_F(TransactionTest, CommittedRowsStay) {
    {
        Transaction tx(conn_);
        conn_.exec("INSERT INTO conta VALUES ($1)", {"1"});
        tx.commit();
    }
    EXPECT_EQ(count(), 1);
}

TEST_F(TransactionTest, AGuardLeftWithoutCommitRollsBack) {
    {
        Transaction tx(conn_);
        conn_.exec("INSERT INTO conta VALUES (1)");
    }
    EXPECT_FALSE(conn_.inTransaction());
    EXPECT_EQ(count(), 0);
}

TEST_F(TransactionTest, AnErrorInsideRollsBackEverythingBeforeIt) {
    try {
        Transaction tx(conn_);
        conn_.exec("INSERT INTO conta VALUES (1)");
        // The repeated id breaks the primary key and the exception skips commit. Unwinding
        // destroys tx before the handler is entered, so count() below already runs outside the
        // transaction and finds the first insert gone too.
        conn_.exec("INSERT INTO conta VALUES (1)");
        tx.commit();
    } catch (const UniqueViolation&) {
    }
    EXPECT_EQ(count(), 0);
    EXPECT_FALSE(conn_.inTransaction());
}

TEST_F(TransactionTest, CommitAfterAFailedStatementIsReportedAsARollback) {
    // No guard here: commit() alone has to end the transaction, which the last check confirms.
    conn_.begin();
    EXPECT_THROW(conn_.exec("INSERT INTO conta VALUES (NULL)"), NotNullViolation);
    // The server answers COMMIT with ROLLBACK here; that must not pass for success.
    try {
        conn_.commit();
        FAIL() << "a failed transaction committed";
    } catch (const TransactionRollback& e) {
        EXPECT_TRUE(e.connectionUsable());
        EXPECT_EQ(e.statement(), "COMMIT");
    }
    EXPECT_FALSE(conn_.inTransaction());
}

TEST_F(TransactionTest, OtherSessionsSeeOnlyCommittedRows) {
    // A second session on the same database. Under read committed each of its statements sees what
    // is committed when that statement starts, so the same query gives 0 and then 1.
    Connection other(params_);
    Transaction tx(conn_);
    conn_.exec("INSERT INTO conta VALUES (1)");
    EXPECT_EQ(other.exec("SELECT count(*) FROM conta").getInt64(0, 0), 0);
    tx.commit();
    EXPECT_EQ(other.exec("SELECT count(*) FROM conta").getInt64(0, 0), 1);
}

}  // namespace
}  // namespace talvery::db
