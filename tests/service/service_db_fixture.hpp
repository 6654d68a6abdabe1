// A per-test database holding the base site schema with its company row, and a main data
// module connected to it.
#pragma once

#include <string>
#include <vector>

#include "service/schema/script_lists.hpp"
#include "service_fixture.hpp"
#include "support/database_test.hpp"

namespace talvery::service::test {

class ServiceDbTest : public talvery::test::DatabaseTest {
  protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        conn_.exec(std::string(schema::baseSiteSchema()));
        conn_.exec("insert into empresa (idt) values (1)");
    }

    void connectDmp() { h_.dmp.Conect = db::Connection(params_); }

    static const std::vector<std::string>& allEntries() {
        static const std::vector<std::string> entries = [] {
            std::vector<std::string> v = schema::list1();
            for (auto* part : {schema::list2, schema::list3}) {
                auto more = part();
                v.insert(v.end(), more.begin(), more.end());
            }
            return v;
        }();
        return entries;
    }

    // Applies entries from..to (1-based) straight on the test's own connection, as an earlier
    // release would have; failures are what they are on a real site.
    void applyEntries(std::size_t from, std::size_t to) {
        for (std::size_t p = from; p <= to; ++p) {
            try {
                conn_.exec(allEntries()[p - 1]);
            } catch (const std::exception&) {
            }
        }
    }

    std::string scalar(const std::string& sql) {
        auto r = conn_.exec(sql);
        return r.rows() == 0 || r.isNull(0, 0) ? std::string("<null>") : r.getText(0, 0);
    }

    // The database's own TimeZone setting (ALTER DATABASE ... SET), empty when there is none.
    std::string databaseTimeZone(const std::string& dbname) {
        auto r = conn_.exec(
            "select s from (select unnest(setconfig) as s from pg_db_role_setting where setrole = 0"
            " and setdatabase = (select oid from pg_database where datname = $1)) x"
            " where s like 'TimeZone=%'",
            {dbname});
        return r.rows() == 0 ? std::string() : r.getText(0, 0);
    }

    ServiceHarness h_;
};

}  // namespace talvery::service::test
