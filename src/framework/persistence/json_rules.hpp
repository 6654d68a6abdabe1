// The value rules between one property and one JSON value: how the entity's JSON form writes
// a property, and how the single-entity loader and the list loader set one (their rules
// differ on purpose; both live here, side by side).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "framework/persistence/entity_class.hpp"
#include "json/json.hpp"

namespace talvery::persistence {

class TGenericEntity;

inline constexpr std::string_view kTypeNotSupportedWrite = "Type not Supported";
inline constexpr std::string_view kTypeNotSupportedRead = "Tipo não suportado";

enum class ReadRules : std::uint8_t {
    Entity,  // TGenericEntity's loader: empty or null leaves a number as it is; arrays as text
    List,    // TUtilsList's loader: empty or null gives 0 to a floating point; 32-bit integers
};

// Sets `p` on `e` from `v`; throws (ConversionError and the like) when the value cannot be set.
void setFromJson(const Property& p, TGenericEntity& e, const json::Value& v, ReadRules rules);

// What the entity's JSON form makes of one property, before it becomes a value (toJson) or
// text (TGenericEntity::writeJson): the one place of those rules.
struct JsonForm {
    enum class Kind : std::uint8_t { String, Integer, Real, Boolean, Literal };
    Kind kind = Kind::String;
    std::string text = {};  // String, and Literal (a JSON number literal)
    std::int64_t integer = 0;
    double real = 0;
    bool flag = false;
};

// The member form of `p`, or nullopt when the property is omitted.
std::optional<JsonForm> jsonForm(const Property& p, const TGenericEntity& e, bool camelCase,
                                 bool valueZeroRemains);

// The member value of `p`, or nullopt when the property is omitted.
std::optional<json::Value> toJson(const Property& p, const TGenericEntity& e, bool camelCase,
                                  bool valueZeroRemains);

// Appends the member of `p` named `name` to `out`, unless the property is omitted.
void writeJson(const Property& p, const TGenericEntity& e, std::string_view name, bool camelCase,
               bool valueZeroRemains, json::ObjectWriter& out);

}  // namespace talvery::persistence
