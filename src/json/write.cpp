// The transport text form of JSON: compact, "\/" for slashes, and "\uXXXX" in upper-case hex
// for control characters and for everything outside ASCII, which is what the cloud expects to
// receive. DEL (0x7F) is ASCII and goes out as it is.
#include <charconv>
#include <cstring>

#include "json/json.hpp"
#include "core/utf8.hpp"

namespace talvery::json {

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

// Bytes written as they are inside a string.
struct PlainTable {
    bool v[256] = {};
    constexpr PlainTable() {
        for (int c = 0x20; c < 0x80; ++c) v[c] = c != '"' && c != '\\' && c != '/';
    }
    constexpr bool operator[](unsigned char c) const { return v[c]; }
};
constexpr PlainTable kPlain;

// The longest form of one input byte: a byte not part of UTF-8 becomes one "\u00XX".
constexpr std::size_t kMaxGrowthPerByte = 6;

std::size_t measure(const Value& v);

// Writes through a pointer into a small buffer that is appended to the text in large steps,
// so no character is appended on its own with a capacity check and the text itself is
// never zero-filled or re-grown; `finish` appends what is left.
class Writer {
public:
    // `whole`, when given, is the value being written: a text longer than the buffer is sized
    // to its exact length once, at the first flush, so a large reply never goes through a
    // chain of ever larger copies, while a small one is never measured.
    explicit Writer(std::string& out, const Value* whole = nullptr) : out_(out), whole_(whole) {}
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    // What is left goes in one append: a text that never filled the buffer is not measured.
    void finish() {
        whole_ = nullptr;
        flush();
    }

    void value(const Value& v) {
        switch (v.kind()) {
            case Kind::Null:
                literal("null", 4);
                return;
            case Kind::Boolean:
                if (v.asBool()) literal("true", 4);
                else literal("false", 5);
                return;
            case Kind::Number:
                literal(v.raw().data(), v.raw().size());
                return;
            case Kind::String:
                string(v.raw());
                return;
            case Kind::Array: {
                room(1);
                *p_++ = '[';
                bool first = true;
                for (const auto& item : v.items()) {
                    if (!first) {
                        room(1);
                        *p_++ = ',';
                    }
                    first = false;
                    value(item);
                }
                room(1);
                *p_++ = ']';
                return;
            }
            case Kind::Object: {
                room(1);
                *p_++ = '{';
                bool first = true;
                for (const auto& m : v.members()) {
                    if (!first) {
                        room(1);
                        *p_++ = ',';
                    }
                    first = false;
                    string(m.name);
                    room(1);
                    *p_++ = ':';
                    value(m.value);
                }
                room(1);
                *p_++ = '}';
                return;
            }
        }
    }

    void string(std::string_view s) {
        const std::size_t longest = s.size() * kMaxGrowthPerByte + 2;
        if (longest <= kChunk) {
            room(longest);
            p_ = escapeString(p_, s);
            return;
        }
        // Longer than the buffer: written straight into the text, cut to its length after.
        flush();
        const std::size_t base = out_.size();
        out_.resize(base + longest);
        char* end = escapeString(out_.data() + base, s);
        out_.resize(static_cast<std::size_t>(end - out_.data()));
    }

private:
    static constexpr std::size_t kChunk = 16 * 1024;

    std::string& out_;
    const Value* whole_;
    char buf_[kChunk];
    char* p_ = buf_;

    static char* escapeString(char* p, std::string_view s) {
        *p++ = '"';
        std::size_t i = 0;
        const std::size_t n = s.size();
        while (i < n) {
            std::size_t run = i;
            while (i < n && kPlain[static_cast<unsigned char>(s[i])]) ++i;
            std::memcpy(p, s.data() + run, i - run);
            p += i - run;
            if (i == n) break;
            auto c = static_cast<unsigned char>(s[i]);
            char short_ = 0;
            switch (c) {
                case '"': short_ = '"'; break;
                case '\\': short_ = '\\'; break;
                case '/': short_ = '/'; break;
                case '\b': short_ = 'b'; break;
                case '\t': short_ = 't'; break;
                case '\n': short_ = 'n'; break;
                case '\f': short_ = 'f'; break;
                case '\r': short_ = 'r'; break;
                default: break;
            }
            if (short_ != 0) {
                *p++ = '\\';
                *p++ = short_;
                ++i;
                continue;
            }
            if (c < 0x80) {  // the other control characters
                p = escape(p, c);
                ++i;
                continue;
            }
            if (auto cp = utf8::decodeUtf8(s, i)) {
                if (*cp >= utf8::kFirstSupplementary) {
                    const unsigned rest = static_cast<unsigned>(*cp) - utf8::kFirstSupplementary;
                    p = escape(p, 0xD800 + (rest >> 10));
                    p = escape(p, 0xDC00 + (rest & 0x3FF));
                } else {
                    p = escape(p, static_cast<unsigned>(*cp));
                }
            } else {
                // Not UTF-8: the byte is taken as a Latin-1 character rather than dropped.
                p = escape(p, c);
                ++i;
            }
        }
        *p++ = '"';
        return p;
    }

