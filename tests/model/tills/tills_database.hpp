// The fixture of the till and financial-note tests against a real server: the company fixture's
// database (the site schema the base and the script lists build) with the sales and till classes
// registered, since the till queries name the sale and note classes in their class words.
#pragma once

#include <string>

#include "company_database.hpp"
#include "framework/persistence/registry.hpp"
#include "model/sales/registry.hpp"
#include "model/tills/registry.hpp"

namespace talvery::model::test {

class TillsDatabaseTest : public CompanyDatabaseTest {
  protected:
    void SetUp() override {
        CompanyDatabaseTest::SetUp();
        registerSalesEntities(persistence::EntityRegistry::global());
        registerTillsEntities(persistence::EntityRegistry::global());
    }

    // A till of 5 March 2026, first shift, on that terminal; `idt` and `matricula` are SQL.
    void till(int key, const std::string& pdv, const std::string& idt = "null",
              const std::string& matricula = "null") {
        conn_.exec("insert into fechacaixa (cai_cd_caixa, dtmov, turno, codpdv, fechado,"
                   " integracaoweb, matricula, idt, cai_ts_abertura, cai_ts_fechamento) values (" +
                   std::to_string(key) + ", '2026-03-05', '1', '" + pdv + "', 'N', 'N', " +
                   matricula + ", " + idt +
                   ", '2026-03-05 06:00:00', '2026-03-05 14:00:00')");
    }
};

}  // namespace talvery::model::test
