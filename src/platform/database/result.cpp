// Typed reading of libpq's text-form results.
#include "platform/database/result.hpp"

#include <charconv>
#include <cmath>
#include <limits>
#include <unordered_map>
#include <utility>

#include "core/error.hpp"
#include "platform/database/errors.hpp"

namespace talvery::db {

namespace {

// Server type oids (pg_type.dat); stable across PostgreSQL releases.
constexpr Oid kBoolOid = 16;
constexpr Oid kByteaOid = 17;
constexpr Oid kInt8Oid = 20;
constexpr Oid kInt2Oid = 21;
constexpr Oid kInt4Oid = 23;
constexpr Oid kFloat4Oid = 700;
constexpr Oid kFloat8Oid = 701;
// varchar and text have no constant here; they reach the default of columnKindOf and keep their
// trailing blanks.
constexpr Oid kBpcharOid = 1042;
constexpr Oid kDateOid = 1082;
constexpr Oid kTimeOid = 1083;
constexpr Oid kTimestampOid = 1114;
constexpr Oid kTimestampTzOid = 1184;
constexpr Oid kNumericOid = 1700;

// Independent of the locale, and bytes outside A-Z pass unchanged, so the bytes of a multibyte
// UTF-8 character are never altered.
char asciiLower(char c) noexcept {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) noexcept {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (asciiLower(a[i]) != asciiLower(b[i])) return false;
    }
    return true;
}

// Reports a value that cannot be read, as opposed to the UsageError thrown for a wrong column, row
// or column type. Being noreturn, it lets value-returning callers end with it.
[[noreturn]] void notA(std::string_view what, std::string_view value) {
    throw ConversionError("'" + std::string(value) + "' is not a valid " + std::string(what));
}

bool isFloatingKind(ColumnKind kind) noexcept {
    return kind == ColumnKind::Numeric || kind == ColumnKind::Float32 ||
           kind == ColumnKind::Float64;
}

double parseDouble(std::string_view text) {
    double value = 0;
    const auto* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The whole text must be consumed: "1.5x" stops at the x and is refused, and so is an empty
    // text. from_chars ignores the locale, so the decimal separator is always a point.
    if (ec != std::errc() || ptr != end) notA("floating point value", text);
    return value;
}

// `kindOf()` is asked only when the text is not a plain integer.
template <typename Int, typename KindOf>
Int parseInteger(std::string_view text, KindOf kindOf) {
    Int value = 0;
    const auto* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // Text with a remainder or a value too large for Int falls through. "3000000000" from a bigint
    // column read as 32 bits ends in notA, since Int64 is not a floating kind.
    if (ec == std::errc() && ptr == end) return value;
    // A numeric(10,2) or float column that holds a whole number ("7.00") reads as that number.
    if (isFloatingKind(kindOf())) {
        const double d = parseDouble(text);
        // "7.00" parses to 7.0, equals its truncation and returns 7, while "7.50" is refused
        // rather than rounded. NaN fails the equality and infinity fails the range test, so
        // neither reaches the cast.
        if (std::trunc(d) == d && d >= static_cast<double>(std::numeric_limits<Int>::min()) &&
            d <= static_cast<double>(std::numeric_limits<Int>::max())) {
            return static_cast<Int>(d);
        }
    }
    notA("integer value", text);
}

// Reads `count` digits at `pos` of `text` into `out`.
bool digits(std::string_view text, std::size_t pos, std::size_t count, int& out) {
    // Must come first: it keeps the pointers built below inside the text.
    if (pos + count > text.size()) return false;
    const auto [ptr, ec] = std::from_chars(text.data() + pos, text.data() + pos + count, out);
    // Fewer than `count` characters consumed is a failure, so "5:" does not pass as a two-digit
    // field.
    return ec == std::errc() && ptr == text.data() + pos + count;
}

constexpr std::size_t kIsoDateLength = 10;  // 2026-03-05
constexpr std::size_t kIsoTimeLength = 8;   // 10:00:00
constexpr int kMicrosPerMilli = 1000;
constexpr int kMicroDigits = 6;

// "hh:mm:ss[.ffffff]" at `pos`; the rest (a time zone offset) is left to the caller.
bool parseIsoTime(std::string_view text, std::size_t pos, DateTimeParts& parts) {
    // The length test guards the direct indexing of the separators. On failure `parts` may be
    // partly filled, so callers must discard it.
    if (text.size() < pos + kIsoTimeLength || !digits(text, pos, 2, parts.hour) ||
        text[pos + 2] != ':' || !digits(text, pos + 3, 2, parts.minute) || text[pos + 5] != ':' ||
        !digits(text, pos + 6, 2, parts.second)) {
        return false;
    }
    std::size_t i = pos + kIsoTimeLength;
    if (i < text.size() && text[i] == '.') {
        int micros = 0;
        int scale = 1;
        int count = 0;
        // Digits past the sixth are skipped but still counted, so `scale` below stays 1 for them.
        for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++count) {
            if (count < kMicroDigits) micros = micros * 10 + (text[i] - '0');
        }
        // Pads a short fraction to microseconds: ".25" gives micros 25 and count 2, so scale
        // becomes 10000 and micros 250000, which is 250 ms.
        for (int c = count; c < kMicroDigits; ++c) scale *= 10;
        micros *= scale;
        // Rounded to the millisecond like the date-time value itself.
        parts.millisecond = (micros + kMicrosPerMilli / 2) / kMicrosPerMilli;
        // ".9996" rounds to 1000 ms, which would have to carry into the seconds and perhaps as far
        // as the date; it is held at 999 instead.
        if (parts.millisecond == kMicrosPerMilli) parts.millisecond = kMicrosPerMilli - 1;
    }
    return true;
}

