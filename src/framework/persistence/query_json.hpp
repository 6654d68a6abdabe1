// The rows of a local query as the JSON records the synchronisation steps upload: one member
// per column, named in upper case, its value by the column's type.
#pragma once

#include "json/json.hpp"
#include "framework/persistence/query.hpp"
#include "platform/database/result.hpp"

namespace talvery::persistence {

class UtilsJson {
  public:
    UtilsJson() = delete;

    // One object for row `row` of the result, members in column order.
    static json::Value qryToJson(const db::Result& qry, int row);
    // The same for the query's current row.
    static json::Value qryToJson(const Query& qry);
    // One object per row; an empty query gives [] and is not moved, any other is left after
    // its last row.
    static json::Value qryToJsonArray(Query& qry);
    static json::Value qryToJsonArray(const db::Result& qry);
};

}  // namespace talvery::persistence
