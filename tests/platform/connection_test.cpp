// Connecting, the session settings, bound parameters and failures of a live connection.
#include "platform/database/connection.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/database/errors.hpp"
#include "support/database_test.hpp"

namespace talvery::db {
namespace {

using test::DatabaseTest;
using test::PostgresCluster;

class ConnectionTest : public DatabaseTest {};

// The name is pasted into a SHOW statement, and expected is the exact text the server answers
// with.
struct SettingCase {
    const char* name;
    const char* expected;
};

TEST_F(ConnectionTest, EverySessionAsksForDayFirstDatesStandardStringsAndUtf8) {
    const SettingCase cases[] = {{"DateStyle", "ISO, DMY"},
                                 {"standard_conforming_strings", "on"},
                                 {"client_encoding", "UTF8"},
                                 {"client_min_messages", "warning"}};
    for (const auto& c : cases) {
        EXPECT_EQ(conn_.exec(std::string("SHOW ") + c.name).getText(0, 0), c.expected) << c.name;
    }
}

// The site's triggers raise a notice per row; the session receives warnings only, also after a
// DISCARD ALL put the server's defaults back.
TEST_F(ConnectionTest, NoticesStayOnTheServerAndWarningsStillArrive) {
    // libpq takes a plain function pointer, so the receiver below can capture nothing; the vector
    // reaches it through the void pointer.
    std::vector<std::string> received;
    PQsetNoticeReceiver(
        conn_.get(),
        [](void* sink, const PGresult* r) {
            // The primary message field comes without the severity prefix, which is why the
            // expected entries are just "alerta".
            static_cast<std::vector<std::string>*>(sink)->push_back(
                PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY));
        },
        &received);
    const std::string raise = "DO $$ BEGIN RAISE NOTICE 'aviso'; RAISE WARNING 'alerta'; END $$";
    conn_.exec(raise);
    // This puts client_min_messages back to the server's default. The next call must restore the
    // setting before its block runs, or "aviso" would be received too.
    conn_.exec("DISCARD ALL");
    conn_.execPrepared(raise, {});
    // One warning from each of the two runs. A notice that slipped through would add an "aviso"
    // entry.
    EXPECT_EQ(received, (std::vector<std::string>{"alerta", "alerta"}));
}

// A pooler or another tool may run DISCARD ALL (or RESET ALL) on the session: the settings go
// back to the server's month-first default, and every way of writing must notice it.
struct WritePath {
    const char* name;
    // Called once after each kind of reset, so it must add exactly one row per call.
    std::function<void(Connection&)> write;  // writes 05/03/2026 into d.d
};

TEST_F(ConnectionTest, AfterADiscardEveryWritePathStillReadsDatesDayFirst) {
    // The serial column gives the final select a stable order; it keeps rising after the deletes.
    conn_.exec("CREATE TABLE d (n serial, d date)");
    const std::string insert = "INSERT INTO d (d) VALUES ($1)";
    // 01/01/2026 reads the same in either day and month order, so this row proves nothing by
    // itself. The first DELETE in the loop removes it.
    conn_.execPrepared(insert, {std::string("01/01/2026")});  // prepared before the discard
    const WritePath paths[] = {
        {"literal", [](Connection& c) { c.exec("INSERT INTO d (d) VALUES ('05/03/2026')"); }},
        {"bound", [&](Connection& c) { c.exec(insert, {std::string("05/03/2026")}); }},
        {"prepared again", [&](Connection& c) { c.execPrepared(insert, {std::string("05/03/2026")}); }},
        {"prepared new",
         [](Connection& c) {
             // The text differs from insert, so on its first run this statement has not been
             // prepared before.
             c.execPrepared("INSERT INTO d (d) SELECT $1", {std::string("05/03/2026")});
         }},
    };
    for (const auto& path : paths) {
        conn_.exec("DELETE FROM d");
        // DISCARD ALL also drops the session's prepared statements, while RESET ALL keeps them and
        // only resets the settings. A prepared path therefore meets both cases: statement gone,
        // and statement still there under the wrong date order.
        for (const char* reset : {"DISCARD ALL", "RESET ALL"}) {
            conn_.exec(reset);
            path.write(conn_);
        }
        // The explicit format makes the output independent of DateStyle. A month-first reading of
        // 05/03/2026 would show as 2026-05-03.
        const Result r = conn_.exec("SELECT to_char(d, 'YYYY-MM-DD') FROM d ORDER BY n");
        ASSERT_EQ(r.rows(), 2) << path.name;
        for (int i = 0; i < r.rows(); ++i) EXPECT_EQ(r.getText(i, 0), "2026-03-05") << path.name;
    }
    EXPECT_EQ(conn_.exec("SHOW DateStyle").getText(0, 0), "ISO, DMY");
}

// Guards the date tests: if the server were day-first by default, they would pass even with the
// session settings lost.
TEST_F(ConnectionTest, TheServerDefaultDateStyleIsMonthFirst) {
    // A bare libpq session, without our settings, sees the server's own default.
    const auto p = params_;
    // libpq reads the two arrays in parallel and stops at the null keyword, so their order and
    // length must stay in step.
    const char* keywords[] = {"host", "port", "dbname", "user", "password", nullptr};
    const char* values[] = {p.host.c_str(), p.port.c_str(),     p.dbname.c_str(),
                            p.user.c_str(), p.password.c_str(), nullptr};
    ConnHandle bare(PQconnectdbParams(keywords, values, 0));
    // A failed connect still returns a handle, which is where the error message is read from.
    ASSERT_EQ(PQstatus(bare.get()), CONNECTION_OK) << PQerrorMessage(bare.get());
    ResultHandle r(PQexec(bare.get(), "SHOW DateStyle"));
    EXPECT_EQ(std::string(PQgetvalue(r.get(), 0, 0)), test::kServerDateStyle);
}

// The text is ambiguous on purpose: day-first gives day 5 and month 3, month-first would swap
// them.
TEST_F(ConnectionTest, DayFirstTextParameterIsStoredAsFifthOfMarch) {
    conn_.exec("CREATE TABLE evento (quando timestamp)");
    conn_.exec("INSERT INTO evento (quando) VALUES ($1)", {"05/03/2026 10:00:00"});

    const auto r = conn_.exec(
        "SELECT quando, EXTRACT(DAY FROM quando)::int AS dia, EXTRACT(MONTH FROM quando)::int "
        "AS mes FROM evento");
    // ISO output puts the year first, whichever order applies to input.
    EXPECT_EQ(r.getText(0, "quando"), "2026-03-05 10:00:00");
    EXPECT_EQ(r.getInt32(0, "dia"), 5);
    EXPECT_EQ(r.getInt32(0, "mes"), 3);
    EXPECT_EQ(r.getDateTime(0, "quando"), TDateTime(encodeDateTime({2026, 3, 5, 10, 0, 0, 0})));
}

// Spliced into the SQL, the apostrophe in the name would end the literal. As a parameter it is
// plain data, and the select that follows also shows that the table still exists.
TEST_F(ConnectionTest, BoundValuesAreStoredVerbatimAndNulloptIsNull) {
    conn_.exec("CREATE TABLE pessoa (nome text, apelido text)");
    const std::string hostile = "O'Brien'); DROP TABLE pessoa; --";
    conn_.exec("INSERT INTO pessoa VALUES ($1, $2)", {hostile, std::nullopt});

    const auto r = conn_.exec("SELECT nome, apelido FROM pessoa");
    ASSERT_EQ(r.rows(), 1);
    EXPECT_EQ(r.getText(0, "nome"), hostile);
    EXPECT_TRUE(r.isNull(0, "apelido"));
    EXPECT_FALSE(r.isNull(0, "nome"));
}

TEST_F(ConnectionTest, RowsAffectedCountsTheRowsAStatementTouched) {
    conn_.exec("CREATE TABLE item (id int)");
    EXPECT_EQ(conn_.exec("INSERT INTO item SELECT generate_series(1, 5)").rowsAffected(), 5);
    // The ids are 1 to 5, so those above 2 are 3, 4 and 5: three rows.
    EXPECT_EQ(conn_.exec("UPDATE item SET id = id + 1 WHERE id > $1", {"2"}).rowsAffected(), 3);
    EXPECT_EQ(conn_.exec("DELETE FROM item WHERE id = 99").rowsAffected(), 0);
    // For a SELECT the count is the number of rows returned.
    EXPECT_EQ(conn_.exec("SELECT * FROM item").rowsAffected(), 5);
}

TEST_F(ConnectionTest, SeveralStatementsWithoutParametersRunInOneCall) {
    // PostgreSQL accepts several statements in one string only through the simple query protocol,
    // which carries no parameters.
    conn_.exec("CREATE TABLE a (x int); INSERT INTO a VALUES (1); INSERT INTO a VALUES (2)");
    EXPECT_EQ(conn_.exec("SELECT count(*) FROM a").getInt64(0, 0), 2);
}

TEST_F(ConnectionTest, TheClusterAcceptsPasswordLoginsOnly) {
    // Counts the rules in the server's access file that use another method; zero means there is no
    // way in without a password.
    const auto r = conn_.exec(
        "SELECT count(*) FROM pg_hba_file_rules WHERE auth_method NOT IN ('scram-sha-256')");
    EXPECT_EQ(r.getInt64(0, 0), 0);
    auto wrong = params_;
    wrong.password = "not-the-password";
    // The braces matter: with parentheses the statement would declare a new variable called wrong
    // instead of connecting with these parameters.
    EXPECT_THROW(Connection{wrong}, BrokenConnection);
}

TEST_F(ConnectionTest, AFailedConnectCarriesTheClientStateAndIsNotUsable) {
    auto wrong = params_;
    wrong.dbname = "no_such_database";
    try {
        Connection c(wrong);
        FAIL() << "connected to a missing database";
    } catch (const BrokenConnection& e) {
        // libpq gives no SQLSTATE for a failed connect, so this is the standard client-side code
        // for a connection that could not be established, not the server's 3D000 for a missing
        // database.
        EXPECT_EQ(e.sqlState(), "08001");
        EXPECT_FALSE(e.connectionUsable());
        EXPECT_NE(std::string(e.what()).find("no_such_database"), std::string::npos) << e.what();
    }
}

struct IdentifierCase {
    const char* raw;
    const char* quoted;
};

// Quoting keeps the case of Caixa, which PostgreSQL would otherwise fold to lower case, and
// doubles an inner quote so that it cannot end the name. The accented letter passes unchanged.
TEST_F(ConnectionTest, EscapeIdentifierQuotesWhatComesFromOutside) {
    const IdentifierCase cases[] = {{"vendas", "\"vendas\""},
                                    {"Caixa", "\"Caixa\""},
                                    {"a\"b", "\"a\"\"b\""},
                                    {"x; DROP TABLE y", "\"x; DROP TABLE y\""},
                                    {"usuário", "\"usuário\""}};
    for (const auto& c : cases) EXPECT_EQ(conn_.escapeIdentifier(c.raw), c.quoted) << c.raw;
}

TEST_F(ConnectionTest, EncryptedPasswordIsAScramVerifierTheServerAcceptsForLogin) {
    // The space and quotes in the role and the apostrophe in the password make the test fail if
    // any step forgets to quote.
    const std::string role = "operador \"1\"";
    const std::string password = "s3nh'a";
    // The password comes first and the role second; swapping two strings would still compile.
    const std::string verifier = conn_.encryptPassword(password, role);
    EXPECT_EQ(verifier.rfind("SCRAM-SHA-256$", 0), 0u) << verifier;
    EXPECT_EQ(verifier.find(password), std::string::npos);

    // CREATE ROLE takes no parameters: the verifier goes in as a quoted literal.
    PgMemHandle literal(PQescapeLiteral(conn_.get(), verifier.c_str(), verifier.size()));
    // The escaped literal already includes its surrounding quotes, so none are added here.
    conn_.exec("CREATE ROLE " + conn_.escapeIdentifier(role) + " LOGIN PASSWORD " + literal.get());

    auto login = params_;
    // Connection parameters are not SQL, so the role goes in raw, without the identifier quoting
    // used above.
    login.user = role;
    login.password = password;
    Connection asRole(login);
    EXPECT_EQ(asRole.exec("SELECT current_user").getText(0, 0), role);
}

TEST_F(ConnectionTest, ClosedConnectionReportsClosedAndRefusesStatements) {
    EXPECT_EQ(conn_.status(), ConnectionStatus::Ok);
    conn_.close();
    // A deliberate close is told apart from a lost session, which reports Bad.
    EXPECT_EQ(conn_.status(), ConnectionStatus::Closed);
    EXPECT_FALSE(conn_.isAlive());
    EXPECT_THROW(conn_.exec("SELECT 1"), BrokenConnection);
}

TEST_F(ConnectionTest, ALostSessionRaisesBrokenConnectionThatIsNotUsable) {
    const auto pid = conn_.exec("SELECT pg_backend_pid()").getText(0, 0);
    // A second session ends the first from outside, so conn_ learns of it only when it next runs a
    // statement.
    Connection killer(params_);
    killer.exec("SELECT pg_terminate_backend($1::int)", {pid});
    try {
        conn_.exec("SELECT 1");
        FAIL() << "the terminated session still answered";
    } catch (const BrokenConnection& e) {
        EXPECT_FALSE(e.connectionUsable());
        // The error carries the statement that met the broken session, not the earlier one that
        // succeeded.
        EXPECT_EQ(e.statement(), "SELECT 1");
    }
    EXPECT_EQ(conn_.status(), ConnectionStatus::Bad);
}

TEST_F(ConnectionTest, MoreParametersThanTheProtocolCarriesIsAUsageError) {
    // One more than the limit. The statement uses only $1, so it is the size of the list that is
    // refused.
    const std::vector<Param> params(kMaxParameters + 1, Param{"1"});
    EXPECT_THROW(conn_.exec("SELECT $1", params), UsageError);
}

struct ServerErrorCase {
    const char* statement;
    const char* sqlState;
    // The casts below return a pointer that becomes the bool: null, hence false, when the error
    // has another type.
    std::function<bool(const DatabaseError&)> isExpectedType;
};

TEST_F(ConnectionTest, ServerErrorsBecomeTheirTypesWithStateStatementAndUsability) {
    // One parent, id 1, is enough for the constraint cases: a second id 1 is a duplicate, parent 2
    // does not exist, and a child without a parent breaks NOT NULL. Failed statements store
    // nothing, so the cases do not affect each other.
    conn_.exec(
        "CREATE TABLE pai (id int PRIMARY KEY);"
        "CREATE TABLE filho (id int PRIMARY KEY, pai int NOT NULL REFERENCES pai(id));"
        "INSERT INTO pai VALUES (1)");
    const ServerErrorCase cases[] = {
        {"INSERT INTO pai VALUES (1)", "23505",
         [](const DatabaseError& e) { return dynamic_cast<const UniqueViolation*>(&e); }},
        {"INSERT INTO filho VALUES (1, 2)", "23503",
         [](const DatabaseError& e) { return dynamic_cast<const ForeignKeyViolation*>(&e); }},
        {"INSERT INTO filho (id) VALUES (1)", "23502",
         [](const DatabaseError& e) { return dynamic_cast<const NotNullViolation*>(&e); }},
        {"SELEC 1", "42601",
         [](const DatabaseError& e) { return dynamic_cast<const SyntaxError*>(&e); }},
        {"SELECT * FROM tabela_que_falta", "42P01",
         [](const DatabaseError& e) { return dynamic_cast<const UndefinedTable*>(&e); }},
        {"SELECT coluna_que_falta FROM pai", "42703",
         [](const DatabaseError& e) { return dynamic_cast<const UndefinedColumn*>(&e); }},
        {"SELECT '31/02/2026'::date", "22008",
         [](const DatabaseError& e) { return dynamic_cast<const DataException*>(&e); }},
    };
    for (const auto& c : cases) {
        try {
            conn_.exec(c.statement);
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << "no error for " << c.statement;
        } catch (const DatabaseError& e) {
            EXPECT_TRUE(c.isExpectedType(e)) << c.statement << ": " << e.what();
            EXPECT_EQ(e.sqlState(), c.sqlState) << c.statement;
            EXPECT_EQ(e.statement(), c.statement);
            // The server rejected the statement but the session goes on, unlike the lost session
            // above.
            EXPECT_TRUE(e.connectionUsable());
        }
    }
    // Confirms that the same connection really answers after all the failures.
    EXPECT_EQ(conn_.exec("SELECT 1").getInt32(0, 0), 1);
}

}  // namespace
}  // namespace talvery::db
