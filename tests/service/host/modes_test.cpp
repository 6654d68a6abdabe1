// The start-up mode the command line selects and the host's own options.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "service/host/modos.hpp"
#include "support/case_name.hpp"

namespace talvery::service::host {
namespace {

struct CasoModo {
    std::vector<std::string> args;
    ModoInicio modo;
    bool debug;
};

class ModoTest : public ::testing::TestWithParam<CasoModo> {};

// The mode word is matched without regard to case, but the dashed options and DEBUG are not:
// "Vendas" selects vendas, while "--VERSION" falls back to servico and "debug" leaves the flag
// false.
TEST_P(ModoTest, FirstArgumentSelectsTheMode) {
    const LinhaComando l = lerLinhaComando(GetParam().args);
    EXPECT_EQ(l.modo, GetParam().modo);
    EXPECT_EQ(l.debug, GetParam().debug);
    EXPECT_TRUE(l.erro.empty());
}

// An empty command line and a word that names no mode, such as "/INSTALL", both give servico
// without an error. In the last row --raiz and --ciclos each take the word after them, so
// GUI_LOCAL is the first argument left to select the mode.
INSTANTIATE_TEST_SUITE_P(
    Casos, ModoTest,
    ::testing::Values(
        CasoModo{{}, ModoInicio::servico, false},
        CasoModo{{"--version"}, ModoInicio::versao, false},
        CasoModo{{"--VERSION"}, ModoInicio::servico, false},
        CasoModo{{"--help"}, ModoInicio::ajuda, false},
        CasoModo{{"config"}, ModoInicio::config, false},
        CasoModo{{"Vendas", "DEBUG"}, ModoInicio::vendas, true},
        CasoModo{{"VENDAS", "debug"}, ModoInicio::vendas, false},
        CasoModo{{"gui"}, ModoInicio::gui, false},
        CasoModo{{"Gui_Local"}, ModoInicio::guiLocal, false},
        CasoModo{{"HOMOLOGACAO"}, ModoInicio::homologacao, false},
        CasoModo{{"/INSTALL"}, ModoInicio::servico, false},
        CasoModo{{"--raiz", "/tmp/x", "GUI_LOCAL", "--ciclos", "3"}, ModoInicio::guiLocal, false}),
    [](const auto& info) {
        std::string args;
        for (const auto& a : info.param.args) args += a + " ";
        return talvery::test::indexedName(info.index, args);
    });

TEST(ModoTest, OptionsGiveRootAndCycleLimitAndABadNumberIsAnError) {
    const LinhaComando l = lerLinhaComando({"--raiz", "/tmp/x", "--ciclos", "3"});
    EXPECT_EQ(l.raiz, "/tmp/x");
    EXPECT_EQ(l.ciclos, 3);
    // Two ways to fail: a value that is not a number, and an option with no value after it. Both
    // are told through erro.
    EXPECT_FALSE(lerLinhaComando({"--ciclos", "três"}).erro.empty());
    EXPECT_FALSE(lerLinhaComando({"--raiz"}).erro.empty());
}

}  // namespace
}  // namespace talvery::service::host
