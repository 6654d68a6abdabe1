// The Z-reduction upload over the main data module of the program as main builds it: its entity
// registry and its root's temporary folder, against PostgreSQL and the stand-in.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "standin/cloud_standin.hpp"
#include "sync/common/cycle_fixture.hpp"
#include "sync/fiscal/reducao_z.hpp"

namespace talvery::sync::test {
namespace {

using ReducaoZNoInicio = CycleTest;

TEST_F(ReducaoZNoInicio, TheFileIsWrittenBelowTheRootSentAndTheDayMarked) {
    aplicarListas();
    conn_.exec(
        "insert into ecf (idecf, ecfordem, ecfserie, idt, cni) values (1, '001', 'SERIE1', 501,"
        " 1);"
        "insert into sintegrareg60m (data, idecf, vendabruta, gt, integracaoweb) values"
        " ('2024-04-01', 1, 0, 0, 'N')");
    standin.routine("TALVERY_PDV", "REDUCAO_INCLUIR_NOVO", standin::Reply::json(R"({"RET":0})"));
    app::Aplicacao& a = criar();
    a.lerConfiguracaoServico();
    a.dmp().Conect = db::Connection(params_);

    EXPECT_TRUE(fiscal::EnviaReducaoz(a.dmp()));

    EXPECT_TRUE(std::filesystem::exists(service::Paths(raiz.path()).tmp() / "MovimentoEcf04_2024" /
                                        "000001SERIE101042024.txt"));
    EXPECT_EQ(standin.count("POST", "TALVERY_PDV/REDUCAO_INCLUIR_NOVO"), 1u);
    EXPECT_EQ(scalar("select integracaoweb from sintegrareg60m"), "S");
}

}  // namespace
}  // namespace talvery::sync::test
