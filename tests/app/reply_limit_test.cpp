// The reply limit of the installation's settings through the running program: a reply that
// inflates past it, or never ends, meets it in every client the program has (the cloud
// client's packet and resource calls, the watchdog's client, the echo page's) and ends there
// with the error the cycle handles, the process never holding much more than the limit; the
// program's next start runs its cycle as usual.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

#include "app/aplicacao.hpp"
#include "service/install_settings.hpp"
#include "standin/cloud_standin.hpp"
#include "standin/gzip.hpp"
#include "standin/routines.hpp"
#include "sync/common/cycle_fixture.hpp"

namespace talvery::app::test {
namespace {

using standin::Fault;
using standin::Reply;

constexpr std::size_t kMiB = std::size_t{1} << 20;
constexpr std::size_t kLimiteMiB = 64;
constexpr std::size_t kLimite = kLimiteMiB * kMiB;

// The peak resident size of this process since the last reset, in bytes.
std::size_t picoResidente() {
    std::ifstream status("/proc/self/status");
    for (std::string linha; std::getline(status, linha);) {
        if (linha.starts_with("VmHWM:")) return std::stoul(linha.substr(6)) * 1024;
    }
    throw std::runtime_error("no VmHWM in /proc/self/status");
}

// Sets the peak back to the resident size of now (Linux's clear_refs, code 5).
void zerarPico() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

// 512 MiB of zeros in two gzip codings: under a kilobyte on the wire. Made once, when a test
// first asks for it.
Reply bomba() {
    static const std::string corpo = standin::gzipBomb(std::size_t{512} << 20, 2);
    return Reply::json(corpo).encodedAs("gzip, gzip");
}

Reply semFim() { return Reply::json("").failing(Fault::EndlessBody); }

void definirConfiguracao(const service::Paths& paths, std::string_view chave,
                         std::string_view valor) {
    const auto arquivo = service::InstallSettings::defaultFile(paths);
    service::InstallSettings settings = service::InstallSettings::load(arquivo);
    settings.set(chave, valor);
    settings.save(arquivo);
}

class ReplyLimitCycle : public sync::test::CycleTest {
  protected:
    void SetUp() override {
        CycleTest::SetUp();
        definirConfiguracao(service::Paths(raiz.path()), kChaveLimiteResposta,
                            std::to_string(kLimiteMiB));
    }

