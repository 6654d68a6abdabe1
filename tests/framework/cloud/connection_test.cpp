// TJsonConnection against the cloud stand-in: addresses, headers, repetitions, token renewal,
// the server's questions and the evaluation into the error event.
#include <atomic>
#include <optional>
#include <thread>

#include "cloud_client_fixture.hpp"
#include "framework/cloud/json_connection.hpp"
#include "json/json.hpp"
#include "support/case_name.hpp"

namespace talvery::cloud::testing {
namespace {

using Waits = std::vector<std::chrono::milliseconds>;

class Connection : public CloudClientTest {};

// ---- Repetitions -------------------------------------------------------------------------

TEST_F(Connection, ServerErrorIsRepeatedThreeTimesWithGrowingWaits) {
    // A single Reply answers every request to the routine, so the 503 never clears: one send and
    // three repeats make the four counted below. Only the last reply is evaluated, hence one event
    // and not four. A plain-text body has no RET or MEN, so the event takes the body as its
    // message and the status as its code.
    standin.routine("R", "F", Reply::text("fora do ar", 503));
    EXPECT_FALSE(sendPacket());
    EXPECT_EQ(standin.count("POST", "R/F"), 4u);
    EXPECT_EQ(waits, (Waits{1000ms, 2000ms, 3000ms}));
    EXPECT_EQ(errors, (std::vector<ErrorEvent>{{"fora do ar", 503}}));
    EXPECT_EQ(retorno, "fora do ar");
}

TEST_F(Connection, ServerErrorThatRecoversEndsTheRepetitions) {
    // A vector of replies is served in order, one per request. Each 503 costs one wait, 1000 ms
    // and then 2000 ms, and the third request gets the 200 that ends the repetitions.
    standin.routine("R", "F",
                    std::vector<Reply>{Reply::text("x", 503), Reply::text("x", 503),
                                       Reply::json(R"({"RET":0,"OBJ":[]})")});
    EXPECT_TRUE(sendPacket());
    EXPECT_EQ(standin.count("POST", "R/F"), 3u);
    EXPECT_EQ(waits, (Waits{1000ms, 2000ms}));
    EXPECT_TRUE(errors.empty());
}

TEST_F(Connection, ServerErrorMarkedByTheServerIsSentOnce) {
    // The error-code header turns a server error into a final answer: without it this 500 would be
    // repeated as the 503 above is. The event takes its code from RET in the body, neither from
    // the status nor from the header's 77.
    standin.routine("R", "F",
                    Reply::json(R"({"RET":3,"MEN":"regra violada"})", 500)
                        .withHeader("X-Zerbanto-Erro-Codigo", "77"));
    EXPECT_FALSE(sendPacket());
    EXPECT_EQ(standin.count("POST", "R/F"), 1u);
    EXPECT_TRUE(waits.empty());
    EXPECT_EQ(errors, (std::vector<ErrorEvent>{{"regra violada", 3}}));
}

TEST_F(Connection, ReceiveTimeoutIsNeverRepeated) {
    // Repeating is switched on here because TransportFailure shows that it repeats other transport
    // errors; a receive time-out has to stay exempt even so. The request has already reached the
    // server by then, as the count of 1 shows, and a repeat could carry it out twice.
    conn.TentarNovamente = true;
    standin.routine("R", "F", Reply::json("{}").delayed(30s));
    http::Request req(http::Method::Post, "R/F");
    req.timeoutMs = 150;
    EXPECT_THROW(conn.Request(req), http::ReceiveTimeoutError);
    EXPECT_EQ(standin.count("POST", "R/F"), 1u);
    EXPECT_TRUE(waits.empty());
}

struct TransportCase {
    const char* name;
    bool tentarNovamente;
    // The whole list of expected pauses. Empty means the exception leaves at the first failure;
    // three entries mean four attempts before it does.
    Waits waits;
};

class TransportFailure : public CloudClientTest,
                         public ::testing::WithParamInterface<TransportCase> {};

TEST_P(TransportFailure, IsRepeatedOnlyWhenAsked) {
    std::string deadBase;
    {
        CloudStandin gone;
        deadBase = gone.baseUrl();
    }
    conn.Servidor = deadBase;
    conn.TentarNovamente = GetParam().tentarNovamente;
    EXPECT_THROW(sendPacket(), http::TransportError);
    EXPECT_EQ(waits, GetParam().waits);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, TransportFailure,
    ::testing::Values(TransportCase{"PropagatesAtOnce", false, {}},
                      TransportCase{"RepeatedThenPropagates", true, {1000ms, 2000ms, 3000ms}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Token renewal -----------------------------------------------------------------------

TEST_F(Connection, UnauthorizedRenewsTheTokenAndResendsWithTheNewBearer) {
    // Both numbers are non-zero so that the header checks on the exchange prove something: with db
    // at zero its header would be missing in any case. The exchange has to go out without the
    // headers that an ordinary call carries.
    conn.Token.servidor_perfil = 4;
    conn.Token.db = 9;
    standin.routine("R", "F", std::vector<Reply>{Reply::text("expirado", 401), Reply::json("{}")});
    EXPECT_TRUE(sendPacket());

    const auto calls = standin.received("POST", "R/F");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_FALSE(calls[0].hasHeader("Authorization"));
    EXPECT_EQ(calls[1].header("Authorization"), "Bearer standin-token-1");
    const auto exchanges = standin.received("POST", "access_token");
    ASSERT_EQ(exchanges.size(), 1u);
    EXPECT_FALSE(exchanges[0].hasHeader("Authorization"));
    EXPECT_FALSE(exchanges[0].hasHeader("servidorPerfil"));
    EXPECT_FALSE(exchanges[0].hasHeader("db"));
    EXPECT_EQ(exchanges[0].header("Accept-Encoding"), "gzip");
    // The comparison is made after the renewal, so it also relies on ToString giving the same text
    // before and after the new access token is stored.
    EXPECT_EQ(exchanges[0].field("code"), conn.Token.ToString());
    EXPECT_EQ(conn.Token.access_token.AccessToken(), "standin-token-1");
}

TEST_F(Connection, EndlessUnauthorizedEndsWithTheLoopMessageAfterFiveExecutions) {
    // Each 401 but the last leads to an exchange and a resend: five executions with four exchanges
    // between them. After the fifth the call throws instead of returning false, so a caller can
    // tell this case from a refused reply.
    standin.routine("R", "F", Reply::text("nao", 401));
    try {
        sendPacket();
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(),
                     "Requisições em loop. Talvez falte @RestController e @RequestMapping.");
    }
    EXPECT_EQ(standin.count("POST", "R/F"), 5u);
    EXPECT_EQ(standin.count("POST", "access_token"), 4u);
}

TEST_F(Connection, SuccessAfterFourRenewalsIsASuccess) {
    // The other side of the limit tested above: four refusals use up the four renewals, and the
    // fifth execution is still allowed to succeed. A limit one lower would fail here.
    const Reply no = Reply::text("nao", 401);
    standin.routine("R", "F", std::vector<Reply>{no, no, no, no, Reply::json(R"({"RET":0})")});
    EXPECT_TRUE(sendPacket());
    EXPECT_EQ(standin.count("POST", "R/F"), 5u);
}

TEST_F(Connection, ExpiredTokenIsRenewedBeforeTheCallWhenARefreshTokenIsHeld) {
    conn.Token.refresh_token = "refresh-1";
    conn.Token.access_token.SetAccessToken("velho");
    // The token was given 3600 seconds of life two hours before now, so it ran out an hour ago.
    // With a refresh token held, that alone starts the exchange, and the first request to the
    // routine already carries the new bearer without having met a 401.
    conn.Token.access_token.SetExpiresIn(3600, now - 2h);
    standin.routine("R", "F", Reply::json("{}"));
    EXPECT_TRUE(sendPacket());
    EXPECT_EQ(standin.count("POST", "access_token"), 1u);
    EXPECT_EQ(standin.received("POST", "R/F").at(0).header("Authorization"),
              "Bearer standin-token-1");

    // Valid now: the next call goes without an exchange.
    EXPECT_TRUE(sendPacket());
    EXPECT_EQ(standin.count("POST", "access_token"), 1u);
}

TEST_F(Connection, NoExchangeBeforeTheCallWithoutARefreshToken) {
    // Neither an access token nor a refresh token is set here, and the call still goes out as it
    // is. In that state only a 401 from the server leads to an exchange.
    standin.routine("R", "F", Reply::json("{}"));
    EXPECT_TRUE(sendPacket());
    EXPECT_EQ(standin.count("POST", "access_token"), 0u);
}

// ---- Headers, packet form, time-out and addresses ----------------------------------------

TEST_F(Connection, PacketCallCarriesTheHeadersAndTheCleanedPacket) {
    conn.Token.db = 12;
    conn.Token.access_token.SetAccessToken("abc");
    conn.Token.access_token.SetExpiresIn(3600, now);
    standin.routine("TALVERY PDV", "F/1", Reply::json(R"({"RET":0})"));
    EXPECT_TRUE(conn.Requisitar(R"({"A":"","B":"x/y"})", "TALVERY PDV", "F/1", retorno));

    const auto got = standin.received().at(0);
    EXPECT_EQ(got.path, "TALVERY PDV/F/1");  // decoded by the server
    // Cleaning drops the empty field A and writes the slash in B as an escaped one. Both spell the
    // same JSON string, but the comparison is on the bytes sent.
    EXPECT_EQ(got.body, R"({"B":"x\/y"})");
    EXPECT_EQ(got.header("Content-Type"), "application/json");
    EXPECT_EQ(got.header("Accept"), "application/json");
    EXPECT_EQ(got.header("Accept-Encoding"), "gzip");
    EXPECT_EQ(got.header("servidorPerfil"), "0");
    EXPECT_EQ(got.header("db"), "12");
    EXPECT_EQ(got.header("Authorization"), "Bearer abc");
    EXPECT_EQ(retorno, R"({"RET":0})");
}

TEST_F(Connection, NoDbHeaderWhileTheNumberIsZero) {
    standin.routine("R", "F", Reply::json("{}"));
    EXPECT_TRUE(sendPacket());
    // The two numeric headers differ at zero: db is left out, while servidorPerfil goes out as
    // "0", as the test above shows.
    EXPECT_FALSE(standin.received().at(0).hasHeader("db"));
    EXPECT_EQ(standin.received().at(0).body, "{}");
}

TEST_F(Connection, FillsTheTimeZoneOffsetOnce) {
    standin.routine("R", "F", Reply::json("{}"));
    // An empty offset is what asks for filling in. It is computed from the fixture's clock, and a
    // value that is already there, such as the "+0100" below, is left alone.
    conn.Token.timezone_offset = "";
    sendPacket();
    EXPECT_EQ(conn.Token.timezone_offset, FormatarTimezoneOffset(MinutosUtc(now)));
    conn.Token.timezone_offset = "+0100";
    sendPacket();
    EXPECT_EQ(conn.Token.timezone_offset, "+0100");
}

// The rule looks at the value and not at who set it: a caller who writes 30000 on purpose still
// gets 179000, because that number is taken as the default. Any caller who needs a short time-out
// must pick another value.
struct TimeoutCase {
    const char* name;
    int callerTimeoutMs;
    int sentTimeoutMs;
};

class TimeoutRule : public CloudClientTest, public ::testing::WithParamInterface<TimeoutCase> {};

TEST_P(TimeoutRule, DefaultBecomesReadTimeoutOthersStay) {
    standin.routine("R", "F", Reply::json("{}"));
    int seen = 0;
    // The time-out is read in OnBeforeRequest because the replacement has been made by then.
    conn.OnBeforeRequest = [&](http::Request& r) { seen = r.timeoutMs; };
    http::Request req(http::Method::Post, "R/F");
    req.timeoutMs = GetParam().callerTimeoutMs;
    conn.Request(req);
    EXPECT_EQ(seen, GetParam().sentTimeoutMs);
}

INSTANTIATE_TEST_SUITE_P(Timeouts, TimeoutRule,
                         ::testing::Values(TimeoutCase{"Default", 30000, 179000},
                                           TimeoutCase{"CallerChosen", 60000, 60000}),
                         [](const auto& info) { return std::string(info.param.name); });

struct AddressCase {
    const char* name;
    bool local;
    std::string servidor;
    std::string localAddress;
    const char* message;
};

class MissingAddress : public CloudClientTest, public ::testing::WithParamInterface<AddressCase> {};

TEST_P(MissingAddress, FailsBeforeAnyTraffic) {
    const AddressCase& c = GetParam();
    conn.Servico = c.local ? TServidor::servicoLocal : TServidor::servicoRemoto;
    conn.Servidor = c.servidor == "-" ? "" : standin.baseUrl();
    conn.Local = c.localAddress == "-" ? "" : standin.baseUrl();
    try {
        sendPacket();
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), c.message);
    }
    EXPECT_TRUE(standin.received().empty());
}

// Both addresses are required whichever service is chosen: NoLocal fails although the remote
// service is in use, and NoRemoteWhileLocal the other way round. The local one is checked first,
// which decides the message when both are missing.
INSTANTIATE_TEST_SUITE_P(
    Addresses, MissingAddress,
    ::testing::Values(
        AddressCase{"NoLocal", false, "", "-", "Endereço para serviço local não informado."},
        AddressCase{"NoRemote", false, "-", "", "Endereço para serviço remoto não informado."},
        AddressCase{"NoRemoteWhileLocal", true, "-", "",
                    "Endereço para serviço remoto não informado."},
        AddressCase{"NeitherReportsLocalFirst", true, "-", "-",
                    "Endereço para serviço local não informado."}),
    [](const auto& info) { return std::string(info.param.name); });

struct BaseCase {
    const char* name;
    TServidor servico;
    bool resolves;
    bool cloudFront;
    int timeoutMs;
    const char* chosen;  // "servidor", "local", "cloudfront", "fallback"
};

class BaseAddress : public CloudClientTest, public ::testing::WithParamInterface<BaseCase> {};

TEST_P(BaseAddress, FollowsServiceDnsAndTimeout) {
    const BaseCase& c = GetParam();
    // Four stand-ins, one per address, so the one that got the call names the choice.
    CloudStandin local, cloudFront, fallback;
    // Every address can answer the call, so a wrong choice shows up as a wrong name below and not
    // as a connection error.
    for (CloudStandin* s : {&standin, &local, &cloudFront, &fallback}) {
        s->routine("R", "F", Reply::json("{}"));
    }
    // Declared after the stand-ins, so its kept-alive connections close before they stop.
    TJsonConnection client;
    client.Servidor = standin.baseUrl();
    client.Local = local.baseUrl();
    client.ServidorFallback = fallback.baseUrl();
    if (c.cloudFront) client.ServidorCloudFront = cloudFront.baseUrl();
    client.Servico = c.servico;
    client.PermitirHttp = true;  // the stand-ins speak http
    client.resolver = [&](const std::string&) { return c.resolves; };
    http::Request req(http::Method::Post, "R/F");
    req.timeoutMs = c.timeoutMs;
    EXPECT_TRUE(client.Request(req));

    const std::string chosen = standin.count("POST", "R/F")      ? "servidor"
                               : local.count("POST", "R/F")      ? "local"
                               : cloudFront.count("POST", "R/F") ? "cloudfront"
                               : fallback.count("POST", "R/F")   ? "fallback"
                                                                 : "none";
    EXPECT_EQ(chosen, c.chosen);
}

// The rows fix the order of the choice. The local service wins even with an unresolved host and
// CloudFront set. For the remote one, a host that does not resolve leads to the fallback although
// CloudFront is set. CloudFront comes next, but a time-out of 200000 ms passes it over for
// Servidor.
INSTANTIATE_TEST_SUITE_P(
    Choices, BaseAddress,
    ::testing::Values(BaseCase{"LocalService", TServidor::servicoLocal, false, true, 30000,
                               "local"},
                      BaseCase{"Remote", TServidor::servicoRemoto, true, false, 30000, "servidor"},
                      BaseCase{"CloudFrontForTheDefaultTimeout", TServidor::servicoRemoto, true,
                               true, 30000, "cloudfront"},
                      BaseCase{"LongTimeoutSkipsCloudFront", TServidor::servicoRemoto, true, true,
                               200000, "servidor"},
                      BaseCase{"UnresolvedHostUsesTheFallback", TServidor::servicoRemoto, false,
                               true, 30000, "fallback"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Connection, DnsCheckRunsOncePerConnectionOnTheBareHost) {
    std::vector<std::string> looked;
    conn.Servidor = "https://nuvem.exemplo.com.br:443/";
    conn.ServidorFallback = standin.baseUrl();
    conn.resolver = [&](const std::string& host) {
        looked.push_back(host);
        return false;
    };
    standin.routine("R", "F", Reply::json("{}"));
    EXPECT_TRUE(sendPacket());
    EXPECT_TRUE(sendPacket());
    EXPECT_EQ(looked, (std::vector<std::string>{"nuvem.exemplo.com.br"}));
}

struct HostCase {
    const char* address;
    const char* host;
};

class HostForLookup : public ::testing::TestWithParam<HostCase> {};

TEST_P(HostForLookup, IsTheBareHostName) {
    EXPECT_EQ(hostParaConsulta(GetParam().address), GetParam().host);
}

// The port and any path after the host are cut off along with the scheme. A text without a scheme
// is taken as a host name already and comes back unchanged.
INSTANTIATE_TEST_SUITE_P(Addresses, HostForLookup,
                         ::testing::Values(HostCase{"https://nuvem.exemplo:443/", "nuvem.exemplo"},
                                           HostCase{"http://127.0.0.1:8080/", "127.0.0.1"},
                                           HostCase{"https://nuvem.exemplo/", "nuvem.exemplo"},
                                           HostCase{"nuvem.exemplo", "nuvem.exemplo"},
                                           HostCase{"https://nuvem.exemplo/api/v1/",
                                                    "nuvem.exemplo"}),
                         [](const auto& info) {
                             const auto& p = info.param;
                             // GoogleTest accepts only letters, digits and underscores in a test
                             // name, so an address with colons and slashes cannot serve as one as
                             // it stands.
                             return talvery::test::indexedName(info.index, p.address);
                         });

TEST(DnsCheck, LoopbackResolvesAndAnInvalidNameDoesNot) {
    EXPECT_TRUE(DnsResolvivel("localhost"));
    EXPECT_TRUE(DnsResolvivel("127.0.0.1"));
    // A well-formed IPv4 address that still has to give false, so it is not enough that the text
    // can be read as an address. The name below ends in a top-level domain reserved for names that
    // do not exist.
    EXPECT_FALSE(DnsResolvivel("0.0.0.0"));
    EXPECT_FALSE(DnsResolvivel("nao-existe.invalid"));
}

// ---- Decoding ----------------------------------------------------------------------------

TEST_F(Connection, GzipReplyIsDecodedBeforeEvaluation) {
    // A message raises the event even when RET is 0 and the call succeeds, so the event alone does
    // not mean failure. Its text shows that the body was unpacked before it was read.
    standin.routine("R", "F", Reply::json(R"({"RET":0,"MEN":"Operação concluída"})").gzipped());
    EXPECT_TRUE(sendPacket());
    EXPECT_EQ(errors, (std::vector<ErrorEvent>{{"Operação concluída", 0}}));
}

TEST_F(Connection, Latin1ReplyIsConvertedToUtf8) {
    // In Latin-1 the bytes E7, E3 and E1 are ç, ã and á; read as UTF-8 they would be invalid. The
    // charset in the content type decides the conversion, and both retorno and the event get the
    // converted text.
    standin.routine("R", "F",
                    Reply::text("{\"RET\":3,\"MEN\":\"Ca\xE7\xE3o inv\xE1lida\"}", 200,
                                "application/json; charset=ISO-8859-1"));
    EXPECT_FALSE(sendPacket());
    EXPECT_EQ(retorno, R"({"RET":3,"MEN":"Cação inválida"})");
    EXPECT_EQ(errors, (std::vector<ErrorEvent>{{"Cação inválida", 3}}));
}

// ---- Evaluation --------------------------------------------------------------------------

struct EvalCase {
    const char* name;
    int status;
    const char* body;
    bool result;
    std::vector<ErrorEvent> events;
};

class Evaluation : public CloudClientTest, public ::testing::WithParamInterface<EvalCase> {};

TEST_P(Evaluation, GivesResultAndErrorEvent) {
    const EvalCase& c = GetParam();
    // The error-code header matters to the 500 row: it makes that reply final, where it would
    // otherwise be repeated with waits. The rows can then differ in evaluation alone.
    standin.routine("R", "F",
                    Reply::json(c.body, c.status).withHeader("X-Zerbanto-Erro-Codigo", "1"));
    EXPECT_EQ(sendPacket(), c.result);
    EXPECT_EQ(errors, c.events);
}

// RET counts as zero also when it is the text "0". RET 1 fails only with a DET or MEN beside it:
// with neither, the call succeeds without an event. A DET array is reported as its JSON text.
// Status 400 gives false even with RET 0, though the event still carries that 0.
INSTANTIATE_TEST_SUITE_P(
    Replies, Evaluation,
    ::testing::Values(
        EvalCase{"RetZeroTextWithMessage", 200, R"({"RET":"0","MEN":"ok"})", true, {{"ok", 0}}},
        EvalCase{
            "RetOneWithArray", 200, R"({"RET":1,"DET":["a","b"]})", false, {{R"(["a","b"])", 1}}},
        EvalCase{"NoDetNorMenIsSuccess", 200, R"({"RET":1,"OBJ":{}})", true, {}},
        EvalCase{"BadRequestWithMessage", 400, R"({"RET":0,"MEN":"x"})", false, {{"x", 0}}},
        EvalCase{"ServerErrorPlainText", 500, "falhou", false, {{"falhou", 500}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The reply goes to the caller as the client read it, so that it is not parsed again: the
// reading of the text handed back (bad bytes decoded), of the last reply after a question.
struct ReadCase {
    const char* name;
    std::vector<Reply> replies;
    std::optional<json::Value> expected;
};

class ReplyRead : public CloudClientTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ReplyRead, IsHandedOnWithTheText) {
    const ReadCase& c = GetParam();
    standin.routine("R", "F", c.replies);
    conn.questioner = [](const Question&) { return DialogButton::Yes; };
    // Filled beforehand so that a call which leaves it untouched cannot pass. This matters for
    // NotJson, where the old value has to be replaced by nullopt.
    std::optional<json::Value> lido = json::Value::string("antes");
    conn.Requisitar("{}", "R", "F", retorno, false, &lido);
    EXPECT_EQ(lido, c.expected);
    EXPECT_EQ(lido, json::tryParse(retorno));
}

// The byte FF cannot occur in UTF-8, so it becomes the replacement character EF BF BD in the text
// and in the reading alike. In the last row the question is answered with Yes, the request is
// resent, and the second reply is the one handed back.
INSTANTIATE_TEST_SUITE_P(
    Replies, ReplyRead,
    ::testing::Values(
        ReadCase{"Object",
                 {Reply::json(R"({"RET":0,"OBJ":{"A":1}})")},
                 json::parse(R"({"RET":0,"OBJ":{"A":1}})")},
        ReadCase{"BadByteDecoded",
                 {Reply::json("{\"A\":\"x\xFFy\"}")},
                 json::parse("{\"A\":\"x\xEF\xBF\xBDy\"}")},
        ReadCase{"NotJson",
                 {Reply::text("falhou", 500).withHeader("X-Zerbanto-Erro-Codigo", "1")},
                 std::nullopt},
        ReadCase{"LastAfterAQuestion",
                 {Reply::text("Confirma?", 200).withHeader("X-Zerbanto-Pergunta-Tag", "X-R"),
                  Reply::json(R"({"RET":0,"B":2})")},
                 json::parse(R"({"RET":0,"B":2})")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Connection, NonIntegerRetFailsTheCall) {
    // Text is accepted for RET when it is a number, as "0" is in the rows above. "abc" is not, and
    // the error leaves the call instead of turning into false.
    standin.routine("R", "F", Reply::json(R"({"RET":"abc","MEN":"x"})"));
    EXPECT_THROW(sendPacket(), ConversionError);
}

TEST_F(Connection, RequestTaggedOneIsNotEvaluated) {
    standin.routine("R", "F", Reply::json(R"({"RET":0,"MEN":"x"})", 400));
    http::Request req(http::Method::Post, "R/F");
    // Untagged, this body and status raise the event {"x", 0}, as the BadRequestWithMessage row
    // shows. The tag removes the event only: the result still follows from the status 400.
    req.tag = kTagSemAvaliacao;
    EXPECT_FALSE(conn.Request(req));
    EXPECT_TRUE(errors.empty());
}

TEST_F(Connection, EventsAroundTheExecution) {
    // The 503 forces a second execution, yet each event is expected once: they surround the whole
    // call and not each attempt. OnBeforeRequest already finds the added headers, and
    // OnAfterRequest sees the last reply, never the 503.
    standin.routine("R", "F", std::vector<Reply>{Reply::text("x", 503), Reply::json("{}")});
    int before = 0;
    int after = 0;
    conn.OnBeforeRequest = [&](http::Request& r) {
        ++before;
        EXPECT_EQ(r.findParam("servidorPerfil")->value, "0");
    };
    conn.OnAfterRequest = [&](http::Request& r) {
        ++after;
        EXPECT_EQ(r.response->status, 200);
    };
    EXPECT_TRUE(sendPacket());
    EXPECT_EQ(before, 1);
    EXPECT_EQ(after, 1);
}

// ---- Questions and dialogues ------------------------------------------------------------

TEST_F(Connection, HeaderQuestionAnsweredNoIsResentWithTheAnswerHeader) {
    // The tag header's value names the header that will carry the answer, the config header gives
    // the dialogue's style, and the body is the question. No is an answer like Yes: the request is
    // resent with "N" rather than dropped.
    standin.routine("R", "F",
                    std::vector<Reply>{Reply::text("Confirma o envio?", 200)
                                           .withHeader("X-Zerbanto-Pergunta-Tag", "X-Resposta")
                                           .withHeader("X-Zerbanto-Pergunta-Config", "4"),
                                       Reply::json(R"({"RET":0})")});
    std::vector<Question> asked;
    conn.questioner = [&](const Question& q) {
        asked.push_back(q);
        return DialogButton::No;
    };
    EXPECT_TRUE(sendPacket());

    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].caption, "Talvery Automação");
    EXPECT_EQ(asked[0].text, "Confirma o envio?");
    EXPECT_EQ(asked[0].style, 4);
    const auto calls = standin.received("POST", "R/F");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_FALSE(calls[0].hasHeader("X-Resposta"));
    EXPECT_EQ(calls[1].header("X-Resposta"), "N");
    EXPECT_EQ(calls[1].header("servidorPerfil"), "0");
}

TEST_F(Connection, ServiceQuestionerAnswersCancelAndLogsTheQuestion) {
    standin.routine("R", "F",
                    Reply::text("Apagar tudo?", 200).withHeader("X-Zerbanto-Pergunta-Tag", "X-R"));
    // The test sets no questioner of its own. Cancel, unlike No, ends the call: nothing is resent
    // and the result is false although the status was 200.
    EXPECT_FALSE(sendPacket());
    EXPECT_EQ(standin.count("POST", "R/F"), 1u);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("Apagar tudo?"), std::string::npos);
}

TEST_F(Connection, BodyQuestionOnAPutArrayAddsTheAnswerToItsObject) {
    // Here the question is in the body: TAG names the field that will hold the answer, and PER is
    // the text. No CONFIG is given, so the style falls back to 262179. The answer "S" goes into
    // the object inside the array, and the array around it stays.
    standin.route("PUT", "CLIENTE",
                  std::vector<Reply>{Reply::json(R"({"TAG":"CONFIRMA","PER":"Substituir?"})"),
                                     Reply::json(R"({"RET":0})")});
    std::vector<Question> asked;
    conn.questioner = [&](const Question& q) {
        asked.push_back(q);
        return DialogButton::Yes;
    };
    http::Request req(http::Method::Put, "CLIENTE");
    req.setBody(R"([{"A":1}])", "application/json");
    EXPECT_TRUE(conn.Requisitar(req));

    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].caption, "Talvery Automacao");
    EXPECT_EQ(asked[0].text, "Substituir?");
    EXPECT_EQ(asked[0].style, 262179);
    const auto calls = standin.received("PUT", "CLIENTE");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].body, R"([{"A":1,"CONFIRMA":"S"}])");
}

TEST_F(Connection, BodyQuestionOnADeleteAlsoSendsTheAnswerAsAField) {
    // A null PER gives an empty question text instead of an error, and CONFIG replaces the default
    // style. For a DELETE the answer travels twice, in the JSON body and as a field of the same
    // name.
    standin.route("DELETE", "CLIENTE/{id}",
                  std::vector<Reply>{Reply::json(R"({"TAG":"OK_APAGAR","PER":null,"CONFIG":3})"),
                                     Reply::json(R"({"RET":0})")});
    std::vector<Question> asked;
    conn.questioner = [&](const Question& q) {
        asked.push_back(q);
        return DialogButton::Ok;
    };
    http::Request req(http::Method::Delete, "CLIENTE/{id}");
    req.addParam(http::ParamKind::UrlSegment, "id", "5");
    req.setBody(R"({"ID":5})", "application/json");
    EXPECT_TRUE(conn.Request(req));

    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text, "");
    EXPECT_EQ(asked[0].style, 3);
    const auto calls = standin.received("DELETE", "CLIENTE/5");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].body, R"({"ID":5,"OK_APAGAR":"OK"})");
    EXPECT_EQ(calls[1].field("OK_APAGAR"), "OK");
}

