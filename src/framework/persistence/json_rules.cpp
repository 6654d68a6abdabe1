// The value rules between one property and one JSON value (see json_rules.hpp).
#include "framework/persistence/json_rules.hpp"

#include <string>

#include "core/datetime.hpp"
#include "core/error.hpp"
#include "core/text.hpp"
#include "framework/persistence/entity.hpp"

namespace talvery::persistence {

namespace {

constexpr std::string_view kNullText = "null";
constexpr std::string_view kFlagSim = "S";
constexpr std::string_view kFlagNao = "N";
constexpr double kOneSecond = 1.0 / 86'400.0;
constexpr std::string_view kIsoDateFormat = "yyyy-mm-dd";

// The run-time library's own texts for a value that does not convert.
[[noreturn]] void notA(std::string_view what, std::string_view text) {
    throw ConversionError("'" + std::string(text) + "' is not a valid " + std::string(what));
}

bool emptyOrNull(std::string_view text) { return text.empty() || text == kNullText; }

// The text of a value as the packet readers see it (json::Value::text), without a copy.
std::string_view textOf(const json::Value& v) {
    switch (v.kind()) {
        case json::Kind::String:
        case json::Kind::Number:
            return v.raw();
        case json::Kind::Boolean:
            return v.asBool() ? "true" : "false";
        case json::Kind::Null:
            return kNullText;
        default:
            return {};
    }
}

// The written text of a date-time equals that of the zero date when its fields do (the texts
// carry no milliseconds).
bool isZeroDate(const DateTimeParts& p) {
    constexpr DateTimeParts kZero{};  // 30/12/1899 00:00:00
    return p.year == kZero.year && p.month == kZero.month && p.day == kZero.day;
}
bool isMidnight(const DateTimeParts& p) { return p.hour == 0 && p.minute == 0 && p.second == 0; }

void setFloat(const Property& p, TGenericEntity& e, double d) {
    switch (p.type()) {
        case PropertyType::Extended:
            p.set(e, static_cast<long double>(d));
            return;
        default:
            p.set(e, d);
            return;
    }
}

// Numbers that arrive as text: every "." is a thousands mark, the decimal separator is the
// settings' (a comma during the cycle).
std::string withoutThousandsMarks(std::string_view text) {
    std::string digits;
    digits.reserve(text.size());
    for (char c : text) {
        if (c != '.') digits.push_back(c);
    }
    return digits;
}

std::optional<double> readDecimalText(std::string_view text) {
    return text::tryParseDecimal(withoutThousandsMarks(text), formatSettings().decimalSeparator);
}

// A money value read from its literal, never through a double: the extremes of the range
// would not survive one, and a value outside it must fail rather than wrap around.
void setCurrency(const Property& p, TGenericEntity& e, std::string_view literal,
                 std::string_view shown) {
    const auto c = Currency::tryFromText(literal);
    if (!c) notA("currency value", shown);
    p.set(e, *c);
}

}  // namespace

std::string_view flagText(bool value) noexcept { return value ? kFlagSim : kFlagNao; }

std::string codigoLido(std::string_view codigo) { return std::string(text::trim(codigo)); }

bool setFromJson(const Property& p, TGenericEntity& e, const json::Value& v, ReadRules rules) {
    const std::string_view text = textOf(v);
    switch (p.type()) {
        // A date or time null or empty is no date, as an absent member: the property keeps
        // what it holds (a new object's zero date). Every shape the cloud writes reads; one that
        // does not (31/02, 25:00) is no date too, and the caller says so.
        case PropertyType::DateTime: {
            if (emptyOrNull(text::trim(text))) return true;
            const auto d = tryStrToCloudDateTime(text);
            p.set(e, TDateTime(d.value_or(0)));
            return d.has_value();
        }
        case PropertyType::Time: {
            if (emptyOrNull(text::trim(text))) return true;
            const auto d = tryStrToCloudTime(text);
            p.set(e, TTime(d.value_or(0)));
            return d.has_value();
        }
        case PropertyType::Date: {
            if (emptyOrNull(text::trim(text))) return true;
            const auto d = tryStrToCloudDate(text);
            p.set(e, TDate(d.value_or(0)));
            return d.has_value();
        }
        // Only the JSON literal true: a flag given as "S", "true" or 1 is false, as written.
        case PropertyType::Boolean:
            p.set(e, v.isBool() && v.asBool());
            return true;
        case PropertyType::Integer:
        case PropertyType::Int64: {
            if (emptyOrNull(text)) return true;
            // The list loader reads every integer within 32 bits.
            if (p.type() == PropertyType::Integer || rules == ReadRules::List) {
                auto n = text::tryParseInt32(text);
                if (!n) notA("integer value", text);
                if (p.type() == PropertyType::Integer)
                    p.set(e, *n);
                else
                    p.set(e, static_cast<std::int64_t>(*n));
            } else {
                auto n = text::tryParseInt64(text);
                if (!n) notA("integer value", text);
                p.set(e, *n);
            }
            return true;
        }
        case PropertyType::String:
            if (v.isBool()) {
                p.set(e, std::string(flagText(v.asBool())));
            } else if (p.codigo() && !emptyOrNull(text)) {
                p.set(e, codigoLido(text));
            } else if (!emptyOrNull(text)) {
                p.set(e, std::string(text));
            } else if (rules == ReadRules::Entity && v.isArray()) {
                p.set(e, json::write(v));
            }
            return true;
        // A number given as text reads in the Brazilian form, as written: every "." a thousands
        // mark, "," the decimal separator.
        case PropertyType::Currency: {
            if (v.isNumber()) {
                setCurrency(p, e, v.raw(), v.raw());
                return true;
            }
            if (rules == ReadRules::Entity && emptyOrNull(text)) return true;
            // A text that is no number stays zero, as for the other decimal types.
            if (!readDecimalText(text)) {
                p.set(e, Currency());
                return true;
            }
            std::string literal = withoutThousandsMarks(text);
            for (char& c : literal) {
                if (c == formatSettings().decimalSeparator) c = '.';
            }
            setCurrency(p, e, literal, text);
            return true;
        }
        case PropertyType::Double:
        case PropertyType::Extended: {
            if (v.isNumber()) {
                setFloat(p, e, v.asDouble().value_or(0));
                return true;
            }
            if (rules == ReadRules::Entity && emptyOrNull(text)) return true;
            setFloat(p, e, readDecimalText(text).value_or(0));
            return true;
        }
    }
    throw Error(std::string(kTypeNotSupportedRead));
}

std::optional<JsonForm> jsonForm(const Property& p, const TGenericEntity& e, bool camelCase,
                                 bool valueZeroRemains) {
    using K = JsonForm::Kind;
    const auto text = [](std::string t) {
        return JsonForm{.kind = K::String, .text = std::move(t)};
    };
    PropertyValue value = p.get(e);
    switch (p.type()) {
        case PropertyType::DateTime: {
            const double days = std::get<TDateTime>(value).days();
            if (camelCase) return text(toIso8601(days));
            const DateTimeParts parts = decodeDateTime(days);
            if (isZeroDate(parts) && isMidnight(parts)) return std::nullopt;
            return text(dateTimeText(days));
        }
        case PropertyType::Time: {
            const double days = std::get<TTime>(value).days();
            if (days == kEndOfDay) return text(timeOfDayText(days));
            // The cloud takes midnight for "no time"; it is sent one second later.
            if (!camelCase && isMidnight(decodeDateTime(days))) return text(timeText(kOneSecond));
            return text(timeText(days));
        }
        case PropertyType::Date: {
            const double days = std::get<TDate>(value).days();
            if (camelCase) return text(formatDateTime(kIsoDateFormat, days));
            if (isZeroDate(decodeDateTime(days))) return std::nullopt;
            return text(dateText(days));
        }
        case PropertyType::Boolean:
            return JsonForm{.kind = K::Boolean, .flag = std::get<bool>(value)};
        case PropertyType::Integer:
        case PropertyType::Int64: {
            const std::int64_t n = p.type() == PropertyType::Integer
                                       ? std::get<std::int32_t>(value)
                                       : std::get<std::int64_t>(value);
            if (n > 0 || valueZeroRemains) return JsonForm{.kind = K::Integer, .integer = n};
            return std::nullopt;
        }
        case PropertyType::String: {
            auto& s = std::get<std::string>(value);
            if (s.empty()) return std::nullopt;
            return text(std::move(s));
        }
        case PropertyType::Double:
            return JsonForm{.kind = K::Real, .real = std::get<double>(value)};
        case PropertyType::Extended:
            return JsonForm{.kind = K::Real,
                            .real = static_cast<double>(std::get<long double>(value))};
        case PropertyType::Currency:
            return JsonForm{.kind = K::Literal, .text = std::get<Currency>(value).toText()};
    }
    throw Error(std::string(kTypeNotSupportedWrite));
}

std::optional<json::Value> toJson(const Property& p, const TGenericEntity& e, bool camelCase,
                                  bool valueZeroRemains) {
    std::optional<JsonForm> form = jsonForm(p, e, camelCase, valueZeroRemains);
    if (!form) return std::nullopt;
    switch (form->kind) {
        case JsonForm::Kind::String:
            return json::Value::string(std::move(form->text));
        case JsonForm::Kind::Integer:
            return json::Value::number(form->integer);
        case JsonForm::Kind::Real:
            return json::Value::number(form->real);
        case JsonForm::Kind::Boolean:
            return json::Value::boolean(form->flag);
        case JsonForm::Kind::Literal:
            return json::Value::numberLiteral(std::move(form->text));
    }
    throw Error(std::string(kTypeNotSupportedWrite));
}

void writeJson(const Property& p, const TGenericEntity& e, std::string_view name, bool camelCase,
               bool valueZeroRemains, json::ObjectWriter& out) {
    const std::optional<JsonForm> form = jsonForm(p, e, camelCase, valueZeroRemains);
    if (!form) return;
    switch (form->kind) {
        case JsonForm::Kind::String:
            out.string(name, form->text);
            return;
        case JsonForm::Kind::Integer:
            out.number(name, form->integer);
            return;
        case JsonForm::Kind::Real:
            out.number(name, form->real);
            return;
        case JsonForm::Kind::Boolean:
            out.boolean(name, form->flag);
            return;
        case JsonForm::Kind::Literal:
            out.numberLiteral(name, form->text);
            return;
    }
    throw Error(std::string(kTypeNotSupportedWrite));
}

}  // namespace talvery::persistence
