// The connect of one connection-list line against the test cluster: the derived password of the
// role postgres first, field 5 or the fallback password next, the schema upkeep after it, what
// reaches the log, and the configurator's own connections.
#include "service/connections.hpp"

#include <gtest/gtest.h>

#include "platform/database/errors.hpp"
#include "service/sql_text.hpp"
#include "service_db_fixture.hpp"

namespace talvery::service::test {
namespace {

constexpr const char* kSeed = "Ab3dE5gH7jK9mN1pQ3sT5vW7yZ9bC1";
constexpr const char* kWrongPassword = "SenhaErrada4711";

// Alternates capitals and small letters while walking the alphabet: A, b, C, d and so on to z,
// then from A again. As 26 is even, the pattern repeats unchanged.
std::string ninetyNineLetters() {
    std::string key;
    for (int i = 0; i < 99; ++i) key.push_back(static_cast<char>((i % 2 ? 'a' : 'A') + i % 26));
    return key;
}

// Each successful connect changes the password of the role postgres on the cluster, which outlasts
// the connection. The fixture therefore keeps the derived password for comparison and undoes the
// change after each test.
class ConnectTest : public ServiceDbTest {
  protected:
    void SetUp() override {
        ServiceDbTest::SetUp();
        // The fallback starts out as the right password; tests that need a refusal overwrite it.
        senhas_ = {kSeed, ninetyNineLetters(), cluster().superuserPassword()};
        derived_ = GerarSenhaBanco(senhas_.seed, senhas_.key);
    }
    // The role is the cluster's superuser: give it back the password the cluster knows.
    void TearDown() override {
        h_.dmp.Conect.close();
        // conn_ can still do this after the password has changed, because the server checks it
        // only when a session opens. The text is quoted into the statement since ALTER ROLE takes
        // no bound parameters, and it is encrypted first so that the clear password is not sent.
        conn_.exec("ALTER ROLE postgres PASSWORD " +
                   literalSql(conn_.encryptPassword(cluster().superuserPassword(), "postgres")));
    }

    // The rest brings its own colon: ":" makes an empty fifth field, "" makes none at all.
    std::string line(std::string_view kind, std::string_view rest = "") const {
        return std::string(kind) + ":" + params_.host + ":" + params_.port + ":" + dbname_ +
               std::string(rest);
    }
    // Opens a second connection with a copy of the parameters, so it tests what the server accepts
    // now, whatever state Conect is in.
    bool derivedPasswordWorks() {
        auto p = params_;
        p.password = derived_;
        try {
            db::Connection c(p);
            return true;
        } catch (const db::DatabaseError&) {
            return false;
        }
    }
    void expectNoSecretInLog(std::string_view fifthField) {
        const std::string log = h_.logText();
        // An empty string is found at position 0 of any log, so the check would fail for lines
        // without a fifth field.
        if (!fifthField.empty()) {
            EXPECT_EQ(log.find(fifthField), std::string::npos) << log;
        }
        EXPECT_EQ(log.find(derived_), std::string::npos) << log;
        EXPECT_EQ(log.find(cluster().superuserPassword()), std::string::npos) << log;
        // This is how the encrypted form of a password begins; finding it would mean that the
        // ALTER ROLE statement had been logged.
        EXPECT_EQ(log.find("SCRAM-SHA-256"), std::string::npos) << log;
    }

