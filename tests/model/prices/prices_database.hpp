// The fixture of the payment-term tests: the site database of the company tests (base site
// schema, then the script lists), with this domain's classes registered as start-up does.
#pragma once

#include "model/company/company_database.hpp"

namespace talvery::model::test {

class PricesDatabaseTest : public CompanyDatabaseTest {
  protected:
    void SetUp() override;

    // The single value of a one-row, one-column query, "<null>" for SQL null.
    std::string valor(const std::string& sql);
};

}  // namespace talvery::model::test
