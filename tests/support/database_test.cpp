// Per-test databases named after the running test.
#include "support/database_test.hpp"

#include <atomic>
#include <cctype>

namespace talvery::test {

namespace {
constexpr std::size_t kMaxIdentifierBytes = 63;
constexpr std::size_t kNamePrefixBytes = 48;
}  // namespace

std::string uniqueDatabaseName() {
    static std::atomic<int> counter{0};
    std::string name = "t_";
    if (const auto* info = ::testing::UnitTest::GetInstance()->current_test_info()) {
        for (char c : std::string(info->test_suite_name()) + "_" + info->name()) {
            const auto u = static_cast<unsigned char>(c);
            name.push_back(std::isalnum(u) ? static_cast<char>(std::tolower(u)) : '_');
            if (name.size() >= kNamePrefixBytes) break;
        }
    }
    name += "_" + std::to_string(++counter);
    return name.substr(0, kMaxIdentifierBytes);
}

void DatabaseTest::SetUp() {
    dbname_ = uniqueDatabaseName();
    params_ = cluster().createDatabase(dbname_);
    conn_ = db::Connection(params_);
}

}  // namespace talvery::test
