// The asynchronous open and delete of a TJsonClientDataSet against the cloud stand-in: the
// request each sends, the completion run on the (test) main thread, the count of opens in
// flight, and the refusals before any traffic.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "../main_thread.hpp"
#include "core/error.hpp"
#include "framework/cloud/dataset/json_client_dataset.hpp"
#include "framework/cloud/json_connection.hpp"
#include "standin/cloud_standin.hpp"

namespace talvery::cloud {
namespace {

using dataset::FieldType;
using standin::CloudStandin;
using standin::Reply;
using testing::MainThread;
using namespace std::chrono_literals;

constexpr std::string_view kPrazos =
    R"({"RET":0,"OBJ":[{"prfCdPrazoFidelidade":5,"prfDsNome":"Mensal"}]})";

class DatasetAsync : public ::testing::Test {
  protected:
    DatasetAsync() {
        conn.Local = standin.baseUrl();
        conn.Servidor = standin.baseUrl();
        conn.Servico = TServidor::servicoLocal;
        conn.sleeper = [](std::chrono::milliseconds) {};
        conn.Sincronizar = mainThread.sincronizador();
        configurar(prazo);
    }

    void configurar(TJsonClientDataSet& ds) {
        ds.AddFields({dataset::IntegerField("prf_cd_prazo_fidelidade"),
                      dataset::StringField("prf_ds_nome", 40)});
        ds.JsonConnection = &conn;
        ds.Rotina = "PRAZO_FIDELIDADE";
        ds.RESTful = true;
        ds.ChavePrimaria = &ds.FieldByName("prf_cd_prazo_fidelidade");
    }

    std::vector<std::string> nomes() {
        std::vector<std::string> out;
        prazo.First();
        while (!prazo.Eof()) {
            out.push_back(prazo.FieldByName("prf_ds_nome").AsString());
            prazo.Next();
        }
        return out;
    }

    CloudStandin standin;
    TJsonConnection conn;
    // Destroyed before the connection, releasing a worker a failed test left waiting.
    MainThread mainThread;
    TJsonClientDataSet prazo{"jcdsPrazo"};
};

using Nomes = std::vector<std::string>;

TEST_F(DatasetAsync, OpenAsyncAddressesTheKeyAndLoadsOnTheMainThread) {
    standin.route("GET", "PRAZO_FIDELIDADE/{chave}", Reply::json(std::string(kPrazos)));
    prazo.Params.Add("prf_cd_prazo_fidelidade", FieldType::Integer, std::int64_t{5});
    int concluidas = 0;

    ChamadaAssincrona chamada = prazo.OpenAsync([&] { ++concluidas; });
    EXPECT_EQ(prazo.RequisicoesEmAndamento(), 1);
    ASSERT_TRUE(mainThread.concluir(chamada));

    const auto got = standin.received("GET", "PRAZO_FIDELIDADE/5");
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].query, "prfCdPrazoFidelidade=5");
    EXPECT_EQ(got[0].header("Accept"), "application/json");
    EXPECT_EQ(prazo.RequisicoesEmAndamento(), 0);
    EXPECT_EQ(concluidas, 1);
    EXPECT_EQ(prazo.Retorno(), kPrazos);
    EXPECT_EQ(nomes(), Nomes{"Mensal"});
}

TEST_F(DatasetAsync, OpenAsyncPostAddressesTheRoutineWithTheParamsAsBody) {
    standin.route("POST", "PRAZO_FIDELIDADE", Reply::json(R"({"RET":0})"));
    prazo.Params.Add("prf_cd_prazo_fidelidade", FieldType::Integer, std::int64_t{5});
    prazo.Params.Add("prf_ds_nome", FieldType::String, std::string("Mensal"));

    ChamadaAssincrona chamada = prazo.OpenAsync({}, http::Method::Post);
    ASSERT_TRUE(mainThread.concluir(chamada));

    const auto got = standin.received("POST", "PRAZO_FIDELIDADE");
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].body, R"({"prfCdPrazoFidelidade":5,"prfDsNome":"Mensal"})");
}

