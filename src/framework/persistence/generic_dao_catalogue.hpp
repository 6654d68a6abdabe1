// What the generic data access reads of a table's columns from the site's catalogue, once per
// session: what a null becomes in each column that refuses it, and the unique constraints.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/database/connection.hpp"

namespace talvery::persistence::dao {

struct ClassPlan;

// The key text of a default with one value per statement: no value's key, which is its
// length, ':' and the value, starts with a letter.
constexpr std::string_view kPerStatement = "D";

// What the data access takes from the site's catalogue for one class's table.
struct TableFacts {
    // Per mapped column declared NOT NULL without a default: the neutral value of its type a
    // null (an empty text, a number written as null, no date) is written as, since null would
    // be refused; none for a type without one (a uuid, JSON), which the server then refuses.
    std::vector<std::optional<std::string>> neutral;
    // Per mapped column declared NOT NULL with a default: a null takes the default.
    std::vector<bool> defaulted;
    // Per defaulted column of a unique constraint whose default is a constant: its value in
    // the form the writer binds the property's values in, to compare a row that takes the
    // default with one that names it; kPerStatement for a default with one value per
    // statement (now()), which equals only itself. None for one evaluated per row (nextval).
    std::vector<std::optional<std::string>> constantDefault;
    // The statements with a defaulted column's placeholder as coalesce($n, its default); the
    // plan's own texts when no column is defaulted.
    std::string insertSql;
    std::string updateSql;
    // Per mapped column: the placeholder's text around its number, for the list inserts.
    std::vector<std::pair<std::string, std::string>> valueAround;
    // Each unique constraint or index whose columns are all mapped, no generated key among
    // them, as mapped-column positions: rows of one list insert equal on one are one row.
    std::vector<std::vector<std::size_t>> unique;
    // The session they were read in: the connection and its server process.
    const void* connection = nullptr;
    int session = 0;
};

// The plan's table as the site's catalogue has it, read once per session: what a null becomes
// in each column that refuses it, and the unique constraints and indexes. A table the catalogue
// does not hold yet (a list not run so far) is asked again on the next write.
const TableFacts& catalogueOf(const ClassPlan& plan, db::Connection& conn);

}  // namespace talvery::persistence::dao
