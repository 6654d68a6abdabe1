// The asynchronous forms of TJsonConnection against the cloud stand-in: the request runs on a
// worker thread, the completion comes to the main thread through Sincronizar with the result and
// the reply, errors of the request end as false, and missing addresses fail before any traffic.
#include <atomic>
#include <functional>
#include <thread>

#include "cloud_client_fixture.hpp"
#include "framework/cloud/json_connection.hpp"
#include "main_thread.hpp"

namespace talvery::cloud::testing {
namespace {

class ConnectionAsync : public CloudClientTest {
  protected:
    ConnectionAsync() {
        conn.Sincronizar = mainThread.sincronizador();
        conn.OnBeforeRequest = [this](http::Request&) { requestThread = std::this_thread::get_id(); };
    }

    MainThread mainThread;
    std::thread::id requestThread;
};

TEST_F(ConnectionAsync, PacketCallRunsOnAWorkerAndCompletesOnTheMainThread) {
    standin.routine("R", "F", Reply::json(R"({"RET":0,"OBJ":{"a":1}})"));
    std::optional<bool> resultado;
    std::string resposta;
    std::thread::id completionThread;

    ChamadaAssincrona chamada = conn.RequisitarAsync(
        R"({"A":1,"B":""})", "R", "F", [&](bool ok, const std::string& texto) {
            resultado = ok;
            resposta = texto;
            completionThread = std::this_thread::get_id();
        });
    mainThread.runHandedOver();
    chamada.get();

    const auto got = standin.received("POST", "R/F");
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].body, R"({"A":1})");  // cleaned like the synchronous packet call
    EXPECT_EQ(resultado, true);
    EXPECT_EQ(resposta, R"({"RET":0,"OBJ":{"a":1}})");
    EXPECT_EQ(completionThread, std::this_thread::get_id());
    EXPECT_NE(requestThread, std::this_thread::get_id());
}

// A connection destroyed with calls in flight waits for them, also for the calls their
// completions start (here on the worker: no main thread to hand them to).
TEST_F(CloudClientTest, DestroyingTheConnectionWaitsForChainedCalls) {
    standin.routine("R", "F", Reply::json(R"({"RET":0})"));
    std::atomic<int> concluidas{0};
    std::function<void(int)> encadear;  // outlives the connection, whose workers call it
    {
        TJsonConnection outra{[](std::string_view) {}};
        outra.Servidor = standin.baseUrl();
        outra.Local = standin.baseUrl();
        outra.Servico = TServidor::servicoRemoto;
        encadear = [&](int restantes) {
            outra.RequisitarAsync("{}", "R", "F", [&, restantes](bool, const std::string&) {
                ++concluidas;
                if (restantes > 1) encadear(restantes - 1);
            });
        };
        encadear(3);
    }
    EXPECT_EQ(concluidas.load(), 3);
    EXPECT_EQ(standin.count("POST", "R/F"), 3u);
}

struct FalhaCase {
    const char* name;
    Reply reply;
    std::string resposta;  // what the completion gets as the reply text
    bool logged;           // the worker logged the error it swallowed
};

class ConnectionAsyncFailure : public ConnectionAsync,
                               public ::testing::WithParamInterface<FalhaCase> {};

TEST_P(ConnectionAsyncFailure, CompletesWithFalse) {
    standin.routine("R", "F", GetParam().reply);
    std::optional<bool> resultado;
    std::string resposta = "não chamado";

    ChamadaAssincrona chamada =
        conn.RequisitarAsync("{}", "R", "F", [&](bool ok, const std::string& texto) {
            resultado = ok;
            resposta = texto;
        });
    mainThread.runHandedOver();
    chamada.get();

    EXPECT_EQ(resultado, false);
    EXPECT_EQ(resposta, GetParam().resposta);
    EXPECT_EQ(logged.size() == 1 && logged[0].find("em segundo plano falhou") != std::string::npos,
              GetParam().logged);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConnectionAsyncFailure,
    ::testing::Values(
        FalhaCase{"Refused", Reply::json(R"({"RET":3,"MEN":"recusado"})", 400),
                  R"({"RET":3,"MEN":"recusado"})", false},
        FalhaCase{"ConnectionClosed", Reply::json("{}").failing(standin::Fault::CloseWithoutReply),
                  "", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConnectionAsync, RefusedReplyGoesToTheErrorEvent) {
    standin.routine("R", "F", Reply::json(R"({"RET":3,"MEN":"recusado"})", 400));
    ChamadaAssincrona chamada = conn.RequisitarAsync("{}", "R", "F", {});
    mainThread.runHandedOver();
    chamada.get();
    EXPECT_EQ(errors, (std::vector<ErrorEvent>{{"recusado", 3}}));
}

TEST_F(ConnectionAsync, PreparedRequestIsCleanedAndKeepsItsResponse) {
    standin.route("PUT", "PRAZO/{id}", Reply::json(R"({"RET":0})"));
    http::Request req(http::Method::Put, "PRAZO/{id}");
    req.addParam(http::ParamKind::UrlSegment, "id", "12");
    req.setBody(R"({"prfCdPrazo":12,"nome":""})", "application/json");
    std::optional<bool> resultado;

    ChamadaAssincrona chamada = conn.RequisitarAsync(req, [&](bool ok) { resultado = ok; });
    mainThread.runHandedOver();
    chamada.get();

    const auto got = standin.received("PUT", "PRAZO/12");
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].body, R"({"prfCdPrazo":12})");
    EXPECT_EQ(resultado, true);
    ASSERT_TRUE(req.response.has_value());
    EXPECT_EQ(req.response->status, 200);
}

TEST_F(ConnectionAsync, MissingAddressFailsBeforeAnyTraffic) {
    conn.Local.clear();
    bool chamada = false;
    http::Request req(http::Method::Get, "R");
    try {
        conn.RequestAsync(req, [&](bool) { chamada = true; });
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.what(), std::string(kMsgSemLocal));
    }
    EXPECT_FALSE(chamada);
    EXPECT_TRUE(standin.received().empty());
}

TEST_F(ConnectionAsync, AnErrorOfTheCompletionReachesTheCallHandle) {
    conn.Sincronizar = {};  // the completion runs on the worker
    standin.routine("R", "F", Reply::json(R"({"RET":0})"));
    ChamadaAssincrona chamada = conn.RequisitarAsync(
        "{}", "R", "F", [](bool, const std::string&) { throw Error("falha na conclusão"); });
    EXPECT_THROW(chamada.get(), Error);
}

}  // namespace
}  // namespace talvery::cloud::testing
