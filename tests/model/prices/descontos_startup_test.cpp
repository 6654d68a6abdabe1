// The start-up path: the application built as main builds it registers the classes of a term's
// special prices and price tables, so their class words reach the server as DESCONTOS.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/aplicacao.hpp"
#include "framework/persistence/local_context.hpp"
#include "framework/persistence/registry.hpp"
#include "model/company/company_database.hpp"
#include "model/prices/prazo_preco_especial_dao.hpp"
#include "model/prices/prazo_tabela_preco_item_dao.hpp"
#include "service/service_fixture.hpp"

namespace talvery::model::test {
namespace {

using persistence::EntityRegistry;

using StartUp = CompanyDatabaseTest;

// Builds the application and checks that doing so registers three price classes, then runs the two
// special-price lookups to see their statements reach the server with table and column names in
// place of class words. The order matters: the classes must be unknown before the application is
// built, and the lookups need both the registration and the local context.
TEST_F(StartUp, TheApplicationTranslatesTheTermSpecialPriceStatements) {
    const std::vector<const char*> nomes{"ucPrazoPrecoEspecial.TPrazoPrecoEspecial",
                                         "ucPrazoTabelaPrecoItem.TPrazoTabelaPrecoItem",
                                         "ucPrazoTabelaPreco.TPrazoTabelaPreco"};
    for (const char* nome : nomes) {
        // The registry is shared by the whole process, so this holds only while no earlier test in
        // the same process has registered these classes.
        EXPECT_EQ(EntityRegistry::global().find(nome), nullptr) << nome << " before start-up";
    }
    service::test::TempRoot raiz;
    std::optional<int> fim;
    // The callback only records an exit code, so a request to end the process would show up in
    // fim.
    app::Aplicacao aplicacao(raiz.path(), service::ProcessEnd([&](int code) { fim = code; }));
    for (const char* nome : nomes) EXPECT_NE(EntityRegistry::global().find(nome), nullptr) << nome;

    std::vector<std::string> log;
    persistence::ScopedLocalContext contexto(conn_,
                                             [&](std::string_view t) { log.emplace_back(t); });
    // This insert goes straight through the connection and is not logged, so the log later holds
    // just the two lookups.
    conn_.exec("insert into descontos (codpra, codcli, codgru, codpro, tipo, percentual) "
               "values ('004', '00000', '000', '00000', 'D', 2.5)");
    const auto proprios = TPrazoPrecoEspecialDao::getProgramadoPorPrazo("004");
    const auto itens = TPrazoTabelaPrecoItemDao::getProgramadoPorPrazo("004");
    ASSERT_EQ(proprios.size(), 1u);
    ASSERT_EQ(itens.size(), 1u);
    EXPECT_DOUBLE_EQ(itens[0]->ppi_vl_desconto_acrescimo, 2.5);
    ASSERT_EQ(log.size(), 2u);
    for (const auto& linha : log) {
        EXPECT_NE(linha.find("from DESCONTOS "), std::string::npos) << linha;
        EXPECT_NE(linha.find("where DESCONTOS.CODPRA  = '004'"), std::string::npos) << linha;
    }
    EXPECT_FALSE(fim.has_value());
}

}  // namespace
}  // namespace talvery::model::test
