// The main data module's error log (status, log line, one report to the cloud stand-in, the end
// of the process), the status writers, the restart of the program's processes and its helpers.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>

#include "service_db_fixture.hpp"
#include "standin/cloud_standin.hpp"
#include "support/case_name.hpp"

namespace talvery::service::test {
namespace {

constexpr std::string_view kRotaErro = "TALVERY_PDV/ERRO_PDV_INCLUIR";

class TdmpErrorLog : public ServiceDbTest {
  protected:
    void SetUp() override {
        ServiceDbTest::SetUp();
        // These are the columns the status writers fill. They are added before the module
        // connects, and they start as null, which lets the tests tell "not written" from 'N'.
        conn_.exec(
            "alter table empresa add column unn_fl_erro character(1), "
            "add column unn_ts_ultima_integracao timestamp, "
            "add column unn_ts_inicio_integracao timestamp");
        connectDmp();
        // AtualizaStatus writes nothing when this is false, so the tests that expect unn_fl_erro
        // to be 'S' depend on it.
        h_.dmp.isPostgresSql = true;
        h_.dmp.JsonConnection1.Local = h_.dmp.JsonConnection1.Servidor = standin_.baseUrl();
        h_.dmp.JsonConnection1.Servico = cloud::TServidor::servicoLocal;
        // Replaces the connection's real waiting with nothing, so a call that pauses does not slow
        // the tests.
        h_.dmp.JsonConnection1.sleeper = [](std::chrono::milliseconds) {};
        // The test program runs in several processes at once: ending "the others" is recorded.
        h_.dmp.TerminarOutros = [this](std::string_view nome) { terminated_.emplace_back(nome); };
        // The accepted reply used by default. A test that needs another answer registers the same
        // routine again before it triggers the error.
        standin_.routine("TALVERY_PDV", "ERRO_PDV_INCLUIR",
                         standin::Reply::json(R"({"RET":0,"OBJ":[]})"));
    }

    // Runs the error log and expects it to end the process.
    void expectEnds(std::string_view txt) {
        // The exception stands in for the exit, so control comes back here and the test can go on
        // to examine what was logged, sent and stored. The exit code is 0 even though an error
        // caused the end.
        EXPECT_THROW(h_.dmp.logErroRetorno(txt), ProcessEnded);
        EXPECT_EQ(h_.endedWith, 0);
    }

    standin::CloudStandin standin_;
    std::vector<std::string> terminated_;
};

// Checks the full path in its order: the error text is logged, the cloud's reply is logged after
// it, and the restart line comes last. By the time the process ends, the others of its name have
// been asked to end and the database connection is closed.
TEST_F(TdmpErrorLog, ReportsOnceMarksTheErrorAndEndsTheProcess) {
    expectEnds("falha ao baixar");

    const auto got = standin_.received("POST", kRotaErro);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].body,
              R"({"ERP_DS_EXCEPTION":"falha ao baixar","ERP_DS_FUNCAO":"ErroVintoraWeb"})");
    EXPECT_EQ(scalar("select unn_fl_erro from empresa"), "S");
    const auto messages = h_.logMessages();
    // Stops the test when there are fewer than three lines, since size() - 3 is unsigned and would
    // wrap. Counting from the end leaves room for lines logged earlier, for example while
    // connecting.
    ASSERT_GE(messages.size(), 3u);
    const std::string own = NomeExecutavel();
    EXPECT_EQ(messages[messages.size() - 3], "falha ao baixar");
    EXPECT_EQ(messages[messages.size() - 2], R"({"RET":0,"OBJ":[]})");
    EXPECT_EQ(messages.back(), "Reinicia Processo:" + own);
    EXPECT_EQ(terminated_, std::vector<std::string>{own});
    EXPECT_FALSE(h_.dmp.Conect.isAlive());
}

