// Query rows to JSON records, by the columns' types.
#include "framework/persistence/query_json.hpp"

#include <algorithm>
#include <string>

#include "core/datetime.hpp"
#include "core/text.hpp"

namespace talvery::persistence {

namespace {

// Pictures of the members' texts; "/" and ":" stand for the process-wide separators.
constexpr std::string_view kDatePicture = "dd/mm/yyyy";
constexpr std::string_view kTimePicture = "hh:nn:ss";
constexpr std::string_view kDateTimePicture = "dd/mm/yyyy hh:nn:ss";

// A date member is left out when its text is the zero date's (30/12/1899 [00:00:00]).
std::optional<json::Value> unlessZero(std::string_view picture, double days) {
    std::string s = formatDateTime(picture, days);
    if (s == formatDateTime(picture, 0)) return std::nullopt;
    return json::Value::string(std::move(s));
}

// The member of one column, or nothing for a date with no date.
std::optional<json::Value> columnValue(const db::Result& r, int row, int col) {
    switch (r.columnKind(col)) {
        case db::ColumnKind::Int32: {
            // A zero or null integer goes as a text ("0" or empty), which the transport's
            // clean-up knows how to drop.
            if (r.isNull(row, col)) return json::Value::string("");
            const std::int32_t n = r.getInt32(row, col);
            if (n == 0) return json::Value::string("0");
            return json::Value::number(static_cast<std::int64_t>(n));
        }
        case db::ColumnKind::Float64:
        case db::ColumnKind::Numeric:
            return json::Value::number(r.getDouble(row, col));
        case db::ColumnKind::Float32: {
            // A single-precision column goes as its text, with the process-wide decimal
            // separator, like the other types without a row of their own.
            if (r.isNull(row, col)) return json::Value::string("");
            std::string t(text::trim(r.getText(row, col)));
            std::replace(t.begin(), t.end(), '.', formatSettings().decimalSeparator);
            return json::Value::string(std::move(t));
        }
        case db::ColumnKind::Boolean:
            return json::Value::boolean(r.getBool(row, col));
        case db::ColumnKind::Time:
            return json::Value::string(
                formatDateTime(kTimePicture, r.getDateTime(row, col).days()));
        case db::ColumnKind::Date:
            return unlessZero(kDatePicture, r.getDateTime(row, col).days());
        case db::ColumnKind::Timestamp:
        case db::ColumnKind::TimestampTz:
            return unlessZero(kDateTimePicture, r.getDateTime(row, col).days());
        case db::ColumnKind::Text:
        case db::ColumnKind::FixedText:
        case db::ColumnKind::Int16:  // small integers go as text, like 64-bit ones
        case db::ColumnKind::Int64:
        case db::ColumnKind::Bytea:
            break;
    }
    if (r.isNull(row, col)) return json::Value::string("");
    return json::Value::string(std::string(text::trim(r.getText(row, col))));
}

}  // namespace

json::Value UtilsJson::qryToJson(const db::Result& qry, int row) {
    json::Value obj = json::Value::object();
    for (int col = 0; col < qry.columns(); ++col) {
        if (auto value = columnValue(qry, row, col)) {
            obj.add(text::upperAscii(qry.columnName(col)), std::move(*value));
        }
    }
    return obj;
}

json::Value UtilsJson::qryToJson(const Query& qry) { return qryToJson(qry.result(), qry.row()); }

json::Value UtilsJson::qryToJsonArray(Query& qry) {
    json::Value array = json::Value::array();
    if (qry.isEmpty()) return array;
    for (qry.first(); !qry.eof(); qry.next()) array.push(qryToJson(qry));
    return array;
}

json::Value UtilsJson::qryToJsonArray(const db::Result& qry) {
    json::Value array = json::Value::array();
    for (int row = 0; row < qry.rows(); ++row) array.push(qryToJson(qry, row));
    return array;
}

}  // namespace talvery::persistence
