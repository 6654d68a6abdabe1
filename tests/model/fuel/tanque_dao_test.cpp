// Tanks and tank gauges through their data-access classes on a site schema: the lookup by local
// code, the open litres of a tank, and the gauge's password in the row but not in the log.
#include "model/fuel/tanque_dao.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "framework/persistence/utils_list.hpp"
#include "fuel_database.hpp"
#include "model/fuel/medidor_tanque.hpp"

namespace talvery::model::test {
namespace {

class TanqueDaoTest : public FuelDatabaseTest {};

TEST_F(TanqueDaoTest, ATankIsFoundByItsLocalCodeTakenLiterally) {
    TTanque t;
    t.tan_cd_tanque = 12;
    t.tan_ds_referencia = "0'1";
    t.tan_vl_estoque_escritural = 1500.5;
    ASSERT_TRUE(TTanqueDao::incluir(t));

    EXPECT_EQ(TTanqueDao::readReferencia("0'1")->tan_cd_tanque, 12);
    const auto missing = TTanqueDao::readReferencia("02");
    EXPECT_EQ(missing->tan_cd_tanque, 0);
    EXPECT_TRUE(missing->tan_ds_referencia.empty());
    EXPECT_EQ(TTanqueDao::readReferencia("0' or '1' = '1")->tan_cd_tanque, 0);
    EXPECT_FALSE(logged("where TANQUES.CODTAN  = '0''1'").empty());
}

struct OpenLitresCase {
    const char* name;
    // (tank, state code, litres) of each fueling; "" is an open one
    std::vector<std::tuple<const char*, const char*, double>> fuelings;
    double expected;  // open litres of tank "01"
};

void PrintTo(const OpenLitresCase& c, std::ostream* os) { *os << c.name; }

class OpenLitresTest : public FuelDatabaseTest,
                       public ::testing::WithParamInterface<OpenLitresCase> {};

TEST_P(OpenLitresTest, CountOnlyTheOpenFuelingsOfThatTank) {
    int controle = 0;
    for (const auto& [tanque, imprimiu, litros] : GetParam().fuelings) {
        seedFueling(++controle, *imprimiu ? std::optional<std::string>(imprimiu) : std::nullopt,
                    "S", tanque, litros);
    }
    EXPECT_DOUBLE_EQ(TTanqueDao::getAbastecimentosAbertos("01"), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Fuelings, OpenLitresTest,
    ::testing::Values(
        OpenLitresCase{"None", {}, 0},
        OpenLitresCase{"AllSettled", {{"01", "S", 10}, {"01", "A", 5}, {"01", "X", 1}}, 0},
        OpenLitresCase{"AnotherTanksOnly", {{"02", "", 40}, {"011", "", 3}}, 0},
        OpenLitresCase{"Mixed",
                       {{"01", "", 12.25}, {"01", "", 7.5}, {"01", "F", 30}, {"02", "", 40},
                        {"01", "E", 2}},
                       19.75}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FuelDatabaseTest, AGaugesPasswordIsStoredButNeverLogged) {
    constexpr const char* kSenha = "s3nh4-do-medidor";
    auto gauges = persistence::TUtilsList<TMedidorTanque>::loadFromJson(
        std::string(R"({"RET":"0","OBJ":[{"med_cd_medidor":5,"med_ds_ip":"10.0.0.9",)") +
        R"("med_ds_usuario":"admin","med_ds_senha":")" + kSenha + R"("}]})");
    ASSERT_EQ(gauges.size(), 1u);
    ASSERT_TRUE(TMedidorTanqueDao::incluir(*gauges[0]));

    EXPECT_EQ(scalar("select med_ds_senha from medidor_tanque where med_cd_medidor = 5"), kSenha);
    EXPECT_EQ(TMedidorTanqueDao::Read(5)->med_ds_senha, kSenha);
    // The columns the entity leaves to the upload steps: no cloud identifier yet, not sent.
    EXPECT_EQ(scalar("select coalesce(med_cd_idt::text, '<null>') || med_fl_integracaoweb "
                     "from medidor_tanque"),
              "<null>N");
    const auto inserts = logged("INSERT INTO medidor_tanque");
    ASSERT_EQ(inserts.size(), 1u);
    EXPECT_NE(inserts[0].find("'admin'"), std::string::npos) << inserts[0];
    for (const auto& line : log_) EXPECT_EQ(line.find(kSenha), std::string::npos) << line;
}

}  // namespace
}  // namespace talvery::model::test