TEST_F(Connection, HeaderQuestionWinsOverAnOptionList) {
    // The first reply qualifies both as a header question and, through LIS, as an option list.
    // Only the question may be put; the second reply has neither and ends the call.
    standin.routine(
        "R", "F",
        std::vector<Reply>{
            Reply::json(R"({"LIS":[1,2]})").withHeader("X-Zerbanto-Pergunta-Tag", "X-R"),
            Reply::json("{}")});
    bool optionAsked = false;
    conn.OnSetOpcao = [&](std::string&, const std::string&, bool&) { optionAsked = true; };
    conn.questioner = [](const Question&) { return DialogButton::Yes; };
    EXPECT_TRUE(sendPacket());
    EXPECT_FALSE(optionAsked);
}

TEST_F(Connection, UnconfirmedOptionGivesFalseButReplacesTheBody) {
    standin.routine("R", "F", Reply::json(R"({"LIS":["a"]})"));
    std::string lastRequest;
    // The handler may rewrite the request body in place and is given the reply that holds the
    // options. Its change stays in req even when confirmado is false, so a caller who sends the
    // same request again sends X as 2; the call itself resends nothing.
    conn.OnSetOpcao = [&](std::string& pacote, const std::string& last, bool& confirmado) {
        EXPECT_EQ(pacote, R"({"X":1})");
        lastRequest = last;
        pacote = R"({"X":2})";
        confirmado = false;
    };
    http::Request req(http::Method::Post, "R/F");
    req.setBody(R"({"X":1})", "application/json");
    EXPECT_FALSE(conn.Request(req));
    EXPECT_EQ(lastRequest, R"({"LIS":["a"]})");
    EXPECT_EQ(req.firstBody()->value, R"({"X":2})");
    EXPECT_EQ(standin.count("POST", "R/F"), 1u);
}