    static char* escape(char* p, unsigned unit) {
        p[0] = '\\';
        p[1] = 'u';
        p[2] = kHex[(unit >> 12) & 0xF];
        p[3] = kHex[(unit >> 8) & 0xF];
        p[4] = kHex[(unit >> 4) & 0xF];
        p[5] = kHex[unit & 0xF];
        return p + 6;
    }

    void literal(const char* s, std::size_t n) {
        if (n > kChunk) {
            flush();
            out_.append(s, n);
            return;
        }
        room(n);
        std::memcpy(p_, s, n);
        p_ += n;
    }

    void room(std::size_t n) {
        if (static_cast<std::size_t>(buf_ + kChunk - p_) < n) flush();
    }

    void flush() {
        if (whole_ != nullptr) {
            out_.reserve(out_.size() + measure(*whole_));
            whole_ = nullptr;
        }
        out_.append(buf_, static_cast<std::size_t>(p_ - buf_));
        p_ = buf_;
    }
};

// The exact length of a string in the transport form, quotes included.
std::size_t measureString(std::string_view s) {
    std::size_t n = 2;
    std::size_t i = 0;
    while (i < s.size()) {
        auto c = static_cast<unsigned char>(s[i]);
        if (kPlain[c]) {
            ++n;
            ++i;
        } else if (c == '"' || c == '\\' || c == '/' || c == '\b' || c == '\t' || c == '\n' ||
                   c == '\f' || c == '\r') {
            n += 2;
            ++i;
        } else if (c < 0x80) {
            n += 6;
            ++i;
        } else if (auto cp = utf8::decodeUtf8(s, i)) {
            n += *cp >= utf8::kFirstSupplementary ? 12 : 6;
        } else {
            n += 6;
            ++i;
        }
    }
    return n;
}

// The exact length of a value in the transport form.
std::size_t measure(const Value& v) {
    switch (v.kind()) {
        case Kind::Null:
        case Kind::Boolean:
            return v.asBool() ? 4 : (v.isNull() ? 4 : 5);
        case Kind::Number:
            return v.raw().size();
        case Kind::String:
            return measureString(v.raw());
        case Kind::Array: {
            std::size_t n = 2 + (v.items().empty() ? 0 : v.items().size() - 1);
            for (const auto& item : v.items()) n += measure(item);
            return n;
        }
        case Kind::Object: {
            std::size_t n = 2 + (v.members().empty() ? 0 : v.members().size() - 1);
            for (const auto& m : v.members()) n += measureString(m.name) + 1 + measure(m.value);
            return n;
        }
    }
    return 0;
}

}  // namespace

void writeString(std::string_view s, std::string& out) {
    Writer w(out);
    w.string(s);
    w.finish();
}

void writeTo(const Value& v, std::string& out) {
    Writer w(out, &v);
    w.value(v);
    w.finish();
}

std::string write(const Value& v) {
    std::string out;
    writeTo(v, out);
    return out;
}

ObjectWriter::ObjectWriter(std::string& out) : out_(out) { out_.push_back('{'); }

void ObjectWriter::name(std::string_view n) {
    if (!first_) out_.push_back(',');
    first_ = false;
    writeString(n, out_);
    out_.push_back(':');
}

void ObjectWriter::string(std::string_view name, std::string_view value) {
    this->name(name);
    writeString(value, out_);
    emptyText_ = emptyText_ || value.empty();
}

void ObjectWriter::number(std::string_view name, std::int64_t n) {
    this->name(name);
    char digits[24];
    out_.append(digits, std::to_chars(digits, digits + sizeof digits, n).ptr);
}

void ObjectWriter::number(std::string_view name, double d) {
    this->name(name);
    writeNumber(d, out_);
}

void ObjectWriter::numberLiteral(std::string_view name, std::string_view literal) {
    this->name(name);
    out_.append(literal);
}

void ObjectWriter::boolean(std::string_view name, bool b) {
    this->name(name);
    out_.append(b ? "true" : "false");
}

void ObjectWriter::finish() { out_.push_back('}'); }

}  // namespace talvery::json
