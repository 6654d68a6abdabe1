// The fuel classes on the running program's path: the application built as main builds it holds
// every one of them, their class words (the tills' too) reach its log translated, and its
// integrity test digests with the salt of the installation file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "app/aplicacao.hpp"
#include "framework/persistence/registry.hpp"
#include "fuel_database.hpp"
#include "model/fuel/bico.hpp"
#include "model/fuel/caixa_tanque_medida.hpp"
#include "model/fuel/pdv_bico.hpp"
#include "model/fuel/registry.hpp"
#include "service/install_settings.hpp"
#include "service/service_fixture.hpp"

namespace talvery::model::test {
namespace {

namespace fs = std::filesystem;

// Written to the settings file by the salt test. It has to differ from the fixture's kSalt, or a
// digest made with one would also pass under the other.
constexpr const char* kSalFicheiro = "Fa1Lb2Mc3Nd4Oe5Pf6Qg7Rh8Si9Tj0Uk1Vl2Wm3Xn4Yo5Zp6Aq7B";

// Joins the content of every regular file under var/log. The error code makes a missing directory
// yield an empty text instead of an exception. Files come in no fixed order, so callers may look
// for a text or count it, but not rely on one file's text preceding another's.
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

// Tests call criar, use the static data-access classes, which then work through the application's
// connection, and destroy the application before they read its log.
class FuelStartUpTest : public FuelDatabaseTest {
  protected:
    // The application as main builds it, over this test's database, with the settings file
    // holding `entries`.
    app::Aplicacao& criar(const std::vector<std::pair<std::string, std::string>>& entries) {
        const service::Paths paths(raiz.path());
        service::InstallSettings settings;
        for (const auto& [k, v] : entries) settings.set(k, v);
        fs::create_directories(paths.conf());
        // The application receives only the root path, so the entries can reach it only through
        // this file, which must be on disk before app.emplace.
        settings.save(service::InstallSettings::defaultFile(paths));
        app.emplace(raiz.path());
        app->dmp().ConectParams = params_;
        app->dmp().Conectar();
        return *app;
    }

    void TearDown() override {
        // Left to the member's destructor, the application would live until after TearDown and
        // still be there while the base class cleans up.
        app.reset();
        FuelDatabaseTest::TearDown();
    }

    // Carries nothing but the number, so isViolado has to find the stored row and its digest by
    // it.
    TAbastecimento fueling(int controle) {
        TAbastecimento f;
        f.abt_cd_referencia = controle;
        return f;
    }

    // Declared before app, hence destroyed after it: the directory outlasts the application that
    // writes there.
    service::test::TempRoot raiz;
    std::optional<app::Aplicacao> app;
};

TEST_F(FuelStartUpTest, TheRunningRegistryHoldsEveryFuelClass) {
    criar({});
    persistence::EntityRegistry own;
    registerFuelEntities(own);
    // Without this count an empty registry would pass, as the loop below would check nothing. The
    // loop compares addresses, so a different class object under the same qualified name fails
    // too.
    ASSERT_EQ(own.size(), 12u);
    for (const auto* cls : own.classes()) {
        EXPECT_EQ(persistence::EntityRegistry::global().find(cls->qualifiedName()), cls)
            << cls->qualifiedName();
    }
}

TEST_F(FuelStartUpTest, NozzleAndLinkClassWordsReachTheServerTranslated) {
    criar({});
    conn_.exec("insert into bombas (idt, codbom) values (7, '01')");
    EXPECT_EQ(TBicoDao::ReadReferencia("01")->bic_cd_bico, 7);
    // No link row was inserted: what counts is the statement in the log, not its effect.
    TPdvBicoDao::excluirListaPorBico(7);
    app.reset();
    const std::string log = logText(raiz.path());
    // The blanks belong to the text sought, since find compares character by character.
    EXPECT_NE(log.find("FROM BOMBAS   WHERE BOMBAS.CODBOM  = '01'"), std::string::npos) << log;
    EXPECT_NE(log.find("from pdv_bico   where pdb_cd_bico  = 7"), std::string::npos) << log;
}

TEST_F(FuelStartUpTest, TheMeasuresPendingQueryReachesTheServerJoinedWithTheTills) {
    criar({});
    conn_.exec("insert into tanques (idt, codtan) values (3, '01')");
    // Till 40 has idt 5, till 41 has none. In SQL null > 0 is not true, so the measure of till 41
    // drops out of the join and one remains.
    conn_.exec("insert into fechacaixa (cai_cd_caixa, idt) values (40, 5), (41, null)");
    conn_.exec("insert into caixa_tanque_medida (ctm_vl_escritural, ctm_vl_digitada,"
               " ctm_ds_tanque_referencia, ctm_cd_caixa) values (10, 9.5, '01', 40),"
               " (20, 19.5, '01', 41)");
    const auto pending = TCaixaTanqueMedidaDao::getCaixaTanqueMedidaPendentes();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0]->ctm_cd_caixa_referencia, 40);
    app.reset();
    const std::string log = logText(raiz.path());
    EXPECT_NE(log.find("from CAIXA_TANQUE_MEDIDA   inner join FECHACAIXA   on FECHACAIXA.CAI_CD_CAIXA "
                       " = CAIXA_TANQUE_MEDIDA.ctm_cd_caixa "),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("and FECHACAIXA.IDT  > 0"), std::string::npos) << log;
}