TEST_F(Connection, InputDialogueWithoutHandlerGivesFalse) {
    // With no OnSetInput handler nobody can confirm, and the call ends as an unconfirmed one does,
    // whatever the status.
    standin.routine("R", "F", Reply::json("{}").withHeader("X-Zerbanto-Input-Type", "texto"));
    EXPECT_FALSE(sendPacket());
}

TEST_F(Connection, ConfirmedInputResendsTheChangedRequest) {
    standin.routine("R", "F",
                    std::vector<Reply>{Reply::json("{}").withHeader("X-Zerbanto-Input-Type", "t"),
                                       Reply::json("{}")});
    // The handler changes the request itself, and that same request is sent again once confirmado
    // is true. The second reply has no input header, which ends the dialogue.
    conn.OnSetInput = [](http::Request& r, bool& confirmado) {
        r.setHeader("X-Entrada", "42");
        confirmado = true;
    };
    EXPECT_TRUE(sendPacket());
    EXPECT_EQ(standin.received().back().header("X-Entrada"), "42");
}

TEST_F(Connection, ServerThatKeepsAskingCannotHoldTheCall) {
    // The same question comes back after every answer. The call allows kMaxReenviosDialogo resends
    // after the first send, then gives false and logs why, so it ends even though the questioner
    // always says Yes.
    standin.routine("R", "F",
                    Reply::text("De novo?", 200).withHeader("X-Zerbanto-Pergunta-Tag", "X-R"));
    conn.questioner = [](const Question&) { return DialogButton::Yes; };
    EXPECT_FALSE(sendPacket());
    EXPECT_EQ(standin.count("POST", "R/F"), static_cast<std::size_t>(kMaxReenviosDialogo) + 1);
    ASSERT_FALSE(logged.empty());
    EXPECT_NE(logged.back().find("reenviada"), std::string::npos);
}

