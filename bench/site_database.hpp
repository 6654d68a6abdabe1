// The site schema the service builds, for the benchmarks that run on the tests' cluster: a new
// database with the base tables, then every script-list entry the server accepts.
#pragma once

#include <exception>
#include <string>

#include "platform/database/connection.hpp"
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

}  // namespace talvery::bench
