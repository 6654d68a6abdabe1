// The hourly log: file names, folders, the line form, credential masking, many threads, the
// sales-only log and the cleanup of old day folders.
#include "service/log.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

namespace talvery::service {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono;

// Builds a local time from calendar parts. The parts left out are zero, so at(2026, 5, 15, 12) is
// noon exactly.
LocalTime at(int y, unsigned m, unsigned d, int h = 0, int min = 0, int s = 0, int ms = 0) {
    return LocalTime{local_days{year{y} / month{m} / day{d}}} + hours{h} + minutes{min} +
           seconds{s} + milliseconds{ms};
}

// Binary mode keeps the bytes as written, so the tests can check the CR LF endings. A file that
// cannot be opened reads as an empty string.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Creates the missing parent folders as well. An existing file is truncated and left with the
// single byte "x".
void touch(const fs::path& file) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "x";
}

// Each test gets its own root folder under /tmp and a clock that stands still until the test moves
// it, so file names and time stamps can be compared exactly.
class LogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string dir = "/tmp/talvery-log-test-XXXXXX";
        // mkdtemp replaces the X's inside the buffer it is given, which is why the string must be
        // writable and is copied to prefix_ only afterwards.
        ASSERT_NE(mkdtemp(dir.data()), nullptr);
        prefix_ = dir;
    }
    void TearDown() override { fs::remove_all(prefix_); }

    // A clock that reads `now_`, which the test moves.
    LocalClock clock() {
        // Captures the fixture, not the time: a Log built earlier sees each later change of now_.
        // The clock must not be used after the fixture is gone.
        return [this] { return now_; };
    }
    fs::path logFolder() const { return prefix_ / "var/log/talvery"; }
    fs::path root() const { return logFolder() / "Vintora"; }

    fs::path prefix_;
    LocalTime now_ = at(2026, 4, 6, 9, 5, 3, 7);
};

struct NameCase {
    LocalTime when;
    const char* name;
    const char* folder;
};

