// The scheduler's due times and restart, the cycle over the connection list, the watchdog and
// the sales-only run, driven through fake collaborators and an injected steady clock.
#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "service/host/servico_thread.hpp"

namespace talvery::service::host {
namespace {

using namespace std::chrono_literals;

// Records every call, in order, as one text each.
struct Gravador {
    std::vector<std::string> chamadas;
    // Read when CarregarCaminhos is called, which the scheduler does at its creation; a test that
    // changes the list has to build another TServicoThread afterwards.
    std::vector<std::string> caminhos = {"POSTGRES:127.0.0.1:5432:site"};
    SteadyTime agora{};
    bool remoto = true;
    bool tokenOk = true;
    // The step of this name throws after it is recorded. Only steps that take nothing or an int
    // look at it; those that take a bool do not throw.
    std::string passoComErro;
    int pararNoCiclo = 0;  // PararIntegracaoVendas answers true once this cycle is logged
    int ciclosVendas = 0;

    // The callbacks keep a pointer to this Gravador, so it has to outlive them and stay at its
    // address. In return a test may change agora, tokenOk or pararNoCiclo after this call and the
    // callbacks see the new value.
    ServicoColaboradores colaboradores() {
        ServicoColaboradores c;
        // gravar is a local, so the callbacks take it by copy; a reference would dangle once this
        // method returns.
        auto gravar = [this](std::string t) { chamadas.push_back(std::move(t)); };
        c.logRetorno = [=, this](std::string_view t) { gravar("log " + std::string(t)); };
        c.CarregarCaminhos = [this] { return caminhos; };
        c.lerPerfilServidor = [] {};
        c.definirFormatos = [] {};
        c.ConectarBanco = [=, this](const std::string& l) { gravar("conectar " + l); };
        c.agora = [] { return 1.0; };
        // inicio is set to 2.0, unlike the 1.0 of agora above, so that "inicio 2" in the records
        // proves that the login's time was the one passed on.
        c.BuscaToken = [=, this](double& inicio) {
            gravar("BuscaToken");
            inicio = 2.0;
            return tokenOk;
        };
        // Fills the entries of the step table by their type, with the argument written into the
        // text: an int step gives "passo IncluiVenda(10)", a bool step "passo EnviarSat(false)".
        // The name is copied into n, so the callbacks own their text.
        sync::forEachStep(c.passos, [this, gravar](std::string_view nome, auto& entrada) {
            using E = std::decay_t<decltype(entrada)>;
            const std::string n(nome);
            if constexpr (std::is_same_v<E, sync::Step>) {
                entrada = [=, this] {
                    gravar("passo " + n);
                    if (n == passoComErro) throw std::runtime_error("falhou");
                };
            } else if constexpr (std::is_same_v<E, std::function<void(int)>>) {
                entrada = [=, this](int a) {
                    gravar("passo " + n + "(" + std::to_string(a) + ")");
                    if (n == passoComErro) throw std::runtime_error("falhou");
                };
            } else if constexpr (std::is_same_v<E, std::function<void(bool)>>) {
                entrada = [=, this](bool a) { gravar("passo " + n + (a ? "(true)" : "(false)")); };
            }
        });
        c.AtualizaStatus = [=, this](bool e) { gravar(e ? "status true" : "status false"); };
        c.desconectar = [=, this] { gravar("desconectar"); };
        c.AtualizaInicioIntegracao = [=, this](double i) {
            gravar("inicio " + std::to_string(int(i)));
        };
        c.logErroRetorno = [=, this](const std::string& t) { gravar("erro " + t); };
        c.ApagaProcessos = [=, this] { gravar("ApagaProcessos"); };
        c.LimparLogsAntigos = [=, this] { gravar("LimparLogsAntigos"); };
        c.ApagarTmp = [=, this] { gravar("ApagarTmp"); };
        c.ExecQry = [=, this](const std::string& s) { gravar("sql " + s); };
        // With pararNoCiclo at 3 this turns true once the third cycle is logged; at 0 the first
        // condition fails and the answer stays false.
        c.PararIntegracaoVendas = [this] {
            return pararNoCiclo > 0 && ciclosVendas >= pararNoCiclo;
        };
        c.LogIntegracaoVendas = [this, gravar](const std::string& t) {
            // The cycle count hangs on this wording in the log text; without a match pararNoCiclo
            // could not take effect.
            if (t.find("Iniciando ciclo") != std::string::npos) ++ciclosVendas;
            gravar("vendas " + t);
        };
        c.iniciarIntegracaoVendas = [=, this] { gravar("IntegrandoVendas"); };
        c.servicoRemoto = [this] { return remoto; };
        c.reportarCicloTravado = [=, this] { gravar("RESET_REGISTROS_ALTERADOS"); };
        c.iniciarMonitoramento = [=, this] { gravar("monitoramento"); };
        return c;
    }

