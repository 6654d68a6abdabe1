// The end of the process is one primitive: by default it ends the process, in tests it is
// replaced, and either way the caller never continues.
#include "service/process_end.hpp"

#include <gtest/gtest.h>

namespace talvery::service {
namespace {

TEST(ProcessEnd, AReplacedActionReceivesTheCodeAndTheCallerStillDoesNotContinue) {
    int received = -1;
    const ProcessEnd end([&](int code) { received = code; });
    bool continued = false;
    try {
        end.now(0);
        continued = true;
    } catch (const ProcessEnded& e) {
        EXPECT_EQ(e.exitCode, 0);
    }
    EXPECT_EQ(received, 0);
    EXPECT_FALSE(continued);
}

TEST(ProcessEnd, ProcessEndedIsNotCaughtAsAnOrdinaryError) {
    const ProcessEnd end([](int) {});
    bool caughtAsError = false;
    EXPECT_THROW(
        {
            try {
                end.now(0);
            } catch (const std::exception&) {
                caughtAsError = true;
            }
        },
        ProcessEnded);
    EXPECT_FALSE(caughtAsError);
}

TEST(ProcessEndDeathTest, TheDefaultEndsTheProcessWithTheCode) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(ProcessEnd().now(3), ::testing::ExitedWithCode(3), "");
}

}  // namespace
}  // namespace talvery::service
