// An open query on the local database (the rows of one statement with a cursor on one row),
// and the values data-access classes bind to the $n placeholders of their own statements.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/datetime.hpp"
#include "platform/database/connection.hpp"
#include "platform/database/result.hpp"

namespace talvery::persistence {

// The rows a query returned and the row its cursor stands on. A new query stands on its first
// row (or at the end when it has none). Reads of the current row go by field name, ignoring
// case; a null reads as the empty text, 0, false or the zero date.
class Query {
  public:
    Query() = default;
    explicit Query(db::Result result);

    Query(Query&&) noexcept = default;
    Query& operator=(Query&&) noexcept = default;
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    bool isEmpty() const noexcept { return result_.rows() == 0; }
    int recordCount() const noexcept { return result_.rows(); }
    // True once the cursor has passed the last row (at once for an empty query).
    bool eof() const noexcept { return row_ >= result_.rows(); }
    void first() noexcept { row_ = 0; }
    void next() noexcept {
        if (!eof()) ++row_;
    }
    // The current row's index, from 0.
    int row() const noexcept { return row_; }
    // The cursor on row `row` (past the end when there is none).
    void seek(int row) noexcept { row_ = row < 0 ? 0 : row; }

    const db::Result& result() const noexcept { return result_; }

    // True when the result has a column of that name (ignoring case).
    bool hasField(std::string_view field) const noexcept;
    bool isNull(std::string_view field) const;
    // Text columns trimmed of blanks and control characters at both ends; other columns as
    // the server wrote them.
    std::string asString(std::string_view field) const;
    std::int32_t asInteger(std::string_view field) const;
    std::int64_t asLargeInt(std::string_view field) const;
    double asFloat(std::string_view field) const;
    bool asBoolean(std::string_view field) const;
    TDateTime asDateTime(std::string_view field) const;

  private:
    db::Result result_;
    int row_ = 0;
};

// A value bound to a $n placeholder of a statement a data-access class writes itself. The value
// travels as a bound parameter; the log shows it rendered in the statement the way the system
// has always logged it: numbers bare, texts and dates in single quotes (quotes doubled), null.
class SqlParam {
  public:
    // How the log shows the value.
    enum class Render : std::uint8_t {
        Null,    // null (the value is SQL NULL)
        Bare,    // the value as it is: numbers, true/false
        Quoted,  // in single quotes, every single quote inside doubled
        Masked,  // a fixed mask in quotes: passwords, tokens, secrets
    };

    SqlParam() = default;  // SQL NULL
    SqlParam(std::nullptr_t) {}
    // Numbers are bound with the type their literal would have: int4 when the value fits,
    // int8 otherwise, numeric for a double.
    template <std::integral I>
    requires(!std::same_as<I, bool>) SqlParam(I value)
        : value_(std::to_string(value), fitsInt4(value) ? db::ParamType::Int4 : db::ParamType::Int8),
          render_(Render::Bare) {}
    SqlParam(double value);
    SqlParam(bool value);
    SqlParam(std::string value);
    SqlParam(std::string_view value);
    SqlParam(const char* value);
    // 'DD/MM/YYYY hh:mm:ss', 'YYYY-MM-DD' and 'hh:mm:ss' under the process-wide settings.
    SqlParam(TDateTime value);
    SqlParam(TDate value);
    SqlParam(TTime value);

    // A text bound as given and shown masked in the log.
    static SqlParam secret(std::string value);
    // The values as one array ('{"a","b"}'), for "column = any($n)": one statement text for
    // any number of values. Each element is quoted and escaped, so no value becomes SQL; the
    // server reads the array as one of the column's type.
    static SqlParam array(const std::vector<std::string>& values);
    static SqlParam array(const std::vector<std::int32_t>& values);

    const db::Param& value() const noexcept { return value_; }
    Render render() const noexcept { return render_; }
    // Appends the log's rendering of the value.
    void appendLogLiteral(std::string& out) const;

  private:
    template <std::integral I>
    static constexpr bool fitsInt4(I value) {
        return std::in_range<std::int32_t>(value);
    }
    SqlParam(db::Param value, Render render) : value_(std::move(value)), render_(render) {}

    db::Param value_;
    Render render_ = Render::Null;
};

using SqlParams = std::vector<SqlParam>;

// The mask, in quotes, that the log shows in place of a credential's value.
void appendMaskedLiteral(std::string& out);

// The statement's log copy: every $n outside quoted literals replaced by the n-th parameter's
// rendering; a value assigned to or compared with a credential column ("tlo_ds_senha = $1")
// is masked. A $n without a parameter stays as written.
std::string renderForLog(std::string_view statement, const SqlParams& params);
std::vector<db::Param> boundValues(const SqlParams& params);

}  // namespace talvery::persistence
