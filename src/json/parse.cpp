// Strict RFC 8259 reader. Every malformed input ends in a ParseError naming the byte
// where reading stopped; nesting is bounded so hostile input cannot exhaust the stack.
#include <cstring>
#include <iterator>
#include <vector>

#include "json/json.hpp"
#include "core/utf8.hpp"

namespace talvery::json {

namespace {

// Bytes taken as they are inside a string: not the quote, the backslash, a control character
// or the first byte of a multi-byte sequence (each of those is looked at on its own).
struct PlainTable {
    bool v[256] = {};
    constexpr PlainTable() {
        for (int c = 0x20; c < 0x80; ++c) v[c] = c != '"' && c != '\\';
    }
    constexpr bool operator[](unsigned char c) const { return v[c]; }
};
constexpr PlainTable kPlain;

// The members and elements of every open container wait on these two stacks and are moved
// once into a list of exactly their number when the container closes, so no list is ever
// re-grown. The stacks belong to the thread and keep their room from one reply to the next,
// up to this much each.
constexpr std::size_t kKeptStackBytes = 1024 * 1024;

struct Stacks {
    std::vector<Member> members;
    std::vector<Value> items;
};

class Parser {
public:
    Parser(std::string_view text, Stacks& stacks)
        : p_(text.data()), begin_(text.data()), end_(text.data() + text.size()),
          memberStack_(stacks.members), itemStack_(stacks.items), memberBase_(memberStack_.size()),
          itemBase_(itemStack_.size()) {}
    Parser(const Parser&) = delete;
    Parser& operator=(const Parser&) = delete;
    // A failed reading leaves what it gathered on the stacks: dropped here. Room beyond what
    // an ordinary large reply needs is given back once the outermost reading is done.
    ~Parser() {
        memberStack_.resize(memberBase_);
        itemStack_.resize(itemBase_);
        if (memberBase_ == 0 && memberStack_.capacity() * sizeof(Member) > kKeptStackBytes)
            std::vector<Member>().swap(memberStack_);
        if (itemBase_ == 0 && itemStack_.capacity() * sizeof(Value) > kKeptStackBytes)
            std::vector<Value>().swap(itemStack_);
    }

    Value parseDocument() {
        skipSpace();
        Value v = parseValue(0);
        skipSpace();
        if (p_ != end_) fail("unexpected text after the JSON value");
        return v;
    }

private:
    const char* p_;
    const char* begin_;
    const char* end_;

    [[noreturn]] void fail(const char* what) const {
        throw ParseError(std::string("Invalid JSON: ") + what, static_cast<std::size_t>(p_ - begin_));
    }

    void skipSpace() {
        while (p_ != end_ && (*p_ == ' ' || *p_ == '\t' || *p_ == '\n' || *p_ == '\r')) ++p_;
    }

    void expectWord(const char* word, std::size_t len) {
        if (static_cast<std::size_t>(end_ - p_) < len || std::memcmp(p_, word, len) != 0)
            fail("unknown literal");
        p_ += len;
    }

    Value parseValue(std::size_t depth) {
        if (p_ == end_) fail("unexpected end of text");
        switch (*p_) {
            case '{':
                return parseObject(depth + 1);
            case '[':
                return parseArray(depth + 1);
            case '"': {
                std::string s;
                parseString(s);
                return Value::string(std::move(s));
            }
            case 't':
                expectWord("true", 4);
                return Value::boolean(true);
            case 'f':
                expectWord("false", 5);
                return Value::boolean(false);
            case 'n':
                expectWord("null", 4);
                return Value::null();
            default:
                if (*p_ == '-' || (*p_ >= '0' && *p_ <= '9')) return parseNumber();
                fail("unexpected character");
        }
    }

    std::vector<Member>& memberStack_;
    std::vector<Value>& itemStack_;
    const std::size_t memberBase_;
    const std::size_t itemBase_;

    Value parseObject(std::size_t depth) {
        if (depth > kMaxDepth) fail("nesting too deep");
        ++p_;  // '{'
        skipSpace();
        if (p_ != end_ && *p_ == '}') {
            ++p_;
            return Value::object();
        }
        const std::size_t first = memberStack_.size();
        for (;;) {
            skipSpace();
            if (p_ == end_ || *p_ != '"') fail("expected a member name");
            Member& m = memberStack_.emplace_back();
            parseString(m.name);
            skipSpace();
            if (p_ == end_ || *p_ != ':') fail("expected ':'");
            ++p_;
            skipSpace();
            // Not through `m`: parsing the value may grow the stack and move it.
            Value v = parseValue(depth);
            memberStack_.back().value = std::move(v);
            skipSpace();
            if (p_ == end_) fail("unexpected end of text in an object");
            if (*p_ == ',') {
                ++p_;
                continue;
            }
            if (*p_ == '}') {
                ++p_;
                return Value::object(takeFrom<Members>(memberStack_, first));
            }
            fail("expected ',' or '}'");
        }
    }

    Value parseArray(std::size_t depth) {
        if (depth > kMaxDepth) fail("nesting too deep");
        ++p_;  // '['
        skipSpace();
        if (p_ != end_ && *p_ == ']') {
            ++p_;
            return Value::array();
        }
        const std::size_t first = itemStack_.size();
        for (;;) {
            skipSpace();
            Value v = parseValue(depth);
            itemStack_.push_back(std::move(v));
            skipSpace();
            if (p_ == end_) fail("unexpected end of text in an array");
            if (*p_ == ',') {
                ++p_;
                continue;
            }
            if (*p_ == ']') {
                ++p_;
                return Value::array(takeFrom<Items>(itemStack_, first));
            }
            fail("expected ',' or ']'");
        }
    }

