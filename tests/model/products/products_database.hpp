// The fixture of the product tests: the site database of the company tests (base site schema,
// then the script lists), with the product classes and the sale and NFC-e classes that the
// product queries name registered as start-up does.
#pragma once

#include <map>
#include <string>

#include "model/company/company_database.hpp"

namespace talvery::model::test {

class ProductsDatabaseTest : public CompanyDatabaseTest {
  protected:
    void SetUp() override;

    // Every column of the PRODUTOS row with that IDT, as the server writes it ("<null>").
    std::map<std::string, std::string> produtoRow(int idt);
};

}  // namespace talvery::model::test