// What the dataset decides is the request: "{rotina}/{funcao}" and its own time-out. Whether
// the stand-in sees the request within that time-out is the network's business, not asserted.
TEST_F(DatasetAsync, OpenAsyncWithoutAKeyUsesTheFunctionAndTheTimeout) {
    standin.route("GET", "CLIENTE/CONSULTAR_PDV", Reply::json(R"({"RET":0})").delayed(30s));
    TJsonClientDataSet cliente("jcdsCliente");
    cliente.AddField(dataset::IntegerField("cli_cd_cliente"));
    cliente.JsonConnection = &conn;
    cliente.Rotina = "CLIENTE";
    cliente.Funcao = "CONSULTAR_PDV";
    cliente.RESTful = true;
    cliente.Timeout = 200;  // far below the reply's delay: the call ends without a reply
    std::optional<http::Request> enviada;
    conn.OnBeforeRequest = [&](http::Request& req) { enviada = req; };
    bool concluida = false;

    ChamadaAssincrona chamada = cliente.OpenAsync([&] { concluida = true; });
    ASSERT_TRUE(mainThread.concluir(chamada));

    ASSERT_TRUE(enviada.has_value());
    EXPECT_EQ(enviada->method, http::Method::Get);
    EXPECT_EQ(enviada->resource, "{rotina}/{funcao}");
    EXPECT_EQ(enviada->timeoutMs, 200);
    EXPECT_FALSE(concluida);
    EXPECT_EQ(cliente.Retorno(), "");
    EXPECT_EQ(cliente.RequisicoesEmAndamento(), 0);
}

TEST_F(DatasetAsync, OpenAsyncRefusedLoadsNothingAndDoesNotComplete) {
    standin.route("GET", "PRAZO_FIDELIDADE", Reply::json(R"({"RET":3,"MEN":"sem acesso"})", 403));
    prazo.LoadFromJson(kPrazos, true);
    bool concluida = false;

    ChamadaAssincrona chamada = prazo.OpenAsync([&] { concluida = true; });
    ASSERT_TRUE(mainThread.concluir(chamada));

    EXPECT_FALSE(concluida);
    EXPECT_EQ(prazo.Retorno(), R"({"RET":3,"MEN":"sem acesso"})");
    EXPECT_EQ(prazo.RecordCount(), 0u);  // emptied before the send
}

struct RecusaCase {
    const char* name;
    bool restful;
    bool chave;
    bool rotina;
    std::string mensagem;
};

class DatasetAsyncRefusal : public DatasetAsync, public ::testing::WithParamInterface<RecusaCase> {
};

TEST_P(DatasetAsyncRefusal, OpenAsyncFailsBeforeAnyTraffic) {
    const RecusaCase& c = GetParam();
    prazo.RESTful = c.restful;
    if (!c.chave) prazo.ChavePrimaria = nullptr;
    if (!c.rotina) prazo.Rotina.clear();
    try {
        prazo.OpenAsync({});
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.what(), c.mensagem);
    }
    EXPECT_EQ(prazo.RequisicoesEmAndamento(), 0);
    EXPECT_TRUE(standin.received().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DatasetAsyncRefusal,
    ::testing::Values(RecusaCase{"NeitherRestfulNorKey", false, false, true,
                                 "Apenas RESTful suportado."},
                      RecusaCase{"NoRoutine", true, true, false,
                                 "Não existe rotina configurada para o componente jcdsPrazo"}),
    [](const auto& info) { return std::string(info.param.name); });

// The count is raised before the send; a send that fails at once takes it back down.
TEST_F(DatasetAsync, OpenAsyncWhoseSendFailsLeavesNoCallInFlight) {
    conn.Local.clear();  // the client refuses to send without its address
    EXPECT_THROW(prazo.OpenAsync({}), Error);
    EXPECT_EQ(prazo.RequisicoesEmAndamento(), 0);
    EXPECT_TRUE(standin.received().empty());
}

TEST_F(DatasetAsync, OpenAsyncNeedsNoFunction) {
    standin.route("GET", "PRAZO_FIDELIDADE", Reply::json(R"({"RET":0})"));
    ASSERT_TRUE(prazo.Funcao.empty());
    ChamadaAssincrona chamada = prazo.OpenAsync({});
    ASSERT_TRUE(mainThread.concluir(chamada));
    EXPECT_EQ(standin.count("GET", "PRAZO_FIDELIDADE"), 1u);
}

