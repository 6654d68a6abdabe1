// The asynchronous forms of TJsonConnection against the cloud stand-in: the request runs on a
// worker thread, the completion and the reply's error event come to the main thread through
// Sincronizar with the result and the reply, errors of the request end as false, and missing
// addresses or a missing hand-over fail before any traffic.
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
    ASSERT_TRUE(mainThread.concluir(chamada));

    const auto got = standin.received("POST", "R/F");
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].body, R"({"A":1})");  // cleaned like the synchronous packet call
    EXPECT_EQ(resultado, true);
    EXPECT_EQ(resposta, R"({"RET":0,"OBJ":{"a":1}})");
    EXPECT_EQ(completionThread, std::this_thread::get_id());
    EXPECT_NE(requestThread, std::this_thread::get_id());
}

// A connection destroyed with calls in flight waits for them, also for the calls their
// completions start (here the hand-over runs them where it is called: the thread that destroys
// the connection serves no queue).
TEST_F(CloudClientTest, DestroyingTheConnectionWaitsForChainedCalls) {
    standin.routine("R", "F", Reply::json(R"({"RET":0})"));
    std::atomic<int> concluidas{0};
    std::function<void(int)> encadear;  // outlives the connection, whose workers call it
    {
        TJsonConnection outra{[](std::string_view) {}};
        outra.Sincronizar = [](const std::function<void()>& tarefa) { tarefa(); };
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
    ASSERT_TRUE(mainThread.concluir(chamada));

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

// The error event's handler writes what the main thread owns (the log, the status in the local
// database): it runs there, before the completion.
TEST_F(ConnectionAsync, RefusedReplyGoesToTheErrorEventOnTheMainThread) {
    standin.routine("R", "F", Reply::json(R"({"RET":3,"MEN":"recusado"})", 400));
    std::vector<std::string> ordem;
    std::thread::id errorThread;
    conn.OnSetErro = [&](const std::string& mensagem, int retorno) {
        errors.push_back(ErrorEvent{mensagem, retorno});
        errorThread = std::this_thread::get_id();
        ordem.push_back("erro");
    };
    ChamadaAssincrona chamada =
        conn.RequisitarAsync("{}", "R", "F", [&](bool, const std::string&) {
            ordem.push_back("conclusao");
        });
    ASSERT_TRUE(mainThread.concluir(chamada));
    EXPECT_EQ(errors, (std::vector<ErrorEvent>{{"recusado", 3}}));
    EXPECT_EQ(errorThread, std::this_thread::get_id());
    EXPECT_EQ(ordem, (std::vector<std::string>{"erro", "conclusao"}));
}

// Without a hand-over the completion would run on the worker, beside whatever the main thread
// is doing with the same data: the call is refused before it is sent.
TEST_F(CloudClientTest, AnAsynchronousCallWithoutAHandOverIsRefused) {
    standin.routine("R", "F", Reply::json(R"({"RET":0})"));
    ASSERT_FALSE(conn.Sincronizar);
    http::Request req(http::Method::Get, "R");
    bool concluida = false;
    for (const auto& iniciar : std::vector<std::function<void()>>{
             [&] { conn.RequisitarAsync("{}", "R", "F", [&](bool, const std::string&) {
                       concluida = true;
                   }); },
             [&] { conn.RequisitarAsync(req, [&](bool) { concluida = true; }); },
             [&] { conn.RequestAsync(req, [&](bool) { concluida = true; }); }}) {
        try {
            iniciar();
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            EXPECT_EQ(e.what(), std::string(kMsgSemSincronizar));
        }
    }
    EXPECT_FALSE(concluida);
    EXPECT_TRUE(standin.received().empty());
}

TEST_F(ConnectionAsync, PreparedRequestIsCleanedAndKeepsItsResponse) {
    standin.route("PUT", "PRAZO/{id}", Reply::json(R"({"RET":0})"));
    http::Request req(http::Method::Put, "PRAZO/{id}");
    req.addParam(http::ParamKind::UrlSegment, "id", "12");
    req.setBody(R"({"prfCdPrazo":12,"nome":""})", "application/json");
    std::optional<bool> resultado;

    ChamadaAssincrona chamada = conn.RequisitarAsync(req, [&](bool ok) { resultado = ok; });
    ASSERT_TRUE(mainThread.concluir(chamada));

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
    standin.routine("R", "F", Reply::json(R"({"RET":0})"));
    ChamadaAssincrona chamada = conn.RequisitarAsync(
        "{}", "R", "F", [](bool, const std::string&) { throw Error("falha na conclusão"); });
    EXPECT_THROW(static_cast<void>(mainThread.concluir(chamada)), Error);
}

}  // namespace
}  // namespace talvery::cloud::testing