// The ISO forms the server writes under DateStyle ISO: "2026-03-05", "10:00:00",
// "2026-03-05 10:00:00.123456" and the same followed by a zone offset.
std::optional<DateTimeParts> parseIsoDateTime(std::string_view text, ColumnKind kind) {
    DateTimeParts parts;
    // A time column has no date part, so the clock starts at position 0 and the date fields are
    // left as they were.
    if (kind == ColumnKind::Time) {
        if (!parseIsoTime(text, 0, parts)) return std::nullopt;
        return parts;
    }
    // The fixed positions take four-digit years only. A five-digit year has a digit where the
    // first dash is expected, and "infinity" is shorter than ten characters; both give nullopt.
    if (text.size() < kIsoDateLength || !digits(text, 0, 4, parts.year) || text[4] != '-' ||
        !digits(text, 5, 2, parts.month) || text[7] != '-' || !digits(text, 8, 2, parts.day)) {
        return std::nullopt;
    }
    if (kind == ColumnKind::Date) {
        if (text.size() != kIsoDateLength) return std::nullopt;  // "... BC"
        return parts;
    }
    // The clock starts at position 11, after the blank. Whatever follows it, such as "+02", is
    // ignored, which is how a timestamptz keeps its wall time.
    if (text.size() <= kIsoDateLength || text[kIsoDateLength] != ' ' ||
        !parseIsoTime(text, kIsoDateLength + 1, parts)) {
        return std::nullopt;
    }
    // parseIsoTime does not look at the tail, so without this test a BC timestamp would read as
    // the same year AD.
    if (text.ends_with(" BC")) return std::nullopt;
    return parts;
}

}  // namespace

ColumnKind columnKindOf(Oid type) noexcept {
    switch (type) {
        case kBoolOid:
            return ColumnKind::Boolean;
        case kByteaOid:
            return ColumnKind::Bytea;
        case kInt2Oid:
            return ColumnKind::Int16;
        case kInt4Oid:
            return ColumnKind::Int32;
        case kInt8Oid:
            return ColumnKind::Int64;
        case kFloat4Oid:
            return ColumnKind::Float32;
        case kFloat8Oid:
            return ColumnKind::Float64;
        case kNumericOid:
            return ColumnKind::Numeric;
        case kBpcharOid:
            return ColumnKind::FixedText;
        case kDateOid:
            return ColumnKind::Date;
        case kTimeOid:
            return ColumnKind::Time;
        case kTimestampOid:
            return ColumnKind::Timestamp;
        case kTimestampTzOid:
            return ColumnKind::TimestampTz;
        // Types without a case here, such as uuid or json, are read as the text the server sent.
        default:
            return ColumnKind::Text;
    }
}

