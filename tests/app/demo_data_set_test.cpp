// The demo's data set through the running program: both sites, three cycles, and the effects
// each cycle left in the sites' tables, the stand-in's record and the log.
#include "app/demo_data_set.hpp"

#include <gtest/gtest.h>

#include <string>

namespace talvery::app::test {
namespace {

using sync::test::ocorrencias;

class DemoRun : public DemoDataSetTest {};

TEST_F(DemoRun, ThreeCyclesOverBothSites) {
    for (int n = 1; n <= 3; ++n) {
        ASSERT_EQ(ciclo(), EXIT_SUCCESS) << "cycle " << n << "\n" << logText();
        ASSERT_FALSE(fim.has_value()) << "cycle " << n << "\n" << logText();
    }
    const std::string log = logText();
    EXPECT_EQ(ocorrencias(log, "Fim Volta Para a Thread"), 3u);
    // Each site logged in on each cycle.
    EXPECT_EQ(standin.count("POST", "TALVERY_PDV/TOKEN"), 6u);
    EXPECT_EQ(ocorrencias(log, "não disponível"), 0u);
    for (const std::string& segredo : segredos()) {
        EXPECT_EQ(ocorrencias(log, segredo), 0u) << segredo;
    }
    EXPECT_EQ(standin.count("POST", "TALVERY_PDV/ERRO_PDV_INCLUIR"), 0u);
    // Each database keeps its own customer-code width in the same run.
    EXPECT_EQ(valor(kSiteOperando, "select character_maximum_length from information_schema.columns"
                                   " where table_name = 'clientes' and column_name = 'cli_cod_a'"),
              "6");
    EXPECT_EQ(valor(kSiteNovo, "select character_maximum_length from information_schema.columns"
                               " where table_name = 'clientes' and column_name = 'cli_cod_a'"),
              "5");
}

}  // namespace
}  // namespace talvery::app::test
