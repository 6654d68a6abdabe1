// Drives the cash document uploads of the running program through broken replies, killed
// service processes and a restarted database many times, and counts what the cloud and the
// site database say afterwards: rows lost, marked without acceptance, deleted, sent twice.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "json/json.hpp"
#include "service/process_end.hpp"
#include "standin/cloud_standin.hpp"
#include "sync/common/cycle_fixture.hpp"

namespace talvery::sync::test {
namespace {

using standin::Fault;
using standin::Reply;

// What the stand-in does to one upload request.
enum class Falha : std::size_t {
    CloseBeforeReading,
    CloseWithoutReply,
    CloseMidBody,
    TruncatedGzip,
    BrokenGzip,
    NotJson,
    Burst5xx,  // this and the next two requests answered 500, 502, 503
    Slow,      // accepted, the reply later than the client waits
    Refused,   // {"RET":1}
    KillBeforeReply,
    KillAfterAccept,     // accepted, then the service killed before it marks
    RestartAfterAccept,  // accepted, then PostgreSQL restarted before the service marks
    Count
};
constexpr std::size_t kFalhas = static_cast<std::size_t>(Falha::Count);
constexpr std::array<const char*, kFalhas> kNomes = {"CloseBeforeReading",
                                                     "CloseWithoutReply",
                                                     "CloseMidBody",
                                                     "TruncatedGzip",
                                                     "BrokenGzip",
                                                     "NotJson",
                                                     "5xx burst",
                                                     "slow reply",
                                                     "RET 1 refusal",
                                                     "kill -9 before reply",
                                                     "kill -9 after accept",
                                                     "PostgreSQL restart after accept"};

// Faults after which the cloud holds the row but the service cannot know it.
bool perdeAceite(Falha f) {
    return f == Falha::Slow || f == Falha::KillAfterAccept || f == Falha::RestartAfterAccept;
}

int faultsPerKind() {
    if (const char* v = std::getenv("TALVERY_FAULTS")) return std::max(1, std::atoi(v));
    return 2;
}
std::uint32_t seed() {
    if (const char* v = std::getenv("TALVERY_FAULTS_SEED")) return std::strtoul(v, nullptr, 10);
    return static_cast<std::uint32_t>(std::random_device{}());
}

// The three cash documents, each its own range of references (`controle`).
struct Documento {
    const char* tabela;
    const char* pdvColuna;
    const char* operadorColuna;
    const char* valorColuna;
    int primeiro;
};
constexpr std::array<Documento, 3> kDocumentos = {{
    {"sangria_caixa", "codpdv", "operador", "dinheiro", 1},
    {"suprimento", "codpdv", "operador", "dinheiro", 1000000},
    {"despesa_pista", "pdv", "matricula", "valor", 2000000},
}};

class FaultHarness : public CycleTest {
  protected:
    void SetUp() override {
        CycleTest::SetUp();
        aplicarListas();
        // A login of the harness's own: the cycle gives the role postgres a password of its
        // own, and a restart cuts every session.
        conn_.exec("create role talvery_harness superuser login password 'harness'");
        harness_ = params_;
        harness_.user = "talvery_harness";
        harness_.password = "harness";
        conn_.exec(
            "insert into pdv (idt, codpdv) values (31, '01');"
            "insert into funcionarios (idt, matr) values (70, '700');"
            "insert into fechacaixa (cai_cd_caixa, dtmov, turno, codpdv, idt, fechado,"
            " integracaoweb, matricula) values (1, '2025-05-23', '1', '01', 601, 'N', 'N',"
            " '700')");
    }

    void TearDown() override {
        reconectar();
        CycleTest::TearDown();
    }

    // After a restart the session is gone, which only a statement shows.
    void reconectar() {
        try {
            conn_.exec("select 1");
        } catch (const std::exception&) {
            conn_ = db::Connection(harness_);
        }
    }

    void semear(int linhas) {
        for (const Documento& d : kDocumentos) {
            conn_.exec(std::string("insert into ") + d.tabela + " (controle, dtmov, turno, " +
                       d.pdvColuna + ", " + d.operadorColuna + ", " + d.valorColuna +
                       ", integracaoweb) select g, '2025-05-23', '1', '01', '700', 10, 'N'"
                       " from generate_series(" +
                       std::to_string(d.primeiro) + ", " + std::to_string(d.primeiro + linhas - 1) +
                       ") g");
        }
    }

    // The reference of an upload packet: its `controle`, which the ranges keep apart.
    static int referencia(const std::string& corpo) {
        const json::Value v = json::parse(corpo);
        for (const char* membro :
             {"cre_cd_referencia", "CRE_CD_REFERENCIA", "cmo_cd_id", "CMO_CD_ID"}) {
            if (const json::Value* m = v.find(membro)) return std::stoi(m->text());
        }
        return 0;
    }