TEST(HourlyFileName, YearMonthDayAndHourWithoutLeadingZeros) {
    // The parts are joined without padding: 2026, 4, 6 and 9 give 2026469, and midnight adds a
    // plain 0. Names can therefore coincide across days: 11 January and 1 November 2026, both at 1
    // h, give 20261111. The day folder, which does pad with zeros, keeps such files apart.
    const NameCase cases[] = {
        {at(2026, 4, 6, 9, 0), "LogVintoraWeb2026469.txt", "2026/04/06"},
        {at(2026, 4, 6, 9, 59, 59, 999), "LogVintoraWeb2026469.txt", "2026/04/06"},
        {at(2026, 11, 16, 14, 30), "LogVintoraWeb2026111614.txt", "2026/11/16"},
        {at(2027, 1, 1, 0, 0), "LogVintoraWeb2027110.txt", "2027/01/01"},
        {at(2026, 12, 31, 23, 0),
         "LogVintoraWeb20261231"
         "23.txt",
         "2026/12/31"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(hourlyFileName(c.when), c.name);
        EXPECT_EQ(dayFolder("/r", c.when), fs::path("/r") / c.folder);
    }
}

TEST(LogLine, TimeStampWithMillisecondsABlankTheMessageAndCrLf) {
    EXPECT_EQ(logLine(at(2026, 4, 6, 9, 5, 3, 7), "Fim Volta Para a Thread"),
              "2026-04-06 09:05:03.007 Fim Volta Para a Thread\r\n");
    // A line break inside the message is kept as it is, so one entry may span several lines of the
    // file, and only the first carries the time stamp.
    EXPECT_EQ(logLine(at(2026, 12, 31, 23, 59, 59, 999), "a\r\nb"),
              "2026-12-31 23:59:59.999 a\r\nb\r\n");
}

TEST_F(LogTest, WritesTheLineToTheHourlyFileInTheDayFolderCreatingTheFolders) {
    Log log(Paths(prefix_), clock());
    log.logRetorno("Fim Volta Para a Thread");
    const fs::path file = root() / "2026/04/06/LogVintoraWeb2026469.txt";
    EXPECT_EQ(readFile(file), "2026-04-06 09:05:03.007 Fim Volta Para a Thread\r\n");
    // The path is asked for with the clock unmoved; it depends on the current hour.
    EXPECT_EQ(log.NomeArquivoLog(), file);
}

TEST_F(LogTest, AppendsToTheHourAndStartsANewFileTheNextHour) {
    Log log(Paths(prefix_), clock());
    log.logRetorno("um");
    // Still the same hour, so the second entry is appended to the first file with the stamp .008.
    now_ += milliseconds{1};
    log.logRetorno("dois\r\ncontinua");
    now_ = at(2026, 4, 6, 10, 0, 0, 0);
    log.logRetorno("tres");
    EXPECT_EQ(readFile(root() / "2026/04/06/LogVintoraWeb2026469.txt"),
              "2026-04-06 09:05:03.007 um\r\n"
              "2026-04-06 09:05:03.008 dois\r\ncontinua\r\n");
    EXPECT_EQ(readFile(root() / "2026/04/06/LogVintoraWeb20264610.txt"),
              "2026-04-06 10:00:00.000 tres\r\n");
}

// The same hour of the next day, and a clock set back, each write to their own hour's file.
TEST_F(LogTest, EachLineLandsInTheFileOfItsOwnHourWhicheverWayTheClockMoves) {
    Log log(Paths(prefix_), clock());
    log.logRetorno("um");
    now_ = at(2026, 4, 7, 9, 0, 0, 0);
    log.logRetorno("dois");
    // Goes back a day, to the last minute of the first hour. The entry must be appended to the
    // file already there, without truncating it.
    now_ = at(2026, 4, 6, 9, 59, 0, 0);
    log.logRetorno("tres");
    EXPECT_EQ(readFile(root() / "2026/04/06/LogVintoraWeb2026469.txt"),
              "2026-04-06 09:05:03.007 um\r\n"
              "2026-04-06 09:59:00.000 tres\r\n");
    EXPECT_EQ(readFile(root() / "2026/04/07/LogVintoraWeb2026479.txt"),
              "2026-04-07 09:00:00.000 dois\r\n");
}

// The hour's file stays open between lines; a file removed or replaced meanwhile (by hand, by
// another program) must not swallow the lines that follow.
TEST_F(LogTest, ALineAfterTheFileWasRemovedOrReplacedLandsInTheFileAtItsPlace) {
    Log log(Paths(prefix_), clock());
    const fs::path file = root() / "2026/04/06/LogVintoraWeb2026469.txt";
    log.logRetorno("um");
    // Takes away the day folders along with the file, so the next line has to create them again.
    // The clock stands still in this test: the loss must be noticed without any time passing.
    fs::remove_all(root());
    log.logRetorno("dois");
    EXPECT_EQ(readFile(file), "2026-04-06 09:05:03.007 dois\r\n");
    fs::remove(file);
    // A different file now has the same name. The next line must go after its content, not into
    // the file that was deleted.
    std::ofstream(file) << "outro\r\n";
    log.logRetorno("tres");
    EXPECT_EQ(readFile(file), "outro\r\n2026-04-06 09:05:03.007 tres\r\n");
}

// A file moved away keeps its link: its path is looked up again a second after it was last
// found there, or at once when the clock was set back; the lines meanwhile stay in the moved file.
TEST_F(LogTest, ALineASecondAfterTheFileWasMovedAwayLandsInAFileAtItsPlace) {
    Log log(Paths(prefix_), clock());
    const fs::path file = root() / "2026/04/06/LogVintoraWeb2026469.txt";
    const fs::path moved = root() / "guardado.txt";
    log.logRetorno("um");
    fs::rename(file, moved);
    // 999 ms after the file was last found at its path, one short of the limit, so "dois" still
    // follows the moved file.
    now_ += milliseconds{999};
    log.logRetorno("dois");
    // Now exactly 1000 ms have passed, from 03.007 to 04.007. The limit is inclusive: the path is
    // looked up, found empty, and a new file is made.
    now_ += milliseconds{1};
    log.logRetorno("tres");
    EXPECT_EQ(readFile(moved),
              "2026-04-06 09:05:03.007 um\r\n"
              "2026-04-06 09:05:04.006 dois\r\n");
    EXPECT_EQ(readFile(file), "2026-04-06 09:05:04.007 tres\r\n");

    fs::rename(file, moved);
    // One millisecond before the last lookup at 04.007. An elapsed time below zero must count as
    // expired, or lines would go on to the moved file until the clock caught up.
    now_ -= milliseconds{1};
    log.logRetorno("quatro");
    EXPECT_EQ(readFile(file), "2026-04-06 09:05:04.006 quatro\r\n");
}

TEST_F(LogTest, CredentialsNeverReachTheFile) {
    Log log(Paths(prefix_), clock());
    // The login and password members stand first and last, around one that stays. They are dropped
    // whole, names and commas included, so what remains is still valid JSON.
    log.logRetorno(R"(Pacote: {"USU_DS_LOGIN":"joao","USU_TS_EVENTO":"1","USU_DS_SENHA":"s"})");
    EXPECT_EQ(readFile(log.NomeArquivoLog()),
              "2026-04-06 09:05:03.007 Pacote: {\"USU_TS_EVENTO\":\"1\"}\r\n");
}

TEST_F(LogTest, ALineThatCannotBeWrittenIsLostWithoutRaising) {
    fs::create_directories(logFolder());
    // With a plain file in the folder's place, no day folder can be created below it. The log must
    // give up the line silently and leave that file alone.
    touch(root());  // a file where the log root folder should be
    Log log(Paths(prefix_), clock());
    EXPECT_NO_THROW(log.logRetorno("perdida"));
    EXPECT_TRUE(fs::is_regular_file(root()));
}

TEST_F(LogTest, LoggingFromSeveralThreadsLosesNoLine) {
    constexpr int kThreads = 8;
    constexpr int kLinesPerThread = 500;
    // The clock is fixed, so all 4000 lines compete for the same hourly file, and the threads only
    // read now_.
    Log log(Paths(prefix_), clock());
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&log, t] {
            for (int i = 0; i < kLinesPerThread; ++i) {
                log.logRetorno("thread " + std::to_string(t) + " linha " + std::to_string(i));
            }
        });
    }
    for (auto& th : threads) th.join();

    std::istringstream lines(readFile(log.NomeArquivoLog()));
    // The next line number expected from each thread. Threads may interleave freely, but a line
    // lost, repeated or out of order within one thread breaks its count.
    std::vector<int> next(kThreads, 0);
    std::string line;
    int total = 0;
    while (std::getline(lines, line)) {
        // getline removes the LF only; the CR left at the end shows that the line was not cut
        // short.
        ASSERT_TRUE(line.ends_with("\r")) << line;
        int t = -1;
        int i = -1;
        ASSERT_EQ(std::sscanf(line.c_str(), "2026-04-06 09:05:03.007 thread %d linha %d", &t, &i),
                  2)
            << line;
        EXPECT_EQ(i, next[t]++) << "thread " << t;  // each thread's lines whole and in order
        ++total;
    }
    EXPECT_EQ(total, kThreads * kLinesPerThread);
}