// A refusal with code 1 normally goes to the error log, which would report it, be refused and
// report again. While a report is being sent, the refusal must only be logged, hence one request
// and one restart line.
TEST_F(TdmpErrorLog, ARejectedReportIsLoggedNotSentAgain) {
    standin_.routine("TALVERY_PDV", "ERRO_PDV_INCLUIR",
                     standin::Reply::json(R"({"RET":1,"DET":"relatório recusado"})"));
    expectEnds("erro original");

    EXPECT_EQ(standin_.count("POST", kRotaErro), 1u);
    EXPECT_EQ(h_.countStartingWith("erro original"), 1u);
    EXPECT_EQ(h_.countStartingWith("relatório recusado, Retorno: 1"), 1u);
    EXPECT_EQ(h_.countStartingWith("Reinicia Processo:"), 1u);
}

TEST_F(TdmpErrorLog, AnUnreachableCloudStillEndsTheProcess) {
    h_.dmp.JsonConnection1.Local = h_.dmp.JsonConnection1.Servidor = "http://127.0.0.1:1/";
    // With the callback removed, the failed call cannot reach the error log a second time through
    // JsonConnection1SetErro, so the end seen here comes from logErroRetorno itself.
    h_.dmp.JsonConnection1.OnSetErro = nullptr;
    expectEnds("sem nuvem");
    EXPECT_EQ(h_.logMessages().back(), "Reinicia Processo:" + NomeExecutavel());
}

TEST_F(TdmpErrorLog, AFailingStatusUpdateStillLogsReportsAndEnds) {
    // Without the column the status update fails in the database. That failure must not replace
    // the original error or cut the path short.
    conn_.exec("alter table empresa drop column unn_fl_erro");
    expectEnds("erro sem status");
    EXPECT_EQ(h_.countStartingWith("erro sem status"), 1u);
    EXPECT_EQ(standin_.count("POST", kRotaErro), 1u);
}

// During the sales run the error log returns to its caller: the company row is marked and the text
// logged, but nothing is sent and nothing ends. The comparison with a list of one line also
// excludes a restart line.
TEST_F(TdmpErrorLog, DuringTheSalesOnlyRunItOnlyMarksAndLogs) {
    h_.dmp.log().iniciarIntegracaoVendas();
    EXPECT_NO_THROW(h_.dmp.logErroRetorno("erro nas vendas"));

    EXPECT_FALSE(h_.endedWith.has_value());
    EXPECT_EQ(standin_.count("POST", kRotaErro), 0u);
    EXPECT_EQ(scalar("select unn_fl_erro from empresa"), "S");
    EXPECT_EQ(h_.logMessages(), std::vector<std::string>{"erro nas vendas"});
    EXPECT_TRUE(terminated_.empty());
}

TEST_F(TdmpErrorLog, CredentialsAreRemovedFromTheLineAndTheReport) {
    // The JSON follows plain text, so the removal has to work inside a longer message. The
    // password must vanish from both the log and the report, while USU_TS_EVENTO, which is no
    // credential, must survive so that the line stays useful.
    expectEnds(R"(falhou {"USU_DS_LOGIN":"joao","USU_TS_EVENTO":"x","USU_DS_SENHA":"s3gr3d0"})");
    const auto got = standin_.received("POST", kRotaErro);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].body.find("s3gr3d0"), std::string::npos);
    EXPECT_EQ(h_.logText().find("s3gr3d0"), std::string::npos);
    EXPECT_NE(h_.logText().find("USU_TS_EVENTO"), std::string::npos);
}

// ends tells whether the code leads into the error log, and so whether a report and the end of the
// process are expected.
struct SetErroCase {
    const char* name;
    int retorno;
    bool ends;
};

// The fixture already derives from googletest's Test class, so the parameter is added through
// WithParamInterface. TestWithParam would bring in a second Test base.
class TdmpSetErro : public TdmpErrorLog, public ::testing::WithParamInterface<SetErroCase> {};

TEST_P(TdmpSetErro, CodeZeroIsOnlyLoggedOthersGoToTheErrorLog) {
    const auto& c = GetParam();
    if (c.ends) {
        EXPECT_THROW(h_.dmp.JsonConnection1SetErro("mensagem", c.retorno), ProcessEnded);
    } else {
        EXPECT_NO_THROW(h_.dmp.JsonConnection1SetErro("mensagem", c.retorno));
    }
    // The message is logged with its code for zero and non-zero alike, for example "mensagem,
    // Retorno: 500".
    EXPECT_EQ(h_.countStartingWith("mensagem, Retorno: " + std::to_string(c.retorno)), 1u);
    EXPECT_EQ(standin_.count("POST", kRotaErro), c.ends ? 1u : 0u);
    EXPECT_EQ(h_.endedWith.has_value(), c.ends);
}

