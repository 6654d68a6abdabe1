// Reads the embedded script data files into lists of entries.
#include "service/schema/script_lists.hpp"

#include <charconv>

namespace talvery::schema {

namespace embedded {
// Turns the script texts embedded in the program into vectors of entries. The list functions go
// through load, which has parseScriptFile cut the text at its marker lines and then compares the
// entry count with the size the header states. The three numbered lists share one run of
// positions, so each starts one past the sizes before it, while the correction list counts from 1
// on its own. The two schema texts are handed out whole, without parsing.
extern const std::string_view list1;
extern const std::string_view list2;
extern const std::string_view list3;
extern const std::string_view correction;
extern const std::string_view base_site_schema;
extern const std::string_view site_additions;
}  // namespace embedded

namespace {

constexpr std::string_view kMarker = "--@ ";

// The position of a marker line, or 0 when the line is not one.
std::size_t markerPosition(std::string_view line) {
    if (!line.starts_with(kMarker)) return 0;
    std::string_view digits = line.substr(kMarker.size());
    std::size_t value = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The digits must fill the rest of the line: "--@ 12" gives 12, but a trailing blank or
    // carriage return throws. Refusing 0 keeps it free to mean "not a marker".
    if (ec != std::errc{} || end != digits.data() + digits.size() || value == 0) {
        throw ScriptFileError("bad marker line: " + std::string(line));
    }
    return value;
}

}  // namespace

std::vector<std::string> parseScriptFile(std::string_view text, std::size_t firstPosition) {
    // The file ends in a newline; without it the last line is still a line.
    if (text.ends_with('\n')) text.remove_suffix(1);
    std::vector<std::string> entries;
    std::vector<std::string_view> lines;
    bool inEntry = false;
    std::size_t expected = firstPosition;
    // An entry with no lines still becomes an empty string, so the entries after it keep their
    // positions.
    auto finish = [&] {
        std::string entry;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (i > 0) entry.push_back('\n');
            entry.append(lines[i]);
        }
        entries.push_back(std::move(entry));
        lines.clear();
    };
    std::size_t start = 0;
    // The <= gives an empty last line its own pass; after the last line start is size + 1 and the
    // loop ends.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (std::size_t pos = markerPosition(line); pos != 0) {
            if (pos != expected) {
                throw ScriptFileError("entry " + std::to_string(pos) + " where " +
                                      std::to_string(expected) + " was expected");
            }
            if (inEntry) finish();
            inEntry = true;
            ++expected;
        } else if (inEntry) {
            lines.push_back(line);
        }
    }
    if (inEntry) finish();
    return entries;
}

namespace {

std::vector<std::string> load(std::string_view text, std::size_t first, std::size_t size) {
    std::vector<std::string> entries = parseScriptFile(text, first);
    // Markers without a gap can still stop too early, which only the count shows.
    if (entries.size() != size) {
        throw ScriptFileError("script file holds " + std::to_string(entries.size()) +
                              " entries, " + std::to_string(size) + " expected");
    }
    return entries;
}

}  // namespace

std::vector<std::string> list1() { return load(embedded::list1, 1, kList1Size); }

std::vector<std::string> openingBlock() {
    std::vector<std::string> all = list1();
    all.resize(kOpeningBlockSize);
    return all;
}

std::vector<std::string> list2() { return load(embedded::list2, kList1Size + 1, kList2Size); }

std::vector<std::string> list3() {
    // 626 + 253 + 1 = 880, the first position of list 3.
    return load(embedded::list3, kList1Size + kList2Size + 1, kList3Size);
}

std::vector<std::string> correctionList() { return load(embedded::correction, 1, kCorrectionSize); }

std::string_view baseSiteSchema() { return embedded::base_site_schema; }

std::string_view siteAdditions() { return embedded::site_additions; }

}  // namespace talvery::schema
