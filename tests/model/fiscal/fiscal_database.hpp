// The fixture of the fiscal tests against a real server: the company fixture's database (the
// site schema the base and the script lists build) with the sales and fiscal classes registered,
// whose class words the fiscal statements use.
#pragma once

#include "company_database.hpp"
#include "framework/persistence/registry.hpp"
#include "model/fiscal/registry.hpp"
#include "model/sales/registry.hpp"

namespace talvery::model::test {

class FiscalDatabaseTest : public CompanyDatabaseTest {
  protected:
    void SetUp() override {
        CompanyDatabaseTest::SetUp();
        registerSalesEntities(persistence::EntityRegistry::global());
        registerFiscalEntities(persistence::EntityRegistry::global());
    }
};

}  // namespace talvery::model::test
