// Builds the site schema once per cluster into a template of its own, so that every test's
// database starts as a copy of it.
#include "company_database.hpp"

#include "framework/persistence/registry.hpp"
#include "model/company/registry.hpp"
#include "service/schema/script_lists.hpp"

namespace talvery::model::test {

namespace {

constexpr std::string_view kCompanyTemplate = "talvery_company_template";

// A site's schema: the tables the other programs create, then every entry of the script lists
// (entries the server rejects are skipped, as the service skips them): the schema the service
// builds, and nothing in its place; then the columns the other programs add to list-made tables.
void buildTemplate(db::Connection& conn) {
    conn.exec(std::string(schema::baseSiteSchema()));
    for (auto* list : {schema::list1, schema::list2, schema::list3}) {
        for (const auto& entry : list()) {
            try {
                conn.exec(entry);
            } catch (const std::exception&) {
                // Firebird forms and placeholders fail here as they do on a site.
            }
        }
    }
    conn.exec(std::string(schema::siteAdditions()));
}

}  // namespace

void CompanyDatabaseTest::SetUp() {
    cluster().ensureTemplate(kCompanyTemplate, buildTemplate);
    templateDatabase_ = std::string(kCompanyTemplate);
    DatabaseTest::SetUp();
    registerCompanyEntities(persistence::EntityRegistry::global());
    context_.emplace(conn_, [this](std::string_view text) { log_.emplace_back(text); });
}

void CompanyDatabaseTest::TearDown() { context_.reset(); }

std::vector<std::string> CompanyDatabaseTest::logged(const std::string& fragment) const {
    std::vector<std::string> found;
    for (const auto& line : log_) {
        if (line.find(fragment) != std::string::npos) found.push_back(line);
    }
    return found;
}

std::string CompanyDatabaseTest::scalar(const std::string& sql) {
    return conn_.exec(sql).getText(0, 0);
}

std::int64_t CompanyDatabaseTest::count(const std::string& table, const std::string& where) {
    return conn_.exec("select count(*) from " + table + " where " + where).getInt64(0, 0);
}

std::string CompanyDatabaseTest::columnShape(const std::string& table, const std::string& column) {
    const auto r = conn_.exec(
        "select format_type(a.atttypid, a.atttypmod) || case when a.attnotnull then ' not null'"
        " else ' null' end || coalesce(' default ' || pg_get_expr(d.adbin, d.adrelid), '')"
        " from pg_attribute a join pg_class t on t.oid = a.attrelid"
        " and t.relnamespace = 'public'::regnamespace"
        " left join pg_attrdef d on d.adrelid = a.attrelid and d.adnum = a.attnum"
        " where not a.attisdropped and t.relname = $1 and a.attname = $2",
        {table, column});
    return r.rows() == 0 ? std::string() : r.getText(0, 0);
}

}  // namespace talvery::model::test
