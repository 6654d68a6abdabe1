// The JSON value: construction, access and comparison.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "json/json.hpp"

namespace talvery::json {

namespace {

// Folds only the 26 ASCII letters, whatever the locale: 'A' (65) + 32 is 'a' (97). Bytes from 0x80
// up are compared as they are, so two names that differ in the case of an accented letter stay
// different.
bool equalsIgnoreAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x + 32);
        if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y + 32);
        if (x != y) return false;
    }
    return true;
}

}  // namespace

// The offset is counted from zero and goes both into the message and into the field. Reading {"a"
// 1} stops at the 1 and gives "Invalid JSON: expected ':' (byte 5)".
ParseError::ParseError(const std::string& what, std::size_t offset)
    : Error(what + " (byte " + std::to_string(offset) + ")"), offset_(offset) {}

// The text and the two lists are built by placement new, in the one member that kind_ selects. If
// that copy throws, the constructor has not finished and no destructor runs, so a kind_ already
// set for an unbuilt member does no harm.
Value::Value(const Value& other) : kind_(other.kind_), flag_(other.flag_) {
    switch (kind_) {
        case Kind::Number:
        case Kind::String:
            new (&text_) std::string(other.text_);
            break;
        case Kind::Array:
            new (&items_) Items(other.items_);
            break;
        case Kind::Object:
            new (&members_) Members(other.members_);
            break;
        case Kind::Null:
        case Kind::Boolean:
            break;
    }
}

Value& Value::operator=(const Value& other) {
    // Copied first, so a throwing copy (or a copy of a part of this value) leaves it intact.
    if (this != &other) *this = Value(other);
    return *this;
}

Value Value::boolean(bool b) {
    Value v;
    v.kind_ = Kind::Boolean;
    v.flag_ = b;
    return v;
}

// The literal is stored unchecked and exactly as written, so 1.10 keeps its last zero and a number
// too long for a double keeps its digits. The caller must pass valid JSON number text, as
// parseNumber does after checking the grammar.
Value Value::numberLiteral(std::string literal) {
    Value v;
    new (&v.text_) std::string(std::move(literal));
    v.kind_ = Kind::Number;
    return v;
}

Value Value::number(std::int64_t n) { return numberLiteral(std::to_string(n)); }

// Throws on NaN and infinity, which JSON cannot express, before anything is appended to out.
// Fifteen digits hide binary rounding noise, so 0.1 + 0.2 is written as 0.3, but some doubles do
// not read back bit for bit.
void writeNumber(double d, std::string& out) {
    if (!std::isfinite(d)) throw ConversionError("Invalid floating point number for JSON");
    constexpr int kSignificantDigits = 15;
    // printf's %.15g, as to_chars promises, but without its per-call cost and never with the
    // process locale's decimal comma.
    char buf[40];
    // The result's error code needs no look: the longest output, such as -1.23456789012345e-308,
    // takes 22 characters and the buffer holds 40.
    const auto end =
        std::to_chars(buf, buf + sizeof buf, d, std::chars_format::general, kSignificantDigits).ptr;
    out.append(buf, end);
}

Value Value::number(double d) {
    std::string literal;
    writeNumber(d, literal);
    return numberLiteral(std::move(literal));
}

Value Value::string(std::string s) {
    Value v;
    new (&v.text_) std::string(std::move(s));
    v.kind_ = Kind::String;
    return v;
}

Value Value::array() { return array(Items()); }

Value Value::object() { return object(Members()); }

// Takes over the list's buffer instead of copying elements, so the exactly sized list built by the
// parser stays in its block.
Value Value::array(Items items) noexcept {
    Value v;
    new (&v.items_) Items(std::move(items));
    v.kind_ = Kind::Array;
    return v;
}

Value Value::object(Members members) noexcept {
    Value v;
    new (&v.members_) Members(std::move(members));
    v.kind_ = Kind::Object;
    return v;
}

const std::string& Value::raw() const {
    static const std::string kNone;
    return kind_ == Kind::Number || kind_ == Kind::String ? text_ : kNone;
}

const Items& Value::items() const {
    static const Items kNone;
    return kind_ == Kind::Array ? items_ : kNone;
}

Items& Value::items() {
    if (kind_ == Kind::Array) return items_;
    // Nothing to hand out but a scratch list: emptied on every call, one per thread.
    thread_local Items scratch;
    scratch.clear();
    return scratch;
}

const Members& Value::members() const {
    static const Members kNone;
    return kind_ == Kind::Object ? members_ : kNone;
}

Members& Value::members() {
    if (kind_ == Kind::Object) return members_;
    // As with items(), what is written here is lost at the next such call on the same thread.
    thread_local Members scratch;
    scratch.clear();
    return scratch;
}

