// The statement plan of one entity class: the SQL its inserts, updates, deletes and reads run
// as prepared statements, built once from its descriptor, and the class-word statements' runner.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/persistence/entity.hpp"
#include "framework/persistence/generic_dao_catalogue.hpp"
#include "framework/persistence/query.hpp"
#include "platform/database/connection.hpp"

namespace talvery::persistence::dao {

// The statement shapes and column roles of one class, derived once from its (immutable)
// descriptor. The texts hold $n placeholders; the log copies are rendered per call.
struct ClassPlan {
    const EntityClass* cls = nullptr;
    std::vector<bool> credential;       // per mapped column
    std::vector<bool> generated;        // per mapped column: takes the generated key
    std::vector<std::size_t> keys;      // mapped columns that are key columns
    std::vector<std::size_t> assigned;  // the other mapped columns
    std::string columnList;             // "CODIGO,NOME,UF,ESTADO"
    std::string insertHead;             // "INSERT INTO CIDADES ( CODIGO,NOME,UF,ESTADO ) VALUES "
    std::string insertSql;
    std::string updateSql;
    std::string deleteSql;
    std::string readSql;
    std::string existsSql;
    // What the site's catalogue says of the table, read once per session (see catalogueOf).
    mutable TableFacts facts;
    // An object at every initial value, made on the first need (see withoutValue).
    mutable std::unique_ptr<TGenericEntity> initial;
};

// "$n" appended.
void appendPlaceholder(std::string& out, std::size_t n);

// The plan of a class, built on its first use and kept.
const ClassPlan& planOf(const EntityClass& cls);

// The local data context's connection, which every statement runs on.
db::Connection& connection();

// A class-word query translated, logged when `logIt` (as ReadObject and readList log theirs)
// and opened.
Query openQuery(std::string_view pQry, const SqlParams& params, bool logIt);

}  // namespace talvery::persistence::dao
