// A per-test database with the full site schema (copied from a template built once per cluster),
// a main data module whose cloud client talks to the stand-in, the de-para datasets and a
// recording fake of the steps.
#pragma once

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "../service_fixture.hpp"
#include "framework/persistence/local_context.hpp"
#include "service/integration/depara.hpp"
#include "service/schema/script_lists.hpp"
#include "standin/cloud_standin.hpp"
#include "support/database_test.hpp"
#include "service/steps/recording_steps.hpp"

namespace talvery::service::TwsTalvery::test {

inline constexpr std::string_view kWalkTemplate = "talvery_walk_template";

class WalkTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto& cluster = talvery::test::PostgresCluster::instance();
        criarModelo(cluster);
        dbname_ = talvery::test::uniqueDatabaseName();
        {
            db::Connection admin(cluster.params());
            admin.exec("CREATE DATABASE " + admin.escapeIdentifier(dbname_) + " TEMPLATE " +
                       admin.escapeIdentifier(kWalkTemplate));
        }
        params_ = cluster.params(dbname_);
        conn_ = db::Connection(params_);
        service::test::ligarDmp(h_.dmp, params_, standin_.baseUrl());
        contexto_.emplace(h_.dmp.Conect, persistence::LogSink{});
    }

    void TearDown() override {
        contexto_.reset();
        h_.dmp.Conect.close();
        conn_.close();
        talvery::test::PostgresCluster::instance().dropDatabase(dbname_);
    }

    // The base schema, every script entry in order (as a site brought up to date has them) and
    // the company row, once per cluster.
    static void criarModelo(talvery::test::PostgresCluster& cluster) {
        cluster.ensureTemplate(kWalkTemplate, [](db::Connection& conn) {
            conn.exec(std::string(schema::baseSiteSchema()));
            for (auto* lista : {schema::list1, schema::list2, schema::list3}) {
                for (const std::string& entrada : lista()) {
                    if (entrada.empty()) continue;
                    try {
                        conn.exec(entrada);
                    } catch (const std::exception&) {
                    }
                }
            }
            conn.exec("insert into empresa (idt) values (1)");
        });
    }

    std::vector<std::string> log() const { return h_.logMessages(); }

    std::string dbname_;
    db::ConnectionParams params_;
    db::Connection conn_;
    standin::CloudStandin standin_;
    service::test::ServiceHarness h_;
    Tdm_depara depara_{&h_.dmp.JsonConnection1};
    sync::testing::RecordingSteps fake_;
    std::optional<persistence::ScopedLocalContext> contexto_;
};

}  // namespace talvery::service::TwsTalvery::test