TEST_F(LogTest, SalesOnlyLogWritesOnlyWhileTheSalesIntegrationRuns) {
    Log log(Paths(prefix_), clock());
    std::vector<std::string> shown;
    log.setJanelaVendas([&](const std::string& line) { shown.push_back(line); });
    // Written before the integration starts, so it must reach neither the file nor the window; the
    // size check on shown below covers the window.
    log.LogIntegracaoVendas("antes");
    EXPECT_FALSE(fs::exists(root() / "IntegracaoVendas.txt"));
    EXPECT_FALSE(log.IntegrandoVendas());

    log.iniciarIntegracaoVendas();
    log.LogIntegracaoVendas(R"(venda {"USU_DS_SENHA":"s","A":1})");
    EXPECT_TRUE(log.IntegrandoVendas());
    EXPECT_EQ(readFile(root() / "IntegracaoVendas.txt"),
              "2026-04-06 09:05:03.007 venda {\"A\":1}\r\n");
    ASSERT_EQ(shown.size(), 1u);
    // The window gets the same masked and stamped text as the file, but without the CR LF.
    EXPECT_EQ(shown[0], "2026-04-06 09:05:03.007 venda {\"A\":1}");
}

// The flag is the expected return value: true stands for a path outside the period, false for a
// day folder to be kept.
struct PeriodCase {
    const char* path;
    bool outside;
};

