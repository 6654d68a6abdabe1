// The Z-reduction upload over the main data module of the program as main builds it: its entity
// registry and its root's temporary folder, against PostgreSQL and the stand-in.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "json/json.hpp"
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

// Through the program's own data module: an analytic line corrected while its day is on its way
// keeps the day pending, and the day goes next with the corrected line, once; a day the cloud
// refuses waits alone while the other goes.
TEST_F(ReducaoZNoInicio, ADayChangedOnItsWayGoesNextAsItNowStandsAndARefusedOneWaitsAlone) {
    aplicarListas();
    conn_.exec(
        "insert into ecf (idecf, ecfordem, ecfserie, idt, cni) values (1, '001', 'SERIE1', 501,"
        " 1), (2, '002', 'SERIE2', 502, 2);"
        "insert into sintegrareg60m (data, idecf, vendabruta, gt, integracaoweb) values"
        " ('2024-04-01', 1, 10, 10, 'N'), ('2024-04-01', 2, 0, 0, 'N');"
        "insert into sintegrareg60a (data, idecf, situtributaria, valortotalparcial) values"
        " ('2024-04-01', 1, 'T17', 10)");
    standin.routine("TALVERY_PDV", "REDUCAO_INCLUIR_NOVO", [](const standin::ReceivedRequest& r) {
        return standin::Reply::json(r.body.find(R"("ECM_CD_ECF":502)") == std::string::npos
                                        ? R"({"RET":0})"
                                        : R"({"RET":2})");
    });
    bool mudou = false;
    standin.beforeReply([&](const standin::ReceivedRequest& r, const standin::Reply&) {
        if (mudou || r.path != "TALVERY_PDV/REDUCAO_INCLUIR_NOVO") return;
        mudou = true;
        db::Connection outra(params_);
        outra.exec("update sintegrareg60a set valortotalparcial = 12.5");
    });
    app::Aplicacao& a = criar();
    a.lerConfiguracaoServico();
    a.dmp().Conect = db::Connection(params_);

    // The cloud accepted the first day: true, though it changed on its way and waits.
    EXPECT_TRUE(fiscal::EnviaReducaoz(a.dmp()));
    EXPECT_EQ(scalar("select string_agg(idecf || integracaoweb, ',' order by idecf)"
                     " from sintegrareg60m"),
              "1N,2N");
    EXPECT_TRUE(fiscal::EnviaReducaoz(a.dmp()));
    EXPECT_EQ(scalar("select string_agg(idecf || integracaoweb, ',' order by idecf)"
                     " from sintegrareg60m"),
              "1S,2N");

    const auto corpos = standin.received("POST", "TALVERY_PDV/REDUCAO_INCLUIR_NOVO");
    ASSERT_EQ(corpos.size(), 4u);
    const auto aliquota = [&](std::size_t i) {
        return json::parse(corpos[i].body).find("ANALITICO")->at(0).find("ECA_VL_ALIQUOTA")->text();
    };
    EXPECT_EQ(aliquota(0), "10");
    EXPECT_EQ(aliquota(2), "12.5");
    EXPECT_EQ(json::parse(corpos[3].body).find("ECM_CD_ECF")->text(), "502");
}

}  // namespace
}  // namespace talvery::sync::test
