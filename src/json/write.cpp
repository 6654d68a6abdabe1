// The transport text form of JSON: compact, "\/" for slashes and "\uXXXX" in upper-case
// hex for everything outside printable ASCII, which is what the cloud expects to receive.
#include "json/json.hpp"
#include "core/utf8.hpp"

namespace talvery::json {

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

void appendEscape(std::string& out, unsigned unit) {
    char buf[6] = {'\\', 'u', kHex[(unit >> 12) & 0xF], kHex[(unit >> 8) & 0xF],
                   kHex[(unit >> 4) & 0xF], kHex[unit & 0xF]};
    out.append(buf, 6);
}

void appendCodePoint(std::string& out, unsigned cp) {
    if (cp >= 0x10000) {
        cp -= 0x10000;
        appendEscape(out, 0xD800 + (cp >> 10));
        appendEscape(out, 0xDC00 + (cp & 0x3FF));
    } else {
        appendEscape(out, cp);
    }
}

bool needsEscape(unsigned char c) { return c < 0x20 || c >= 0x80 || c == '"' || c == '\\' || c == '/'; }

}  // namespace

void writeString(std::string_view s, std::string& out) {
    out.push_back('"');
    std::size_t i = 0;
    const std::size_t n = s.size();
    while (i < n) {
        std::size_t run = i;
        while (i < n && !needsEscape(static_cast<unsigned char>(s[i]))) ++i;
        out.append(s.data() + run, i - run);
        if (i == n) break;
        auto c = static_cast<unsigned char>(s[i]);
        switch (c) {
            case '"': out.append("\\\""); ++i; continue;
            case '\\': out.append("\\\\"); ++i; continue;
            case '/': out.append("\\/"); ++i; continue;
            case '\b': out.append("\\b"); ++i; continue;
            case '\t': out.append("\\t"); ++i; continue;
            case '\n': out.append("\\n"); ++i; continue;
            case '\f': out.append("\\f"); ++i; continue;
            case '\r': out.append("\\r"); ++i; continue;
            default: break;
        }
        if (c < 0x80) {  // the other control characters
            appendEscape(out, c);
            ++i;
            continue;
        }
        if (auto cp = utf8::decodeUtf8(s, i)) {
            appendCodePoint(out, *cp);
        } else {
            // Not UTF-8: the byte is taken as a Latin-1 character rather than dropped.
            appendEscape(out, c);
            ++i;
        }
    }
    out.push_back('"');
}

void writeTo(const Value& v, std::string& out) {
    switch (v.kind()) {
        case Kind::Null:
            out.append("null");
            return;
        case Kind::Boolean:
            out.append(v.asBool() ? "true" : "false");
            return;
        case Kind::Number:
            out.append(v.raw());
            return;
        case Kind::String:
            writeString(v.raw(), out);
            return;
        case Kind::Array: {
            out.push_back('[');
            bool first = true;
            for (const auto& item : v.items()) {
                if (!first) out.push_back(',');
                first = false;
                writeTo(item, out);
            }
            out.push_back(']');
            return;
        }
        case Kind::Object: {
            out.push_back('{');
            bool first = true;
            for (const auto& m : v.members()) {
                if (!first) out.push_back(',');
                first = false;
                writeString(m.name, out);
                out.push_back(':');
                writeTo(m.value, out);
            }
            out.push_back('}');
            return;
        }
    }
}

std::string write(const Value& v) {
    std::string out;
    writeTo(v, out);
    return out;
}

}  // namespace talvery::json
