// Money amounts through the three reading paths (an entity's JSON form, the list loader, the row
// reader): amounts outside the type's range fail with the path's message and store nothing,
// amounts inside it round-trip exactly, the extremes included. Each path keeps its own message.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "all_types_entity.hpp"
#include "dao_test_fixture.hpp"
#include "framework/persistence/generic_dao.hpp"
#include "framework/persistence/utils_list.hpp"
#include "json/json.hpp"

namespace talvery::testing {
namespace {

using persistence::TGenericDAO;
using persistence::TUtilsList;

struct MoneyCase {
    const char* name;
    const char* json;        // the member's value as the packet carries it
    const char* sql;         // the same amount as a numeric literal
    std::optional<std::int64_t> scaled;  // none: outside the range
};

constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
constexpr auto kMin = std::numeric_limits<std::int64_t>::min();

const MoneyCase kCases[] = {
    {"Normal", "12.3456", "12.3456", 123456},
    {"NormalNegative", "-0.0001", "-0.0001", -1},
    {"Largest", "922337203685477.5807", "922337203685477.5807", kMax},
    {"Smallest", "-922337203685477.5808", "-922337203685477.5808", kMin},
    {"OneE15", "1e15", "1e15", std::nullopt},
    {"JustAboveLargest", "922337203685477.5808", "922337203685477.5808", std::nullopt},
    {"Huge", "1e300", "1e300", std::nullopt},
    {"HugeNegative", "-1e300", "-1e300", std::nullopt},
    {"QuotedExponent", R"("1e30")", "1e30", std::nullopt},
};

constexpr std::string_view kRuleMessage = "is not a valid currency value";

class MoneyRange : public DaoTest, public ::testing::WithParamInterface<MoneyCase> {};

TEST_P(MoneyRange, EntityJsonForm) {
    const MoneyCase& c = GetParam();
    const std::string packet = std::string(R"({"OBJ":{"tst_vl_moeda":)") + c.json + "}}";
    TTesteTipos t;
    if (!c.scaled) {
        try {
            t.loadJSONString(packet);
            FAIL() << "read " << t.tst_vl_moeda.scaled();
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find(R"(Erro ao preencher atributo "tst_vl_moeda")"),
                      std::string::npos)
                << e.what();
        }
        EXPECT_EQ(t.tst_vl_moeda, Currency());
        return;
    }
    t.loadJSONString(packet);
    EXPECT_EQ(t.tst_vl_moeda.scaled(), *c.scaled);
    // Written back, the amount is the literal it came from.
    const json::Value written = t.AsJsonObject(false, true);
    EXPECT_EQ(json::write(*written.find("TST_VL_MOEDA")), c.json);
}

TEST_P(MoneyRange, ListLoader) {
    const MoneyCase& c = GetParam();
    const std::string packet = std::string(R"({"OBJ":[{"tst_vl_moeda":)") + c.json + "}]}";
    if (!c.scaled) {
        try {
            auto list = TUtilsList<TTesteTipos>::loadFromJson(packet);
            FAIL() << "loaded " << list.size();
        } catch (const std::exception& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find("TUtilsList<ucTesteTipos.TTesteTipos>"), std::string::npos) << what;
            EXPECT_NE(what.find(kRuleMessage), std::string::npos) << what;
        }
        return;
    }
    auto list = TUtilsList<TTesteTipos>::loadFromJson(packet);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list.at(0)->tst_vl_moeda.scaled(), *c.scaled);
}

TEST_P(MoneyRange, RowReaderAndWriteBack) {
    const MoneyCase& c = GetParam();
    // A column wide enough for every case, so that the reader is what decides.
    conn_.exec("ALTER TABLE teste_tipos ALTER COLUMN tst_vl_moeda TYPE numeric");
    conn_.exec(std::string("INSERT INTO teste_tipos (tst_cd_inteiro, tst_vl_moeda) VALUES (100, ") +
               c.sql + ")");
    if (!c.scaled) {
        try {
            auto t = TGenericDAO<TTesteTipos>::Read(100);
            FAIL() << "read " << t->tst_vl_moeda.scaled();
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find(kRuleMessage), std::string::npos) << e.what();
        }
        return;
    }
    auto t = TGenericDAO<TTesteTipos>::Read(100);
    EXPECT_EQ(t->tst_vl_moeda.scaled(), *c.scaled);
    TGenericDAO<TTesteTipos>::incluir(*t);
    EXPECT_EQ(scalar("SELECT tst_vl_moeda FROM teste_tipos WHERE tst_cd_inteiro <> 100"),
              scalar("SELECT tst_vl_moeda FROM teste_tipos WHERE tst_cd_inteiro = 100"));
}

INSTANTIATE_TEST_SUITE_P(Amounts, MoneyRange, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace talvery::testing
