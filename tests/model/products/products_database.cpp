/*
 * Prepares the product tests' database: after the company set-up, the product, sales and fiscal
 * classes are added to the process-wide entity registry, through which queries can name them.
 */
#include "products_database.hpp"

#include "framework/persistence/registry.hpp"
#include "model/fiscal/registry.hpp"
#include "model/products/registry.hpp"
#include "model/sales/registry.hpp"

namespace talvery::model::test {

void ProductsDatabaseTest::SetUp() {
    CompanyDatabaseTest::SetUp();
    auto& registry = persistence::EntityRegistry::global();
    registerProductEntities(registry);
    registerSalesEntities(registry);
    registerFiscalEntities(registry);
}

std::map<std::string, std::string> ProductsDatabaseTest::produtoRow(int idt) {
    const auto r = conn_.exec("select * from produtos where idt = $1", {std::to_string(idt)});
    std::map<std::string, std::string> row;
    // Reads the first row unconditionally, so the product must exist. NULL gets a marker to differ
    // from empty text.
    for (int c = 0; c < r.columns(); ++c) {
        row[r.columnName(c)] = r.isNull(0, c) ? std::string("<null>") : r.getText(0, c);
    }
    return row;
}

}  // namespace talvery::model::test
