// The fixture of the customer data-access tests: the company tests' site database (base site
// schema, then the script lists) with the customer classes registered, and helpers over it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/company/company_database.hpp"
#include "model/customers/cliente_bean.hpp"

namespace talvery::model::test {

class CustomersDatabaseTest : public CompanyDatabaseTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    // The value of a one-row, one-column query as text, "<null>" for a null.
    std::string value(const std::string& sql);
    // The first column of every row of a query, as text ("<null>" for a null), in row order.
    std::vector<std::string> rows(const std::string& sql);
    // cli_cod_a made `width` characters wide, as a site of that width has it.
    void setCodeWidth(int width);

  private:
    std::int32_t widthBefore_ = 0;
};

}  // namespace talvery::model::test
