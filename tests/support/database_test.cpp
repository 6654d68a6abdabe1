// Per-test databases named after the running test.
#include "support/database_test.hpp"

#include <unistd.h>

#include <atomic>
#include <cctype>

namespace talvery::test {

namespace {
constexpr std::size_t kMaxIdentifierBytes = 63;
// Room after the prefix for the process and the counter, and for the suffixes tests add to
// name a second database after their own.
constexpr std::size_t kNamePrefixBytes = 40;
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
    name += "_" + std::to_string(getpid()) + "_" + std::to_string(++counter);
    return name.substr(0, kMaxIdentifierBytes);
}

DatabaseTest::~DatabaseTest() {
    // A process's own cluster goes with the process.
    if (dbname_.empty() || !cluster().shared()) return;
    conn_.close();
    try {
        cluster().dropDatabase(dbname_);
    } catch (const std::exception& e) {
        ADD_FAILURE() << "cannot drop " << dbname_ << ": " << e.what();
    }
}

void DatabaseTest::SetUp() {
    dbname_ = uniqueDatabaseName();
    params_ = encoding_.empty() ? cluster().createDatabase(dbname_, templateDatabase_)
                                : cluster().createDatabaseInEncoding(dbname_, encoding_);
    conn_ = db::Connection(params_);
}

}  // namespace talvery::test