bool isNumericKind(ColumnKind kind) noexcept {
    switch (kind) {
        case ColumnKind::Int16:
        case ColumnKind::Int32:
        case ColumnKind::Int64:
        case ColumnKind::Float32:
        case ColumnKind::Float64:
        case ColumnKind::Numeric:
            return true;
        default:
            return false;
    }
}

// The counts are read from handle_, not from the moved-from parameter. This relies on handle_
// being declared before rows_ and columns_ in the class, since members initialize in declaration
// order.
Result::Result(ResultHandle handle, std::string statement, std::uint64_t shape)
    : handle_(std::move(handle)),
      statement_(std::move(statement)),
      shape_(shape),
      rows_(handle_ ? PQntuples(handle_.get()) : 0),
      columns_(handle_ ? PQnfields(handle_.get()) : 0) {}

// Zeroing the source's counts makes its later cell reads fail the range check instead of passing a
// null handle to libpq.
Result::Result(Result&& other) noexcept
    : handle_(std::move(other.handle_)),
      statement_(std::move(other.statement_)),
      shape_(std::exchange(other.shape_, 0)),
      rows_(std::exchange(other.rows_, 0)),
      columns_(std::exchange(other.columns_, 0)) {}

Result& Result::operator=(Result&& other) noexcept {
    // Frees the PGresult held until now, so views obtained from this object through getView end
    // here.
    handle_ = std::move(other.handle_);
    statement_ = std::move(other.statement_);
    shape_ = std::exchange(other.shape_, 0);
    rows_ = std::exchange(other.rows_, 0);
    columns_ = std::exchange(other.columns_, 0);
    return *this;
}

std::int64_t Result::rowsAffected() const {
    if (!handle_) return 0;
    const std::string_view tuples = PQcmdTuples(handle_.get());
    // libpq returns an empty string for a command that reports no row count.
    if (tuples.empty()) return 0;
    std::int64_t count = 0;
    std::from_chars(tuples.data(), tuples.data() + tuples.size(), count);
    return count;
}

std::string Result::columnName(int column) const {
    // The check also covers a result without a handle: it has zero columns, so PQfname is never
    // reached with null.
    checkColumn(column);
    return PQfname(handle_.get(), column);
}

Oid Result::columnType(int column) const {
    checkColumn(column);
    return PQftype(handle_.get(), column);
}

ColumnKind Result::columnKind(int column) const { return columnKindOf(columnType(column)); }

// Compares name by name from the left, so of two columns called "id" the lower index wins. An
// empty result has no columns to visit and gives nullopt.
std::optional<int> Result::findColumn(std::string_view name) const noexcept {
    for (int i = 0; i < columns(); ++i) {
        if (equalsIgnoringCase(PQfname(handle_.get(), i), name)) return i;
    }
    return std::nullopt;
}

std::vector<std::optional<int>> Result::findColumns(
    const std::vector<std::string_view>& names) const {
    // Keys point into the result's own column names: no copy per column.
    struct IgnoringCaseHash {
        // Names that compare equal must hash equal, so the hash lowers bytes with the same
        // asciiLower as the comparison. Changing one without the other would make lookups miss.
        std::size_t operator()(std::string_view name) const noexcept {
            std::size_t h = 14695981039346656037ull;  // FNV-1a over the lowered bytes
            for (const char c : name) {
                // The cast keeps bytes from 0x80 up from being sign-extended into the high bits
                // where char is signed.
                h = (h ^ static_cast<unsigned char>(asciiLower(c))) * 1099511628211ull;
            }
            return h;
        }
    };
    struct IgnoringCaseEqual {
        bool operator()(std::string_view a, std::string_view b) const noexcept {
            return equalsIgnoringCase(a, b);
        }
    };
    std::unordered_map<std::string_view, int, IgnoringCaseHash, IgnoringCaseEqual> byName;
    byName.reserve(static_cast<std::size_t>(columns()));
    // emplace keeps the first of two equal names, as findColumn finds it.
    for (int i = 0; i < columns(); ++i) byName.emplace(PQfname(handle_.get(), i), i);
    std::vector<std::optional<int>> found;
    found.reserve(names.size());
    // The answer has one entry per requested name, in the order asked, with nullopt for a missing
    // column; repeated names each get their entry.
    for (const std::string_view name : names) {
        const auto it = byName.find(name);
        found.push_back(it == byName.end() ? std::nullopt : std::optional<int>(it->second));
    }
    return found;
}

