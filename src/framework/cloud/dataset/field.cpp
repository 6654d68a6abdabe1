// Field declarations and the conversions between texts, cells and the field types.
#include "framework/cloud/dataset/field.hpp"

#include <cmath>
#include <cstdio>
#include <limits>

#include "framework/cloud/dataset/client_dataset.hpp"
#include "core/datetime.hpp"
#include "core/text.hpp"
#include "json/json.hpp"

namespace talvery::dataset {

namespace {

// FloatToStr shows at most this many significant digits.
constexpr int kFloatTextDigits = 15;
// Fifteen digits with sign, point and a three-digit exponent take at most 22 characters, so the
// text is not cut.
constexpr std::size_t kFloatTextBuffer = 64;

constexpr std::string_view kTrueText = "True";
constexpr std::string_view kFalseText = "False";

FieldConversionError conversionError(std::string_view text, std::string_view what) {
    // Appended rather than "'" + std::string(text): GCC 12 reports a copy that overlaps itself
    // in inserting a literal before a string (-Wrestrict), which never happens.
    std::string message = "'";
    message.append(text).append("' is not a valid ").append(what);
    return FieldConversionError(message);
}

// Rounding to 15 digits hides binary noise: 0.1 + 0.2 gives 0.3. From 1e15 up the format switches
// to an exponent, as in 1e+15.
std::string floatText(double v) {
    char buf[kFloatTextBuffer];
    std::snprintf(buf, sizeof buf, "%.*g", kFloatTextDigits, v);
    std::string s(buf);
    const char sep = formatSettings().decimalSeparator;
    // Only a point is replaced, which relies on the C numeric locale being the one that writes it.
    // With a comma as separator 1234.5 becomes 1234,5.
    for (char& c : s) {
        if (c == '.') c = sep;
    }
    return s;
}

// "t", "tr", ... "true" read as true and the like for false, as the platform's boolean field
// compares the text with the start of its display values.
std::optional<bool> boolFromText(std::string_view s) {
    // Needed before the prefix tests: an empty text is a prefix of both words and would otherwise
    // read as true.
    if (s.empty()) return std::nullopt;
    // The size test comes first so that a longer text such as "trues" is not matched. Digits match
    // neither word, so "1" is not a boolean text.
    if (s.size() <= kTrueText.size() && text::equalsIgnoreCase(s, kTrueText.substr(0, s.size())))
        return true;
    if (s.size() <= kFalseText.size() && text::equalsIgnoreCase(s, kFalseText.substr(0, s.size())))
        return false;
    return std::nullopt;
}

// Takes the 64-bit value so that the range is tested before any narrowing.
bool fitsInt32(std::int64_t v) {
    return v >= std::numeric_limits<std::int32_t>::min() &&
           v <= std::numeric_limits<std::int32_t>::max();
}

}  // namespace

std::string_view fieldTypeName(FieldType type) {
    switch (type) {
        case FieldType::String:
            return "String";
        case FieldType::Integer:
            return "Integer";
        case FieldType::LargeInt:
            return "LargeInt";
        case FieldType::Boolean:
            return "Boolean";
        case FieldType::Float:
            return "Float";
        case FieldType::Currency:
            return "Currency";
        case FieldType::Extended:
            return "Extended";
        case FieldType::Single:
            return "Single";
        case FieldType::Bcd:
            return "BCD";
        case FieldType::Date:
            return "Date";
        case FieldType::Time:
            return "Time";
        case FieldType::DateTime:
            return "DateTime";
        case FieldType::Memo:
            return "Memo";
        case FieldType::WideMemo:
            return "WideMemo";
        case FieldType::Blob:
            return "Blob";
    }
    // Reached only by a value outside the enumeration, since the cases return for the named types.
    return "Unknown";
}

// Blob belongs here because its cell is a std::string like the others; conversions test this group
// first and then treat the rest as numbers, booleans or dates.
bool isTextType(FieldType t) {
    return t == FieldType::String || t == FieldType::Memo || t == FieldType::WideMemo ||
           t == FieldType::Blob;
}
bool isIntegerType(FieldType t) { return t == FieldType::Integer || t == FieldType::LargeInt; }
// These types share a double cell, Bcd and Currency included, so their values have binary floating
// point precision.
bool isFloatType(FieldType t) {
    return t == FieldType::Float || t == FieldType::Currency || t == FieldType::Extended ||
           t == FieldType::Single || t == FieldType::Bcd;
}
// Dates are double cells too, counted in days with the time of day as the fraction.
bool isDateType(FieldType t) {
    return t == FieldType::Date || t == FieldType::Time || t == FieldType::DateTime;
}

FieldDef StringField(std::string name, int size) {
    return {std::move(name), FieldType::String, size};
}
FieldDef IntegerField(std::string name) { return {std::move(name), FieldType::Integer}; }
FieldDef LargeIntField(std::string name) { return {std::move(name), FieldType::LargeInt}; }
FieldDef BooleanField(std::string name) { return {std::move(name), FieldType::Boolean}; }
FieldDef FloatField(std::string name) { return {std::move(name), FieldType::Float}; }
FieldDef BcdField(std::string name) { return {std::move(name), FieldType::Bcd}; }
FieldDef DateField(std::string name) { return {std::move(name), FieldType::Date}; }
FieldDef TimeField(std::string name) { return {std::move(name), FieldType::Time}; }
FieldDef DateTimeField(std::string name) { return {std::move(name), FieldType::DateTime}; }
FieldDef MemoField(std::string name) { return {std::move(name), FieldType::Memo}; }
FieldDef WideMemoField(std::string name) { return {std::move(name), FieldType::WideMemo}; }
// The type is the same as WideMemoField's; only jsonText makes limpaComoJson check the texts
// assigned to it.
FieldDef JSONValueField(std::string name) {
    FieldDef def{std::move(name), FieldType::WideMemo};
    def.jsonText = true;
    return def;
}
FieldDef BlobField(std::string name, int size) { return {std::move(name), FieldType::Blob, size}; }

// Text types keep the input untouched, blanks included, while for the others it is trimmed and a
// blank input means null. Two spaces thus stay two spaces in a String but become null in an
// Integer.
Cell cellFromText(FieldType type, std::string_view textIn) {
    if (isTextType(type)) return std::string(textIn);
    const std::string_view s = text::trim(textIn);
    if (s.empty()) return std::monostate{};
    const FormatSettings& fs = formatSettings();
    switch (type) {
        case FieldType::Integer:
            // The 32-bit parse keeps the Integer range: 3000000000 is refused here but accepted
            // for LargeInt.
            if (auto v = text::tryParseInt32(s)) return std::int64_t{*v};
            throw conversionError(textIn, "integer value");
        case FieldType::LargeInt:
            if (auto v = text::tryParseInt64(s)) return *v;
            throw conversionError(textIn, "integer value");
        case FieldType::Boolean:
            if (auto v = boolFromText(s)) return *v;
            throw conversionError(textIn, "boolean value");
        case FieldType::Date:
            if (auto v = tryStrToDate(s, fs)) return *v;
            throw conversionError(textIn, "date");
        case FieldType::Time:
            if (auto v = tryStrToTime(s, fs)) return *v;
            throw conversionError(textIn, "time");
        case FieldType::DateTime:
            if (auto v = tryStrToDateTime(s, fs)) return *v;
            throw conversionError(textIn, "date and time");
        default:  // the float types
            if (auto v = text::tryParseDecimal(s, fs.decimalSeparator)) return *v;
            throw conversionError(textIn, "floating point value");
    }
}

std::string cellToText(FieldType type, const Cell& cell) {
    // Null and an empty string give the same text, so IsNull is needed to tell them apart.
    if (isNull(cell)) return {};
    if (const auto* s = std::get_if<std::string>(&cell)) return *s;
    if (const auto* b = std::get_if<bool>(&cell)) return std::string(*b ? kTrueText : kFalseText);
    if (const auto* i = std::get_if<std::int64_t>(&cell)) return std::to_string(*i);
    // The other alternatives have been handled, so only a double can remain. This is the one kind
    // of cell whose text depends on the field type.
    const double d = std::get<double>(cell);
    switch (type) {
        case FieldType::Date:
            return dateText(d);
        case FieldType::Time:
            return timeText(d);
        case FieldType::DateTime:
            // Like the platform, a date-time at midnight shows its date alone.
            return d == std::trunc(d) ? dateText(d) : dateTimeText(d);
        default:
            return floatText(d);
    }
}

// Each cell is made inside the optional: moving a finished Cell into it makes GCC 12 report
// that the alternatives it does not hold may be read uninitialised (-Wmaybe-uninitialized).
std::optional<Cell> coerceCell(FieldType type, const Cell& value) {
    // An optional holding a null cell means that null is accepted; nullopt means that the value
    // cannot be converted. Callers must not mix the two up.
    if (isNull(value)) return std::make_optional<Cell>();
    if (isTextType(type)) {
        if (std::holds_alternative<std::string>(value)) return value;
        // The source type is not known here, so a date passed as a double becomes its day number
        // and not a date text.
        if (std::holds_alternative<double>(value)) {
            return std::make_optional<Cell>(floatText(std::get<double>(value)));
        }
        // For a bool or an integer the cell's own kind decides the text, so the type passed has no
        // effect.
        return std::make_optional<Cell>(cellToText(FieldType::LargeInt, value));
    }
    if (const auto* s = std::get_if<std::string>(&value)) {
        try {
            return cellFromText(type, *s);
        } catch (const FieldConversionError&) {
            // The error becomes nullopt so that SetValue can throw one that names the field.
            return std::nullopt;
        }
    }
    if (isIntegerType(type)) {
        std::int64_t v = 0;
        if (const auto* i = std::get_if<std::int64_t>(&value)) {
            v = *i;
        } else if (const auto* d = std::get_if<double>(&value)) {
            // A fraction is refused and not rounded: 3.0 becomes 3 but 3.5 is rejected, whereas
            // SetAsFloat would store 4. NaN is rejected too, as it never equals itself.
            if (*d != std::trunc(*d) || std::fabs(*d) > static_cast<double>(INT64_MAX)) {
                return std::nullopt;
            }
            v = static_cast<std::int64_t>(*d);
        } else {
            // A bool is refused for an integer field here, although SetAsBoolean stores it as 1 or
            // 0.
            return std::nullopt;
        }
        if (type == FieldType::Integer && !fitsInt32(v)) return std::nullopt;
        return std::make_optional<Cell>(v);
    }
    // Texts were converted above, so only a real bool passes. An integer 1 is refused here, while
    // SetAsLargeInt would store true.
    if (type == FieldType::Boolean) {
        if (const auto* b = std::get_if<bool>(&value)) return std::make_optional<Cell>(*b);
        return std::nullopt;
    }
    // float and date types
    if (const auto* d = std::get_if<double>(&value)) return std::make_optional<Cell>(*d);
    // For a date type the integer is taken as a number of days. Above 2^53 the double may not hold
    // the integer exactly.
    if (const auto* i = std::get_if<std::int64_t>(&value)) {
        return std::make_optional<Cell>(static_cast<double>(*i));
    }
    return std::nullopt;
}

// A Field keeps no value of its own: it looks up its cell in the owner's current record on each
// call, so the same Field follows the cursor from record to record.
const Cell& Field::Value() const { return owner_->CurrentCells().at(index_); }
bool Field::IsNull() const { return isNull(Value()); }
std::string Field::AsString() const { return cellToText(def_.type, Value()); }

std::int64_t Field::AsLargeInt() const {
    const Cell& c = Value();
    if (isNull(c)) return 0;
    if (const auto* i = std::get_if<std::int64_t>(&c)) return *i;
    if (const auto* d = std::get_if<double>(&c)) return static_cast<std::int64_t>(std::llround(*d));
    if (const auto* b = std::get_if<bool>(&c)) return *b ? 1 : 0;
    const std::string& s = std::get<std::string>(c);
    if (auto v = text::tryParseInt64(text::trim(s))) return *v;
    if (text::trim(s).empty()) return 0;
    throw conversionError(s, "integer value");
}

std::int32_t Field::AsInteger() const {
    const std::int64_t v = AsLargeInt();
    // A value too large for 32 bits throws instead of being cut to its low bits.
    if (!fitsInt32(v)) throw conversionError(std::to_string(v), "integer value");
    return static_cast<std::int32_t>(v);
}

double Field::AsFloat() const {
    const Cell& c = Value();
    if (isNull(c)) return 0;
    if (const auto* d = std::get_if<double>(&c)) return *d;
    if (const auto* i = std::get_if<std::int64_t>(&c)) return static_cast<double>(*i);
    if (const auto* b = std::get_if<bool>(&c)) return *b ? 1 : 0;
    const std::string& s = std::get<std::string>(c);
    // Blank text counts as 0, like null, so it has to be caught before the parse.
    if (text::trim(s).empty()) return 0;
    if (auto v = text::tryParseDecimal(s, formatSettings().decimalSeparator)) return *v;
    throw conversionError(s, "floating point value");
}

// Null is false and any non-zero number is true. Blank text throws, unlike in AsLargeInt and
// AsFloat, because boolFromText refuses an empty string.
bool Field::AsBoolean() const {
    const Cell& c = Value();
    if (isNull(c)) return false;
    if (const auto* b = std::get_if<bool>(&c)) return *b;
    if (const auto* i = std::get_if<std::int64_t>(&c)) return *i != 0;
    if (const auto* d = std::get_if<double>(&c)) return *d != 0;
    const std::string& s = std::get<std::string>(c);
    if (auto v = boolFromText(text::trim(s))) return *v;
    throw conversionError(s, "boolean value");
}

double Field::AsDateTime() const {
    const Cell& c = Value();
    if (isNull(c)) return 0;
    if (const auto* d = std::get_if<double>(&c)) return *d;
    if (const auto* s = std::get_if<std::string>(&c)) {
        if (text::trim(*s).empty()) return 0;
        if (auto v = tryStrToDateTime(*s)) return *v;
        throw conversionError(*s, "date and time");
    }
    // An integer or bool cell is not read as a day count. The setters put doubles into date
    // fields, so those do not get here.
    throw conversionError(AsString(), "date and time");
}

// The setters all write through here. There is no type check, so the caller must pass a cell of
// the kind that the field type holds.
void Field::store(Cell c) { owner_->EditCells().at(index_) = std::move(c); }

void Field::Clear() { store(std::monostate{}); }

// True tells the caller to clear the field, false to store the text as it is. Text that is not
// JSON throws before anything is stored, so the old value stays.
bool Field::limpaComoJson(std::string_view text) const {
    if (!def_.jsonText) return false;
    if (text.empty()) return true;
    if (!json::tryParse(text)) throw Error(std::string(kMsgValorNaoJson));
    return false;
}

void Field::SetAsString(std::string_view text) {
    if (limpaComoJson(text)) return Clear();
    // The conversion runs before store asks for the edit cells, so a bad text throws without
    // touching the record.
    store(cellFromText(def_.type, text));
}

void Field::SetAsLargeInt(std::int64_t value) {
    // Tested first because the integer store below does not look at the range; SetAsFloat relies
    // on this test as well.
    if (def_.type == FieldType::Integer && !fitsInt32(value)) {
        throw conversionError(std::to_string(value), "integer value");
    }
    if (isIntegerType(def_.type)) return store(value);
    if (isFloatType(def_.type) || isDateType(def_.type)) return store(static_cast<double>(value));
    if (def_.type == FieldType::Boolean) return store(value != 0);
    store(std::to_string(value));
}

void Field::SetAsFloat(double value) {
    if (isFloatType(def_.type) || isDateType(def_.type)) return store(value);
    // Rounds half away from zero and leaves the range check to SetAsLargeInt: 2.5 is stored as 3.
    if (isIntegerType(def_.type)) return SetAsLargeInt(std::llround(value));
    if (isTextType(def_.type)) return store(floatText(value));
    // Only Boolean is left here, which accepts no floating point value.
    throw conversionError(floatText(value), "boolean value");
}

// Float and date types have no branch and throw.
void Field::SetAsBoolean(bool value) {
    if (def_.type == FieldType::Boolean) return store(value);
    if (isTextType(def_.type)) return store(std::string(value ? kTrueText : kFalseText));
    if (isIntegerType(def_.type)) return store(std::int64_t{value ? 1 : 0});
    throw conversionError(value ? kTrueText : kFalseText, std::string(fieldTypeName(def_.type)));
}

// A Date keeps the whole days and a Time the fraction: 45000.75 is stored as 45000 or as 0.75. The
// absolute value keeps a time positive before day zero, so -1.25 gives 0.25.
void Field::SetAsDateTime(double days) {
    switch (def_.type) {
        case FieldType::Date:
            return store(std::trunc(days));
        case FieldType::Time:
            return store(std::fabs(days - std::trunc(days)));
        case FieldType::DateTime:
            return store(days);
        default:
            break;
    }
    // Text takes the DateTime form, so a value at midnight is stored as its date alone.
    if (isTextType(def_.type)) return store(cellToText(FieldType::DateTime, Cell{days}));
    if (isFloatType(def_.type)) return store(days);
    throw conversionError(dateTimeText(days), std::string(fieldTypeName(def_.type)));
}

// Stores the type's zero value and not null, which is what Clear does. A date field gets day 0,
// and IsNull is false afterwards.
void Field::SetEmpty() {
    if (isTextType(def_.type)) return store(std::string());
    if (isIntegerType(def_.type)) return store(std::int64_t{0});
    if (def_.type == FieldType::Boolean) return store(false);
    store(0.0);
}

void Field::SetValue(const Cell& value) {
    // Conversion comes first, then the JSON check, then the store, so a refusal at either step
    // leaves the cell unchanged.
    std::optional<Cell> c = coerceCell(def_.type, value);
    if (!c) {
        throw conversionError(cellToText(FieldType::String, value),
                              "value for field '" + def_.name + "'");
    }
    // The pointer looks into c, so it must not be used once c is moved from. Cells without text
    // skip the JSON check.
    if (const auto* text = std::get_if<std::string>(&*c); text && limpaComoJson(*text)) {
        return Clear();
    }
    store(std::move(*c));
}

}  // namespace talvery::dataset
