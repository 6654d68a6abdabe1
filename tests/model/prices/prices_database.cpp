/*
 * Extends the company database set-up by adding the price classes to the global entity registry,
 * and reads a query's single value as text.
 */
#include "prices_database.hpp"

#include "framework/persistence/registry.hpp"
#include "model/prices/registry.hpp"

namespace talvery::model::test {

void PricesDatabaseTest::SetUp() {
    CompanyDatabaseTest::SetUp();
    registerPricesEntities(persistence::EntityRegistry::global());
}

std::string PricesDatabaseTest::valor(const std::string& sql) {
    const auto r = conn_.exec(sql);
    return r.isNull(0, 0) ? std::string("<null>") : r.getText(0, 0);
}

}  // namespace talvery::model::test
