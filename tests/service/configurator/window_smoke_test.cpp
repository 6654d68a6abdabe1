// The configurator window itself: started under a pseudo-terminal (tmux), it draws its caption
// and closes on "q".
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "service/service_fixture.hpp"
#include "service/update/spawn.hpp"

namespace talvery::service::test {
namespace {

// How often and how many times the screen is read before giving up (a bound, not a timing).
constexpr auto kPollInterval = std::chrono::milliseconds(50);
// With 50 ms between reads, 400 attempts allow at least 20 seconds of waiting in each loop; both
// loops stop as soon as the awaited state is seen.
constexpr int kPollAttempts = 400;

// Owns a tmux server of its own. The process id in the socket name keeps test processes running at
// the same time apart, and copying is deleted because each copy's destructor would kill the same
// server.
class TmuxSession {
  public:
    TmuxSession() : socket_("talvery-smoke-" + std::to_string(::getpid())) {}
    // Also runs when an ASSERT leaves the test early, so no server outlives it.
    ~TmuxSession() {
        std::string ignored;
        tmux({"kill-server"}, ignored);
    }
    TmuxSession(const TmuxSession&) = delete;
    TmuxSession& operator=(const TmuxSession&) = delete;

    int tmux(std::vector<std::string> args, std::string& out) {
        // The prefix must come before the subcommand; /dev/null as configuration keeps the user's
        // own tmux settings out of the test.
        args.insert(args.begin(), {"tmux", "-L", socket_, "-f", "/dev/null"});
        return executarCapturando(args, out);
    }

  private:
    std::string socket_;
};

TEST(ConfiguratorWindow, OpensUnderAPseudoTerminalAndQuitsOnQ) {
    TempRoot root;
    // Declared after root, so it is destroyed first: the server is killed while root still exists.
    TmuxSession session;
    std::string out;
    ASSERT_EQ(session.tmux(
                  {"new-session", "-d", "-s", "smoke", "-x", "120", "-y", "30", "env", "TERM=xterm",
                   "LANG=C.UTF-8", TALVERY_CONFIGURATOR_SMOKE, root.path().string()},
                  out),
              0);
    bool shown = false;
    for (int i = 0; i < kPollAttempts && !shown; ++i) {
        session.tmux({"capture-pane", "-p", "-t", "smoke"}, out);
        shown = out.find("Configurador Vintora - 26.04.6.4") != std::string::npos;
        if (!shown) std::this_thread::sleep_for(kPollInterval);
    }
    ASSERT_TRUE(shown) << out;
    EXPECT_NE(out.find("Conexões ("), std::string::npos) << out;
    session.tmux({"send-keys", "-t", "smoke", "q"}, out);
    // When its command ends, tmux closes the session and leaves no pane to capture, so the end is
    // read from a file under the root.
    const auto ended = root.path() / "ended";
    for (int i = 0; i < kPollAttempts && !std::filesystem::exists(ended); ++i) {
        std::this_thread::sleep_for(kPollInterval);
    }
    EXPECT_TRUE(std::filesystem::exists(ended));
}

}  // namespace
}  // namespace talvery::service::test
