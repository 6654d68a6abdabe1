// The registration record of a sale, read for the sales upload.
#include "model/company/sistema_registro_dao.hpp"

#include <gtest/gtest.h>

#include "company_database.hpp"

namespace talvery::model::test {
namespace {

// Seeds one registration with code 12 and reads it back through both entry points of the
// data-access class. readPorPedido fills only the application and version and leaves the other
// fields at their defaults, while Read fills the whole record. SetUp runs before each test, so
// each starts with that single row.
class SistemaRegistroDaoTest : public CompanyDatabaseTest {
  protected:
    void SetUp() override {
        CompanyDatabaseTest::SetUp();
        conn_.exec(
            "insert into sistema_registro (sre_cd_registro, sre_ts_servidor, sre_ds_ip, "
            "sre_ds_nomeip, sre_ds_app, sre_ds_versao) "
            "values (12, '05/03/2026 10:00:00', '10.0.0.2', 'caixa2', 'TalveryPDV', '26.04.1')");
    }
};

TEST_F(SistemaRegistroDaoTest, ARegisteredSaleGivesAppAndVersionOnly) {
    auto r = TSistemaRegistroDao::readPorPedido(12);
    EXPECT_EQ(r->ven_ds_registro_app, "TalveryPDV");
    EXPECT_EQ(r->ven_ds_registro_versao, "26.04.1");
    EXPECT_EQ(r->sre_cd_registro, 0) << "only application and version are read";
    EXPECT_TRUE(r->sre_ds_ip.empty());
    EXPECT_TRUE(r->sre_ts_servidor.empty());
}

TEST_F(SistemaRegistroDaoTest, ASaleWithoutRegistrationGivesEmptyTexts) {
    // No row has code 13, yet the result is still an object that can be dereferenced, with empty
    // texts in place of a null.
    auto r = TSistemaRegistroDao::readPorPedido(13);
    EXPECT_TRUE(r->ven_ds_registro_app.empty());
    EXPECT_TRUE(r->ven_ds_registro_versao.empty());
}

TEST_F(SistemaRegistroDaoTest, TheGenericReadGivesTheWholeRecord) {
    auto r = TSistemaRegistroDao::Read(12);
    EXPECT_EQ(r->sre_cd_registro, 12);
    EXPECT_EQ(r->sre_ds_nomeip, "caixa2");
    // The column sre_ds_app arrives in the property ven_ds_registro_app, so column and property
    // names differ here.
    EXPECT_EQ(r->ven_ds_registro_app, "TalveryPDV");
}

}  // namespace
}  // namespace talvery::model::test
