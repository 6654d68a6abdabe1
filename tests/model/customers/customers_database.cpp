// The customer fixture over the company tests' site database.
#include "customers_database.hpp"

#include "framework/persistence/registry.hpp"
#include "model/customers/registry.hpp"

namespace talvery::model::test {

// Saves the process-wide customer code width before each test and restores it afterwards, so a
// width changed by one test cannot reach the next. The helpers run SQL directly on the test
// connection, apart from the data-access classes being tested.
void CustomersDatabaseTest::SetUp() {
    CompanyDatabaseTest::SetUp();
    registerCustomerEntities(persistence::EntityRegistry::global());
    widthBefore_ = TamanhoCodigoCliente;
}

void CustomersDatabaseTest::TearDown() {
    TamanhoCodigoCliente = widthBefore_;
    CompanyDatabaseTest::TearDown();
}

// A query without rows and a null give the same marker; rows() tells them apart, returning an
// empty list for the former.
std::string CustomersDatabaseTest::value(const std::string& sql) {
    const auto r = conn_.exec(sql);
    return r.rows() == 0 || r.isNull(0, 0) ? std::string("<null>") : r.getText(0, 0);
}

std::vector<std::string> CustomersDatabaseTest::rows(const std::string& sql) {
    const auto r = conn_.exec(sql);
    std::vector<std::string> out;
    for (int i = 0; i < r.rows(); ++i) {
        out.push_back(r.isNull(i, 0) ? std::string("<null>") : r.getText(i, 0));
    }
    return out;
}

void CustomersDatabaseTest::setCodeWidth(int width) {
    conn_.exec("alter table clientes alter column cli_cod_a type varchar(" +
               std::to_string(width) + ")");
}

}  // namespace talvery::model::test
