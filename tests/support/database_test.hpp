// A test fixture that gives each test its own database in the shared test cluster.
#pragma once

#include <gtest/gtest.h>

#include "platform/database/connection.hpp"
#include "support/postgres_cluster.hpp"

namespace talvery::test {

// A database name (at most 63 bytes) unique in this run, made from the running test's name and
// the process, since the processes of a run may share one cluster.
std::string uniqueDatabaseName();

class DatabaseTest : public ::testing::Test {
  protected:
    // Drops the test's database from a shared cluster, which would otherwise keep every one.
    ~DatabaseTest() override;
    void SetUp() override;

    PostgresCluster& cluster() { return PostgresCluster::instance(); }

    // The template the test's database is copied from; a fixture sets it before SetUp().
    std::string templateDatabase_{kTemplateDatabase};
    // A server encoding for the test's database (empty: the template's); a database in another
    // encoding starts empty, from template0.
    std::string encoding_;
    std::string dbname_;
    db::ConnectionParams params_;
    db::Connection conn_;
};

}  // namespace talvery::test
