// The places where the running program calls its steps, as ligarPassos wires them: every entry
// but the three that run others is replaced by a recording fake, and one cycle and one sales-only
// run against the test cluster and the stand-in give the order of the calls.
#include "app/cycle_order.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "app/aplicacao.hpp"
#include "service/integration/depara.hpp"
#include "service/steps/recording_steps.hpp"
#include "service/steps/step_calls.hpp"
#include "standin/cloud_standin.hpp"
#include "sync/common/cycle_fixture.hpp"

namespace talvery::app::test {
namespace {

using standin::Reply;
using Calls = std::vector<std::string>;

// Each walked table lists record 1 as new, so the walk dispatches it once per list.
constexpr int kRegistro = 1;

Calls semArgumentos(const Calls& calls) {
    Calls nomes;
    for (const auto& c : calls) {
        // The login steps get the whole business-unit reply; their name is what the order says.
        const auto parentese = c.find('(');
        const bool login =
            c.starts_with("AtualizaDadosScanntech") || c.starts_with("AtualizarCodigoTickeLog");
        nomes.push_back(login ? c.substr(0, parentese) : c);
    }
    return nomes;
}

// One call a line, so a difference shows where the orders part.
std::string linhas(const Calls& calls) {
    std::string texto;
    for (const auto& c : calls) texto += c + "\n";
    return texto;
}

std::string novo(std::string_view passo) {
    return std::string(passo) + "(" + std::to_string(kRegistro) + ",_INSERT)";
}

class CycleOrderTest : public sync::test::CycleTest {
  protected:
    // The fakes take every entry but the sequences and the printer and price upload, which stay
    // as wired and so call the fakes through the same entries.
    void gravarPassos(Aplicacao& a) {
        auto& passos = a.colaboradores().passos;
        const sync::Steps ligados = passos;
        passos = fake.steps;
        passos.ConfiguracoesIniciais = ligados.ConfiguracoesIniciais;
        passos.BuscaDeParaTabelas = ligados.BuscaDeParaTabelas;
        passos.IncluirRegistrosWeb = ligados.IncluirRegistrosWeb;
    }

    // Every list of the walk names record 1 with a digest the site lacks: one reply carrying the
    // key and digest fields of every list, each list reading its own.
    void listasComUmRegistro(Aplicacao& a) {
        std::map<std::string, std::string> campos;
        for (auto* ds : a.depara().Datasets()) {
            if (ds->FieldCount() <= 2) continue;
            // A step that keeps the list's own row finds its texts filled.
            for (std::size_t i = 0; i < ds->FieldCount(); ++i) {
                if (dataset::isTextType(ds->Fields(i).DataType())) {
                    campos.emplace(ds->Fields(i).FieldName(), "\"x\"");
                }
            }
            campos[service::TwsTalvery::CampoChaveDePara(*ds).FieldName()] =
                std::to_string(kRegistro);
            campos[service::TwsTalvery::CampoMd5DePara(*ds).FieldName()] = "\"m1\"";
        }
        std::string registro;
        for (const auto& [nome, valor] : campos) {
            registro += (registro.empty() ? "\"" : ",\"") + nome + "\":" + valor;
        }
        const std::string lista = R"({"RET":0,"OBJ":[{)" + registro + "}]}";
        for (const auto& linha :
             sync::testing::readStepCalls(std::string(sync::testing::kStepCallsTsv))) {
            if (linha.entry != "BuscaDeParaTabelas") continue;
            for (const auto& chamada : linha.calls) {
                const auto c = sync::testing::parseCall(chamada);
                if (c && c->method == "POST") standin.route("POST", c->path, Reply::json(lista));
            }
        }
        standin.route("POST", "CLIENTE/CONSULTAR/PDV",
                      Reply::json(R"({"ITENS":[{"cli_cd_cliente":1,"cli_ds_md5":"m1"}],)"
                                  R"("ITENS_EXCLUIDOS":[]})"));
    }