TEST_F(LogTest, DentroPeriodoLogIsFalseOnlyForTheDayFoldersOfTheLast31Days) {
    now_ = at(2026, 5, 15, 12);
    Log log(Paths(prefix_), clock());
    // At noon on 15 May the period runs from 15 April to 15 May, 31 days with today. 14 April and
    // tomorrow both fall outside, and so do month and year folders, which name no single day, and
    // a valid day below another root.
    const PeriodCase cases[] = {
        {"Vintora/2026/05/15", false},
        {"Vintora/2026/04/15", false},
        {"Vintora/2026/05/01", false},
        {"Vintora/2026/05/15/", false},
        {"Vintora/2026/04/14", true},
        {"Vintora/2026/05/16", true},
        {"Vintora/2026/05", true},
        {"Vintora/2026", true},
        {"Vintora", true},
        {"Outro/2026/05/15", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(log.DentroPeriodoLog(logFolder() / c.path, kLogName), c.outside) << c.path;
    }
}

TEST_F(LogTest, CleanupKeepsTodayAndThe30DaysBeforeAndRemovesEverythingElse) {
    now_ = at(2026, 5, 15, 12);
    const std::vector<std::string> kept = {"2026/05/15", "2026/05/01", "2026/04/30", "2026/04/15"};
    const std::vector<std::string> removed = {"2026/04/14", "2026/04/01", "2026/03/10",
                                              "2025/12/31"};
    for (const auto& d : kept) touch(root() / d / "LogVintoraWeb.txt");
    for (const auto& d : removed) touch(root() / d / "LogVintoraWeb.txt");
    // A subfolder inside a kept day must survive: the cleanup does not pick through the content of
    // days within the period.
    fs::create_directories(root() / "2026/05/15/sub");
    touch(root() / "IntegracaoVendas.txt");
    // The date in this name lies within the period but does not protect the file; only being
    // inside a kept day folder does.
    touch(root() / "IntegracaoVendas_bkp_2026_05_01_10_00_00.txt");
    touch(root() / "2026/solto.txt");
    touch(root() / "2026/05/solto.txt");
    fs::create_directories(root() / "2026/02");  // an empty month folder

    Log log(Paths(prefix_), clock());
    log.LimparLogsAntigos(root(), kLogName);

    for (const auto& d : kept) EXPECT_TRUE(fs::exists(root() / d / "LogVintoraWeb.txt")) << d;
    EXPECT_TRUE(fs::exists(root() / "2026/05/15/sub"));
    // The whole day folder goes, not just the file in it.
    for (const auto& d : removed) EXPECT_FALSE(fs::exists(root() / d)) << d;
    // Month and year folders left without a kept day disappear too, as do loose files at the root,
    // year and month levels.
    const char* gone[] = {"2026/03",
                          "2026/02",
                          "2025",
                          "IntegracaoVendas.txt",
                          "IntegracaoVendas_bkp_2026_05_01_10_00_00.txt",
                          "2026/solto.txt",
                          "2026/05/solto.txt"};
    for (const char* g : gone) EXPECT_FALSE(fs::exists(root() / g)) << g;
    // April loses the 1st and the 14th but still holds the 15th and the 30th, so the month folder
    // has to stay.
    EXPECT_TRUE(fs::exists(root() / "2026/04"));
}

TEST_F(LogTest, CleanupRemovesALinkButNotWhatItPointsTo) {
    now_ = at(2026, 5, 15, 12);
    const fs::path outside = prefix_ / "outside";
    touch(outside / "precioso.txt");
    fs::create_directories(root() / "2026/01/01");
    // The link lies in an expired day. Following it while deleting would empty a folder outside
    // the log tree.
    fs::create_directory_symlink(outside, root() / "2026/01/01/link");

    Log log(Paths(prefix_), clock());
    log.LimparLogsAntigos(root(), kLogName);
    EXPECT_FALSE(fs::exists(root() / "2026/01"));
    EXPECT_TRUE(fs::exists(outside / "precioso.txt"));
}

TEST_F(LogTest, CleanupOfAMissingFolderDoesNothing) {
    Log log(Paths(prefix_), clock());
    // The root folder was never created here, as before the first line is logged, and that must
    // not count as an error.
    EXPECT_NO_THROW(log.LimparLogsAntigos(root(), kLogName));
}

}  // namespace
}  // namespace talvery::service
