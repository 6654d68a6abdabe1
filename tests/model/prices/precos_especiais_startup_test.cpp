// The start-up path: the application built as main builds it registers the special-price and
// price-change classes, so their class words reach the server as their tables.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/aplicacao.hpp"
#include "framework/persistence/local_context.hpp"
#include "framework/persistence/registry.hpp"
#include "model/company/company_database.hpp"
#include "model/prices/preco_especial_individual_dao.hpp"
#include "service/service_fixture.hpp"

namespace talvery::model::test {
namespace {

using persistence::EntityRegistry;

using StartUp = CompanyDatabaseTest;

TEST_F(StartUp, TheApplicationTranslatesTheSpecialPriceClassWords) {
    const std::vector<const char*> nomes = {
        "ucPrecoEspecialIndividual.TPrecoEspecialIndividual", "ucPrecoProgramado.TPrecoProgramado",
        "ucAlteraPreco.TAlteraPreco", "ucAlteraPrecoProduto.TAlteraPrecoProduto"};
    for (const char* nome : nomes) {
        EXPECT_EQ(EntityRegistry::global().find(nome), nullptr) << nome << " before start-up";
    }
    service::test::TempRoot raiz;
    std::optional<int> fim;
    app::Aplicacao aplicacao(raiz.path(), service::ProcessEnd([&](int code) { fim = code; }));
    for (const char* nome : nomes) {
        EXPECT_NE(EntityRegistry::global().find(nome), nullptr) << nome;
    }

    std::vector<std::string> log;
    persistence::ScopedLocalContext contexto(conn_,
                                             [&](std::string_view t) { log.emplace_back(t); });
    conn_.exec(
        "insert into preco_especial_individual (codcli, codpro, preco) values "
        "('00042', '00007', 1), ('00043', '00008', 2)");
    TPrecoEspecialIndividualDao::excluirListaPorProduto("00007");
    EXPECT_EQ(count("preco_especial_individual"), 1);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], "delete   from PRECO_ESPECIAL_INDIVIDUAL   where CODPRO  = '00007' ");
    EXPECT_FALSE(fim.has_value());
}

}  // namespace
}  // namespace talvery::model::test