int Result::column(std::string_view name) const {
    if (const auto index = findColumn(name)) return *index;
    // The SQLSTATE is empty and the connection is marked usable, because the mistake is found on
    // the client and the server session is untouched. The two range failures below do the same.
    throw UsageError("Field '" + std::string(name) + "' not found", "", statement_, true);
}

void Result::columnOutOfRange(int column) const {
    throw UsageError("Column " + std::to_string(column) + " out of range", "", statement_, true);
}

void Result::rowOutOfRange(int row) const {
    throw UsageError("Row " + std::to_string(row) + " out of range", "", statement_, true);
}

// The view points into memory owned by the PGresult. Its size comes from libpq, so no scan for a
// terminator is needed, and a NULL gives an empty view.
std::string_view Result::raw(int row, int column) const {
    checkCell(row, column);
    return {PQgetvalue(handle_.get(), row, column),
            static_cast<std::size_t>(PQgetlength(handle_.get(), row, column))};
}

bool Result::isNull(int row, int column) const {
    checkCell(row, column);
    return PQgetisnull(handle_.get(), row, column) != 0;
}

std::string Result::getText(int row, int column) const {
    std::string_view value = raw(row, column);
    if (columnKind(column) == ColumnKind::FixedText) {
        const auto last = value.find_last_not_of(' ');
        // "ab  " has its last non-blank at index 1 and keeps two characters; a value of blanks
        // only becomes empty. getText needs no NULL test, as raw already yields empty text.
        value = last == std::string_view::npos ? std::string_view{} : value.substr(0, last + 1);
    }
    return std::string(value);
}

std::int32_t Result::getInt32(int row, int column) const {
    // NULL must be caught first: its raw text is empty, which parseInteger would refuse with an
    // exception.
    if (isNull(row, column)) return 0;
    return parseInteger<std::int32_t>(raw(row, column), [&] { return columnKind(column); });
}

std::int64_t Result::getInt64(int row, int column) const {
    if (isNull(row, column)) return 0;
    return parseInteger<std::int64_t>(raw(row, column), [&] { return columnKind(column); });
}

double Result::getDouble(int row, int column) const {
    if (isNull(row, column)) return 0;
    return parseDouble(raw(row, column));
}

bool Result::getBool(int row, int column) const {
    if (isNull(row, column)) return false;
    const auto value = raw(row, column);
    // The server writes boolean as "t" or "f". The other spellings let text or integer columns be
    // read too, but an integer 2 throws.
    if (value == "t" || value == "true" || value == "1") return true;
    if (value == "f" || value == "false" || value == "0") return false;
    notA("boolean value", value);
}

TDateTime Result::getDateTime(int row, int column) const {
    // Comes before the type check, so a NULL in a column of another type returns the zero value
    // rather than throwing.
    if (isNull(row, column)) return TDateTime();
    const auto kind = columnKind(column);
    // The kind selects the layout to parse, so a text column is refused even if its content looks
    // like a date.
    if (kind != ColumnKind::Date && kind != ColumnKind::Time && kind != ColumnKind::Timestamp &&
        kind != ColumnKind::TimestampTz) {
        throw UsageError("Field '" + columnName(column) + "' is not a date or time", "", statement_,
                         true);
    }
    const auto value = raw(row, column);
    const auto parts = parseIsoDateTime(value, kind);
    if (!parts) notA("date and time", value);
    // A time column holds 24:00:00, the end of the day, as well.
    if (kind == ColumnKind::Time) {
        // Encoded without a date, since the parser filled none in. An empty result means the clock
        // fields were not accepted and becomes a ConversionError.
        const auto clock =
            tryEncodeClock(parts->hour, parts->minute, parts->second, parts->millisecond);
        if (!clock) notA("date and time", value);
        return TDateTime(*clock);
    }
    return TDateTime(encodeDateTime(*parts));
}

}  // namespace talvery::db
