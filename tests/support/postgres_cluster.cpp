// Starts and stops the test cluster with initdb and pg_ctl, as an unprivileged user when the
// tests run as root (the server refuses to run as root).
#include "support/postgres_cluster.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <grp.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <random>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/database/errors.hpp"

namespace talvery::test {

namespace fs = std::filesystem;

namespace {

constexpr const char* kDefaultBinDir = "/usr/lib/postgresql/15/bin";
// The range a cluster's port is drawn from begins here and ends below the ephemeral ports.
constexpr int kLowestClusterPort = 20000;
constexpr int kPortAttempts = 200;
constexpr const char* kTempTemplate = "/tmp/talvery-pg-XXXXXX";
// Tried in this order when the tests run as root; `postgres` comes with the server package.
constexpr std::array kUnprivilegedUsers{"postgres", "nobody"};
constexpr int kStartAttempts = 3;
constexpr std::size_t kPasswordBytes = 18;
constexpr int kReloadPollAttempts = 500;
constexpr auto kReloadPollInterval = std::chrono::milliseconds(10);
constexpr const char* kStartTimeoutSeconds = "60";
// A process's own cluster serves a test or two; the shared one every test running at once.
constexpr int kProcessMaxConnections = 50;
constexpr int kSharedMaxConnections = 300;
// The role the site schema creates (see startShared).
constexpr std::string_view kSupportRole = "suporte";
// Appended to a template's name while it is built, so no process copies it half-built.
constexpr std::string_view kBuildingSuffix = "_building";

[[noreturn]] void fail(const std::string& what) {
    throw std::runtime_error("test PostgreSQL cluster: " + what);
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void writeFile(const fs::path& path, std::string_view contents, bool append = false) {
    std::ofstream out(path, std::ios::binary | (append ? std::ios::app : std::ios::trunc));
    out << contents;
    if (!out.flush()) fail("cannot write " + path.string());
}

// Runs a program with its output appended to `logFile`, as `uid`/`gid` when they are set.
// Returns the exit status; everything the child needs is prepared before fork.
int run(const std::vector<std::string>& argv, const fs::path& logFile, int uid, int gid) {
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const std::string log = logFile.string();

    const pid_t pid = fork();
    if (pid < 0) fail("fork failed");
    if (pid == 0) {
        const int in = open("/dev/null", O_RDONLY);
        const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (in < 0 || out < 0) _exit(126);
        dup2(in, STDIN_FILENO);
        dup2(out, STDOUT_FILENO);
        dup2(out, STDERR_FILENO);
        // The caller's folder (a build folder under /root, say) may be closed to the server user.
        if (chdir("/") != 0) _exit(126);
        if (uid >= 0) {
            if (setgroups(0, nullptr) != 0 || setgid(static_cast<gid_t>(gid)) != 0 ||
                setuid(static_cast<uid_t>(uid)) != 0) {
                _exit(126);
            }
        }
        execv(args[0], args.data());
        _exit(127);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) fail("waitpid failed");
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

fs::path findBinDir() {
    if (fs::exists(fs::path(kDefaultBinDir) / "initdb")) return kDefaultBinDir;
    // pg_config of the server package knows where its programs live.
    if (FILE* pipe = popen("pg_config --bindir 2>/dev/null", "r")) {
        std::array<char, 4096> buffer{};
        std::string out;
        while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe)) out += buffer.data();
        pclose(pipe);
        while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
        if (!out.empty() && fs::exists(fs::path(out) / "initdb")) return out;
    }
    fail(std::string("initdb not found in ") + kDefaultBinDir + " nor via pg_config --bindir");
}

std::string randomPassword() {
    std::random_device device;
    std::uniform_int_distribution<int> hexDigit(0, 15);
    std::string password;
    for (std::size_t i = 0; i < 2 * kPasswordBytes; ++i) {
        password.push_back("0123456789abcdef"[hexDigit(device)]);
    }
    return password;
}

// The first port the kernel hands out on its own (to bind(0) and to every outgoing
// connection); a cluster's port lies below it.
int firstEphemeralPort() {
    constexpr int kLinuxDefault = 32768;
    std::ifstream range("/proc/sys/net/ipv4/ip_local_port_range");
    int low = 0;
    return range >> low && low > kLowestClusterPort + 1 ? low : kLinuxDefault;
}

// A loopback port nobody listens on right now, below the ports the kernel picks itself: while
// a cluster restarts, its port is free, and an ephemeral pick (another test's cluster, any
// process's outgoing connection) could take it and keep the server from coming back. The
// port's lock file, held while this process lives, keeps two test runs on one machine from
// choosing the same one. start() retries when someone takes it first.
std::string freePort() {
    static std::mutex mutex;
    static std::vector<int> held;  // the lock files of the ports this process chose
    std::lock_guard lock(mutex);
    std::random_device device;
    std::uniform_int_distribution<int> pick(kLowestClusterPort, firstEphemeralPort() - 1);
    for (int attempt = 0; attempt < kPortAttempts; ++attempt) {
        const int port = pick(device);
        const std::string lockFile = "/tmp/talvery-pg-port-" + std::to_string(port) + ".lock";
        const int lockFd = open(lockFile.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
        if (lockFd < 0) continue;
        if (flock(lockFd, LOCK_EX | LOCK_NB) != 0) {
            close(lockFd);
            continue;
        }
        const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) fail("socket failed");
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = htons(static_cast<std::uint16_t>(port));
        const bool livre = bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0;
        close(fd);
        if (!livre) {
            close(lockFd);
            continue;
        }
        held.push_back(lockFd);
        return std::to_string(port);
    }
    fail("cannot find a free port");
}

// A helper process that waits until the owner is gone, however it ended, then stops the
// server and removes the directory. The owner is this process (watched through a pipe whose
// end is inherited by nothing else, close-on-exec; the end is returned) or, for a cluster that
// outlives this process, the process `watchedPid` (polled; -1 is returned).
int startReaper(const fs::path& baseDir, pid_t watchedPid = 0) {
    static constexpr const char* kScript =
        "if [ -n \"$2\" ]; then\n"
        "  while kill -0 \"$2\" 2>/dev/null; do sleep 1; done\n"
        "else\n"
        "  cat >/dev/null\n"
        "fi\n"
        "pid=$(head -n 1 \"$1/data/postmaster.pid\" 2>/dev/null)\n"
        "if [ -n \"$pid\" ]; then\n"
        "  kill -QUIT \"$pid\" 2>/dev/null\n"
        "  while kill -0 \"$pid\" 2>/dev/null; do sleep 0.1; done\n"
        "fi\n"
        "rm -rf \"$1\"\n";
    std::array<int, 2> fds{-1, -1};
    if (watchedPid <= 0 && pipe2(fds.data(), O_CLOEXEC) != 0) fail("pipe failed");
    const std::string dir = baseDir.string();
    const std::string watched = watchedPid > 0 ? std::to_string(watchedPid) : std::string();
    const pid_t pid = fork();
    if (pid < 0) fail("fork failed");
    if (pid == 0) {
        setsid();
        const int devnull = open("/dev/null", O_RDWR);
        dup2(fds[0] >= 0 ? fds[0] : devnull, STDIN_FILENO);
        if (devnull >= 0) {
            dup2(devnull, STDOUT_FILENO);
            dup2(devnull, STDERR_FILENO);
        }
        execl("/bin/sh", "sh", "-c", kScript, "sh", dir.c_str(), watched.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    if (fds[0] >= 0) close(fds[0]);
    return fds[1];
}

std::string quoteConf(const std::string& value) { return "'" + value + "'"; }

// Plain `key=value` lines; none of the values holds a line break.
std::vector<std::pair<std::string, std::string>> readState(const fs::path& stateFile) {
    std::ifstream in(stateFile);
    if (!in) fail("cannot read " + stateFile.string());
    std::vector<std::pair<std::string, std::string>> entries;
    for (std::string line; std::getline(in, line);) {
        if (const auto eq = line.find('='); eq != std::string::npos) {
            entries.emplace_back(line.substr(0, eq), line.substr(eq + 1));
        }
    }
    return entries;
}

const std::string& stateValue(const std::vector<std::pair<std::string, std::string>>& entries,
                              std::string_view key, const fs::path& stateFile) {
    for (const auto& [k, v] : entries) {
        if (k == key) return v;
    }
    fail("no " + std::string(key) + " in " + stateFile.string());
}

}  // namespace

PostgresCluster& PostgresCluster::instance() {
    // Never destroyed: the exit handler stops it while everything it uses still exists.
    static PostgresCluster* cluster = [] {
        const char* state = std::getenv(kStateVariable);
        auto* c = state != nullptr && *state != '\0' ? new PostgresCluster(fs::path(state))
                                                     : new PostgresCluster(Owner::process);
        std::atexit([] { PostgresCluster::instance().stop(); });
        return c;
    }();
    return *cluster;
}

void PostgresCluster::startShared(const fs::path& stateFile) {
    PostgresCluster cluster(Owner::run);
    // Roles belong to the cluster, not to a database. The site schema creates this one when it
    // is missing, and two tests loading the schema at one moment would both try; the shared
    // cluster has it from the start, as a process's own cluster has after its first load.
    cluster.admin().exec("CREATE ROLE " + cluster.admin().escapeIdentifier(kSupportRole) +
                         " NOLOGIN");
    cluster.saveState(stateFile);
}

void PostgresCluster::stopShared(const fs::path& stateFile) {
    if (!fs::exists(stateFile)) return;  // the set-up failed before it had a cluster
    PostgresCluster cluster(stateFile);
    cluster.running_ = true;
    cluster.stop();
    fs::remove(stateFile);
}

PostgresCluster::PostgresCluster(const fs::path& stateFile) : attached_(true) {
    const auto entries = readState(stateFile);
    host_ = stateValue(entries, "host", stateFile);
    port_ = stateValue(entries, "port", stateFile);
    password_ = stateValue(entries, "password", stateFile);
    baseDir_ = stateValue(entries, "base", stateFile);
    binDir_ = stateValue(entries, "bin", stateFile);
    runAsUid_ = std::stoi(stateValue(entries, "uid", stateFile));
    runAsGid_ = std::stoi(stateValue(entries, "gid", stateFile));
    defaultHba_ = readFile(dataDir() / "pg_hba.conf");
}

void PostgresCluster::saveState(const fs::path& stateFile) const {
    const fs::path partial = stateFile.string() + ".partial";
    // It holds the superuser's password.
    fs::remove(partial);
    writeFile(partial, "");
    fs::permissions(partial, fs::perms::owner_read | fs::perms::owner_write);
    writeFile(partial, "host=" + host_ + "\nport=" + port_ + "\npassword=" + password_ +
                           "\nbase=" + baseDir_.string() + "\nbin=" + binDir_.string() +
                           "\nuid=" + std::to_string(runAsUid_) +
                           "\ngid=" + std::to_string(runAsGid_) + "\n");
    fs::rename(partial, stateFile);
}

PostgresCluster::PostgresCluster(Owner owner) {
    binDir_ = findBinDir();
    std::string dir = kTempTemplate;
    if (!mkdtemp(dir.data())) fail("mkdtemp failed");
    baseDir_ = dir;
    reaperPipe_ = owner == Owner::process ? startReaper(baseDir_) : startReaper(baseDir_, getppid());

    if (geteuid() == 0) {
        for (const char* name : kUnprivilegedUsers) {
            if (const passwd* pw = getpwnam(name)) {
                runAsUid_ = static_cast<int>(pw->pw_uid);
                runAsGid_ = static_cast<int>(pw->pw_gid);
                break;
            }
        }
        if (runAsUid_ < 0) fail("no unprivileged user (postgres, nobody) to run the server as");
        if (chown(baseDir_.c_str(), static_cast<uid_t>(runAsUid_), static_cast<gid_t>(runAsGid_)) !=
            0) {
            fail("cannot hand " + baseDir_.string() + " to the server user");
        }
    }
    fs::create_directory(baseDir_ / "sock");
    if (runAsUid_ >= 0) {
        chown((baseDir_ / "sock").c_str(), static_cast<uid_t>(runAsUid_),
              static_cast<gid_t>(runAsGid_));
    }
    initialise();
    start(owner == Owner::process ? kProcessMaxConnections : kSharedMaxConnections);

    admin_ = db::Connection(params("postgres"));
    admin_.exec("CREATE DATABASE " + admin_.escapeIdentifier(kTemplateDatabase));
}

void PostgresCluster::initialise() {
    password_ = randomPassword();
    const fs::path pwfile = baseDir_ / "pwfile";
    writeFile(pwfile, password_ + "\n");
    fs::permissions(pwfile, fs::perms::owner_read | fs::perms::owner_write);
    if (runAsUid_ >= 0) {
        chown(pwfile.c_str(), static_cast<uid_t>(runAsUid_), static_cast<gid_t>(runAsGid_));
    }
    const int rc =
        run({(binDir_ / "initdb").string(), "-D", dataDir().string(), "-U", std::string(kSuperuser),
             "--pwfile=" + pwfile.string(), "--auth=scram-sha-256", "-E", "UTF8", "--locale=C",
             "--no-sync", "--no-instructions"},
            baseDir_ / "initdb.log", runAsUid_, runAsGid_);
    fs::remove(pwfile);
    if (rc != 0) fail("initdb failed:\n" + readFile(baseDir_ / "initdb.log"));
    defaultHba_ = readFile(dataDir() / "pg_hba.conf");
}

void PostgresCluster::start(int maxConnections) {
    const fs::path conf = dataDir() / "postgresql.conf";
    for (int attempt = 1; attempt <= kStartAttempts; ++attempt) {
        port_ = freePort();
        // Later lines win: each attempt appends its own port.
        writeFile(conf,
                  "\n# test cluster\n"
                  "listen_addresses = " +
                      quoteConf(host_) + "\n" + "port = " + port_ + "\n" +
                      "unix_socket_directories = " + quoteConf((baseDir_ / "sock").string()) +
                      "\n" + "datestyle = " + quoteConf(std::string(kServerDateStyle)) + "\n" +
                      "fsync = off\nsynchronous_commit = off\nfull_page_writes = off\n"
                      "shared_buffers = 16MB\nmax_connections = " +
                      std::to_string(maxConnections) + "\n",
                  true);
        const int rc =
            run({(binDir_ / "pg_ctl").string(), "-D", dataDir().string(), "-l",
                 (baseDir_ / "server.log").string(), "-w", "-t", kStartTimeoutSeconds, "start"},
                baseDir_ / "pg_ctl.log", runAsUid_, runAsGid_);
        if (rc == 0) {
            running_ = true;
            return;
        }
    }
    fail("pg_ctl start failed:\n" + readFile(baseDir_ / "pg_ctl.log") +
         readFile(baseDir_ / "server.log"));
}

db::ConnectionParams PostgresCluster::params(std::string_view dbname) const {
    return {host_, port_, std::string(dbname), std::string(kSuperuser), password_};
}

db::Connection& PostgresCluster::admin() {
    if (!admin_.isAlive()) admin_ = db::Connection(params("postgres"));
    return admin_;
}

db::ConnectionParams PostgresCluster::createDatabase(std::string_view name,
                                                     std::string_view from) {
    std::lock_guard lock(mutex_);
    auto& conn = admin();
    conn.exec("CREATE DATABASE " + conn.escapeIdentifier(name) + " TEMPLATE " +
              conn.escapeIdentifier(from));
    return params(name);
}

namespace {

// What follows TEMPLATE for an empty database in `encoding`: template0 takes any encoding with
// the C locale.
std::string inEncoding(std::string_view encoding) {
    return "template0 LC_COLLATE 'C' LC_CTYPE 'C' ENCODING '" + std::string(encoding) + "'";
}

}  // namespace

db::ConnectionParams PostgresCluster::createDatabaseInEncoding(std::string_view name,
                                                               std::string_view encoding) {
    std::lock_guard lock(mutex_);
    auto& conn = admin();
    conn.exec("CREATE DATABASE " + conn.escapeIdentifier(name) + " TEMPLATE " +
              inEncoding(encoding));
    return params(name);
}

void PostgresCluster::ensureTemplate(std::string_view name,
                                     const std::function<void(db::Connection&)>& build,
                                     std::string_view encoding) {
    std::lock_guard lock(mutex_);
    auto& conn = admin();
    const std::string key(name);
    // A lock on the server, so that the processes sharing the cluster build it one at a time.
    conn.exec("SELECT pg_advisory_lock(hashtext($1))", {key});
    try {
        if (conn.exec("SELECT 1 FROM pg_database WHERE datname = $1", {key}).rows() == 0) {
            const std::string building = conn.escapeIdentifier(key + std::string(kBuildingSuffix));
            conn.exec("DROP DATABASE IF EXISTS " + building);
            conn.exec("CREATE DATABASE " + building + " TEMPLATE " +
                      (encoding.empty() ? conn.escapeIdentifier(kTemplateDatabase)
                                        : inEncoding(encoding)));
            {
                db::Connection target(params(key + std::string(kBuildingSuffix)));
                build(target);
            }
            conn.exec("ALTER DATABASE " + building + " RENAME TO " + conn.escapeIdentifier(key));
        }
    } catch (...) {
        conn.exec("SELECT pg_advisory_unlock(hashtext($1))", {key});
        throw;
    }
    conn.exec("SELECT pg_advisory_unlock(hashtext($1))", {key});
}

void PostgresCluster::dropDatabase(std::string_view name) {
    std::lock_guard lock(mutex_);
    auto& conn = admin();
    conn.exec("DROP DATABASE IF EXISTS " + conn.escapeIdentifier(name) + " WITH (FORCE)");
}

std::string PostgresCluster::readHba() const { return readFile(dataDir() / "pg_hba.conf"); }

void PostgresCluster::writeHba(std::string_view contents) {
    if (attached_) {
        fail("the host rules of the shared cluster hold for every test running with it; "
             "list this test as one with a private cluster");
    }
    // Truncating in place keeps the file's owner, so the server can still read it.
    writeFile(dataDir() / "pg_hba.conf", contents);
    reload();
}

void PostgresCluster::reload() {
    std::lock_guard lock(mutex_);
    auto& conn = admin();
    const std::string before = conn.exec("SELECT pg_conf_load_time()::text").getText(0, 0);
    conn.exec("SELECT pg_reload_conf()");
    // The server reloads asynchronously; a new session sees the postmaster's load time.
    for (int i = 0; i < kReloadPollAttempts; ++i) {
        try {
            db::Connection probe(params("postgres"));
            if (probe.exec("SELECT pg_conf_load_time()::text").getText(0, 0) != before) return;
        } catch (const db::DatabaseError&) {
            return;  // the new rules refuse the superuser: they are in force
        }
        std::this_thread::sleep_for(kReloadPollInterval);
    }
    fail("the server did not reload its configuration");
}

void PostgresCluster::restart() {
    std::lock_guard lock(mutex_);
    if (attached_) fail("the shared cluster is never restarted");
    admin_.close();
    const int rc = run({(binDir_ / "pg_ctl").string(), "-D", dataDir().string(), "-l",
                        (baseDir_ / "server.log").string(), "-m", "fast", "-w", "-t",
                        kStartTimeoutSeconds, "restart"},
                       baseDir_ / "pg_ctl.log", runAsUid_, runAsGid_);
    if (rc != 0) fail("pg_ctl restart failed:\n" + readFile(baseDir_ / "pg_ctl.log"));
}

void PostgresCluster::stop() noexcept {
    std::lock_guard lock(mutex_);
    admin_.close();
    if (attached_ && !running_) return;  // the run's cluster is stopped by its clean-up
    if (running_) {
        try {
            run({(binDir_ / "pg_ctl").string(), "-D", dataDir().string(), "-m", "fast", "-w",
                 "stop"},
                baseDir_ / "pg_ctl.log", runAsUid_, runAsGid_);
        } catch (...) {
            // The reaper stops it when this fails.
        }
        running_ = false;
    }
    std::error_code ignored;
    fs::remove_all(baseDir_, ignored);
    if (reaperPipe_ >= 0) {
        close(reaperPipe_);
        reaperPipe_ = -1;
    }
}

}  // namespace talvery::test