    Reply responder(const standin::ReceivedRequest& pedido) {
        std::lock_guard lock(mutex_);
        const int ref = referencia(pedido.body);
        const Reply aceite = Reply::json(R"({"RET":0})");
        if (rajada_ > 0) {
            --rajada_;
            ultima_[ref] = Falha::Burst5xx;
            return Reply::json(R"({"RET":0})", 500 + 2 * (2 - rajada_) + (rajada_ == 0 ? 1 : 0));
        }
        std::vector<Falha> abertas;
        for (std::size_t k = 0; k < kFalhas; ++k) {
            if (injetadas_[k] < alvo_) abertas.push_back(static_cast<Falha>(k));
        }
        if (abertas.empty() || std::bernoulli_distribution(0.5)(rng_)) {
            ++aceitas_[ref];
            return aceite;
        }
        const Falha f =
            abertas[std::uniform_int_distribution<std::size_t>(0, abertas.size() - 1)(rng_)];
        ++injetadas_[static_cast<std::size_t>(f)];
        ultima_[ref] = f;
        atingidas_[static_cast<std::size_t>(f)].insert(ref);
        if (perdeAceite(f)) {
            ++aceitas_[ref];
            ++aceitesPerdidos_[static_cast<std::size_t>(f)];
            perdaDe_[ref] = f;
        }
        switch (f) {
            case Falha::CloseBeforeReading:
                return Reply(aceite).failing(Fault::CloseBeforeReading);
            case Falha::CloseWithoutReply:
                return Reply(aceite).failing(Fault::CloseWithoutReply);
            case Falha::CloseMidBody:
                return Reply(aceite).failing(Fault::CloseMidBody);
            case Falha::TruncatedGzip:
                return Reply(aceite).gzipped().failing(Fault::TruncatedGzip);
            case Falha::BrokenGzip:
                return Reply(aceite).gzipped().failing(Fault::BrokenGzip);
            case Falha::NotJson:
                return Reply(aceite).failing(Fault::NotJson);
            case Falha::Burst5xx:
                rajada_ = 2;
                return Reply::json(R"({"RET":0})", 500);
            case Falha::Slow:
                return Reply(aceite).delayed(std::chrono::milliseconds(1300));
            case Falha::Refused:
                return Reply::json(R"({"RET":1,"MSG":"Recusado"})");
            case Falha::KillBeforeReply:
                ::kill(servico_.load(), SIGKILL);
                return Reply::json(R"({"RET":1})", 500);
            case Falha::KillAfterAccept:
                ::kill(servico_.load(), SIGKILL);
                return aceite;
            case Falha::RestartAfterAccept:
                cluster().restart();
                return aceite;
            case Falha::Count:
                break;
        }
        return aceite;
    }

    // One start of the service as the service manager makes it: this program in its service
    // role, one cycle, waited for at most a minute.
    void umaExecucao() {
        const std::string raizTexto = raiz.path().string();
        const std::string saida = (raiz.path() / "servico.out").string();
        std::fflush(nullptr);
        const pid_t pid = ::fork();
        if (pid == 0) {
            std::freopen(saida.c_str(), "a", stdout);
            std::freopen(saida.c_str(), "a", stderr);
            ::execl("/proc/self/exe", "fault_harness", "--servico", raizTexto.c_str(), nullptr);
            ::_exit(127);
        }
        ASSERT_GT(pid, 0);
        servico_ = pid;
        int status = 0;
        const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (::waitpid(pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > limite) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, &status, 0);
                ++travadas_;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        servico_ = 0;
    }

    int pendentes() {
        reconectar();
        int n = 0;
        for (const Documento& d : kDocumentos) {
            n += std::stoi(scalar(std::string("select count(*) from ") + d.tabela +
                                  " where integracaoweb = 'N'"));
        }
        return n;
    }

