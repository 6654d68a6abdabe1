// The fixture of the tax-table tests against a real server: the company fixture's site database
// (the base site schema, then the script lists) with the fiscal classes registered.
#pragma once

#include "framework/persistence/registry.hpp"
#include "model/company/company_database.hpp"
#include "model/fiscal/registry.hpp"

namespace talvery::model::test {

class TaxTablesDatabaseTest : public CompanyDatabaseTest {
  protected:
    void SetUp() override {
        CompanyDatabaseTest::SetUp();
        registerFiscalEntities(persistence::EntityRegistry::global());
    }
    void execute(const std::string& sql) { conn_.exec(sql); }
};

}  // namespace talvery::model::test
