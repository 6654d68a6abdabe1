// A database test with the data access tables created, the local data context installed on
// the test's connection, and every statement the data access logs kept in `logged`.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dao_entities.hpp"
#include "framework/persistence/local_context.hpp"
#include "model/company/cidade.hpp"
#include "support/database_test.hpp"

namespace talvery::testing {

// A city row of CIDADES.
inline std::unique_ptr<model::TCidade> cidade(int codigo, std::string nome, std::string uf,
                                              std::string estado = "") {
    auto c = std::make_unique<model::TCidade>();
    c->cid_cd_cidade = codigo;
    c->cid_ds_cidade = std::move(nome);
    c->cid_ds_uf = std::move(uf);
    c->cid_ds_estado = std::move(estado);
    return c;
}

class DaoTest : public test::DatabaseTest {
  protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        conn_.exec(kDaoTestSchema);
        persistence::EntityRegistry::global().add(model::TCidade::staticClass());
        registerDaoTestEntities(persistence::EntityRegistry::global());
        context_.emplace(conn_, [this](std::string_view text) { logged.emplace_back(text); });
    }
    void TearDown() override { context_.reset(); }

    // The first column of the first row, as text; "NULL" for SQL NULL.
    std::string scalar(const std::string& sql) {
        const db::Result r = conn_.exec(sql);
        if (r.rows() == 0) return "<no row>";
        return r.isNull(0, 0) ? "NULL" : r.getText(0, 0);
    }
    int count(const std::string& table) {
        return std::stoi(scalar("SELECT count(*) FROM " + table));
    }

    std::vector<std::string> logged;

  private:
    std::optional<persistence::ScopedLocalContext> context_;
};

}  // namespace talvery::testing
