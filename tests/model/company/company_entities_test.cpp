// The company model's entity declarations: their mapping as declared, the registry list, and a
// JSON round trip of each class.
#include <gtest/gtest.h>

#include "framework/cloud/json/json.hpp"
#include "framework/persistence/registry.hpp"
#include "framework/persistence/utils_list.hpp"
#include "model/company/cidade.hpp"
#include "model/company/registry.hpp"
#include "model/company/tabela_progressiva_comissao_item.hpp"

namespace talvery::model {
namespace {

using persistence::EntityClass;
using persistence::TUtilsList;

struct MappingCase {
    const EntityClass* cls;
    const char* table;
    const char* key;
    std::vector<std::pair<std::string, std::string>> propertyToColumn;
};

class CompanyMappingTest : public ::testing::TestWithParam<MappingCase> {};

TEST_P(CompanyMappingTest, MapsTheDeclaredTableKeyAndColumnsInOrder) {
    const auto& c = GetParam();
    EXPECT_EQ(c.cls->tableName(), c.table);
    EXPECT_EQ(c.cls->keyFields(), std::vector<std::string>{c.key});
    EXPECT_FALSE(c.cls->generatedQry());
    std::vector<std::pair<std::string, std::string>> got;
    for (const auto& m : c.cls->mappedColumns()) {
        got.emplace_back(m.property->name(), m.column);
        EXPECT_FALSE(m.zeroIsNull || m.foreignKey) << m.column;
    }
    EXPECT_EQ(got, c.propertyToColumn);
}

INSTANTIATE_TEST_SUITE_P(
    Classes, CompanyMappingTest,
    ::testing::Values(MappingCase{&TCidade::staticClass(),
                                  "CIDADES",
                                  "CODIGO",
                                  {{"cid_cd_cidade", "CODIGO"},
                                   {"cid_ds_cidade", "NOME"},
                                   {"cid_ds_uf", "UF"},
                                   {"cid_ds_estado", "ESTADO"}}},
                      MappingCase{
                          &TTabelaProgressivaComissaoItem::staticClass(),
                          "tabela_progressiva_comissao_item",
                          "tpi_cd_tab_prog_comissao_item",
                          {{"tpi_cd_tab_prog_comissao_item", "tpi_cd_tab_prog_comissao_item"},
                           {"tpi_cd_tabela_prog_comissao", "tpi_cd_tabela_prog_comissao"},
                           {"tpi_vl_de", "tpi_vl_de"},
                           {"tpi_vl_ate", "tpi_vl_ate"},
                           {"tpi_vl_comissao", "tpi_vl_comissao"}}}));

TEST(CompanyRegistryTest, ListsEveryClassOfTheDirectory) {
    persistence::EntityRegistry registry;
    registerCompanyEntities(registry);
    EXPECT_NE(registry.find("ucCidade.TCidade"), nullptr);
    EXPECT_NE(registry.find("ucTabelaProgressivaComissaoItem.TTabelaProgressivaComissaoItem"),
              nullptr);
    EXPECT_EQ(registry.size(), 2u);
}

TEST(CompanyRoundTripTest, CidadeSurvivesItsJsonForm) {
    TCidade c;
    c.cid_cd_cidade = 3550308;
    c.cid_ds_cidade = "São Paulo";
    c.cid_ds_uf = "SP";
    c.cid_ds_estado = "São Paulo";
    TCidade back(json::parse(json::write(c.AsJsonObject())));
    EXPECT_EQ(back.cid_cd_cidade, c.cid_cd_cidade);
    EXPECT_EQ(back.cid_ds_cidade, c.cid_ds_cidade);
    EXPECT_EQ(back.cid_ds_uf, c.cid_ds_uf);
    EXPECT_EQ(back.cid_ds_estado, c.cid_ds_estado);
}

TEST(CompanyRoundTripTest, CommissionBandSurvivesItsJsonForm) {
    TTabelaProgressivaComissaoItem b;
    b.tpi_cd_tab_prog_comissao_item = 1;
    b.tpi_cd_tabela_prog_comissao = 2;
    b.tpi_vl_de = 0;
    b.tpi_vl_ate = 1000.5;
    b.tpi_vl_comissao = 1.25;
    TTabelaProgressivaComissaoItem back(b.AsJsonObject());
    EXPECT_EQ(back.tpi_cd_tab_prog_comissao_item, 1);
    EXPECT_EQ(back.tpi_cd_tabela_prog_comissao, 2);
    EXPECT_DOUBLE_EQ(back.tpi_vl_ate, 1000.5);
    EXPECT_DOUBLE_EQ(back.tpi_vl_comissao, 1.25);
}

TEST(CommissionBandListTest, AReplyWithoutItemGivesAnEmptyList) {
    EXPECT_TRUE(TUtilsList<TTabelaProgressivaComissaoItem>::loadFromJsonByTag(
                    std::string(R"({"RET":"0","MES":"ok"})"), "ITEM")
                    .empty());
}

TEST(CityListTest, TheComboboxReplyGivesOneCityPerRow) {
    auto cities = TUtilsList<TCidade>::loadFromJson(
        R"({"RET":"0","OBJ":[{"cid_cd_cidade":1,"cid_ds_cidade":"Centro","cid_ds_uf":"SP"},)"
        R"({"cid_cd_cidade":2,"cid_ds_cidade":"Norte","cid_ds_uf":"PR"}]})");
    ASSERT_EQ(cities.size(), 2u);
    EXPECT_EQ(cities[1]->cid_ds_cidade, "Norte");
}

}  // namespace
}  // namespace talvery::model
