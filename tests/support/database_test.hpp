// A test fixture that gives each test its own database in the shared test cluster.
#pragma once

#include <gtest/gtest.h>

#include "platform/database/connection.hpp"
#include "support/postgres_cluster.hpp"

namespace talvery::test {

// A database name (at most 63 bytes) unique in this process, made from the running test's name.
std::string uniqueDatabaseName();

class DatabaseTest : public ::testing::Test {
  protected:
    void SetUp() override;

    PostgresCluster& cluster() { return PostgresCluster::instance(); }

    std::string dbname_;
    db::ConnectionParams params_;
    db::Connection conn_;
};

}  // namespace talvery::test