    // Reads agora at each call, so moving agora forward moves time for everything built with this
    // clock.
    SteadyClock relogio() {
        return [this] { return agora; };
    }

    int contar(const std::string& t) const {
        return int(std::count(chamadas.begin(), chamadas.end(), t));
    }
    std::vector<std::string> passos() const {
        std::vector<std::string> r;
        for (const auto& c : chamadas)
            if (c.rfind("passo ", 0) == 0) r.push_back(c);
        return r;
    }
};

// The scheduler with cycles run at once on the calling thread.
struct Agendador {
    // Members are built in this order and the later ones use the earlier: c points into g, fim
    // reads g's clock, and t takes c and fim. Building t already loads the list and records
    // "monitoramento".
    Gravador g;
    ServicoColaboradores c = g.colaboradores();
    FimCiclo fim{g.relogio()};
    TServicoThread t{c, fim, [](const std::function<void()>& f) { f(); }};
};

struct CasoIntervalo {
    const char* nome;
    bool remoto;
    std::chrono::milliseconds cedoDemais;  // after the previous cycle ended: no cycle yet
    std::chrono::milliseconds devido;      // a cycle is due
};

class IntervaloTest : public ::testing::TestWithParam<CasoIntervalo> {};

// The limits fit a count of whole seconds that has to exceed 1, then 30 (remote) or 2 (local):
// 1999 ms counts as 1 and waits, 2000 ms as 2 and runs; 30999 ms counts as 30 and waits, 31000 ms
// as 31 and runs.
TEST_P(IntervaloTest, FirstCycleAfterMoreThanOneWholeSecondThenAfterTheModesInterval) {
    Agendador a;
    a.g.remoto = GetParam().remoto;
    a.g.agora += 1999ms;
    EXPECT_EQ(a.t.verificar(), Verificacao::aguardando);
    a.g.agora += 1ms;
    EXPECT_EQ(a.t.verificar(), Verificacao::ciclo);
    EXPECT_EQ(a.t.execucoes(), 1);
    // The cycle took no time on this clock; the next one is measured from its end.
    a.g.agora += GetParam().cedoDemais;
    EXPECT_EQ(a.t.verificar(), Verificacao::aguardando);
    a.g.agora += GetParam().devido - GetParam().cedoDemais;
    EXPECT_EQ(a.t.verificar(), Verificacao::ciclo);
    EXPECT_EQ(a.t.execucoes(), 2);
}

INSTANTIATE_TEST_SUITE_P(Modos, IntervaloTest,
                         ::testing::Values(CasoIntervalo{"remoto", true, 30999ms, 31000ms},
                                           CasoIntervalo{"local", false, 2999ms, 3000ms}),
                         [](const auto& info) { return std::string(info.param.nome); });

TEST(SchedulerTest, AfterTenCyclesTheNextDueTimeCleansUpAndRestartsWithoutAnEleventhCycle) {
    Agendador a;
    for (int i = 0; i < 10; ++i) {
        // 31 s is enough for the remote interval, which is the default here, so each pass runs one
        // cycle.
        a.g.agora += 31s;
        ASSERT_EQ(a.t.verificar(), Verificacao::ciclo);
    }
    a.g.chamadas.clear();
    a.g.agora += 31s;
    EXPECT_EQ(a.t.verificar(), Verificacao::reinicio);
    EXPECT_EQ(a.t.execucoes(), 10);
    EXPECT_EQ(a.g.chamadas,
              (std::vector<std::string>{"LimparLogsAntigos", "ApagarTmp", "ApagaProcessos"}));
}

TEST(SchedulerTest, CreationLoadsTheConnectionListOnceAndStartsAWatchdog) {
    Agendador a;
    EXPECT_EQ(a.t.caminhos(), a.g.caminhos);
    EXPECT_EQ(a.g.contar("monitoramento"), 1);
}

TEST(CycleTest, RunsTheFortyThreeStepsOnceEachInOrderPerLineAndSkipsEmptyLines) {
    Agendador a;
    a.g.caminhos = {"POSTGRES:h:1:a", "", "POSTGRES:h:1:b"};
    TServicoThread t(a.c, a.fim, [](const std::function<void()>& f) { f(); });
    t.Executa();
    std::vector<std::string> esperados;
    for (const auto& p : sync::cycleSteps(a.c.passos)) esperados.push_back(std::string(p.name));
    ASSERT_EQ(esperados.size(), 43u);
    const auto passos = a.g.passos();
    // Two lines with 43 steps each; the empty one adds none. Indexes count from 0, so 18 is the
    // nineteenth step and 43 is the first step of the second line.
    ASSERT_EQ(passos.size(), 86u);
    EXPECT_EQ(passos[0], "passo AtualizaVersoesSistemas");
    EXPECT_EQ(passos[18], "passo IncluiVenda(10)");
    EXPECT_EQ(passos[20], "passo EnviarSat(false)");
    EXPECT_EQ(passos[42], "passo PrazoFidelidade");
    EXPECT_EQ(passos[43], "passo AtualizaVersoesSistemas");
    EXPECT_EQ(a.g.contar("conectar "), 0);  // the empty line: nothing done
    EXPECT_EQ(a.g.contar("conectar POSTGRES:h:1:a"), 1);
    EXPECT_EQ(a.g.contar("conectar POSTGRES:h:1:b"), 1);
    EXPECT_EQ(a.g.contar("inicio 2"), 2);  // the cloud's clock from the login
    EXPECT_EQ(a.g.chamadas.back(), "log Fim Volta Para a Thread");
}

TEST(CycleTest, AFailedLoginSkipsTheLineWithoutStepsOrWrites) {
    Agendador a;
    a.g.tokenOk = false;
    a.t.Executa();
    EXPECT_TRUE(a.g.passos().empty());
    EXPECT_EQ(a.g.contar("status false"), 0);
    EXPECT_EQ(a.g.contar("inicio 2"), 0);
}

TEST(CycleTest, AnErrorInStepNineteenStopsTheLineWithOneErrorReportAndARestart) {
    Agendador a;
    a.g.caminhos = {"POSTGRES:h:1:a", "POSTGRES:h:1:b"};
    a.g.passoComErro = "IncluiVenda";
    TServicoThread t(a.c, a.fim, [](const std::function<void()>& f) { f(); });
    t.Executa();
    const auto passos = a.g.passos();
    // Eighteen steps passed and the nineteenth was recorded before it threw. The missing
    // connection to the second line shows that the error ends the whole cycle, not just its own
    // line.
    ASSERT_EQ(passos.size(), 19u);
    EXPECT_EQ(passos.back(), "passo IncluiVenda(10)");
    EXPECT_EQ(a.g.contar("erro runtime_error Erro: falhou"), 1);
    EXPECT_EQ(a.g.contar("ApagaProcessos"), 1);
    EXPECT_EQ(a.g.contar("conectar POSTGRES:h:1:b"), 0);
    EXPECT_EQ(a.g.contar("status false"), 0);
}

TEST(CycleTest, ASalesOnlyLineSwitchesToTheSalesOnlyRunOverEveryLine) {
    Agendador a;
    a.g.caminhos = {"POSTGRES:h:1:a", "SOMENTE_VENDAS", "POSTGRES:h:1:b"};
    TServicoThread t(a.c, a.fim, [](const std::function<void()>& f) { f(); });
    a.g.pararNoCiclo = 3;  // keep the 1000 cycles short
    t.Executa();
    EXPECT_EQ(a.g.contar("IntegrandoVendas"), 1);
    EXPECT_EQ(a.g.contar("passo PrazoFidelidade"), 1);  // only the first line had a full cycle
    EXPECT_EQ(a.g.contar("ApagaProcessos"), 1);
}

TEST(WatchdogTest, SilentAtNineteenMinutesFiftyNineAndReportsAndRestartsAtTwenty) {
    Gravador g;
    auto c = g.colaboradores();
    FimCiclo fim(g.relogio());
    TServicoMonitoramento m(c, fim);
    // No cycle ends in this test, so the time counts from the creation of fim. At exactly 20
    // minutes the limit is reached, and the report comes before the restart.
    g.agora += 19min + 59s;
    EXPECT_FALSE(m.verificar());
    EXPECT_TRUE(g.chamadas.empty());
    g.agora += 1s;
    EXPECT_TRUE(m.verificar());
    EXPECT_EQ(g.chamadas,
              (std::vector<std::string>{"RESET_REGISTROS_ALTERADOS", "ApagaProcessos"}));
}

TEST(WatchdogTest, AFailedReportStillRestarts) {
    Gravador g;
    auto c = g.colaboradores();
    // Replaced before m is built. The throw has to stay inside verificar, or the restart would be
    // lost.
    c.reportarCicloTravado = [] { throw std::runtime_error("sem rede"); };
    FimCiclo fim(g.relogio());
    TServicoMonitoramento m(c, fim);
    g.agora += 20min;
    EXPECT_TRUE(m.verificar());
    EXPECT_EQ(g.contar("ApagaProcessos"), 1);
}

struct CasoVendas {
    const char* nome;
    int ciclos;
    int pararNoCiclo;  // 0: never
    int ciclosEsperados;
    bool fimVoltaLogado;
};

class VendasTest : public ::testing::TestWithParam<CasoVendas> {};

// The sales run calls the same steps with other arguments than the full cycle: IncluiVenda(1) and
// EnviarSat(true) instead of 10 and false. They come once per cycle, GetTurno once per run. The
// flag is set to 'V' once and put back to 'S' just before the closing log line.
TEST_P(VendasTest, RunsItsCyclesStopsBeforeTheNextOnRequestAndEndsWithTheFlagBackToS) {
    Agendador a;
    a.g.pararNoCiclo = GetParam().pararNoCiclo;
    a.t.IntegrarVendas(GetParam().ciclos, false);
    EXPECT_EQ(a.g.ciclosVendas, GetParam().ciclosEsperados);
    EXPECT_EQ(a.g.contar("passo IncluiVenda(1)"), GetParam().ciclosEsperados);
    EXPECT_EQ(a.g.contar("passo EnviarSat(true)"), GetParam().ciclosEsperados);
    EXPECT_EQ(a.g.contar("passo GetTurno"), 1);
    EXPECT_EQ(a.g.contar("sql update empresa set unn_fl_erro = 'V' "), 1);
    EXPECT_EQ(a.g.contar("log Fim Volta Para a Thread - IntegracaoVendas"),
              GetParam().fimVoltaLogado ? 1 : 0);
    EXPECT_EQ(a.g.contar("ApagaProcessos"), 0);
    const auto& fim = a.g.chamadas;
    ASSERT_GE(fim.size(), 2u);
    EXPECT_EQ(fim[fim.size() - 2], "sql update empresa set unn_fl_erro = 'S' ");
    EXPECT_EQ(fim.back(),
              "vendas #################### Encerrada IntegracaoVendas ####################");
}

// The stopped row asks for 10 cycles; the stop request is true after the third is logged, that
// cycle still finishes its steps, and the fourth does not begin.
INSTANTIATE_TEST_SUITE_P(Execucoes, VendasTest,
                         ::testing::Values(CasoVendas{"completa", 4, 0, 4, true},
                                           CasoVendas{"paradaNoCiclo3", 10, 3, 3, false}),
                         [](const auto& info) { return std::string(info.param.nome); });

TEST(VendasTest, AnErrorStillRunsTheClosingPartAndPassesThrough) {
    Agendador a;
    a.g.passoComErro = "IncluiVenda";
    // The second argument is true here and false in the runs above: with true the run ends in
    // ApagaProcessos, even after an error, and with false it ends without it.
    EXPECT_THROW(a.t.IntegrarVendas(5, true), std::runtime_error);
    EXPECT_EQ(a.g.contar("sql update empresa set unn_fl_erro = 'S' "), 1);
    EXPECT_EQ(a.g.contar("ApagaProcessos"), 1);
}

}  // namespace
}  // namespace talvery::service::host
