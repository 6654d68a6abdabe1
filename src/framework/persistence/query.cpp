// The query cursor and the bound values of data-access classes' statements.
#include "framework/persistence/query.hpp"

#include <utility>

#include "core/credentials.hpp"
#include "core/text.hpp"
#include "framework/persistence/sql_literal.hpp"

namespace talvery::persistence {

namespace {

// Reads fields of a query's current row, and turns C++ values into parameters that carry both the
// bound value and the way the log shows it. A data-access class fills a SqlParams list in
// placeholder order; boundValues takes the values from it for the database, while renderForLog
// writes them into a copy of the statement for reading. Masking touches only that copy, never the
// bound value. Both depend on the same order, where $1 is the first element.
bool isTextKind(db::ColumnKind kind) {
    return kind == db::ColumnKind::Text || kind == db::ColumnKind::FixedText;
}

constexpr char kPlaceholder = '$';

}  // namespace

Query::Query(db::Result result) : result_(std::move(result)) {}

bool Query::hasField(std::string_view field) const noexcept {
    return result_.findColumn(field).has_value();
}

bool Query::isNull(std::string_view field) const { return result_.isNull(row_, field); }

std::string Query::asString(std::string_view field) const {
    const int column = result_.column(field);
    std::string value = result_.getText(row_, column);
    // Only text columns are trimmed; the name is resolved to an index once, for both the read and
    // the kind check.
    if (isTextKind(result_.columnKind(column))) return std::string(text::trim(value));
    return value;
}

std::int32_t Query::asInteger(std::string_view field) const {
    return result_.getInt32(row_, field);
}

std::int64_t Query::asLargeInt(std::string_view field) const {
    return result_.getInt64(row_, field);
}

double Query::asFloat(std::string_view field) const { return result_.getDouble(row_, field); }

bool Query::asBoolean(std::string_view field) const { return result_.getBool(row_, field); }

TDateTime Query::asDateTime(std::string_view field) const {
    return result_.getDateTime(row_, field);
}

SqlParam SqlParam::array(const std::vector<std::string>& values) {
    std::string text = "{";
    for (const std::string& value : values) {
        // More than the opening brace means an element is already there. Even an empty first
        // element adds two quotes, so the comma is not missed.
        if (text.size() > 1) text += ',';
        text += '"';
        for (const char c : value) {
            // Quotes and backslashes get a backslash in front, so a"b becomes "a\"b" and cannot
            // close its element early. Commas and braces need nothing, being inside quotes.
            if (c == '"' || c == '\\') text += '\\';
            text += c;
        }
        text += '"';
    }
    text += '}';
    return SqlParam(db::Param(std::move(text)), Render::Quoted);
}

SqlParam SqlParam::array(const std::vector<std::int32_t>& values) {
    std::vector<std::string> textos;
    textos.reserve(values.size());
    for (const std::int32_t value : values) textos.push_back(std::to_string(value));
    return array(textos);
}

SqlParam::SqlParam(double value) : render_(Render::Bare) {
    std::string text;
    // The text is made once and serves both as the bound numeric and as the bare number in the
    // log.
    sql::appendFloat(text, value);
    value_ = db::Param(std::move(text), db::ParamType::Numeric);
}

SqlParam::SqlParam(bool value) : value_(value ? "true" : "false"), render_(Render::Bare) {}

SqlParam::SqlParam(std::string value) : value_(std::move(value)), render_(Render::Quoted) {}

SqlParam::SqlParam(std::string_view value) : value_(std::string(value)), render_(Render::Quoted) {}

SqlParam::SqlParam(const char* value) {
    // A null pointer leaves the default members, so it binds SQL NULL and logs as null instead of
    // an empty text.
    if (value) {
        value_ = std::string(value);
        render_ = Render::Quoted;
    }
}

SqlParam::SqlParam(TDateTime value) : render_(Render::Quoted) {
    std::string text;
    sql::appendDateTime(text, value.days());
    value_ = std::move(text);
}

SqlParam::SqlParam(TDate value) : render_(Render::Quoted) {
    std::string text;
    sql::appendIsoDate(text, value.days());
    value_ = std::move(text);
}

SqlParam::SqlParam(TTime value) : render_(Render::Quoted) {
    std::string text;
    sql::appendTime(text, value.days());
    value_ = std::move(text);
}

// The real text is still what gets bound; only the rendering differs.
SqlParam SqlParam::secret(std::string value) { return SqlParam(std::move(value), Render::Masked); }

void SqlParam::appendLogLiteral(std::string& out) const {
    switch (render_) {
        case Render::Null:
            out += "null";
            return;
        case Render::Bare:
            // Bare and Quoted dereference the value, so a constructor that picks either must also
            // set one; NULL keeps Render::Null.
            out += *value_;
            return;
        case Render::Quoted:
            sql::appendQuoted(out, *value_);
            return;
        case Render::Masked:
            appendMaskedLiteral(out);
            return;
    }
}

namespace {

bool isIdentifierChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Whether the statement so far ends in "<column> =" (or "<table>.<column> =") for a column whose
// value is a credential, whatever the caller declared the value as.
bool assignsCredential(std::string_view before) {
    std::size_t end = before.size();
    while (end > 0 && before[end - 1] == ' ') --end;
    // A comparison such as ">=" passes this test but finds no identifier before the sign, so it
    // counts as no assignment.
    if (end == 0 || before[end - 1] != '=') return false;
    --end;
    while (end > 0 && before[end - 1] == ' ') --end;
    // The walk back stops at a dot or blank, so a table prefix is left out of the name checked.
    std::size_t begin = end;
    while (begin > 0 && isIdentifierChar(before[begin - 1])) --begin;
    return begin < end && credentials::isCredentialName(before.substr(begin, end - begin));
}

}  // namespace

void appendMaskedLiteral(std::string& out) {
    out += '\'';
    out += credentials::kMask;
    out += '\'';
}

std::string renderForLog(std::string_view statement, const SqlParams& params) {
    std::string out;
    out.reserve(statement.size() + params.size() * 8);
    // Follows quotes of the statement only, never those of rendered values, so a value holding a
    // quote cannot upset the tracking.
    bool inLiteral = false;
    for (std::size_t i = 0; i < statement.size();) {
        const char c = statement[i];
        if (c == '\'') inLiteral = !inLiteral;  // a doubled quote toggles twice
        if (c != kPlaceholder || inLiteral) {
            out += c;
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        std::size_t index = 0;
        // Takes every digit, so with three parameters $10 stays $10 rather than becoming the first
        // value and a 0.
        while (j < statement.size() && statement[j] >= '0' && statement[j] <= '9') {
            // Past the parameter limit the number names no parameter; stop growing it.
            if (index <= db::kMaxParameters) {
                index = index * 10 + static_cast<std::size_t>(statement[j] - '0');
            }
            ++j;
        }
        if (j == i + 1 || index == 0 || index > params.size()) {
            // A lone $, $0 or a number past the list is copied unchanged.
            out.append(statement.substr(i, j - i));
        } else if (assignsCredential(out) && params[index - 1].value()) {
            appendMaskedLiteral(out);
        } else {
            params[index - 1].appendLogLiteral(out);
        }
        // Scanning resumes in the statement, so a $2 inside a rendered value is not replaced
        // again.
        i = j;
    }
    return out;
}

// Copies the values in list order, leaving params intact for renderForLog.
std::vector<db::Param> boundValues(const SqlParams& params) {
    std::vector<db::Param> values;
    values.reserve(params.size());
    for (const auto& p : params) values.push_back(p.value());
    return values;
}

}  // namespace talvery::persistence
