// A throw-away PostgreSQL server for the tests: one cluster per test binary on 127.0.0.1,
// password logins only, and a fresh database per test copied from a template.
#pragma once

#include <filesystem>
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

class PostgresCluster {
  public:
    // The cluster of this process, started on first use and stopped when the process exits
    // (a helper process removes it also when the tests crash or are killed).
    static PostgresCluster& instance();

    PostgresCluster(const PostgresCluster&) = delete;
    PostgresCluster& operator=(const PostgresCluster&) = delete;

    // Superuser parameters for `dbname`.
    db::ConnectionParams params(std::string_view dbname = "postgres") const;
    db::ConnectionParams templateParams() const { return params(kTemplateDatabase); }

    // A new database copied from the template; nobody may be connected to the template.
    db::ConnectionParams createDatabase(std::string_view name);
    void dropDatabase(std::string_view name);

    // Replaces pg_hba.conf and waits until the server has read it.
    void writeHba(std::string_view contents);
    std::string readHba() const;
    // The lines initdb wrote (password logins on the socket and on loopback).
    const std::string& defaultHba() const noexcept { return defaultHba_; }
    void reload();

    const std::string& host() const noexcept { return host_; }
    const std::string& port() const noexcept { return port_; }
    const std::string& superuserPassword() const noexcept { return password_; }
    const std::filesystem::path& baseDir() const noexcept { return baseDir_; }
    std::filesystem::path dataDir() const { return baseDir_ / "data"; }
    std::filesystem::path binDir() const { return binDir_; }

    void stop() noexcept;

  private:
    PostgresCluster();

    void initialise();
    void start();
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
    std::mutex mutex_;
    db::Connection admin_;
};

}  // namespace talvery::test
