// The fixture of the sales tests against a real server: the company fixture's database (the
// site schema the base and the script lists build) with the sales classes registered, and the
// till classes the pending sales' wait for their till's registration names.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "company_database.hpp"
#include "framework/persistence/registry.hpp"
#include "model/sales/registry.hpp"
#include "model/tills/registry.hpp"

namespace talvery::model::test {

class SalesDatabaseTest : public CompanyDatabaseTest {
  protected:
    void SetUp() override {
        CompanyDatabaseTest::SetUp();
        registerSalesEntities(persistence::EntityRegistry::global());
        registerTillsEntities(persistence::EntityRegistry::global());
    }
};

// Everything the program logged below `root`, all files together: start-up tests look for a
// statement there.
inline std::string logsBelow(const std::filesystem::path& root) {
    std::string all;
    std::error_code ec;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root, ec)) {
        if (!e.is_regular_file()) continue;
        std::ifstream in(e.path(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        all += text.str();
    }
    return all;
}

}  // namespace talvery::model::test