TEST_F(DatasetAsync, RemoveAsyncAcceptedRefreshesWithAnAsynchronousOpen) {
    standin.route("DELETE", "PRAZO_FIDELIDADE/{id}", Reply::json(R"({"RET":0})"));
    standin.route("GET", "PRAZO_FIDELIDADE", Reply::json(std::string(kPrazos)));
    prazo.LoadFromJson(R"({"OBJ":{"prfCdPrazoFidelidade":12,"prfDsNome":"Anual"}})", true);
    std::vector<std::string> ordem;

    ChamadaAssincrona chamada = prazo.RemoveAsync(
        true, [&] { ordem.push_back("excluido"); }, [&] { ordem.push_back("consultado"); });
    ASSERT_TRUE(mainThread.concluir(chamada));  // the delete's completion, which starts the open
    // The open's completion, which may already have run while the delete's call was finishing.
    ASSERT_TRUE(mainThread.servirAte([&] { return ordem.size() == 2; }));

    const auto got = standin.received("DELETE", "PRAZO_FIDELIDADE/12");
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].header("Accept"), "application/json");
    EXPECT_EQ(standin.count("GET", "PRAZO_FIDELIDADE"), 1u);
    EXPECT_EQ(ordem, (std::vector<std::string>{"excluido", "consultado"}));
    EXPECT_EQ(nomes(), Nomes{"Mensal"});
}

TEST_F(DatasetAsync, RemoveAsyncRefusedKeepsTheRowsAndDoesNotRefresh) {
    standin.route("DELETE", "PRAZO_FIDELIDADE/{id}",
                  Reply::json(R"({"RET":3,"MEN":"em uso"})", 409));
    prazo.LoadFromJson(R"({"OBJ":{"prfCdPrazoFidelidade":12,"prfDsNome":"Anual"}})", true);
    bool excluido = false;

    ChamadaAssincrona chamada = prazo.RemoveAsync(true, [&] { excluido = true; }, {});
    ASSERT_TRUE(mainThread.concluir(chamada));

    EXPECT_EQ(standin.count("DELETE", "PRAZO_FIDELIDADE/12"), 1u);
    EXPECT_TRUE(excluido);  // called whatever the outcome
    EXPECT_EQ(standin.count("GET", "PRAZO_FIDELIDADE"), 0u);
    EXPECT_EQ(nomes(), Nomes{"Anual"});
}

// The dataset goes before the completion is run: the worker holds the completion in the
// hand-over until the test thread takes it, so the dataset is surely destroyed by then.
TEST_F(DatasetAsync, ACallOutlivesItsDatasetWithoutTouchingIt) {
    standin.route("GET", "PRAZO_FIDELIDADE", Reply::json(std::string(kPrazos)));
    standin.route("DELETE", "PRAZO_FIDELIDADE/{id}", Reply::json(R"({"RET":0})"));
    using Iniciar = std::function<ChamadaAssincrona(TJsonClientDataSet&, std::vector<std::string>&)>;
    const std::vector<std::pair<std::string, Iniciar>> chamadas{
        {"OpenAsync",
         [](TJsonClientDataSet& ds, std::vector<std::string>& vistos) {
             return ds.OpenAsync([&vistos] { vistos.push_back("aberto"); });
         }},
        {"RemoveAsync",
         [](TJsonClientDataSet& ds, std::vector<std::string>& vistos) {
             ds.LoadFromJson(R"({"OBJ":{"prfCdPrazoFidelidade":12,"prfDsNome":"Anual"}})", true);
             return ds.RemoveAsync(
                 true, [&vistos] { vistos.push_back("excluido"); },
                 [&vistos] { vistos.push_back("consultado"); });
         }},
    };
    for (const auto& [nome, iniciar] : chamadas) {
        SCOPED_TRACE(nome);
        std::vector<std::string> vistos;
        auto ds = std::make_unique<TJsonClientDataSet>("jcdsEfemero");
        configurar(*ds);

        ChamadaAssincrona chamada = iniciar(*ds, vistos);
        ds.reset();
        ASSERT_TRUE(mainThread.concluir(chamada));

        EXPECT_EQ(vistos, std::vector<std::string>{});
    }
    EXPECT_EQ(standin.count("GET", "PRAZO_FIDELIDADE"), 1u);  // the open only: no refresh
    EXPECT_EQ(standin.count("DELETE", "PRAZO_FIDELIDADE/12"), 1u);
}