// ---- The copy another thread builds its client from ----------------------------------------

// The owner renews its token and address while another thread copies them: each copy must be
// one whole state, never the address of one and the token of another. The texts are long so
// that a copy made without the lock would be caught half-way.
TEST(CopiaCliente, AnotherThreadAlwaysGetsOneWholeState) {
    constexpr int kRenovacoes = 20000;
    // The number at the end makes each state unique, since the letters repeat every 26: estado(1)
    // and estado(27) both begin with 512 times b, but end in 1 and 27.
    const auto estado = [](int n) { return std::string(512, char('a' + n % 26)) + std::to_string(n); };
    TJsonConnection dono;
    CopiaCliente copia;
    dono.Servidor = estado(0);
    dono.Token.refresh_token = estado(0);
    dono.Token.usuario = 0;
    // The first state is published before the reader starts, so its very first copy already has to
    // pass the check.
    copia.publicar(dono);

    std::atomic<bool> fim{false};
    std::atomic<int> inconsistentes{0};
    std::thread leitor([&] {
        // The reader fills a connection of its own; copia is the only object of the two
        // connections' traffic that both threads touch.
        TJsonConnection proprio;
        while (!fim) {
            copia.aplicar(proprio);
            // Two checks are needed: the first finds an address and a token from different states,
            // the second finds two matching texts beside the usuario of another state.
            if (proprio.Servidor != proprio.Token.refresh_token ||
                proprio.Servidor != estado(proprio.Token.usuario)) {
                ++inconsistentes;
            }
        }
    });
    for (int n = 1; n <= kRenovacoes; ++n) {
        // The owner's fields may be half changed between these lines, because no other thread
        // reads dono. The reader can see a new state only through publicar, which therefore has to
        // come after all three.
        dono.Servidor = estado(n);
        dono.Token.refresh_token = estado(n);
        dono.Token.usuario = n;
        copia.publicar(dono);
    }
    // The reader loops until this is set, so it has to come before the join. The counter is read
    // after the join, when no more can be added.
    fim = true;
    leitor.join();
    EXPECT_EQ(inconsistentes, 0);

    TJsonConnection ultimo;
    // Once the renewals are over a copy must give the last state, not an earlier one: usuario
    // 20000, and the text of 512 times g followed by 20000.
    copia.aplicar(ultimo);
    EXPECT_EQ(ultimo.Token.usuario, kRenovacoes);
    EXPECT_EQ(ultimo.Servidor, estado(kRenovacoes));
}

}  // namespace
}  // namespace talvery::cloud::testing