    std::string limiteNoTexto() const { return "limite de " + std::to_string(kLimite) + " bytes"; }
};

struct LimitCase {
    const char* name;
    const char* method;
    const char* path;  // the route of the login the reply stands in for
    Reply (*reply)();
    const char* erro;  // what the error log shows: the error's class and its text
};

class ReplyPastTheLimit : public ReplyLimitCycle,
                          public ::testing::WithParamInterface<LimitCase> {};

TEST_P(ReplyPastTheLimit, EndsInTheCyclesErrorAndTheNextStartRuns) {
    const LimitCase& c = GetParam();
    standin.route(c.method, c.path, c.reply());
    criar();
    EXPECT_EQ(app->dmp().JsonConnection1.LimiteResposta, kLimite);

    zerarPico();
    EXPECT_THROW(cicloNestaThread(), service::ProcessEnded);
    const std::size_t pico = picoResidente();

    EXPECT_LT(pico, 2 * kLimite) << pico / kMiB << " MiB";
    EXPECT_EQ(standin.count(c.method, c.path), 1u);
    EXPECT_EQ(fins, 1);
    const std::string log = logText();
    EXPECT_NE(log.find(std::string(c.erro) + limiteNoTexto()), std::string::npos) << log;
    EXPECT_EQ(log.find("bad_alloc"), std::string::npos) << log;
    const auto relatos = standin.received("POST", "TALVERY_PDV/ERRO_PDV_INCLUIR");
    ASSERT_EQ(relatos.size(), 1u);
    EXPECT_NE(relatos[0].body.find(limiteNoTexto()), std::string::npos) << relatos[0].body;
    EXPECT_EQ(scalar("select unn_fl_erro from empresa"), "S");

    // The service manager starts the program again, and the cloud answers as it should.
    standin::installCloudRoutines(standin);
    app.reset();
    fim.reset();
    criar();
    ASSERT_EQ(umCiclo(), EXIT_SUCCESS) << logText();
    EXPECT_FALSE(fim.has_value());
    EXPECT_EQ(fins, 1);
    EXPECT_EQ(scalar("select unn_fl_erro from empresa"), "N");
    EXPECT_EQ(sync::test::ocorrencias(logText(), "Fim Volta Para a Thread"), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Replies, ReplyPastTheLimit,
    ::testing::Values(
        LimitCase{"PacketCallInflatingPastIt", "POST", "TALVERY_PDV/TOKEN", bomba,
                  "DecodingError Erro: Resposta descomprimida passa do "},
        LimitCase{"PacketCallThatNeverEnds", "POST", "TALVERY_PDV/TOKEN", semFim,
                  "TransportError Erro: Resposta maior que o "},
        LimitCase{"ResourceCallInflatingPastIt", "GET", "UNIDADE_NEGOCIO/PDV", bomba,
                  "DecodingError Erro: Resposta descomprimida passa do "},
        LimitCase{"ResourceCallThatNeverEnds", "POST", "USUARIO/ACCESS_TOKEN", semFim,
                  "TransportError Erro: Resposta maior que o "}),
    [](const auto& info) { return std::string(info.param.name); });

// The watchdog's own client is built from the main one's copy, the limit with it.
TEST_F(ReplyLimitCycle, TheWatchdogsClientHasTheLimit) {
    Aplicacao& a = criar();
    ASSERT_EQ(umCiclo(), EXIT_SUCCESS);
    standin.routine("TALVERY_PDV", "RESET_REGISTROS_ALTERADOS", semFim());
    try {
        a.reportarTravamento();
        FAIL() << "no error";
    } catch (const http::TransportError& e) {
        EXPECT_NE(std::string(e.what()).find(limiteNoTexto()), std::string::npos) << e.what();
    }
    EXPECT_EQ(standin.count("POST", "TALVERY_PDV/RESET_REGISTROS_ALTERADOS"), 1u);
}

// The echo page is read with the limit too: past it the address is empty, the cycle goes on.
TEST_F(ReplyLimitCycle, TheEchoPageHasTheLimit) {
    aplicarListas();
    standin.route("GET", std::string(standin::kRecursoEcoIp), bomba());
    criar();
    zerarPico();
    ASSERT_EQ(umCiclo(), EXIT_SUCCESS) << logText();
    EXPECT_LT(picoResidente(), 2 * kLimite);
    EXPECT_EQ(standin.count("GET", std::string(standin::kRecursoEcoIp)), 1u);
    EXPECT_EQ(scalar("select coalesce(sid_ds_ip_real, '') from sistema_dispositivo"), "");
    EXPECT_FALSE(fim.has_value());
}

struct SettingCase {
    const char* name;
    const char* valor;
    std::size_t limite;
    bool logged;
};

class ReplyLimitSetting : public sync::test::CycleTest,
                          public ::testing::WithParamInterface<SettingCase> {};

// A value that is no whole number of MiB above 0 leaves the default, and start-up says so once.
TEST_P(ReplyLimitSetting, IsReadInMiB) {
    const SettingCase& c = GetParam();
    definirConfiguracao(service::Paths(raiz.path()), kChaveLimiteResposta, c.valor);
    Aplicacao& a = criar();
    EXPECT_EQ(a.dmp().JsonConnection1.LimiteResposta, c.limite);
    EXPECT_EQ(sync::test::ocorrencias(logText(), "\"reply_max_mib\" não é um número inteiro"),
              c.logged ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Values, ReplyLimitSetting,
    ::testing::Values(SettingCase{"Whole", "16", 16 * kMiB, false},
                      SettingCase{"Blanks", " 300 ", 300 * kMiB, false},
                      SettingCase{"Zero", "0", http::kDefaultReplyLimit, true},
                      SettingCase{"Negative", "-5", http::kDefaultReplyLimit, true},
                      SettingCase{"NotANumber", "64MB", http::kDefaultReplyLimit, true},
                      SettingCase{"Empty", "", http::kDefaultReplyLimit, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace talvery::app::test
