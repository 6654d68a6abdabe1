// Login claims text, access-token validity, the time-zone offset and the token exchange.
#include <cstdlib>
#include <ctime>

#include "cloud_client_fixture.hpp"
#include "framework/cloud/json_token.hpp"
#include "support/case_name.hpp"

namespace talvery::cloud::testing {
namespace {

// Follows the login data from claims to bearer token: the claims object is written as text, a
// token's lifetime becomes a moment until which it is valid, the zone offset becomes signed text,
// and the last tests run the whole exchange through a packet call. There the claims go to
// access_token in the form field code, and the token returned authorises the packet request. Time
// comparisons use the fixed instant tenOClock, so the results do not depend on when the tests run.
struct ClaimsCase {
    const char* name;
    TJsonToken claims;
    const char* text;
};

TJsonToken onlyUser() {
    TJsonToken t;
    t.usuario = 5;
    return t;
}

// Fills fields beyond those written: the access token, servidor_perfil and db have no member in
// the expected text, so a leak of any of them breaks the comparison.
TJsonToken everything() {
    TJsonToken t;
    t.usuario = 1;
    t.unidade_negocio = 2;
    t.rede = 3;
    t.perfil = 4;
    t.origemAuditoria = "L";
    t.depuracao = true;
    t.servidor_perfil = 8;
    t.timezone_offset = "-0300";
    t.db = 9;
    t.maquina = 6;
    t.access_token.SetAccessToken("nunca-no-texto");
    t.refresh_token = "r/1é";
    return t;
}

class ClaimsText : public ::testing::TestWithParam<ClaimsCase> {};

TEST_P(ClaimsText, FollowsTheFixedMemberOrder) {
    EXPECT_EQ(GetParam().claims.ToString(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Claims, ClaimsText,
    ::testing::Values(
        ClaimsCase{"OnlyUser", onlyUser(), R"({"TOK_CD_USUARIO":5,"TOK_FL_LOG":"N"})"},
        ClaimsCase{"NothingSetStillCarriesTheLogFlag", TJsonToken{}, R"({"TOK_FL_LOG":"N"})"},
        ClaimsCase{"Everything", everything(),
                   R"({"TOK_CD_USUARIO":1,"TOK_CD_UNIDADE_NEGOCIO":2,)"
                   R"("TOK_DS_TIMEZONE_OFFSET":"-0300","TOK_CD_REDE":3,"TOK_CD_PERFIL":4,)"
                   R"("TOK_FL_LOG":"S","TOK_CD_MAQUINA":6,"ORIGEM_AUDITORIA":"L",)"
                   R"("TOK_DS_REFRESH_TOKEN":"r\/1\u00E9"})"}),
    [](const auto& info) { return std::string(info.param.name); });

// The stored lifetime stays 3600, but thirty seconds are taken off the moment of validity: 3600 -
// 30 = 3570 seconds, which is 59 minutes and 30 seconds.
TEST(AccessToken, IsValidUntilThirtySecondsBeforeExpiry) {
    TAccessToken token;
    token.SetExpiresIn(3600, tenOClock());
    EXPECT_EQ(token.ExpiresIn(), 3600);
    EXPECT_EQ(token.ValidoAte(), tenOClock() + 59min + 30s);
}

// The margin is not clamped at zero: a lifetime of 0 ends thirty seconds before the token was
// received, and one of 30 ends at that same instant.
TEST(AccessToken, ThirtySecondsOrLessIsAlreadyPast) {
    TAccessToken token;
    token.SetExpiresIn(0, tenOClock());
    EXPECT_EQ(token.ValidoAte(), tenOClock() - 30s);
    token.SetExpiresIn(30, tenOClock());
    EXPECT_EQ(token.ValidoAte(), tenOClock());
}

struct OffsetCase {
    int minutesEast;
    const char* text;
};

class OffsetText : public ::testing::TestWithParam<OffsetCase> {};

// The sign is written once and the hours and minutes come from the magnitude: -570 is 9 hours and
// 30 minutes west, hence -0930.
TEST_P(OffsetText, HasSignHoursAndMinutes) {
    EXPECT_EQ(FormatarTimezoneOffset(GetParam().minutesEast), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Offsets, OffsetText,
                         ::testing::Values(OffsetCase{0, "+0000"}, OffsetCase{330, "+0530"},
                                           OffsetCase{-180, "-0300"}, OffsetCase{-570, "-0930"},
                                           OffsetCase{840, "+1400"}),
                         [](const auto& info) {
                             // A minus sign is not allowed in a GoogleTest case name, so the index
                             // and the number go through a helper instead of being used directly.
                             const auto& p = info.param;
                             return talvery::test::indexedName(info.index,
                                                               std::to_string(p.minutesEast));
                         });

struct ZoneCase {
    const char* name;
    // POSIX zone strings count hours west of Greenwich as positive, the reverse of the expected
    // text: "<-03>3" is three hours behind UTC and gives -0300.
    const char* tz;
    const char* text;
};

class OffsetFromTz : public ::testing::TestWithParam<ZoneCase> {
  protected:
    void SetUp() override {
        // The value is copied because the pointer from getenv may no longer be valid once the test
        // calls setenv.
        if (const char* old = std::getenv("TZ")) saved_ = old;
    }
    void TearDown() override {
        // A variable that did not exist before is removed again, since an empty TZ is not the same
        // as an unset one.
        if (saved_)
            setenv("TZ", saved_->c_str(), 1);
        else
            unsetenv("TZ");
        // The C library keeps its own zone state, so it has to be told to read the restored
        // variable; otherwise later tests in the process could still see the case's zone.
        tzset();
    }

  private:
    std::optional<std::string> saved_;
};

TEST_P(OffsetFromTz, IsTheOffsetInForce) {
    setenv("TZ", GetParam().tz, 1);
    tzset();
    EXPECT_EQ(FormatarTimezoneOffset(MinutosUtc(tenOClock())), GetParam().text);
}

// POSIX zone strings, so the test needs no time-zone database.
INSTANTIATE_TEST_SUITE_P(Zones, OffsetFromTz,
                         ::testing::Values(ZoneCase{"Utc", "UTC0", "+0000"},
                                           ZoneCase{"UtcMinus3", "<-03>3", "-0300"},
                                           ZoneCase{"UtcPlus530", "<+0530>-5:30", "+0530"}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The exchange, through a call ---------------------------------------------------------

class TokenExchange : public CloudClientTest {
  protected:
    TokenExchange() {
        conn.Token.refresh_token = "refresh-1";
        conn.Token.usuario = 5;
        conn.Token.timezone_offset = "-0300";
        // The packet's own reply is fixed here, which leaves the answer of access_token as what
        // the tests vary.
        standin.routine("R", "F", Reply::json("{}"));
    }
};

TEST_F(TokenExchange, JsonReplyGivesTokenAndValidity) {
    standin.route("POST", "access_token",
                  Reply::json(R"({"access_token":"tok-json","expires_in":3600})"));
    EXPECT_TRUE(sendPacket());
    EXPECT_EQ(conn.Token.access_token.AccessToken(), "tok-json");
    EXPECT_EQ(conn.Token.access_token.ValidoAte(), tenOClock() + 59min + 30s);
    EXPECT_EQ(standin.received("POST", "R/F").at(0).header("Authorization"), "Bearer tok-json");
    // The stored refresh token travels as the last member of the claims, not as a form field of
    // its own.
    EXPECT_EQ(standin.received("POST", "access_token").at(0).field("code"),
              R"({"TOK_CD_USUARIO":5,"TOK_DS_TIMEZONE_OFFSET":"-0300","TOK_FL_LOG":"N",)"
              R"("TOK_DS_REFRESH_TOKEN":"refresh-1"})");
}

struct TextReplyCase {
    const char* name;
    const char* contentType;
    const char* body;
    const char* token;
};

class TokenFromText : public TokenExchange, public ::testing::WithParamInterface<TextReplyCase> {};

// The token runs from the equals sign to the next ampersand or to the end of the body. The
// lifetime is not taken from such a reply: the first row carries expires_in=60, yet ExpiresIn
// stays 0.
TEST_P(TokenFromText, IsReadAfterTheNameAndEqualsSign) {
    standin.route("POST", "access_token",
                  Reply::text(GetParam().body, 200, GetParam().contentType));
    EXPECT_TRUE(sendPacket());
    EXPECT_EQ(conn.Token.access_token.AccessToken(), GetParam().token);
    EXPECT_EQ(conn.Token.access_token.ExpiresIn(), 0);
}

INSTANTIATE_TEST_SUITE_P(Replies, TokenFromText,
                         ::testing::Values(TextReplyCase{"Plain", "text/plain",
                                                         "access_token=abc&expires_in=60", "abc"},
                                           TextReplyCase{"HtmlLast", "text/html; charset=utf-8",
                                                         "x=1&access_token=zz", "zz"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Without a lifetime the token counts as expired thirty seconds before it arrived. It still serves
// the call that fetched it, but the second call has to exchange again, which makes two requests.
TEST_F(TokenExchange, MissingExpiresInRenewsBeforeTheNextCall) {
    standin.route("POST", "access_token", Reply::json(R"({"access_token":"curto"})"));
    EXPECT_TRUE(sendPacket());
    EXPECT_EQ(conn.Token.access_token.ValidoAte(), tenOClock() - 30s);
    EXPECT_TRUE(sendPacket());
    EXPECT_EQ(standin.count("POST", "access_token"), 2u);
}

// A refusal by the server is final: one request, no pause, and the packet itself is not sent.
TEST_F(TokenExchange, RefusedExchangeFailsAtOnceWithTheReplyText) {
    standin.route("POST", "access_token", Reply::text("refresh token revogado", 401));
    try {
        sendPacket();
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "refresh token revogado");
    }
    EXPECT_EQ(standin.count("POST", "access_token"), 1u);
    EXPECT_EQ(standin.count("POST", "R/F"), 0u);
    EXPECT_TRUE(waits.empty());
}

// A successful status without a token is treated differently from a refusal: the exchange is asked
// four times in all, without a pause between them, and the last reply's text becomes the error
// message.
TEST_F(TokenExchange, ReplyWithoutTokenIsAskedAgainThenFails) {
    standin.route("POST", "access_token", Reply::json(R"({"erro":"sem token"})"));
    try {
        sendPacket();
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), R"({"erro":"sem token"})");
    }
    EXPECT_EQ(standin.count("POST", "access_token"), 4u);
    EXPECT_TRUE(waits.empty());
}

TEST_F(TokenExchange, TransportFailureIsRepeatedWhateverTentarNovamenteSays) {
    std::string deadBase;
    {
        CloudStandin gone;
        deadBase = gone.baseUrl();
    }
    conn.Servidor = deadBase;
    conn.TentarNovamente = false;
    EXPECT_THROW(sendPacket(), http::TransportError);
    // The pauses grow by one second each. The setting switched off above does not suppress them
    // during the exchange.
    EXPECT_EQ(waits, (std::vector<std::chrono::milliseconds>{1000ms, 2000ms, 3000ms}));
}

}  // namespace
}  // namespace talvery::cloud::testing
