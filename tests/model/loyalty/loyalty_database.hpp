// The fixture of the loyalty data-access tests: the site database of the company tests with the
// loyalty classes registered, two payment terms in `prazos`, and the first row of a query as
// text.
#pragma once

#include <string>

#include "framework/persistence/registry.hpp"
#include "model/company/company_database.hpp"
#include "model/loyalty/registry.hpp"

namespace talvery::model::test {

class LoyaltyDatabaseTest : public CompanyDatabaseTest {
  protected:
    void SetUp() override {
        CompanyDatabaseTest::SetUp();
        registerLoyaltyEntities(persistence::EntityRegistry::global());
        conn_.exec("insert into prazos (idt, codpra) values (7, '007'), (8, '008')");
    }

    // The first row of `sql`, its columns joined by '|', null as "<null>"; "<none>" for no row.
    std::string row(const std::string& sql) {
        const auto r = conn_.exec(sql);
        if (r.rows() == 0) return "<none>";
        std::string out;
        for (int c = 0; c < r.columns(); ++c) {
            if (c > 0) out += '|';
            out += r.isNull(0, c) ? std::string("<null>") : r.getText(0, c);
        }
        return out;
    }
};

}  // namespace talvery::model::test
