// The asynchronous forms of TJsonConnection against the cloud stand-in: the request runs on a
// worker thread, the completion and the reply's error event come to the main thread through
// Sincronizar with the result and the reply, errors of the request end as false, and missing
// addresses or a missing hand-over fail before any traffic.
#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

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
        outra.PermitirHttp = true;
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

// ---- One call at a time ----------------------------------------------------------------

// A route whose reply waits until the test lets it go, so that its call is surely in flight.
class Retida {
  public:
    Retida(CloudStandin& standin, const std::string& funcao, std::string resposta) {
        standin.routine("R", funcao, [estado = estado_, resposta](const standin::ReceivedRequest&) {
            if (!estado->chegou.exchange(true)) estado->chegada.set_value();
            estado->liberada.wait();
            return Reply::json(resposta);
        });
    }
    ~Retida() { liberar(); }
    Retida(const Retida&) = delete;
    Retida& operator=(const Retida&) = delete;

    // False when the request did not arrive within the limit (the test fails).
    [[nodiscard]] bool aguardarChegada() {
        return chegada_.wait_for(MainThread::kLimite) == std::future_status::ready;
    }
    void liberar() {
        if (!estado_->liberou.exchange(true)) estado_->solta.set_value();
    }

  private:
    // Shared with the stand-in's handler, which may outlive this object in a failed test.
    struct Estado {
        std::promise<void> chegada;
        std::atomic<bool> chegou{false};
        std::promise<void> solta;
        std::shared_future<void> liberada = solta.get_future().share();
        std::atomic<bool> liberou{false};
    };
    std::shared_ptr<Estado> estado_ = std::make_shared<Estado>();
    std::future<void> chegada_ = estado_->chegada.get_future();
};

// Every way of calling, each tried while another thread's call is in flight: each is refused
// with the message before it sends anything, and the call in flight ends with its own reply.
TEST_F(ConnectionAsync, ACallWhileAnotherIsInFlightIsRefused) {
    standin.routine("R", "F", Reply::json(R"({"RET":0,"MEN":"outra"})"));
    Retida retida(standin, "LENTA", R"({"RET":0,"OBJ":{"a":1}})");
    std::optional<bool> resultado;
    std::string resposta;
    ChamadaAssincrona emVoo = conn.RequisitarAsync(
        "{}", "R", "LENTA", [&](bool ok, const std::string& texto) {
            resultado = ok;
            resposta = texto;
        });
    ASSERT_TRUE(retida.aguardarChegada());

    http::Request req(http::Method::Post, "R/F");
    std::string retorno = "intacto";
    const std::vector<std::pair<std::string, std::function<void()>>> chamadas{
        {"Requisitar", [&] { conn.Requisitar("{}", "R", "F", retorno); }},
        {"Request", [&] { conn.Request(req); }},
        {"RequisitarPreparada", [&] { conn.Requisitar(req); }},
        {"RequisitarAsync", [&] { conn.RequisitarAsync("{}", "R", "F", {}); }},
        {"RequestAsync", [&] { conn.RequestAsync(req, {}); }},
        {"EnderecoAceito", [&] { conn.EnderecoAceito(); }},
    };
    for (const auto& [nome, chamar] : chamadas) {
        try {
            chamar();
            ADD_FAILURE() << nome << ": not refused";
        } catch (const Error& e) {
            EXPECT_EQ(e.what(), std::string(kMsgChamadaEmAndamento)) << nome;
        }
    }
    EXPECT_EQ(retorno, "intacto");
    EXPECT_FALSE(req.response.has_value());

    retida.liberar();
    ASSERT_TRUE(mainThread.concluir(emVoo));
    EXPECT_EQ(resultado, true);
    EXPECT_EQ(resposta, R"({"RET":0,"OBJ":{"a":1}})");
    EXPECT_EQ(standin.count("POST", "R/F"), 0u);

    // Once it is over the connection serves the next call.
    EXPECT_TRUE(conn.Requisitar("{}", "R", "F", retorno));
    EXPECT_EQ(retorno, R"({"RET":0,"MEN":"outra"})");
}

// The main thread's synchronous call is in flight when a worker of another thread calls: it is
// refused the same way.
TEST_F(ConnectionAsync, AnotherThreadCannotCallDuringASynchronousCall) {
    standin.routine("R", "F", Reply::json(R"({"RET":0})"));
    Retida retida(standin, "LENTA", R"({"RET":0})");
    std::string retorno;
    std::optional<std::string> recusa;
    std::thread outra([&] {
        if (!retida.aguardarChegada()) return;
        try {
            std::string seu;
            conn.Requisitar("{}", "R", "F", seu);
        } catch (const Error& e) {
            recusa = e.what();
        }
        retida.liberar();
    });
    EXPECT_TRUE(conn.Requisitar("{}", "R", "LENTA", retorno));
    outra.join();
    EXPECT_EQ(recusa, std::string(kMsgChamadaEmAndamento));
    EXPECT_EQ(standin.count("POST", "R/F"), 0u);
}

// What the call itself runs may call again: its error event on the main thread (which reports
// the error through the same connection) and its completion (which may start the next call).
TEST_F(ConnectionAsync, TheCallsOwnEventAndCompletionMayCall) {
    standin.routine("R", "F", Reply::json(R"({"RET":3,"MEN":"recusado"})", 400));
    standin.routine("R", "REPORTE", Reply::json(R"({"RET":0})"));
    std::vector<bool> reportes;
    conn.OnSetErro = [&](const std::string&, int) {
        std::string retorno;
        reportes.push_back(conn.Requisitar("{}", "R", "REPORTE", retorno));
    };
    std::optional<bool> seguinte;
    ChamadaAssincrona chamada = conn.RequisitarAsync("{}", "R", "F", [&](bool, const std::string&) {
        conn.RequisitarAsync("{}", "R", "REPORTE",
                             [&](bool ok, const std::string&) { seguinte = ok; });
    });
    ASSERT_TRUE(mainThread.concluir(chamada));
    ASSERT_TRUE(mainThread.servirAte([&] { return seguinte.has_value(); }));

    EXPECT_EQ(reportes, std::vector<bool>{true});
    EXPECT_EQ(seguinte, true);
    EXPECT_EQ(standin.count("POST", "R/REPORTE"), 2u);
}

}  // namespace
}  // namespace talvery::cloud::testing
