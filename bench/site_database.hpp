// What the benchmarks on the tests' cluster share: a throw-away database holding the site
// schema the service builds (base tables, then every list entry the server accepts).
#pragma once

#include <cstdlib>
#include <exception>
#include <initializer_list>
#include <string>
#include <string_view>

#include "service/schema/script_lists.hpp"
#include "support/postgres_cluster.hpp"

namespace talvery::bench {

inline db::Connection siteDatabase(const std::string& name) {
    auto& cluster = test::PostgresCluster::instance();
    db::Connection conn(cluster.createDatabase(name));
    conn.exec("set client_min_messages = warning");
    conn.exec(std::string(schema::baseSiteSchema()));
    for (auto* list : {schema::list1, schema::list2, schema::list3}) {
        for (const auto& entry : list()) {
            try {
                conn.exec(entry);
            } catch (const std::exception&) {
                // Firebird forms fail here as they do on a site.
            }
        }
    }
    return conn;
}

// The schema's own indexes named in `names`: made by their list entries, or dropped, so that a
// benchmark reports the figures with and without them.
inline void schemaIndexes(db::Connection& conn, std::initializer_list<std::string_view> names,
                          bool with) {
    const std::vector<std::string> entries = schema::list3();
    for (std::string_view name : names) {
        if (!with) {
            conn.exec("drop index if exists " + std::string(name));
            continue;
        }
        const std::string head = "CREATE INDEX IF NOT EXISTS " + std::string(name) + " ON ";
        bool found = false;
        for (const auto& entry : entries) {
            if (!entry.starts_with(head)) continue;
            conn.exec(entry);
            found = true;
        }
        if (!found) std::abort();  // the schema no longer has it: the figures would be wrong
    }
}

}  // namespace talvery::bench
