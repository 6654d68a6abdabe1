// The cloud stand-in: routing, reply sequences, compressed replies and the request record.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/http/client.hpp"
#include "standin/cloud_standin.hpp"
#include "standin/routines.hpp"

namespace talvery::standin {
namespace {

// Uses a new client for each call, so no client state carries over between requests. An empty body
// is not set at all, and the request then goes out without the JSON content type.
http::Response send(const CloudStandin& standin, http::Method method, const std::string& path,
                    const std::string& body = {}) {
    http::Client client;
    http::Request req(method, path);
    if (!body.empty()) req.setBody(body, "application/json");
    return client.execute(standin.baseUrl(), req);
}

struct RouteCase {
    const char* name;
    http::Method method;
    const char* path;
    int status;
    const char* body;
};

class StandinRouting : public ::testing::TestWithParam<RouteCase> {};

TEST_P(StandinRouting, AnswersByMethodAndPath) {
    CloudStandin standin;
    standin.routine("TALVERY_PDV", "TOKEN", Reply::json(R"({"RET":0})"));
    standin.route("GET", "UNIDADE_NEGOCIO/{id}", Reply::json(R"({"RET":0,"OBJ":{}})"));
    // Registered after the template that also matches this path, and it still wins. Precedence
    // follows the exactness of the path, not the order of registration.
    standin.route("GET", "UNIDADE_NEGOCIO/PDV", Reply::json(R"({"RET":0,"OBJ":[]})"));
    standin.route("DELETE", "CLIENTE/{id}", Reply::text("apagado", 200));

    const RouteCase& c = GetParam();
    const http::Response resp = send(standin, c.method, c.path);
    EXPECT_EQ(resp.status, c.status);
    EXPECT_EQ(resp.content, c.body);
}

// A path known under another method is answered like an unknown one, with 404 and a text naming
// method and path. POST on UNIDADE_NEGOCIO/42 shows this, since only GET is routed there.
INSTANTIATE_TEST_SUITE_P(
    Routes, StandinRouting,
    ::testing::Values(
        RouteCase{"PacketRoutine", http::Method::Post, "TALVERY_PDV/TOKEN", 200, R"({"RET":0})"},
        RouteCase{"ExactPathBeatsTemplate", http::Method::Get, "UNIDADE_NEGOCIO/PDV", 200,
                  R"({"RET":0,"OBJ":[]})"},
        RouteCase{"TemplateSegment", http::Method::Get, "UNIDADE_NEGOCIO/42", 200,
                  R"({"RET":0,"OBJ":{}})"},
        RouteCase{"OtherMethodIsNotRouted", http::Method::Post, "UNIDADE_NEGOCIO/42", 404,
                  "no route for POST /UNIDADE_NEGOCIO/42"},
        RouteCase{"DeleteOnTemplate", http::Method::Delete, "CLIENTE/7", 200, "apagado"},
        RouteCase{"UnknownPath", http::Method::Get, "NADA", 404, "no route for GET /NADA"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Standin, SequenceRepliesInTurnAndRepeatsTheLast) {
    CloudStandin standin;
    standin.routine(
        "R", "F",
        std::vector<Reply>{Reply::text("a", 503), Reply::text("b", 503), Reply::json("{}", 200)});
    std::vector<int> statuses;
    // Four requests against three replies: the fourth gets the last reply again, so a sequence
    // never runs out.
    for (int i = 0; i < 4; ++i) statuses.push_back(send(standin, http::Method::Post, "R/F").status);
    EXPECT_EQ(statuses, (std::vector<int>{503, 503, 200, 200}));
}

TEST(Standin, RecordsEveryRequestWithQueryHeadersAndBody) {
    CloudStandin standin;
    standin.route("GET", "CLIENTE/CONSULTAR/PDV", Reply::json("{}"));
    standin.route("POST", "access_token", Reply::json("{}"));

    http::Client client;
    http::Request get(http::Method::Get, "CLIENTE/CONSULTAR/PDV");
    // The same parameter kind is used for both requests. It ends up in the query string of the GET
    // and in the form body of the POST.
    get.addParam(http::ParamKind::QueryOrForm, "cpf", "123 456");
    get.setHeader("servidorPerfil", "7");
    client.execute(standin.baseUrl(), get);
    http::Request form(http::Method::Post, "access_token");
    form.addParam(http::ParamKind::QueryOrForm, "code", R"({"A":1})");
    client.execute(standin.baseUrl(), form);

    const auto all = standin.received();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].method, "GET");
    EXPECT_EQ(all[0].path, "CLIENTE/CONSULTAR/PDV");
    // The query is recorded as it was sent, with the space as %20, while field() on the next line
    // gives the decoded value.
    EXPECT_EQ(all[0].query, "cpf=123%20456");
    EXPECT_EQ(all[0].field("cpf"), "123 456");
    // The header was sent as servidorPerfil, so the lookup has to ignore letter case.
    EXPECT_EQ(all[0].header("SERVIDORPERFIL"), "7");
    EXPECT_EQ(all[1].formFields, (Fields{{"code", R"({"A":1})"}}));
    EXPECT_EQ(all[1].body, "code=%7B%22A%22%3A1%7D");
    EXPECT_EQ(standin.count("POST", "access_token"), 1u);
    // Empties the record only after the last check that reads it. The copy in all is not affected.
    standin.clearReceived();
    EXPECT_TRUE(standin.received().empty());
}

TEST(Standin, RecordsTheReplyEachRequestWasGiven) {
    CloudStandin standin;
    standin.routine("ECO", "CORPO", [](const ReceivedRequest& r) { return Reply::json(r.body); });
    // The first reply is spoiled by a fault and the second is not, so the two R/F requests can be
    // told apart in the record.
    standin.routine("R", "F",
                    std::vector<Reply>{Reply::json(R"({"RET":1})").failing(Fault::NotJson),
                                       Reply::json(R"({"RET":0})")});
    std::vector<std::optional<GivenReply>> vistas;
    // Copies the reply member at the moment the hook runs. The checks at the end need its state at
    // that time, not the state it has once the request is finished.
    standin.beforeReply([&](const ReceivedRequest& r, const Reply&) { vistas.push_back(r.reply); });
    send(standin, http::Method::Post, "ECO/CORPO", R"({"X":1})");
    send(standin, http::Method::Post, "R/F");
    send(standin, http::Method::Post, "R/F");
    send(standin, http::Method::Get, "NADA");

    const auto all = standin.received();
    ASSERT_EQ(all.size(), 4u);
    // Stops the test if a reply is missing, because the lines below dereference the optionals
    // without asking again.
    for (const ReceivedRequest& r : all) ASSERT_TRUE(r.reply.has_value()) << r.path;
    EXPECT_EQ(all[0].reply->status, 200);
    EXPECT_EQ(all[0].reply->body, R"({"X":1})");
    // A fault is recorded with the reply it spoiled.
    EXPECT_EQ(all[1].reply->fault, Fault::NotJson);
    EXPECT_EQ(all[1].reply->body, R"({"RET":1})");
    EXPECT_EQ(all[2].reply->fault, Fault::None);
    EXPECT_EQ(all[2].reply->body, R"({"RET":0})");
    // A request without a route is recorded with its 404 as well. The hook did not run for it,
    // which is why four requests leave only three entries in vistas.
    EXPECT_EQ(all[3].reply->status, 404);
    // The hook is handed the request as it arrived, without its reply.
    ASSERT_EQ(vistas.size(), 3u);
    for (const auto& v : vistas) EXPECT_FALSE(v.has_value());
}

TEST(Standin, GzipReplyGoesCompressedOnTheWire) {
    CloudStandin standin;
    standin.route("GET", "Z", Reply::json(R"({"RET":0,"MEN":"comprimido"})").gzipped());
    // No Accept-Encoding: libcurl hands the bytes over as they came.
    const http::Response raw = send(standin, http::Method::Get, "Z");
    EXPECT_EQ(raw.header("Content-Encoding"), "gzip");
    ASSERT_GE(raw.content.size(), 2u);
    // A gzip stream starts with the bytes 1F and 8B. The cast is needed because plain char may be
    // signed, and 8B would then compare as -117 instead of 139.
    EXPECT_EQ(static_cast<unsigned char>(raw.content[0]), 0x1F);
    EXPECT_EQ(static_cast<unsigned char>(raw.content[1]), 0x8B);
}

// The reply is computed from the request at the time it arrives: the handler sends the body back,
// so the content must equal what was posted.
TEST(Standin, HandlerRoutesSeeTheRequest) {
    CloudStandin standin;
    standin.routine("ECO", "CORPO", [](const ReceivedRequest& r) { return Reply::json(r.body); });
    EXPECT_EQ(send(standin, http::Method::Post, "ECO/CORPO", R"({"X":1})").content, R"({"X":1})");
}

TEST(Standin, DefaultRoutinesHandOutAccessTokens) {
    CloudStandin standin;
    installCloudRoutines(standin);
    const http::Response first = send(standin, http::Method::Post, "access_token");
    const http::Response second = send(standin, http::Method::Post, "access_token");
    EXPECT_EQ(first.content, R"({"access_token":"standin-token-1","expires_in":3600})");
    EXPECT_EQ(second.content, R"({"access_token":"standin-token-2","expires_in":3600})");
}

TEST(Standin, StopEndsADelayedReplyAtOnce) {
    auto standin = std::make_unique<CloudStandin>();
    standin->route("GET", "LENTO", Reply::json("{}").delayed(std::chrono::minutes(10)));
    http::Client client;
    http::Request req(http::Method::Get, "LENTO");
    req.timeoutMs = 100;
    EXPECT_THROW(client.execute(standin->baseUrl(), req), http::ReceiveTimeoutError);
    standin.reset();  // would hang for ten minutes if the wait were not interrupted
}

}  // namespace
}  // namespace talvery::standin