    db::ConnectionParams harness_;
    std::mutex mutex_;
    std::mt19937 rng_;
    int alvo_ = 0;
    int rajada_ = 0;
    std::array<int, kFalhas> injetadas_{};
    std::array<int, kFalhas> aceitesPerdidos_{};
    std::array<std::set<int>, kFalhas> atingidas_{};
    std::map<int, int> aceitas_;
    std::map<int, Falha> ultima_;
    std::map<int, Falha> perdaDe_;  // the last fault that lost an acceptance of the row
    std::atomic<pid_t> servico_{0};
    int travadas_ = 0;
};

TEST_F(FaultHarness, TheCashDocumentsLoseNothingUnderFaults) {
    const std::uint32_t semente = seed();
    alvo_ = faultsPerKind();
    rng_.seed(semente);
    std::printf("fault harness: seed %u (TALVERY_FAULTS_SEED), %d faults per kind\n", semente,
                alvo_);
    const int linhas = static_cast<int>(kFalhas) * alvo_ * 2 / 3 + 5;
    semear(linhas);
    standin.routine("TALVERY_PDV", "INCLUIR_CAIXA_RETIRADA",
                    [this](const standin::ReceivedRequest& r) { return responder(r); });
    standin.routine("TALVERY_PDV", "INCLUIR_CAIXA_MOVIMENTO",
                    [this](const standin::ReceivedRequest& r) { return responder(r); });

    const int limiteExecucoes = static_cast<int>(kFalhas) * alvo_ * 3 + 20;
    int execucoes = 0;
    while (execucoes < limiteExecucoes && pendentes() > 0) {
        umaExecucao();
        ++execucoes;
    }

    // The site's rows against the cloud's record.
    reconectar();
    std::array<std::array<int, 5>, kFalhas + 1> figuras{};  // lost, marked, deleted, dup, stuck
    int perdidas = 0, marcadasSemAceite = 0, apagadas = 0, duplicadas = 0, presas = 0;
    for (const Documento& d : kDocumentos) {
        const auto r =
            conn_.exec(std::string("select g, t.integracaoweb from generate_series(") +
                       std::to_string(d.primeiro) + ", " + std::to_string(d.primeiro + linhas - 1) +
                       ") g left join " + d.tabela + " t on t.controle = g order by g");
        for (int i = 0; i < r.rows(); ++i) {
            const int ref = r.getInt32(i, 0);
            const bool ausente = r.isNull(i, 1);
            const bool marcada = !ausente && r.getText(i, 1) == "S";
            const int aceitas = aceitas_.count(ref) ? aceitas_[ref] : 0;
            const std::size_t k =
                ultima_.count(ref) ? static_cast<std::size_t>(ultima_[ref]) : kFalhas;
            if (aceitas == 0 && (marcada || ausente)) ++figuras[k][0], ++perdidas;
            if (aceitas == 0 && marcada) ++figuras[k][1], ++marcadasSemAceite;
            if (ausente) ++figuras[k][2], ++apagadas;
            if (aceitas > 1) {
                const std::size_t p =
                    perdaDe_.count(ref) ? static_cast<std::size_t>(perdaDe_[ref]) : kFalhas;
                figuras[p][3] += aceitas - 1;
                duplicadas += aceitas - 1;
            }
            if (!ausente && !marcada) ++figuras[k][4], ++presas;
        }
    }
    std::printf("%-32s %8s %6s %5s %6s %7s %10s %10s %5s\n", "fault", "injected", "rows", "lost",
                "marked", "deleted", "duplicates", "acc. lost", "stuck");
    int aceitesPerdidos = 0;
    for (std::size_t k = 0; k <= kFalhas; ++k) {
        const bool nenhuma = k == kFalhas;
        if (!nenhuma) aceitesPerdidos += aceitesPerdidos_[k];
        std::printf("%-32s %8d %6zu %5d %6d %7d %10d %10d %5d\n",
                    nenhuma ? "(no fault)" : kNomes[k], nenhuma ? 0 : injetadas_[k],
                    nenhuma ? 0 : atingidas_[k].size(), figuras[k][0], figuras[k][1], figuras[k][2],
                    figuras[k][3], nenhuma ? 0 : aceitesPerdidos_[k], figuras[k][4]);
    }
    std::printf("rows %d, service starts %d (bound %d), hung starts %d\n",
                linhas * static_cast<int>(kDocumentos.size()), execucoes, limiteExecucoes,
                travadas_);

    EXPECT_EQ(perdidas, 0);
    EXPECT_EQ(marcadasSemAceite, 0);
    EXPECT_EQ(apagadas, 0);
    EXPECT_LE(duplicadas, aceitesPerdidos);
    EXPECT_EQ(presas, 0) << "rows still pending at the cycle bound";
    for (std::size_t k = 0; k < kFalhas; ++k) EXPECT_GT(injetadas_[k], 0) << kNomes[k];
}

// The service role: the running program over the root, one cycle; the exit as main's.
int servico(const char* raiz) {
    try {
        app::Aplicacao app{std::filesystem::path(raiz)};
        app.dmp().TerminarOutros = [](std::string_view) {};
        app.dmp().JsonConnection1.sleeper = [](std::chrono::milliseconds) {};
        app.atualizador().caminhoEmExecucao = [&app] {
            return service::executavelInstalado(app.dmp().paths());
        };
        service::host::LinhaComando linha;
        linha.modo = service::host::ModoInicio::servico;
        linha.raiz = raiz;
        linha.ciclos = 1;
        return app::executarModo(app, linha);
    } catch (const service::ProcessEnded& fim) {
        return fim.exitCode;
    } catch (const std::exception& erro) {
        std::fprintf(stderr, "fault_harness: %s\n", erro.what());
        return EXIT_FAILURE;
    }
}

}  // namespace
}  // namespace talvery::sync::test

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--servico") {
        return talvery::sync::test::servico(argv[2]);
    }
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string(argv[i]) == "--faults") setenv("TALVERY_FAULTS", argv[i + 1], 1);
        if (std::string(argv[i]) == "--seed") setenv("TALVERY_FAULTS_SEED", argv[i + 1], 1);
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