    DatabasePasswordSettings senhas_;
    std::string derived_;
};

enum class Fifth {
    None,         // four fields
    Empty,        // a fifth field with nothing in it
    Right,        // the cluster's password
    Wrong,        // a password the server refuses
    RightAndMore  // the cluster's password and a sixth field
};

// When fallbackRight is false the fallback is a wrong password, so a case that still connects must
// have used the fifth field.
struct ConnectCase {
    const char* name;
    const char* kind;
    Fifth fifth;
    bool fallbackRight;
    bool connects;
};

// ConnectTest is already a googletest fixture, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class ConnectLineTest : public ConnectTest, public ::testing::WithParamInterface<ConnectCase> {};

TEST_P(ConnectLineTest, ConnectsWithTheRightPasswordAndKeepsTheFifthFieldOutOfTheLog) {
    const ConnectCase& c = GetParam();
    if (!c.fallbackRight) senhas_.fallbackPassword = kWrongPassword;
    std::string fifth;
    std::string rest;
    switch (c.fifth) {
        case Fifth::None:
            break;
        case Fifth::Empty:
            rest = ":";
            break;
        case Fifth::Right:
            fifth = cluster().superuserPassword();
            rest = ":" + fifth;
            break;
        case Fifth::Wrong:
            fifth = kWrongPassword;
            rest = ":" + fifth;
            break;
        case Fifth::RightAndMore:
            fifth = cluster().superuserPassword();
            rest = ":" + fifth + ":SOMENTE_VENDAS";
            break;
    }

    bool ended = false;
    try {
        ConectarBanco(h_.dmp, senhas_, line(c.kind, rest));
    } catch (const ProcessEnded& e) {
        // In these tests the end of the process arrives as an exception, which lets the log and
        // the connection be examined afterwards.
        ended = true;
        EXPECT_EQ(e.exitCode, 0);
    }

    const auto messages = h_.logMessages();
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages[0], line(c.kind));
    // Expected in the successful cases too: the derived password is tried first, and the role does
    // not have it yet because TearDown restored the cluster's own.
    EXPECT_EQ(h_.countStartingWith("BrokenConnection Erro.1 Ao Conectar ao banco de dados : "), 1u);
    expectNoSecretInLog(fifth);
    EXPECT_EQ(ended, !c.connects);
    if (!c.connects) {
        EXPECT_EQ(h_.countStartingWith("BrokenConnection Erro Ao Conectar ao banco de dados : "),
                  1u);
        EXPECT_TRUE(messages.back().starts_with("Reinicia Processo:")) << messages.back();
        EXPECT_FALSE(h_.dmp.Conect.isAlive());
        // Without a successful login nothing may have changed the role's password.
        EXPECT_FALSE(derivedPasswordWorks());
        return;
    }
    EXPECT_TRUE(h_.dmp.Conect.isAlive());
    EXPECT_EQ(messages.back(), "UTF8");
    EXPECT_TRUE(derivedPasswordWorks()) << "the role now has the derived password";
    // A later reconnect of the same line (start time, closing status) must use it too.
    h_.dmp.Conect.close();
    EXPECT_NO_THROW(conectarConect(h_.dmp));
    // The comparison is case-sensitive: "postgres" connects just as well but leaves the flag
    // false.
    EXPECT_EQ(h_.dmp.isPostgresSql, std::string_view(c.kind) == "POSTGRES");
    EXPECT_EQ(scalar("select idscriptvintora from empresa"), "1504");
    EXPECT_EQ(scalar("select idscriptcorrecaovintora from empresa"), "3");
    EXPECT_EQ(h_.dmp.Conect.exec("show application_name").getText(0, 0), "VintoraWebService.exe");
}

// WrongFifthEndsTheProcess has a right fallback and still fails: once field 5 holds text, the
// fallback is not tried. An empty field 5 counts as absent. In FifthFieldUsed and
// FieldsAfterTheFifth the fallback is wrong, so the password must have come from field 5 alone.
INSTANTIATE_TEST_SUITE_P(
    Lines, ConnectLineTest,
    ::testing::Values(
        ConnectCase{"FourFieldsFallBack", "POSTGRES", Fifth::None, true, true},
        ConnectCase{"FifthFieldUsed", "POSTGRES", Fifth::Right, false, true},
        ConnectCase{"EmptyFifthFallsBack", "POSTGRES", Fifth::Empty, true, true},
        ConnectCase{"WrongFifthEndsTheProcess", "POSTGRES", Fifth::Wrong, true, false},
        ConnectCase{"WrongFallbackEndsTheProcess", "POSTGRES", Fifth::None, false, false},
        ConnectCase{"FieldsAfterTheFifth", "POSTGRES", Fifth::RightAndMore, false, true},
        ConnectCase{"SmallLetters", "postgres", Fifth::None, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConnectTest, TheNextConnectSucceedsWithTheDerivedPasswordAtOnce) {
    ConectarBanco(h_.dmp, senhas_, line("POSTGRES"));
    // With the fallback now wrong, only the derived password set by the first connect can open the
    // second one.
    senhas_.fallbackPassword = kWrongPassword;
    const std::size_t before = h_.logMessages().size();

    ConectarBanco(h_.dmp, senhas_, line("POSTGRES"));

    const auto messages = h_.logMessages();
    // Only messages of the second connect are looked at; the first one logs a failed attempt by
    // design. No "Script" line means the schema upkeep found nothing left to run.
    for (std::size_t i = before; i < messages.size(); ++i) {
        EXPECT_EQ(messages[i].find("Ao Conectar"), std::string::npos) << messages[i];
        EXPECT_FALSE(messages[i].starts_with("Script")) << messages[i];
    }
    EXPECT_EQ(messages.back(), "UTF8");
    EXPECT_EQ(databaseTimeZone(dbname_).rfind("TimeZone=GMT ", 0), 0u);
}

TEST_F(ConnectTest, SmallLettersGiveNoTimeZoneAndNoPostgresFlag) {
    ConectarBanco(h_.dmp, senhas_, line("postgres"));
    EXPECT_FALSE(h_.dmp.isPostgresSql);
    EXPECT_EQ(databaseTimeZone(dbname_), "");
}

// The line is logged before it is split, so it is in the log although it is refused. The error
// reaches the caller as an exception; the process is not ended and no connection is tried.
TEST_F(ConnectTest, FewerThanFourFieldsIsAClearError) {
    const std::string shortLine = "POSTGRES:" + params_.host + ":" + params_.port;
    try {
        ConectarBanco(h_.dmp, senhas_, shortLine);
        ADD_FAILURE() << "no error";
    } catch (const LinhaConexaoInvalida& e) {
        EXPECT_NE(std::string(e.what()).find(shortLine), std::string::npos) << e.what();
    }
    EXPECT_FALSE(h_.endedWith.has_value());
    EXPECT_FALSE(h_.dmp.Conect.isAlive());
    EXPECT_EQ(h_.logMessages(), std::vector<std::string>{shortLine});
}

TEST_F(ConnectTest, AnotherLineReplacesTheParameters) {
    const std::string other = dbname_ + "_outro";
    cluster().createDatabase(other);
    {
        // The second database needs the base tables before the connect, whose schema upkeep works
        // on them. This connection closes with the block.
        db::Connection c(cluster().params(other));
        c.exec(std::string(schema::baseSiteSchema()));
    }
    ConectarBanco(h_.dmp, senhas_, line("POSTGRES"));
    ConectarBanco(h_.dmp, senhas_, "POSTGRES:" + params_.host + ":" + params_.port + ":" + other);
    EXPECT_EQ(h_.dmp.ConectParams.dbname, other);
    EXPECT_EQ(h_.dmp.Conect.exec("select current_database()").getText(0, 0), other);
    // PostgreSQL refuses to drop a database that still has sessions, so Conect has to be closed
    // first.
    h_.dmp.Conect.close();
    cluster().dropDatabase(other);
}

TEST_F(ConnectTest, CriarConexaoConnectsWithTheGivenUserAndLeavesConectAlone) {
    bool conectado = false;
    db::Connection c = CriarConexao(conectado, params_.host, dbname_, params_.port,
                                    cluster().superuserPassword(), "postgres");
    EXPECT_TRUE(conectado);
    EXPECT_TRUE(c.isAlive());
    EXPECT_EQ(c.exec("show application_name").getText(0, 0), "VintoraWebService.exe");
    EXPECT_FALSE(h_.dmp.Conect.isAlive());

    // A refused login is reported through the flag and a closed connection, not by an exception.
    // The flag is still true from the first call, so this also shows that a failure resets it.
    db::Connection refused =
        CriarConexao(conectado, params_.host, dbname_, params_.port, kWrongPassword, "postgres");
    EXPECT_FALSE(conectado);
    EXPECT_EQ(refused.status(), db::ConnectionStatus::Closed);
}

}  // namespace
}  // namespace talvery::service::test