// The caller's function after the delete may destroy the dataset (a screen closed on it): the
// completion then starts no refresh on it and calls nothing more.
TEST_F(DatasetAsync, AFunctionThatDestroysTheDatasetEndsTheCompletion) {
    standin.route("DELETE", "PRAZO_FIDELIDADE/{id}", Reply::json(R"({"RET":0})"));
    standin.route("GET", "PRAZO_FIDELIDADE", Reply::json(std::string(kPrazos)));
    auto ds = std::make_unique<TJsonClientDataSet>("jcdsEfemero");
    configurar(*ds);
    ds->LoadFromJson(R"({"OBJ":{"prfCdPrazoFidelidade":12,"prfDsNome":"Anual"}})", true);
    std::vector<std::string> vistos;

    ChamadaAssincrona chamada = ds->RemoveAsync(
        true,
        [&] {
            vistos.push_back("excluido");
            ds.reset();
        },
        [&] { vistos.push_back("consultado"); });
    ASSERT_TRUE(mainThread.concluir(chamada));

    EXPECT_EQ(ds, nullptr);
    EXPECT_EQ(vistos, std::vector<std::string>{"excluido"});
    EXPECT_EQ(standin.count("DELETE", "PRAZO_FIDELIDADE/12"), 1u);
    EXPECT_EQ(standin.count("GET", "PRAZO_FIDELIDADE"), 0u);
}

// A handler of either load event may destroy the dataset it loads (a screen closed on it): the
// load stops there, touching the dataset no more, and the caller's function after an
// asynchronous open is not called. Every load passes through the one loader, so the
// synchronous load is the same.
TEST_F(DatasetAsync, ALoadEventThatDestroysTheDatasetEndsTheLoad) {
    standin.route("GET", "PRAZO_FIDELIDADE", Reply::json(std::string(kPrazos)));
    enum class Evento { antes, carregados };
    for (const bool assincrona : {true, false}) {
        for (const Evento evento : {Evento::antes, Evento::carregados}) {
            SCOPED_TRACE(std::string(assincrona ? "OpenAsync " : "LoadFromJson ") +
                         (evento == Evento::antes ? "OnAntesCarregarDados" : "OnDadosCarregados"));
            auto ds = std::make_unique<TJsonClientDataSet>("jcdsEfemero");
            configurar(*ds);
            std::vector<std::string> vistos;
            if (evento == Evento::antes) {
                ds->OnAntesCarregarDados = [&] {
                    vistos.push_back("evento");
                    ds.reset();
                };
            } else {
                ds->OnDadosCarregados = [&](bool& primeiro) {
                    vistos.push_back("evento");
                    primeiro = true;  // would move the cursor of the dataset gone
                    ds.reset();
                };
            }

            if (assincrona) {
                ChamadaAssincrona chamada = ds->OpenAsync([&] { vistos.push_back("aberto"); });
                ASSERT_TRUE(mainThread.concluir(chamada));
            } else {
                ds->LoadFromJson(std::string(kPrazos), true);
            }

            EXPECT_EQ(ds, nullptr);
            EXPECT_EQ(vistos, std::vector<std::string>{"evento"});
        }
    }
    EXPECT_EQ(standin.count("GET", "PRAZO_FIDELIDADE"), 2u);
}

TEST_F(DatasetAsync, RemoveAsyncNeedsAResourceDatasetWithAKey) {
    prazo.ChavePrimaria = nullptr;
    prazo.RESTful = false;
    EXPECT_THROW(prazo.RemoveAsync(false, {}, {}), Error);
    prazo.RESTful = true;
    try {
        prazo.RemoveAsync(false, {}, {});
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Não existe chave primária configurada para o componente jcdsPrazo");
    }
    EXPECT_TRUE(standin.received().empty());
}

}  // namespace
}  // namespace talvery::cloud
