// The JSON value every packet, reply and entity form is built from.
// Objects keep their members in order, duplicates included (lookups take the first);
// numbers keep the literal text they arrived with, so "12.50" or a 30-digit code goes
// back out exactly as it came in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/error.hpp"
#include "json/storage.hpp"

namespace talvery::json {

enum class Kind : std::uint8_t { Null, Boolean, Number, String, Array, Object };

// Malformed JSON text; `offset` is the byte where reading stopped.
class ParseError : public Error {
public:
    ParseError(const std::string& what, std::size_t offset);
    std::size_t offset() const { return offset_; }

private:
    std::size_t offset_;
};

struct Member;
class Value;

// The lists of arrays and objects. They are vectors in every way callers use them; the lists the
// reader makes come from the blocks of json/storage.hpp, so a large reply is read and dropped
// again and again without the heap giving its pages back to the system in between.
using Items = std::vector<Value, storage::Allocator<Value>>;
using Members = std::vector<Member, storage::Allocator<Member>>;

// One value is one of its kinds at a time, so the text and the two lists share their storage:
// a small value keeps the parsed tree compact and cheap to move. The bodies that touch the
// member list are defined after `Member`, where it is a complete type.
class Value {
public:
    Value() noexcept;  // null
    Value(const Value&);
    Value(Value&&) noexcept;
    Value& operator=(const Value&);
    Value& operator=(Value&&) noexcept;
    ~Value();

    static Value null();
    static Value boolean(bool b);
    // `literal` must already be a JSON number literal; it is kept as given.
    static Value numberLiteral(std::string literal);
    static Value number(std::int64_t n);
    // Written with "." and at most 15 significant digits; NaN and infinities are refused.
    static Value number(double d);
    static Value string(std::string s);
    static Value array();
    static Value object();
    // An array or object taking over lists already gathered, without copying them.
    static Value array(Items items) noexcept;
    static Value object(Members members) noexcept;

    Kind kind() const { return kind_; }
    bool isNull() const { return kind_ == Kind::Null; }
    bool isBool() const { return kind_ == Kind::Boolean; }
    bool isNumber() const { return kind_ == Kind::Number; }
    bool isString() const { return kind_ == Kind::String; }
    bool isArray() const { return kind_ == Kind::Array; }
    bool isObject() const { return kind_ == Kind::Object; }
    bool isContainer() const { return isArray() || isObject(); }

    bool asBool() const { return kind_ == Kind::Boolean && flag_; }
    // The characters of a string, or the literal of a number; empty otherwise.
    const std::string& raw() const;
    // The text of a value as the readers of packets see it: a string's characters,
    // a number's literal, "true"/"false", "null", and the empty text for containers.
    std::string text() const;
    // The number's value, or the string's text read as a JSON number; nullopt otherwise.
    std::optional<double> asDouble() const;
    std::optional<std::int64_t> asInt64() const;

    // Arrays: elements. Objects: members (name and value).
    std::size_t size() const;
    bool empty() const { return size() == 0; }

    const Value& at(std::size_t i) const;
    Value& at(std::size_t i);
    void push(Value v);
    // The elements of an array; for any other kind an empty list (changes to it are not kept).
    const Items& items() const;
    Items& items();

    // First member of exactly that name (case-sensitive), or nullptr.
    const Value* find(std::string_view name) const;
    Value* find(std::string_view name);
    // First member whose name matches ignoring ASCII case, or nullptr.
    const Value* findIgnoreCase(std::string_view name) const;
    // True when the member exists and is not null.
    bool has(std::string_view name) const;
    // Appends a member; an existing member of the same name stays (duplicates are kept).
    Value& add(std::string name, Value v);
    // Replaces the first member of that name, or appends it.
    Value& set(std::string name, Value v);
    // Removes the first member of that name; false when there was none.
    bool remove(std::string_view name);
    // The members of an object; for any other kind an empty list (changes to it are not kept).
    const Members& members() const;
    Members& members();

    friend bool operator==(const Value& a, const Value& b);

private:
    void destroy() noexcept;
    void moveFrom(Value& other) noexcept;

    Kind kind_ = Kind::Null;
    bool flag_ = false;
    // Which one is alive follows `kind_`: text for numbers and strings, items for arrays,
    // members for objects, none for null and booleans.
    union {
        std::string text_;
        Items items_;
        Members members_;
    };
};

struct Member {
    std::string name;
    Value value;
};

inline Value::Value() noexcept {}

inline Value::Value(Value&& other) noexcept { moveFrom(other); }

inline Value& Value::operator=(Value&& other) noexcept {
    if (this != &other) {
        destroy();
        moveFrom(other);
    }
    return *this;
}

inline Value::~Value() { destroy(); }

inline void Value::destroy() noexcept {
    switch (kind_) {
        case Kind::Number:
        case Kind::String:
            text_.~basic_string();
            break;
        case Kind::Array:
            std::destroy_at(&items_);
            break;
        case Kind::Object:
            std::destroy_at(&members_);
            break;
        case Kind::Null:
        case Kind::Boolean:
            break;
    }
    kind_ = Kind::Null;
}

inline void Value::moveFrom(Value& other) noexcept {
    kind_ = other.kind_;
    flag_ = other.flag_;
    switch (kind_) {
        case Kind::Number:
        case Kind::String:
            new (&text_) std::string(std::move(other.text_));
            break;
        case Kind::Array:
            new (&items_) Items(std::move(other.items_));
            break;
        case Kind::Object:
            new (&members_) Members(std::move(other.members_));
            break;
        case Kind::Null:
        case Kind::Boolean:
            break;
    }
}

inline Value Value::null() { return Value(); }

// Nesting deeper than this is refused rather than risking the stack.
inline constexpr std::size_t kMaxDepth = 512;

// Strict RFC 8259 reading of one value with optional white space around it.
Value parse(std::string_view text);
// The same, without throwing: nullopt when the text is not JSON.
std::optional<Value> tryParse(std::string_view text);

// The transport text form: compact, "\/" for "/", the short escapes for quote, backslash,
// \b \f \n \r \t, and "\uXXXX" (upper-case hex, surrogate pairs above U+FFFF) for the other
// control characters below 0x20 and for every character outside ASCII; DEL and the rest of
// ASCII go out as they are.
std::string write(const Value& v);
void writeTo(const Value& v, std::string& out);
// A string value alone in the transport form, quotes included.
void writeString(std::string_view s, std::string& out);
// A number as Value::number(double) writes it; NaN and infinities are refused the same way.
void writeNumber(double d, std::string& out);

// One flat object appended to `out` member by member: the text write() gives the same object
// built as a Value, for packets that are only ever sent, without building the value first.
class ObjectWriter {
public:
    explicit ObjectWriter(std::string& out);
    ObjectWriter(const ObjectWriter&) = delete;
    ObjectWriter& operator=(const ObjectWriter&) = delete;

    void string(std::string_view name, std::string_view value);
    void number(std::string_view name, std::int64_t n);
    void number(std::string_view name, double d);
    // `literal` must already be a JSON number literal, as for Value::numberLiteral.
    void numberLiteral(std::string_view name, std::string_view literal);
    void boolean(std::string_view name, bool b);
    // Closes the object; nothing is added after.
    void finish();

    // Whether a string member was written empty (what the packet clean-up looks for).
    bool wroteEmptyText() const { return emptyText_; }

private:
    void name(std::string_view n);

    std::string& out_;
    bool first_ = true;
    bool emptyText_ = false;
};

}  // namespace talvery::json
