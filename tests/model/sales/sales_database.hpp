// The fixture of the sales tests against a real server: the company fixture's database (the
// site schema the base and the script lists build) with the sales classes registered.
#pragma once

#include "company_database.hpp"
#include "framework/persistence/registry.hpp"
#include "model/sales/registry.hpp"

namespace talvery::model::test {

class SalesDatabaseTest : public CompanyDatabaseTest {
  protected:
    void SetUp() override {
        CompanyDatabaseTest::SetUp();
        registerSalesEntities(persistence::EntityRegistry::global());
    }
};

}  // namespace talvery::model::test