INSTANTIATE_TEST_SUITE_P(Codes, TdmpSetErro,
                         ::testing::Values(SetErroCase{"MessageOfAnAcceptedCall", 0, false},
                                           SetErroCase{"Detail", 1, true},
                                           SetErroCase{"Message", 3, true},
                                           SetErroCase{"HttpStatus", 500, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TdmpErrorLog, AnUncaughtExceptionGoesToTheErrorLog) {
    EXPECT_THROW(h_.dmp.aplctnvnts1Exception(std::runtime_error("sem tratamento")), ProcessEnded);
    EXPECT_EQ(h_.countStartingWith("sem tratamento"), 1u);
    EXPECT_EQ(standin_.count("POST", kRotaErro), 1u);
}

// Neither handler has a dataset reporting through it; each still takes the error log's path.
class TdmpReconcile : public TdmpErrorLog,
                      public ::testing::WithParamInterface<void (Tdmp::*)(const std::string&)> {};

TEST_P(TdmpReconcile, SendsTheMessageToTheErrorLog) {
    EXPECT_THROW((h_.dmp.*GetParam())("conflito ao gravar"), ProcessEnded);
    EXPECT_EQ(h_.countStartingWith("conflito ao gravar"), 1u);
    EXPECT_EQ(scalar("select unn_fl_erro from empresa"), "S");
    const auto got = standin_.received("POST", kRotaErro);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_NE(got[0].body.find("conflito ao gravar"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Handlers, TdmpReconcile,
                         ::testing::Values(&Tdmp::cdsEmpresaReconcileError,
                                           &Tdmp::cds_fechaCaixaReconcileError),
                         [](const auto& info) {
                             // A member pointer gives no readable name, so the position in the
                             // list decides it. A third handler would also be called
                             // cds_fechaCaixa here, and googletest refuses duplicate names.
                             return info.index == 0 ? "cdsEmpresa" : "cds_fechaCaixa";
                         });

// flag is what scalar returns for unn_fl_erro afterwards, with "<null>" for a column that was not
// written. stamped tells whether the time of the last integration was set.
struct StatusCase {
    const char* name;
    bool postgres;
    bool erro;
    const char* flag;
    bool stamped;
};

class TdmpStatus : public TdmpErrorLog, public ::testing::WithParamInterface<StatusCase> {};

// The time is set only on success: an error writes 'S' and leaves it null, a success writes 'N'
// and fills it. With isPostgresSql false neither column changes.
TEST_P(TdmpStatus, WritesOnlyOnAPostgresLine) {
    const auto& c = GetParam();
    h_.dmp.isPostgresSql = c.postgres;
    h_.dmp.AtualizaStatus(c.erro);
    EXPECT_EQ(scalar("select unn_fl_erro from empresa"), c.flag);
    EXPECT_EQ(scalar("select unn_ts_ultima_integracao is not null from empresa"),
              c.stamped ? "t" : "f");
}

INSTANTIATE_TEST_SUITE_P(
    Lines, TdmpStatus,
    ::testing::Values(StatusCase{"PostgresError", true, true, "S", false},
                      StatusCase{"PostgresSuccess", true, false, "N", true},
                      StatusCase{"OtherLineError", false, true, "<null>", false},
                      StatusCase{"OtherLineSuccess", false, false, "<null>", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TdmpErrorLog, StartOfTheCycleConnectsWhenNeededAndIgnoresTheLineKind) {
    h_.dmp.Conect.close();
    // The connection was closed above, so the call has to open it again and takes its settings
    // from ConectParams. Unlike AtualizaStatus, it writes even though isPostgresSql is false.
    h_.dmp.ConectParams = params_;
    h_.dmp.isPostgresSql = false;
    h_.dmp.AtualizaInicioIntegracao(TDateTime(encodeDateTime({2026, 4, 6, 9, 5, 3, 0})));
    EXPECT_TRUE(h_.dmp.Conect.isAlive());
    EXPECT_EQ(scalar("select unn_ts_inicio_integracao from empresa"), "2026-04-06 09:05:03");
}

TEST_F(TdmpErrorLog, CriaQueryReturnsTheRowsAndRaisesOnABadStatement) {
    persistence::Query q;
    h_.dmp.CriaQuery(q, "select idt from empresa");
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.asInteger("IDT"), 1);
    // A bad statement must raise; an empty result would look the same as a table without rows.
    EXPECT_ANY_THROW(h_.dmp.CriaQuery(q, "select nada from tabela_que_nao_existe"));
}

// A copy of /bin/sleep under a name no other process has, running as a child.
class SleepingCopy {
    // With the pause below this gives at least 10000 x 1000 microseconds, about ten seconds,
    // before waitEnd gives up.
    static constexpr int kMaxPolls = 10000;
    static constexpr useconds_t kPollMicros = 1000;

  public:
    // The copy is needed because a process is known by its program file; starting /bin/sleep
    // itself would give every child the same name. The constructor returns only after the exec has
    // taken effect, since until then the child still shows the test program's name.
    SleepingCopy(const std::filesystem::path& folder, const std::string& name)
        : exe_(folder / name) {
        std::filesystem::copy_file("/bin/sleep", exe_);
        pid_ = fork();
        if (pid_ == 0) {
            execl(exe_.c_str(), name.c_str(), "600", static_cast<char*>(nullptr));
            // Reached only if execl fails. _exit ends the child at once, without running the exit
            // handlers and flushing the buffers it inherited from the test program.
            _exit(127);
        }
        // The child is ours once /proc shows the new program.
        while (std::filesystem::read_symlink("/proc/" + std::to_string(pid_) + "/exe").filename() !=
               name) {
            usleep(kPollMicros);
        }
    }
    ~SleepingCopy() {
        // Once the child has been collected its pid may belong to another process, so the signal
        // is sent only while it is uncollected.
        if (!reaped_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    bool running() {
        int status = 0;
        // With WNOHANG, waitpid returns 0 as long as the child exists and has not ended, so the
        // call does not block.
        return waitpid(pid_, &status, WNOHANG) == 0;
    }
    // Collects the child once it has ended, looking a bounded number of times.
    void waitEnd() {
        for (int i = 0; i < kMaxPolls && !reaped_; ++i) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                reaped_ = true;
                // True only when a signal ended the child. A sleep that finished by itself would
                // leave ended_ false.
                ended_ = WIFSIGNALED(status);
            } else {
                usleep(kPollMicros);
            }
        }
    }
    bool ended() const { return ended_; }

  private:
    std::filesystem::path exe_;
    pid_t pid_ = -1;
    bool reaped_ = false;
    bool ended_ = false;
};

TEST(TdmpApagaProcessos, EndsTheProcessesOfThatNameOnlyAndReturns) {
    ServiceHarness h;
    // The test's own pid in the name keeps runs in parallel from ending each other's children.
    const std::string alvo = "talvery-alvo-" + std::to_string(getpid());
    const std::string outro = "talvery-outro-" + std::to_string(getpid());
    SleepingCopy a(h.root.path(), alvo);
    // A longer name with the target as its prefix, so a search by prefix would end it too. The
    // kernel's short process name holds 15 characters, so talvery-alvo-12345 and
    // talvery-alvo-12345x would also look alike there; the full name has to be compared.
    SleepingCopy b(h.root.path(), alvo + "x");
    SleepingCopy c(h.root.path(), outro);
    h.dmp.TerminarOutros = TerminarProcessosPorNome;

    h.dmp.ApagaProcessos(alvo);

    // The signal takes effect some time after ApagaProcessos returns, so the child is awaited
    // before its end is checked.
    a.waitEnd();
    EXPECT_TRUE(a.ended());
    EXPECT_TRUE(b.running());
    EXPECT_TRUE(c.running());
    EXPECT_FALSE(h.endedWith.has_value());
    EXPECT_EQ(h.logMessages(), std::vector<std::string>{"Reinicia Processo:" + alvo});
}

TEST(TdmpApagaProcessos, ANameNoProcessHasOnlyLogs) {
    ServiceHarness h;
    EXPECT_EQ(TerminarProcessosPorNome("talvery-ninguem-" + std::to_string(getpid())), 0);
    // An empty name matches nothing here, whereas ApagaProcessos takes it to mean this program's
    // own name.
    EXPECT_EQ(TerminarProcessosPorNome(""), 0);
    h.dmp.ApagaProcessos("talvery-ninguem");
    EXPECT_EQ(h.logMessages(), std::vector<std::string>{"Reinicia Processo:talvery-ninguem"});
    EXPECT_FALSE(h.endedWith.has_value());
}

TEST(TdmpApagaProcessos, TheOwnNameEndsThisProcessLast) {
    ServiceHarness h;
    std::vector<std::string> others;
    h.dmp.TerminarOutros = [&](std::string_view nome) {
        // Runs while ApagaProcessos is still at work and proves the order: the others are ended
        // first, because after its own end this process could no longer do it.
        EXPECT_FALSE(h.endedWith.has_value());
        others.emplace_back(nome);
    };
    EXPECT_THROW(h.dmp.ApagaProcessos(""), ProcessEnded);
    EXPECT_EQ(others, std::vector<std::string>{NomeExecutavel()});
    EXPECT_EQ(h.endedWith, 0);
}

struct ZeroCase {
    const char* in;
    int width;
    const char* out;
};

class AddZeroEsquerda : public ::testing::TestWithParam<ZeroCase> {};

// Padding starts from the trimmed text: " 42 " becomes "42" and gets three zeros for width 5. Text
// at or above the width is returned whole, so "1234" with 3 stays as it is, and a zero or negative
// width adds nothing.
TEST_P(AddZeroEsquerda, TrimsThenPadsOnTheLeft) {
    EXPECT_EQ(Tdmp::addZeroEsquerda(GetParam().in, GetParam().width), GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(Cases, AddZeroEsquerda,
                         ::testing::Values(ZeroCase{"7", 3, "007"}, ZeroCase{" 42 ", 5, "00042"},
                                           ZeroCase{"1234", 3, "1234"}, ZeroCase{"", 2, "00"},
                                           ZeroCase{"12", 0, "12"}, ZeroCase{"12", -1, "12"}),
                         [](const auto& info) {
                             const auto& p = info.param;
                             // Some inputs hold spaces and one width has a minus sign, which
                             // googletest does not accept in a test name, so the label goes
                             // through indexedName.
                             return talvery::test::indexedName(
                                 info.index,
                                 std::string(p.in) + "_width_" + std::to_string(p.width));
                         });

// Walks through the combinations in turn: neither condition, only the stop request, both, then
// only the run. The result is true for both together alone.
TEST(TdmpPararIntegracaoVendas, NeedsTheRunAndTheStopRequest) {
    ServiceHarness h;
    EXPECT_FALSE(h.dmp.PararIntegracaoVendas());
    h.dmp.PararIntegracao = true;
    EXPECT_FALSE(h.dmp.PararIntegracaoVendas());
    h.dmp.log().iniciarIntegracaoVendas();
    EXPECT_TRUE(h.dmp.PararIntegracaoVendas());
    h.dmp.PararIntegracao = false;
    EXPECT_FALSE(h.dmp.PararIntegracaoVendas());
}

// Checks the values a harness has before a fixture redirects it: the connection starts on the
// remote service with the default local address.
TEST(TdmpComponents, PacketComponentWorksThroughTheCloudClient) {
    ServiceHarness h;
    EXPECT_EQ(h.dmp.pjDados.JsonConnection, &h.dmp.JsonConnection1);
    EXPECT_EQ(h.dmp.JsonConnection1.Local, kEnderecoLocalPadrao);
    EXPECT_EQ(h.dmp.JsonConnection1.Servico, cloud::TServidor::servicoRemoto);
}

}  // namespace
}  // namespace talvery::service::test