// Null gives the same text as the string "null", and containers give an empty string, so the kind
// must be checked where that matters.
std::string Value::text() const {
    switch (kind_) {
        case Kind::Null:
            return "null";
        case Kind::Boolean:
            return flag_ ? "true" : "false";
        case Kind::Number:
        case Kind::String:
            return text_;
        case Kind::Array:
        case Kind::Object:
            return {};
    }
    return {};
}

std::optional<double> Value::asDouble() const {
    if (kind_ != Kind::Number && kind_ != Kind::String) return std::nullopt;
    const char* first = text_.data();
    const char* last = first + text_.size();
    double d = 0;
    auto [ptr, ec] = std::from_chars(first, last, d);
    // The whole text must be the number: "12 " and "+1" give nothing, and neither does 1e400,
    // which is out of range.
    if (ec != std::errc() || ptr != last || text_.empty()) return std::nullopt;
    return d;
}

// Reads integer digits only, so 1.0 and 1e3 give nothing although their values are whole, as does
// 9223372036854775808, one past the largest int64.
std::optional<std::int64_t> Value::asInt64() const {
    if (kind_ != Kind::Number && kind_ != Kind::String) return std::nullopt;
    const char* first = text_.data();
    const char* last = first + text_.size();
    std::int64_t n = 0;
    auto [ptr, ec] = std::from_chars(first, last, n);
    if (ec != std::errc() || ptr != last || text_.empty()) return std::nullopt;
    return n;
}

std::size_t Value::size() const {
    if (kind_ == Kind::Array) return items_.size();
    if (kind_ == Kind::Object) return members_.size();
    return 0;
}

const Value& Value::at(std::size_t i) const { return items().at(i); }
Value& Value::at(std::size_t i) {
    // Checked here so that a value of another kind never reaches the shared scratch list of
    // items().
    if (kind_ != Kind::Array) throw std::out_of_range("json::Value::at: not an array");
    return items_.at(i);
}

void Value::push(Value v) {
    if (kind_ != Kind::Array) throw TypeCastError();
    items_.push_back(std::move(v));
}

// A linear search that returns the first match. The parser keeps repeated names, so for
// {"a":1,"a":2} this finds 1. The pointer holds only until the member list is changed.
const Value* Value::find(std::string_view name) const {
    if (kind_ != Kind::Object) return nullptr;
    for (const auto& m : members_)
        if (m.name == name) return &m.value;
    return nullptr;
}

Value* Value::find(std::string_view name) {
    if (kind_ != Kind::Object) return nullptr;
    for (auto& m : members_)
        if (m.name == name) return &m.value;
    return nullptr;
}

const Value* Value::findIgnoreCase(std::string_view name) const {
    if (kind_ != Kind::Object) return nullptr;
    for (const auto& m : members_)
        if (equalsIgnoreAsciiCase(m.name, name)) return &m.value;
    return nullptr;
}

// A member that is present but null counts as absent.
bool Value::has(std::string_view name) const {
    const Value* v = find(name);
    return v != nullptr && !v->isNull();
}

// Appends without looking for the name, so it can create duplicates. The returned reference may
// dangle once another member is added.
Value& Value::add(std::string name, Value v) {
    if (kind_ != Kind::Object) throw TypeCastError();
    members_.push_back(Member{std::move(name), std::move(v)});
    return members_.back().value;
}

// Replaces the first member of that name in its place, or appends a new one; later duplicates are
// left alone.
Value& Value::set(std::string name, Value v) {
    if (Value* existing = find(name)) {
        *existing = std::move(v);
        return *existing;
    }
    return add(std::move(name), std::move(v));
}

// Erases only the first match, so a later duplicate then becomes the one find() returns.
bool Value::remove(std::string_view name) {
    if (kind_ != Kind::Object) return false;
    auto it = std::find_if(members_.begin(), members_.end(),
                           [&](const Member& m) { return m.name == name; });
    if (it == members_.end()) return false;
    members_.erase(it);
    return true;
}

// Numbers are compared by their text, so 1 and 1.0 differ, and the number 1 differs from the
// string "1" by kind.
bool operator==(const Value& a, const Value& b) {
    if (a.kind_ != b.kind_) return false;
    switch (a.kind_) {
        case Kind::Null:
            return true;
        case Kind::Boolean:
            return a.flag_ == b.flag_;
        case Kind::Number:
        case Kind::String:
            return a.text_ == b.text_;
        case Kind::Array:
            return a.items_ == b.items_;
        case Kind::Object:
            if (a.members_.size() != b.members_.size()) return false;
            // Members are compared position by position, so {"a":1,"b":2} and {"b":2,"a":1} are
            // unequal.
            for (std::size_t i = 0; i < a.members_.size(); ++i) {
                if (a.members_[i].name != b.members_[i].name) return false;
                if (!(a.members_[i].value == b.members_[i].value)) return false;
            }
            return true;
    }
    return false;
}

}  // namespace talvery::json
