// Cities in CIDADES through the generic data access.
#include "model/company/cidade_dao.hpp"

#include <gtest/gtest.h>

#include "company_database.hpp"
#include "framework/persistence/utils_list.hpp"

namespace talvery::model::test {
namespace {

// Adds nothing to its base, which gives each test its own database, the open connection and the
// registered entities.
class CidadeDaoTest : public CompanyDatabaseTest {};

TEST_F(CidadeDaoTest, TheCloudsCitiesAreInsertedAndReadBack) {
    auto cities = persistence::TUtilsList<TCidade>::loadFromJson(
        R"({"RET":"0","OBJ":[{"cid_cd_cidade":7,"cid_ds_cidade":"Centro","cid_ds_uf":"SP"},)"
        R"({"cid_cd_cidade":8,"cid_ds_cidade":"Pau d'Alho","cid_ds_uf":"SP",)"
        R"("cid_ds_estado":"São Paulo"}]})");
    // Stops at the first failed insert, as the reads below need both rows.
    for (const auto& c : cities) ASSERT_TRUE(TCidadeDao::incluir(*c));
    auto centro = TCidadeDao::Read(7);
    EXPECT_EQ(centro->cid_ds_cidade, "Centro");
    EXPECT_TRUE(centro->cid_ds_estado.empty());
    // The first city came without a state. Its empty text is stored as null and read back as
    // empty, so only a direct query can tell the two apart.
    EXPECT_TRUE(conn_.exec("select estado from cidades where codigo = 7").isNull(0, 0));
    auto other = TCidadeDao::Read(8);
    EXPECT_EQ(other->cid_ds_cidade, "Pau d'Alho");
    EXPECT_EQ(other->cid_ds_estado, "São Paulo");
}

// Read returns an object even when no row matches; code 0 and empty texts tell the caller so.
TEST_F(CidadeDaoTest, ReadOfAMissingCodeGivesAnEmptyCity) {
    auto missing = TCidadeDao::Read(404);
    EXPECT_EQ(missing->cid_cd_cidade, 0);
    EXPECT_TRUE(missing->cid_ds_cidade.empty());
}

}  // namespace
}  // namespace talvery::model::test