TEST_F(FuelStartUpTest, TheIntegrityTestDigestsWithTheSaltOfTheInstallationFile) {
    seedFueling(21, std::nullopt, std::nullopt);
    seedFueling(22, std::nullopt, std::nullopt);
    // Both fuelings are seeded alike and differ in the salt of their digest. With the file's salt
    // 21 matches and 22 does not; with kSalt the two results would be swapped.
    storeDigest(21, digestOf(21, kSalFicheiro));
    storeDigest(22, digestOf(22, kSalt));
    criar({{std::string(app::kChaveSalIntegridadeAbastecimento), kSalFicheiro}});

    EXPECT_FALSE(TAbastecimentoDao::isViolado(fueling(21)));
    EXPECT_TRUE(TAbastecimentoDao::isViolado(fueling(22)));
    // A list read through the program's connection reaches its log; the salt never does.
    EXPECT_EQ(TAbastecimentoDao::getAbastecimentosPendentes().size(), 2u);
    app.reset();
    const std::string log = logText(raiz.path());
    EXPECT_NE(log.find("from ABASTECIMENTOS   where ABASTECIMENTOS.imprimiu  is null"), std::string::npos) << log;
    EXPECT_EQ(log.find(kSalFicheiro), std::string::npos) << log;
}

// A site without the setting hears it once, at start-up, naming the key; its fuelings are then
// read as not violated instead of failing one by one.
TEST_F(FuelStartUpTest, WithoutTheSettingStartUpSaysSoOnceNamingTheKey) {
    seedFueling(21, std::nullopt, std::nullopt);
    storeDigest(21, "00000000000000000000000000000000");  // differs under any salt
    for (const auto* value : {static_cast<const char*>(nullptr), ""}) {
        SCOPED_TRACE(value ? "empty" : "missing");
        app.reset();
        // The second round must not find the message of the first, which would count as a repeat.
        fs::remove_all(raiz.path() / "var/log");
        if (value) {
            criar({{std::string(app::kChaveSalIntegridadeAbastecimento), value}});
        } else {
            // An unrelated entry, so that the file is written but lacks the key.
            criar({{"db_password_seed", "x"}});
        }
        EXPECT_FALSE(TAbastecimentoDao::isViolado(fueling(21)));
        EXPECT_FALSE(TAbastecimentoDao::isViolado(fueling(21)));
        app.reset();
        const std::string log = logText(raiz.path());
        const std::string mensagem =
            std::string("a chave \"") + std::string(app::kChaveSalIntegridadeAbastecimento) + "\"";
        // Searching again one character further on finds any repeat, such as one caused by the two
        // checks above. If the first search found nothing, npos + 1 wraps to 0 and the second also
        // finds nothing, so only the first expectation fails.
        const auto primeira = log.find(mensagem);
        EXPECT_NE(primeira, std::string::npos) << log;
        EXPECT_EQ(log.find(mensagem, primeira + 1), std::string::npos) << log;
    }
}

}  // namespace
}  // namespace talvery::model::test