    sync::testing::RecordingSteps fake;
};

TEST_F(CycleOrderTest, OneCycleCallsEveryStepInItsPlace) {
    // The partner steps run only when the business unit has TicketLog credentials.
    standin.route("GET", "UNIDADE_NEGOCIO/PDV",
                  Reply::json(R"({"unn_cd_unidade_negocio":1,"unn_ds_cnpj":"12345678000195",)"
                              R"("tlo_ds_usuario":"posto","tlo_ds_senha":"segredo"})"));
    Aplicacao& a = criar();
    gravarPassos(a);
    listasComUmRegistro(a);

    ASSERT_EQ(umCiclo(), EXIT_SUCCESS);
    EXPECT_FALSE(fim.has_value());

    Calls esperado;
    for (const EntradaDoCiclo& e : kOrdemDoCiclo) {
        esperado.push_back(e.porRegistro ? novo(e.nome)
                                         : std::string(e.nome) + std::string(e.argumentos));
    }
    EXPECT_EQ(linhas(semArgumentos(fake.calls)), linhas(esperado));
}

// What the login asks, outside any step, and the public-address echo (a setting, not the cloud)
// the device inventory reads.
constexpr std::string_view kForaDosPassos[] = {
    "POST access_token",
    "POST USUARIO/ACCESS_TOKEN",
    "POST TALVERY_PDV/TOKEN",
    "POST TALVERY_PDV/SET_NOME_MAQUINA",
    "GET UNIDADE_NEGOCIO/PDV",
    "POST TALVERY_PDV/STATUS_TRUST",
    "POST TALVERY_PDV/USUARIO_LOCAL",
    "GET ip",
};

TEST_F(CycleOrderTest, EveryRequestOfACycleIsACallOfTheTable) {
    // Whatever the default routes leave out answers an empty list, so each step goes its way.
    const Reply vazia = Reply::json(R"({"RET":0,"OBJ":[]})");
    for (const char* metodo : {"GET", "POST"}) {
        for (const char* caminho : {"{a}", "{a}/{b}", "{a}/{b}/{c}", "{a}/{b}/{c}/{d}"}) {
            standin.route(metodo, caminho, vazia);
        }
    }
    listasComUmRegistro(criar());
    // Its record would need a product of the site: the parking list stays empty.
    standin.routine("TALVERY_PDV", "CONTROLE_ESTACIONAMENTO_CONSULTAR", vazia);
    try {
        cicloNestaThread();
    } catch (const service::ProcessEnded&) {
    }
    EXPECT_FALSE(fim.has_value()) << logText();
    const auto tabela = sync::testing::readStepCalls(std::string(sync::testing::kStepCallsTsv));
    for (const auto& pedido : standin.received()) {
        bool conhecido = false;
        for (const auto c : kForaDosPassos) {
            conhecido = conhecido || sync::testing::callMatches(c, pedido.method, pedido.path);
        }
        for (const auto& linha : tabela) {
            for (const auto& c : linha.calls) {
                conhecido = conhecido || sync::testing::callMatches(c, pedido.method, pedido.path);
            }
        }
        EXPECT_TRUE(conhecido) << pedido.method << " " << pedido.path;
    }
}

TEST_F(CycleOrderTest, TheSalesOnlyRunRegistersTheTillThenSendsSalesOneByOne) {
    // A site the service has brought up to date before: the sales-only run runs no script.
    aplicarListas();
    Aplicacao& a = criar();
    gravarPassos(a);
    // The production address comes from the installation's settings; the stand-in here.
    a.dmp().JsonConnection1.Servidor = standin.baseUrl();
    service::host::LinhaComando linha;
    linha.modo = service::host::ModoInicio::vendas;
    linha.raiz = raiz.path();
    // Against the local address of IP.INI, the stand-in.
    linha.debug = true;
    linha.ciclos = 2;

    EXPECT_EQ(executarModo(a, linha), EXIT_SUCCESS) << logText();

    EXPECT_EQ(semArgumentos(fake.calls),
              (Calls{"AtualizaDadosScanntech", "GetTurno", "IncluiVenda(1)", "EnviarNfce",
                     "EnviarSat(true)", "IncluiVenda(1)", "EnviarNfce", "EnviarSat(true)"}));
}

}  // namespace
}  // namespace talvery::app::test
