// What the benchmarks on the tests' cluster share: a throw-away database holding the site
// schema the service builds (base tables, then every list entry the server accepts).
#pragma once

#include <cstddef>
#include <cstdlib>
#include <exception>
#include <initializer_list>
#include <string>
#include <string_view>

#include "service/schema/script_lists.hpp"
#include "support/postgres_cluster.hpp"

namespace talvery::bench {

// The site schema on the empty database `conn` is connected to.
inline void buildSiteSchema(db::Connection& conn) {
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
}

inline db::Connection siteDatabase(const std::string& name) {
    auto& cluster = test::PostgresCluster::instance();
    db::Connection conn(cluster.createDatabase(name));
    buildSiteSchema(conn);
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

// `rows` fuelings pending upload (controle 1 to rows), as the forecourt records them.
inline void seedPendingFuelings(db::Connection& conn, std::size_t rows) {
    // Seeding only: the duplicate check of every insert would scan the table each time.
    conn.exec("ALTER TABLE abastecimentos DISABLE TRIGGER USER");
    conn.exec(
        "insert into abastecimentos (controle, pu, litros, total, codcb, hora, data,"
        " datafiscal, encerrante, ei, idfrentista, string_full, bomba, tanque, codpro,"
        " codprooriginal, codpdv, turno, vintoraweb, abt_vl_preco_cadastro, abt_ds_placa)"
        " select g, 5.79, 20 + g % 30, (20 + g % 30) * 5.79, 'B' || (g % 12), '14:30:00',"
        " '2025-03-10', '2025-03-10', 100000 + g * 25.5, 100000 + g * 25.5 - 20, '0007',"
        " 'BICO' || g || ';000123;20,000;5,790', lpad((g % 12)::text, 2, '0'), '01',"
        " '00012', '00012', '001', g % 3 + 1, 'N', 5.79, 'ABC1D23'"
        " from generate_series(1, $1) g",
        {std::to_string(rows)});
    conn.exec("ALTER TABLE abastecimentos ENABLE TRIGGER USER");
}

}  // namespace talvery::bench
