// A throw-away PostgreSQL server for the tests on 127.0.0.1, password logins only, and a fresh
// database per test copied from a template: one cluster for a whole CTest run, or one per
// process when a test runs alone or changes what the whole cluster holds.
#pragma once

#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/database/connection.hpp"

namespace talvery::test {

// The server's own default, so that every test proves our sessions ask for day-first dates.
constexpr std::string_view kServerDateStyle = "ISO, MDY";
// The database new test databases are copied from; later suites may fill it first.
constexpr std::string_view kTemplateDatabase = "talvery_template";
constexpr std::string_view kSuperuser = "postgres";
// Names the file that describes the run's shared cluster; CTest sets it on the tests that use
// that cluster. A process without it starts a cluster of its own.
constexpr const char* kStateVariable = "TALVERY_TEST_PG_STATE";

class PostgresCluster {
  public:
    // The run's shared cluster when kStateVariable names one; otherwise the cluster of this
    // process, started on first use and stopped when the process exits (a helper process
    // removes it also when the tests crash or are killed).
    static PostgresCluster& instance();

    // The shared cluster of a test run: started and described in `stateFile`, it outlives this
    // process until stopShared(), or until this process's parent (ctest) is gone.
    static void startShared(const std::filesystem::path& stateFile);
    static void stopShared(const std::filesystem::path& stateFile);

    PostgresCluster(const PostgresCluster&) = delete;
    PostgresCluster& operator=(const PostgresCluster&) = delete;

    // Superuser parameters for `dbname`.
    db::ConnectionParams params(std::string_view dbname = "postgres") const;
    db::ConnectionParams templateParams() const { return params(kTemplateDatabase); }

    // A new database copied from a template; nobody may be connected to that template.
    db::ConnectionParams createDatabase(std::string_view name,
                                        std::string_view from = kTemplateDatabase);
    // A new empty database in the server encoding `encoding` (WIN1252, LATIN1...), as a site's
    // older database was created: from template0, with the C locale, which every encoding takes.
    db::ConnectionParams createDatabaseInEncoding(std::string_view name,
                                                  std::string_view encoding);
    void dropDatabase(std::string_view name);

    // Makes the template `name` with `build` on a copy of the empty template, unless it exists
    // already: the first process of the cluster that asks builds it, the others wait and use it.
    // With `encoding` (WIN1252...), the template is built in that server encoding, from an
    // empty database made as createDatabaseInEncoding makes one.
    void ensureTemplate(std::string_view name,
                        const std::function<void(db::Connection&)>& build,
                        std::string_view encoding = {});

    // Whether this process uses the run's shared cluster, which it must leave as it found it.
    bool shared() const noexcept { return attached_; }

    // Replaces pg_hba.conf and waits until the server has read it (never on the shared
    // cluster: the rules would hold for every test running at the same time).
    void writeHba(std::string_view contents);
    std::string readHba() const;
    // The lines initdb wrote (password logins on the socket and on loopback).
    const std::string& defaultHba() const noexcept { return defaultHba_; }
    void reload();
    // Stops the server (fast: sessions are cut) and starts it again on the same port, as a
    // site's database restarted under its clients; never on the shared cluster.
    void restart();

    const std::string& host() const noexcept { return host_; }
    const std::string& port() const noexcept { return port_; }
    const std::string& superuserPassword() const noexcept { return password_; }
    const std::filesystem::path& baseDir() const noexcept { return baseDir_; }
    std::filesystem::path dataDir() const { return baseDir_ / "data"; }
    std::filesystem::path binDir() const { return binDir_; }

    void stop() noexcept;

  private:
    enum class Owner {
        process,  // stopped with this process
        run,      // left running for the other tests of the run
    };
    explicit PostgresCluster(Owner owner);
    // Attaches to the shared cluster that `stateFile` describes.
    explicit PostgresCluster(const std::filesystem::path& stateFile);

    void initialise();
    void start(int maxConnections);
    void saveState(const std::filesystem::path& stateFile) const;
    db::Connection& admin();

    std::filesystem::path binDir_;
    std::filesystem::path baseDir_;
    std::string host_ = "127.0.0.1";
    std::string port_;
    std::string password_;
    std::string defaultHba_;
    int runAsUid_ = -1;
    int runAsGid_ = -1;
    int reaperPipe_ = -1;
    bool running_ = false;
    bool attached_ = false;
    std::mutex mutex_;
    db::Connection admin_;
};

}  // namespace talvery::test
