// The fixture of the company data-access tests: each test gets its own database holding the
// site schema (base tables, then the script lists), the local data
// context installed on it, and the statements the data access logged.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "framework/persistence/local_context.hpp"
#include "support/database_test.hpp"

namespace talvery::model::test {

class CompanyDatabaseTest : public talvery::test::DatabaseTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    // The logged statements that contain `fragment`.
    std::vector<std::string> logged(const std::string& fragment) const;
    // The single value of a one-row, one-column query, as text.
    std::string scalar(const std::string& sql);
    std::int64_t count(const std::string& table, const std::string& where = "true");
    // A public column's type, " null" or " not null", then " default " and the expression when
    // it has one; empty when there is no such column.
    std::string columnShape(const std::string& table, const std::string& column);

    std::vector<std::string> log_;

  private:
    std::optional<persistence::ScopedLocalContext> context_;
};

}  // namespace talvery::model::test
