// The schema script lists the service runs on every local database, read from the data files
// carried inside the program: each entry exactly as written, placeholders included.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace talvery::schema {

// Entries per list; a stored counter names a position, so these only ever grow (list 3).
constexpr std::size_t kList1Size = 626;
constexpr std::size_t kList2Size = 253;
constexpr std::size_t kList3Size = 625;
constexpr std::size_t kOpeningBlockSize = 238;
constexpr std::size_t kTotalEntries = kList1Size + kList2Size + kList3Size;
constexpr std::size_t kCorrectionSize = 3;

// A data file whose markers are missing, out of order or not numbered from the expected start.
class ScriptFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Splits a data file into its entries. Each entry follows a line "--@ <position>"; the lines up
// to the next marker are the entry, less the final newline. Lines before the first marker are the
// file's comment. Positions must run on from `firstPosition` without a gap.
std::vector<std::string> parseScriptFile(std::string_view text, std::size_t firstPosition);

// The lists, built afresh at each call (the runners free them when they end).
std::vector<std::string> list1();         // positions 1-626
std::vector<std::string> openingBlock();  // positions 1-238, the first part of list 1
std::vector<std::string> list2();         // positions 627-879
std::vector<std::string> list3();         // positions 880-1504
std::vector<std::string> correctionList();

// The tables that the site's other programs create, for tests and the local demo.
std::string_view baseSiteSchema();
// The columns the site's other programs add to list-made tables, applied after the lists.
std::string_view siteAdditions();

}  // namespace talvery::schema
