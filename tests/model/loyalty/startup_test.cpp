// Through the running program's own start-up: the composition root registers the classes and
// installs the data access on the main data module's connection and log; a promotion with its
// items and benefits is then written and read back as the promotion step writes it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/aplicacao.hpp"
#include "loyalty_fixture.hpp"
#include "service/service_fixture.hpp"

namespace talvery::model::test {
namespace {

namespace fs = std::filesystem;

std::string logText(const fs::path& root) {
    std::string all;
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(root / "var/log", ec)) {
        if (!e.is_regular_file()) continue;
        std::ifstream in(e.path(), std::ios::binary);
        std::ostringstream b;
        b << in.rdbuf();
        all += b.str();
    }
    return all;
}

// No fixture of this test registers the promotion classes: the start-up path does.
class StartupPromocaoTest : public CompanyDatabaseTest {
  protected:
    service::test::TempRoot raiz;
};

TEST_F(StartupPromocaoTest, APromotionWithItsRowsIsWrittenAndReadBack) {
    // The process's registry may hold what other tests of this binary registered: start-up's
    // own list is checked on a registry of this test's own.
    persistence::EntityRegistry inicio;
    app::registrarEntidades(inicio);
    for (const char* nome : {"ucPromocao.TPromocao", "ucPromocaoItem.TPromocaoItem",
                             "ucPromocaoBeneficio.TPromocaoBeneficio"}) {
        ASSERT_NE(inicio.find(nome), nullptr) << nome;
    }
    app::Aplicacao a(raiz.path());
    EXPECT_NE(persistence::EntityRegistry::global().find("ucPromocaoItem.TPromocaoItem"), nullptr);
    a.dmp().ConectParams = params_;
    a.dmp().Conectar();

    a.dmp().Conect.begin();
    gravarPromocao(packet("promocao.json"), true);
    a.dmp().Conect.commit();

    const auto promocao = TPromocaoDao::Read(7);
    EXPECT_EQ(promocao->prm_ds_titulo, "Leve 3 pague 2");
    const auto itens = TPromocaoItemDao::readList(
        "select *   from TPromocaoItem  where TPromocaoItem.pri_cd_promocao = $1 order by 1", {7});
    ASSERT_EQ(itens.size(), 2u);
    EXPECT_EQ(itens[0]->pri_cd_produto, 1201);
    EXPECT_EQ(count("promocao_beneficio", "prb_cd_promocao = 7"), 2);

    // The statements went to the service's hourly log, translated from the class words.
    const std::string log = logText(raiz.path());
    EXPECT_NE(log.find("INSERT INTO promocao ("), std::string::npos) << log;
    EXPECT_NE(log.find("from promocao_beneficio   where"), std::string::npos) << log;
    EXPECT_EQ(log.find("TPromocaoItem"), std::string::npos) << log;
}

}  // namespace
}  // namespace talvery::model::test
