// The HTTP layer against the cloud stand-in: URLs, parameters, decoding, error kinds, TLS.
#include "platform/http/client.hpp"

#include <gtest/gtest.h>

#include "platform/http/charset.hpp"
#include "standin/cloud_standin.hpp"
#include "standin/gzip.hpp"
#include "support/tls_certificate.hpp"

namespace talvery::http {
namespace {

using standin::CloudStandin;
using standin::Fault;
using standin::kNotJsonBody;
using standin::Reply;

// One call of Client::buildUrl: the base, the resource template and the parameters that go in, and
// the exact URL that must come out. The name becomes the test's name, so it must be unique in the
// table and hold only letters, digits and underscores.
struct UrlCase {
    const char* name;
    const char* base;
    Method method;
    const char* resource;
    std::vector<Param> params;
    const char* url;
};

class UrlBuilding : public ::testing::TestWithParam<UrlCase> {};

TEST_P(UrlBuilding, JoinsBaseAndFilledTemplate) {
    const UrlCase& c = GetParam();
    Request req(c.method, c.resource);
    // The parameters are added in table order, and the query keeps that order: cpf comes before x
    // in the expected URL.
    for (const auto& p : c.params) req.addParam(p.kind, p.name, p.value, p.contentType);
    EXPECT_EQ(Client::buildUrl(c.base, req), c.url);
}

// Segment values are encoded byte by byte: in "A/B?ç" the slash becomes %2F, so it cannot open a
// new segment, the question mark %3F, and ç, two bytes in UTF-8, %C3%A7. In a query value "1&2"
// becomes 1%262, so it stays one field. Where QueryOrForm fields go depends on the request: a GET
// puts them in the query, a POST without a body leaves them out of the URL, and a POST with a Body
// parameter puts them back in the query.
INSTANTIATE_TEST_SUITE_P(
    Urls, UrlBuilding,
    ::testing::Values(UrlCase{"OneSlashBetween",
                              "http://h:8080/",
                              Method::Post,
                              "/access_token",
                              {},
                              "http://h:8080/access_token"},
                      UrlCase{"SlashAddedWhenMissing",
                              "http://h",
                              Method::Post,
                              "access_token",
                              {},
                              "http://h/access_token"},
                      UrlCase{"SegmentsPercentEncoded",
                              "https://h/",
                              Method::Post,
                              "{rotina}/{funcao}",
                              {{ParamKind::UrlSegment, "rotina", "TALVERY PDV", ""},
                               {ParamKind::UrlSegment, "funcao", "A/B?ç", ""}},
                              "https://h/TALVERY%20PDV/A%2FB%3F%C3%A7"},
                      UrlCase{"GetFieldsInQuery",
                              "http://h/",
                              Method::Get,
                              "CLIENTE/CONSULTAR/PDV",
                              {{ParamKind::QueryOrForm, "cpf", "1&2", ""},
                               {ParamKind::QueryOrForm, "x", "y", ""}},
                              "http://h/CLIENTE/CONSULTAR/PDV?cpf=1%262&x=y"},
                      UrlCase{"PostWithoutBodySendsFieldsAsForm",
                              "http://h/",
                              Method::Post,
                              "access_token",
                              {{ParamKind::QueryOrForm, "code", "{}", ""}},
                              "http://h/access_token"},
                      UrlCase{"PostWithBodyKeepsFieldsInQuery",
                              "http://h/",
                              Method::Post,
                              "R",
                              {{ParamKind::Body, "body", "{}", "application/json"},
                               {ParamKind::QueryOrForm, "TAG", "S", ""}},
                              "http://h/R?TAG=S"},
                      UrlCase{"UnknownPlaceholderStays",
                              "http://h/",
                              Method::Get,
                              "{rotina}",
                              {},
                              "http://h/{rotina}"}),
    [](const auto& info) { return std::string(info.param.name); });

// Setting a header again under another casing overwrites the entry where it stands: of three calls
// two entries remain, and the first one, index 0, now has the later spelling and value.
TEST(RequestParams, SameNameReplacesIgnoringCase) {
    Request req(Method::Post, "R");
    req.setHeader("Authorization", "Bearer a");
    req.setHeader("servidorPerfil", "0");
    req.setHeader("authorization", "Bearer b");
    // ASSERT stops the test here, because the lines below index into the list.
    ASSERT_EQ(req.params().size(), 2u);
    EXPECT_EQ(req.params()[0].name, "authorization");
    EXPECT_EQ(req.params()[0].value, "Bearer b");
}

TEST(HttpClient, SendsMethodHeadersBodyAndReadsHeadersIgnoringCase) {
    CloudStandin standin;
    // The route is the filled path, while the request below is written with the {id} template, so
    // the reply is found only if the segment was put in before sending.
    standin.route("PUT", "CLIENTE/9",
                  Reply::json(R"({"RET":0})").withHeader("X-Zerbanto-Input-Type", "t"));
    Client client;
    Request req(Method::Put, "CLIENTE/{id}");
    req.addParam(ParamKind::UrlSegment, "id", "9");
    req.setHeader("db", "3");
    req.setBody(R"([{"A":1}])", "application/json");
    req.accept = "application/json";
    const Response resp = client.execute(standin.baseUrl(), req);

    EXPECT_EQ(resp.status, 200);
    EXPECT_EQ(resp.header("x-zerbanto-input-type"), "t");
    EXPECT_FALSE(resp.hasHeader("X-Zerbanto-Pergunta-Tag"));
    EXPECT_EQ(resp.mediaType(), "application/json");
    // Should no request have arrived, at(0) throws and fails the test instead of reading past the
    // end.
    const auto got = standin.received().at(0);
    EXPECT_EQ(got.method, "PUT");
    EXPECT_EQ(got.body, R"([{"A":1}])");
    EXPECT_EQ(got.header("Content-Type"), "application/json");
    EXPECT_EQ(got.header("Accept"), "application/json");
    EXPECT_EQ(got.header("db"), "3");
    // libcurl can add "Expect: 100-continue" by itself and then hold the body back while it waits
    // for the server's go-ahead; the request must go out without it.
    EXPECT_FALSE(got.hasHeader("Expect"));
}

// A CR LF ends a header line, so this value would reach the server as TAG: S followed by a
// separate X-Injetado header. The empty record shows that the call is refused before a request is
// sent, not after.
TEST(HttpClient, RefusesHeaderValuesThatWouldStartAnotherHeader) {
    CloudStandin standin;
    Client client;
    Request req(Method::Get, "X");
    req.setHeader("TAG", "S\r\nX-Injetado: 1");
    EXPECT_THROW(client.execute(standin.baseUrl(), req), Error);
    EXPECT_TRUE(standin.received().empty());
}

struct DecodeCase {
    const char* name;
    Reply reply;
    const char* expected;
};

class ReplyDecoding : public ::testing::TestWithParam<DecodeCase> {};

// The coding has to be undone before the charset is read: for Latin1Gzipped the inflated bytes are
// "a" and E9, and only then does E9 become é.
TEST_P(ReplyDecoding, GivesUtf8Text) {
    CloudStandin standin;
    standin.route("GET", "T", GetParam().reply);
    Client client;
    Request req(Method::Get, "T");
    req.acceptEncoding = "gzip";
    EXPECT_EQ(client.execute(standin.baseUrl(), req).content, GetParam().expected);
}

// Under ISO-8859-1 each byte is one character, so E7 and E3 come out as ç and ã, two bytes each in
// UTF-8. In the last row the same kind of byte stands in UTF-8 JSON: E9 would open a three-byte
// character, but a quote follows, so that byte alone is replaced and the quote survives.
INSTANTIATE_TEST_SUITE_P(
    Bodies, ReplyDecoding,
    ::testing::Values(
        DecodeCase{"GzipJson", Reply::json(R"({"MEN":"Operação"})").gzipped(),
                   R"({"MEN":"Operação"})"},
        DecodeCase{"Latin1Text",
                   Reply::text("Opera\xE7\xE3o", 200, "text/plain; charset=ISO-8859-1"),
                   "Operação"},
        DecodeCase{"Latin1JsonQuotedCharset",
                   Reply::text("{\"A\":\"\xC1\"}", 200, "application/json; charset=\"iso-8859-1\""),
                   R"({"A":"Á"})"},
        DecodeCase{"Latin1Gzipped",
                   Reply::text("a\xE9", 200, "application/json;charset=ISO-8859-1").gzipped(),
                   "aé"},
        DecodeCase{"NoCharsetIsUtf8", Reply::text("ação", 200, "text/plain"), "ação"},
        DecodeCase{"BadByteInUtf8JsonIsReplaced",
                   Reply::json("{\"A\":\"a\xE9\"}").gzipped(), "{\"A\":\"a\uFFFD\"}"}),
    [](const auto& info) { return std::string(info.param.name); });

// The parameter's name is matched in any case and other parameters are passed over. Quotes are
// taken off, the value keeps its own casing, and a type without the parameter gives an empty
// string.
TEST(Charset, ReadsTheCharsetParameter) {
    EXPECT_EQ(charsetOf("text/html; charset=ISO-8859-1"), "ISO-8859-1");
    EXPECT_EQ(charsetOf("application/json;boundary=x; Charset=\"utf-8\""), "utf-8");
    EXPECT_EQ(charsetOf("application/json"), "");
}

// Raw body bytes with the charset as declared, and the expected UTF-8. The body is a C string, so
// a row cannot hold a zero byte.
struct BadBytesCase {
    const char* name;
    const char* body;
    const char* charset;
    const char* expected;
};

class BadBytes : public ::testing::TestWithParam<BadBytesCase> {};

// Each byte that is no character of the reply's charset becomes U+FFFD; the rest is kept.
TEST_P(BadBytes, BecomeTheReplacementCharacter) {
    EXPECT_EQ(toUtf8(GetParam().body, GetParam().charset), GetParam().expected);
}

// In "S\xC3O" the byte C3 opens a two-byte character that O cannot finish, so C3 alone is replaced
// and O is kept. C0 AF gives two marks, one for each byte. In the block rows FF sits at index 15,
// the last byte of the second block of eight, and ç takes indexes 7 and 8, on both sides of the
// first edge. Some literals are split, as in "\xFE" "b", because a hex escape would otherwise take
// the b as one more digit.
INSTANTIATE_TEST_SUITE_P(
    Bodies, BadBytes,
    ::testing::Values(
        BadBytesCase{"Utf8Valid", "a\xC3\xA7\xC3\xA3o", "", "a\xC3\xA7\xC3\xA3o"},
        BadBytesCase{"Utf8Latin1Byte", "{\"A\":\"S\xC3O\"}", "", "{\"A\":\"S\uFFFDO\"}"},
        BadBytesCase{"Utf8DeclaredTwoBadBytes", "a\xFF\xFE" "b", "UTF-8", "a\uFFFD\uFFFDb"},
        BadBytesCase{"Utf8CutAtTheEnd", "fim\xC3", "utf8", "fim\uFFFD"},
        BadBytesCase{"Utf8Overlong", "\xC0\xAF", "", "\uFFFD\uFFFD"},
        // Long ASCII runs are checked eight bytes at a time: a bad byte or a character across
        // the edge of such a block is found all the same.
        BadBytesCase{"Utf8BadByteInALongRun", "abcdefghijklmno\xFFpq", "", "abcdefghijklmno\uFFFDpq"},
        BadBytesCase{"Utf8CharacterAcrossABlock", "abcdefg\xC3\xA7hijklmnopq", "",
                     "abcdefg\xC3\xA7hijklmnopq"},
        BadBytesCase{"Utf8CutCharacterEndsABlock", "abcdefg\xC3" "hijklmnop", "",
                     "abcdefg\uFFFDhijklmnop"},
        BadBytesCase{"AsciiHighByte", "a\xE9" "b", "US-ASCII", "a\uFFFDb"},
        BadBytesCase{"Latin1HasNoBadByte", "a\xE9", "ISO-8859-1", "a\u00E9"},
        BadBytesCase{"UnknownCharsetReadAsUtf8", "\xE9", "x-no-such-charset", "\uFFFD"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HttpClient, SlowReplyRaisesReceiveTimeout) {
    CloudStandin standin;
    standin.route("GET", "LENTO", Reply::json("{}").delayed(std::chrono::seconds(30)));
    Client client;
    Request req(Method::Get, "LENTO");
    // 150 ms against a reply held for 30 seconds: the gap is wide enough that a slow machine
    // cannot change the outcome.
    req.timeoutMs = 150;
    EXPECT_THROW(client.execute(standin.baseUrl(), req), ReceiveTimeoutError);
}

TEST(HttpClient, RefusedConnectionIsATransportErrorNotATimeout) {
    std::string base;
    {
        CloudStandin standin;
        base = standin.baseUrl();
    }  // the port is free again, nobody listens
    Client client;
    Request req(Method::Get, "X");
    // Handlers are tried from top to bottom, so the two specific kinds stand ahead of
    // TransportError; the general handler placed first would take any error that is also a
    // TransportError and hide which kind it was.
    try {
        client.execute(base, req);
        FAIL() << "no error";
    } catch (const ReceiveTimeoutError&) {
        FAIL() << "reported as a time-out";
    } catch (const DnsError&) {
        FAIL() << "reported as a DNS failure";
    } catch (const TransportError& e) {
        EXPECT_EQ(e.curlCode(), CURLE_COULDNT_CONNECT);
    }
}

// The error a call ended with, by its kind; "success" when it returned a response.
template <typename Call>
std::string outcome(Call&& call) {
    // The specific kinds must stay above TransportError, or an error that belongs to both would be
    // named by the general one. Exceptions of other types are not caught here and fail the calling
    // test.
    try {
        call();
        return "success";
    } catch (const ReceiveTimeoutError&) {
        return "receive time-out";
    } catch (const DecodingError&) {
        return "decoding error";
    } catch (const DnsError&) {
        return "DNS error";
    } catch (const TransportError&) {
        return "transport error";
    }
}

struct FaultCase {
    const char* name;
    Reply reply;
    const char* expected;
    std::size_t recorded;  // requests the stand-in saw for one call on a fresh connection
};

class StandinFault : public ::testing::TestWithParam<FaultCase> {};

// Each fault the stand-in puts on the wire reaches the caller as its own error, on a fresh
// connection and on one kept alive from an earlier call, and never as a response.
TEST_P(StandinFault, IsSeenAsItsError) {
    const FaultCase& c = GetParam();
    CloudStandin standin;
    standin.route("POST", "BOM", Reply::json(R"({"RET":0})"));
    standin.route("POST", "FALHA", c.reply);
    // Sends the same POST to either route, so the resource and the client's connection are all
    // that differ between calls.
    auto call = [&](Client& client, const char* resource) {
        Request req(Method::Post, resource);
        req.setBody(R"({"VENDA":[{"ID":1}]})", "application/json");
        req.acceptEncoding = "gzip";
        // Only a delayed reply gets the short time-out; the other rows have ten seconds, so a
        // time-out there would not be mistaken for the expected fault. In the delayed row the call
        // to BOM runs under 150 ms as well.
        req.timeoutMs = c.reply.delay.count() > 0 ? 150 : 10000;
        return client.execute(standin.baseUrl(), req);
    };

    Client fresh;
    EXPECT_EQ(outcome([&] { call(fresh, "FALHA"); }), c.expected) << "fresh connection";
    // Counted before the second client starts, since its own call to FALHA would add to the
    // number.
    EXPECT_EQ(standin.count("POST", "FALHA"), c.recorded);

    Client kept;
    // This good call leaves an open connection in the client, so that the fault below can strike a
    // connection already in use.
    EXPECT_EQ(call(kept, "BOM").status, 200);
    EXPECT_EQ(outcome([&] { call(kept, "FALHA"); }), c.expected) << "kept-alive connection";
}

// CloseBeforeReading expects no recorded request because the connection ends before one is read;
// the others record one. Where the damage lies decides the error: a connection cut in mid-body is
// a transport error even when the body is gzipped, while a truncated or broken gzip stream is a
// decoding error.
INSTANTIATE_TEST_SUITE_P(
    Faults, StandinFault,
    ::testing::Values(
        FaultCase{"CloseBeforeReading",
                  Reply::json(R"({"RET":0})").failing(Fault::CloseBeforeReading),
                  "transport error", 0},
        FaultCase{"CloseWithoutReply",
                  Reply::json(R"({"RET":0})").failing(Fault::CloseWithoutReply),
                  "transport error", 1},
        FaultCase{"CloseMidBody",
                  Reply::json(R"({"RET":0,"MEN":"metade"})").failing(Fault::CloseMidBody),
                  "transport error", 1},
        FaultCase{"CloseMidGzippedBody",
                  Reply::json(R"({"RET":0,"MEN":"metade"})")
                      .gzipped()
                      .failing(Fault::CloseMidBody),
                  "transport error", 1},
        FaultCase{"StalledReply", Reply::json(R"({"RET":0})").delayed(std::chrono::seconds(30)),
                  "receive time-out", 1},
        FaultCase{"TruncatedGzip",
                  Reply::json(R"({"RET":0,"MEN":"cortado"})").failing(Fault::TruncatedGzip),
                  "decoding error", 1},
        FaultCase{"BrokenGzip",
                  Reply::json(R"({"RET":0,"MEN":"danificado"})").failing(Fault::BrokenGzip),
                  "decoding error", 1}),
    [](const auto& info) { return std::string(info.param.name); });

// 1 MiB, or 1048576 bytes. The error texts checked below spell this number out, so a change here
// must be made there too.
constexpr std::size_t kLimit = std::size_t{1} << 20;

// Made when a test first asks for it, not at every start of the test program.
Reply gzipBomb() {
    // The static is built once, on the first call, and later calls reuse it. It inflates to 512
    // MiB, 512 times kLimit, through two layers, which is why the reply is labelled "gzip, gzip".
    static const std::string body = standin::gzipBomb(std::size_t{512} << 20, 2);
    return Reply::json(body).encodedAs("gzip, gzip");
}

// One reply size or shape against kLimit, with the outcome and curl code it must lead to.
struct LimitCase {
    const char* name;
    // A function rather than a Reply, so that megabyte bodies are built when their test runs and
    // not when the table is registered. Lambdas without captures convert to this pointer type, so
    // one with a capture would not compile here.
    Reply (*reply)();
    const char* expected;  // the outcome of the call
    int curlCode;          // of the error; 0 for a response
};

class ReplyLimit : public ::testing::TestWithParam<LimitCase> {};

// A reply past the client's limit, announced, endless or inflating, ends the call with the
// transport error (bytes received) or the decoding error (bytes inflated) as soon as it passes
// it, whatever the time-out; the client's next call is served as usual.
TEST_P(ReplyLimit, EndsTheCallAtTheLimit) {
    const LimitCase& c = GetParam();
    CloudStandin standin;
    standin.route("GET", "GRANDE", c.reply());
    standin.route("GET", "BOM", Reply::json(R"({"RET":0})"));
    Client client;
    client.setReplyLimit(kLimit);
    Request req(Method::Get, "GRANDE");
    req.acceptEncoding = "gzip";
    // Nearly three minutes, so that the endless reply is ended by the limit and not by the
    // time-out, which would not give the size code the table expects.
    req.timeoutMs = 179000;
    std::string what = "success";
    int code = 0;
    try {
        // A response counts as success only at exactly kLimit bytes, so a body silently cut short
        // fails here.
        EXPECT_EQ(client.execute(standin.baseUrl(), req).content.size(), kLimit);
    } catch (const DecodingError& e) {
        what = "decoding error";
        code = e.curlCode();
        EXPECT_NE(std::string(e.what()).find("limite de 1048576 bytes"), std::string::npos)
            << e.what();
    } catch (const TransportError& e) {
        what = "transport error";
        code = e.curlCode();
        EXPECT_NE(std::string(e.what()).find("limite de 1048576 bytes"), std::string::npos)
            << e.what();
    }
    EXPECT_EQ(what, c.expected);
    EXPECT_EQ(code, c.curlCode);
    // A reply refused for its size must not be asked for a second time.
    EXPECT_EQ(standin.count("GET", "GRANDE"), 1u);

    Request next(Method::Get, "BOM");
    EXPECT_EQ(client.execute(standin.baseUrl(), next).content, R"({"RET":0})");
}

// The limit is inclusive: kLimit bytes pass and kLimit + 1 do not. A run of one letter gzips to
// far less than the limit, so in the gzipped rows the count of received bytes never trips; the
// 1048577 inflated bytes do, hence the decoding error.
INSTANTIATE_TEST_SUITE_P(
    Replies, ReplyLimit,
    ::testing::Values(
        // The JSON content type is one the stand-in's server never compresses on its own.
        LimitCase{"AtTheLimit", [] { return Reply::json(std::string(kLimit, 'a')); }, "success", 0},
        LimitCase{"AnnouncedPastTheLimit", [] { return Reply::json(std::string(kLimit + 1, 'a')); },
                  "transport error", CURLE_FILESIZE_EXCEEDED},
        LimitCase{"EndlessBody", [] { return Reply::json("").failing(Fault::EndlessBody); },
                  "transport error", CURLE_FILESIZE_EXCEEDED},
        LimitCase{"GzippedAtTheLimit",
                  [] { return Reply::json(std::string(kLimit, 'a')).gzipped(); }, "success", 0},
        LimitCase{"GzippedPastTheLimit",
                  [] { return Reply::json(std::string(kLimit + 1, 'a')).gzipped(); },
                  "decoding error", CURLE_BAD_CONTENT_ENCODING},
        LimitCase{"StackedGzipBomb", gzipBomb, "decoding error", CURLE_BAD_CONTENT_ENCODING}),
    [](const auto& info) { return std::string(info.param.name); });

// A redirect is the caller's to judge: the client never follows one, so no address can hand a
// call over to another, http included.
TEST(HttpClient, ARedirectIsAResponseAndIsNotFollowed) {
    CloudStandin standin;
    standin.route("GET", "DESTINO", Reply::json(R"({"RET":0})"));
    for (const int status : {301, 302, 307, 308}) {
        SCOPED_TRACE(status);
        // Each round registers ORIGEM again with the next status. Location names a route that
        // really answers, so a client that followed it would return 200 and raise the count
        // checked after the loop.
        standin.route("GET", "ORIGEM", Reply::text("movido", status)
                                           .withHeader("Location", standin.baseUrl() + "DESTINO"));
        Client client;
        Request req(Method::Get, "ORIGEM");
        const Response resp = client.execute(standin.baseUrl(), req);
        EXPECT_EQ(resp.status, status);
        EXPECT_EQ(resp.content, "movido");
    }
    EXPECT_EQ(standin.count("GET", "DESTINO"), 0u);
}

TEST(HttpClient, SpeaksOnlyHttpAndHttps) {
    Client client;
    Request req(Method::Get, "");
    // Each of these schemes must be turned down as unsupported; another curl code would mean that
    // the transfer had been attempted and had failed for a different reason.
    for (const char* base : {"file:///etc/hostname", "ftp://127.0.0.1/", "gopher://127.0.0.1/"}) {
        SCOPED_TRACE(base);
        try {
            client.execute(base, req);
            // ADD_FAILURE, unlike FAIL, does not return, so the remaining schemes are still tried.
            ADD_FAILURE() << "answered";
        } catch (const TransportError& e) {
            EXPECT_EQ(e.curlCode(), CURLE_UNSUPPORTED_PROTOCOL) << e.what();
        }
    }
}

// The header says JSON and the body is not, yet the call succeeds: this layer hands the text on
// without parsing it, so callers cannot take a 200 with a JSON media type as proof of valid JSON.
TEST(HttpClient, NotJsonBodyIsAResponseForTheCloudLayerToRefuse) {
    CloudStandin standin;
    standin.route("GET", "X", Reply::json(R"({"RET":0})").failing(Fault::NotJson));
    Client client;
    Request req(Method::Get, "X");
    req.acceptEncoding = "gzip";
    const Response resp = client.execute(standin.baseUrl(), req);
    EXPECT_EQ(resp.status, 200);
    EXPECT_EQ(resp.mediaType(), "application/json");
    EXPECT_EQ(resp.content, kNotJsonBody);
}

TEST(HttpClient, UnresolvableHostIsADnsError) {
    Client client;
    Request req(Method::Get, "X");
    // The top-level domain .invalid is reserved and never resolves, so the lookup fails on any
    // network that keeps to the standard.
    EXPECT_THROW(client.execute("http://nao-existe.invalid/", req), DnsError);
}

// remotePort is the client's end of the connection. A new connection would normally come from
// another port, so equal ports show that the first one was kept.
TEST(HttpClient, ReusesOneConnectionAcrossCalls) {
    CloudStandin standin;
    standin.route("POST", "R/F", Reply::json(R"({"RET":0})"));
    Client client;
    for (int i = 0; i < 3; ++i) {
        Request req(Method::Post, "R/F");
        req.setBody("{}", "application/json");
        client.execute(standin.baseUrl(), req);
    }
    const auto all = standin.received();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[1].remotePort, all[0].remotePort);
    EXPECT_EQ(all[2].remotePort, all[0].remotePort);
}

// One handle serves every call: nothing of a call (method, body, headers, form) carries over to
// the next on it.
struct CallCase {
    Method method;
    const char* body;  // nullptr: none set; a POST then sends its (here empty) form
    // Value for the db header. An empty string means the header is not set, and the check below
    // then expects an empty value on the receiving side.
    const char* header;
    const char* method_seen;
    const char* body_seen;
};

TEST(HttpClient, EachCallOnTheSameHandleSendsOnlyItsOwnMethodBodyAndHeaders) {
    CloudStandin standin;
    for (const char* method : {"GET", "POST", "PUT", "DELETE"}) {
        standin.route(method, "R", Reply::json(R"({"RET":0})"));
    }
    // The order matters: calls that send little follow calls that sent more. The first GET comes
    // after a POST with a body and db "um", the DELETE after a PUT with a body, and the last GET
    // after a form POST, so a leftover method, body or header would show in the later record.
    const CallCase calls[] = {
        {Method::Post, R"({"A":1})", "um", "POST", R"({"A":1})"},
        {Method::Get, nullptr, "", "GET", ""},
        {Method::Put, R"({"B":2})", "", "PUT", R"({"B":2})"},
        {Method::Delete, nullptr, "dois", "DELETE", ""},
        {Method::Post, nullptr, "", "POST", ""},
        {Method::Get, nullptr, "", "GET", ""},
    };
    Client client;
    for (const auto& c : calls) {
        Request req(c.method, "R");
        if (c.body != nullptr) req.setBody(c.body, "application/json");
        if (*c.header != '\0') req.setHeader("db", c.header);
        EXPECT_EQ(client.execute(standin.baseUrl(), req).status, 200);
    }
    const auto got = standin.received();
    // The loop below indexes calls by the position in got, so the two lengths must match before it
    // starts.
    ASSERT_EQ(got.size(), std::size(calls));
    for (std::size_t k = 0; k < got.size(); ++k) {
        EXPECT_EQ(got[k].method, calls[k].method_seen) << k;
        EXPECT_EQ(got[k].body, calls[k].body_seen) << k;
        EXPECT_EQ(got[k].header("db"), calls[k].header) << k;
        // Equal ports confirm that all the calls shared one connection.
        EXPECT_EQ(got[k].remotePort, got[0].remotePort) << k;
    }
}

TEST(HttpClient, SelfSignedCertificateFailsVerification) {
    talvery::test::TlsCertificate files;
    CloudStandin standin(CloudStandin::TlsFiles{files.cert(), files.key()});
    standin.route("GET", "X", Reply::json("{}"));
    ASSERT_TRUE(standin.baseUrl().starts_with("https://"));
    Client client;
    Request req(Method::Get, "X");
    try {
        client.execute(standin.baseUrl(), req);
        FAIL() << "a self-signed certificate was accepted";
    } catch (const TransportError& e) {
        EXPECT_EQ(e.curlCode(), CURLE_PEER_FAILED_VERIFICATION) << e.what();
    }
    EXPECT_TRUE(standin.received().empty());
}

}  // namespace
}  // namespace talvery::http