    template <typename List, typename T>
    static List takeFrom(std::vector<T>& stack, std::size_t first) {
        List out;
        {
            storage::ReadingScope fromBlocks;
            out.reserve(stack.size() - first);
        }
        out.insert(out.end(), std::make_move_iterator(stack.begin() + static_cast<std::ptrdiff_t>(first)),
                   std::make_move_iterator(stack.end()));
        stack.erase(stack.begin() + static_cast<std::ptrdiff_t>(first), stack.end());
        return out;
    }

    static bool isDigit(char c) { return c >= '0' && c <= '9'; }

    Value parseNumber() {
        const char* start = p_;
        if (*p_ == '-') ++p_;
        if (p_ == end_) fail("truncated number");
        if (*p_ == '0') {
            ++p_;
            if (p_ != end_ && isDigit(*p_)) fail("leading zero in a number");
        } else if (isDigit(*p_)) {
            while (p_ != end_ && isDigit(*p_)) ++p_;
        } else {
            fail("expected a digit");
        }
        if (p_ != end_ && *p_ == '.') {
            ++p_;
            if (p_ == end_ || !isDigit(*p_)) fail("expected a digit after '.'");
            while (p_ != end_ && isDigit(*p_)) ++p_;
        }
        if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
            ++p_;
            if (p_ != end_ && (*p_ == '+' || *p_ == '-')) ++p_;
            if (p_ == end_ || !isDigit(*p_)) fail("expected a digit in the exponent");
            while (p_ != end_ && isDigit(*p_)) ++p_;
        }
        return Value::numberLiteral(std::string(start, static_cast<std::size_t>(p_ - start)));
    }

    unsigned hex4() {
        if (end_ - p_ < 4) fail("truncated \\u escape");
        unsigned v = 0;
        for (int i = 0; i < 4; ++i) {
            char c = *p_++;
            v <<= 4;
            if (c >= '0' && c <= '9') v |= static_cast<unsigned>(c - '0');
            else if (c >= 'a' && c <= 'f') v |= static_cast<unsigned>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F') v |= static_cast<unsigned>(c - 'A' + 10);
            else fail("bad hexadecimal digit in a \\u escape");
        }
        return v;
    }

    // Checks one multi-byte UTF-8 sequence at p_ and steps over it.
    void skipUtf8Sequence() {
        std::size_t i = static_cast<std::size_t>(p_ - begin_);
        if (!utf8::decodeUtf8(std::string_view(begin_, static_cast<std::size_t>(end_ - begin_)), i))
            fail("invalid UTF-8 in a string");
        p_ = begin_ + i;
    }

    // Steps over plain bytes and well-formed UTF-8; stops at a quote, a backslash, a control
    // character or the end of the text.
    void skipPlainRun() {
        for (;;) {
            while (p_ != end_ && kPlain[static_cast<unsigned char>(*p_)]) ++p_;
            if (p_ == end_ || static_cast<unsigned char>(*p_) < 0x80) return;
            skipUtf8Sequence();
        }
    }

    void parseString(std::string& out) {
        ++p_;  // opening quote
        const char* run = p_;
        skipPlainRun();
        // Most strings have no escape: they are taken in one copy of exactly their size.
        out.assign(run, static_cast<std::size_t>(p_ - run));
        for (;;) {
            if (p_ == end_) fail("unterminated string");
            auto c = static_cast<unsigned char>(*p_);
            if (c == '"') {
                ++p_;
                return;
            }
            if (c < 0x20) fail("raw control character in a string");
            ++p_;  // backslash
            if (p_ == end_) fail("unterminated escape");
            char e = *p_++;
            switch (e) {
                case '"': out.push_back('"'); break;
                case '\\': out.push_back('\\'); break;
                case '/': out.push_back('/'); break;
                case 'b': out.push_back('\b'); break;
                case 'f': out.push_back('\f'); break;
                case 'n': out.push_back('\n'); break;
                case 'r': out.push_back('\r'); break;
                case 't': out.push_back('\t'); break;
                case 'u': {
                    unsigned cp = hex4();
                    if (cp >= 0xDC00 && cp <= 0xDFFF) fail("lone low surrogate");
                    if (cp >= 0xD800 && cp <= 0xDBFF) {
                        if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') fail("lone high surrogate");
                        p_ += 2;
                        unsigned low = hex4();
                        if (low < 0xDC00 || low > 0xDFFF) fail("lone high surrogate");
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                    }
                    utf8::appendUtf8(out, cp);
                    break;
                }
                default:
                    fail("bad escape sequence");
            }
            const char* next = p_;
            skipPlainRun();
            out.append(next, static_cast<std::size_t>(p_ - next));
        }
    }
};

}  // namespace

namespace {
thread_local Stacks stacks;
}  // namespace

Value parse(std::string_view text) { return Parser(text, stacks).parseDocument(); }

std::optional<Value> tryParse(std::string_view text) {
    try {
        return Parser(text, stacks).parseDocument();
    } catch (const ParseError&) {
        return std::nullopt;
    }
}

}  // namespace talvery::json
