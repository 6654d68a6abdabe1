// Messages of the shared routines land in the service's hourly log file.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "service/log.hpp"
#include "service/utils/utils.hpp"

namespace talvery::utils {
namespace {

namespace fs = std::filesystem;

// Sends messages through ExibeMensagem into a Log rooted in a temporary folder of the test's own,
// then compares the whole log file with the expected lines. The fixed clock feeds both the Log and
// the expected text, so the two agree to the minute.
class ExibeMensagemNoLog : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() /
                ("talvery-mensagem-" +
                 std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run may have left, since older lines would break the exact
        // comparison.
        fs::remove_all(root_);
    }
    void TearDown() override { fs::remove_all(root_); }

    static std::string contents(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }

    fs::path root_;
};

service::LocalTime fixedTime() {
    using namespace std::chrono;
    return service::LocalTime(local_days(year{2026} / April / 6) + hours{9} + minutes{5});
}

TEST_F(ExibeMensagemNoLog, WritesTheCaptionAndTextAsALogLine) {
    service::Log log(service::Paths(root_), fixedTime);
    // The question returns false but is still logged, under the caption "Mensagem"; type 3 returns
    // true and leaves no line, so the file holds two lines for three calls.
    EXPECT_TRUE(ExibeMensagem("Sem conexão com o servidor", kMensagemErro, log));
    EXPECT_FALSE(ExibeMensagem("Continuar?", kMensagemPergunta, log));
    EXPECT_TRUE(ExibeMensagem("Nada", 3, log));

    const std::string text = contents(log.NomeArquivoLog());
    EXPECT_EQ(text, service::logLine(fixedTime(), "Erro: Sem conexão com o servidor") +
                        service::logLine(fixedTime(), "Mensagem: Continuar?"));
}

}  // namespace
}  // namespace talvery::utils
