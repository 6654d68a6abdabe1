// The start-up path of this domain's classes: the application built as main builds it, checked
// to register the named classes itself, and the statements logged on the test database after.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/aplicacao.hpp"
#include "framework/persistence/local_context.hpp"
#include "framework/persistence/registry.hpp"
#include "model/company/company_database.hpp"
#include "service/service_fixture.hpp"

namespace talvery::model::test {

class PricesStartUp : public CompanyDatabaseTest {
  protected:
    // Builds the application; each of `nomes` is unknown before and registered after. From then
    // on the data access logs into `log`.
    void iniciar(const std::vector<const char*>& nomes) {
        for (const char* nome : nomes) {
            EXPECT_EQ(persistence::EntityRegistry::global().find(nome), nullptr)
                << nome << " before start-up";
        }
        aplicacao_ = std::make_unique<app::Aplicacao>(
            raiz_.path(), service::ProcessEnd([this](int code) { fim_ = code; }));
        for (const char* nome : nomes) {
            EXPECT_NE(persistence::EntityRegistry::global().find(nome), nullptr) << nome;
        }
        contexto_.emplace(conn_, [this](std::string_view t) { log.emplace_back(t); });
    }

    void TearDown() override {
        EXPECT_FALSE(fim_.has_value());
        contexto_.reset();
        aplicacao_.reset();
        CompanyDatabaseTest::TearDown();
    }

    std::vector<std::string> log;

  private:
    service::test::TempRoot raiz_;
    std::optional<int> fim_;
    std::unique_ptr<app::Aplicacao> aplicacao_;
    std::optional<persistence::ScopedLocalContext> contexto_;
};

}  // namespace talvery::model::test
