// The start-up path: the application built as main builds it registers the scheduled-price,
// instalment and price-change classes, so their lookups reach the server as their tables.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/aplicacao.hpp"
#include "framework/persistence/local_context.hpp"
#include "framework/persistence/registry.hpp"
#include "model/company/company_database.hpp"
#include "model/prices/prazo_parcelamento_dao.hpp"
#include "model/prices/preco_programado_dao.hpp"
#include "model/prices/troca_preco_dao.hpp"
#include "service/service_fixture.hpp"

namespace talvery::model::test {
namespace {

using persistence::EntityRegistry;

using StartUp = CompanyDatabaseTest;

TEST_F(StartUp, TheApplicationTranslatesTheScheduledPriceLookups) {
    const std::vector<const char*> nomes = {"ucPrazoParcelamento.TPrazoParcelamento",
                                            "ucTrocaPreco.TTrocaPreco", "ucBico.TBico"};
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
        "insert into preco_programado (controle, idt, codpro, preco_previsto, situ, autorizada) "
        "values (3, 100, '00007', 5.199, 'N', 'S'), (4, 100, '00008', 6.25, 'N', 'S')");
    conn_.exec("insert into bombas (idt, codpro, codcb, preco) values (21, '00008', '01', 6)");
    EXPECT_EQ(TPrecoProgramadoDao::ReadIDT_Produto(100, "00008")->controle, 4);
    EXPECT_EQ(TTrocaPrecoDao::getTrocas().size(), 1u);
    EXPECT_TRUE(TPrazoParcelamentoDao::getPrazoPorPrazo(7).empty());
    ASSERT_EQ(log.size(), 3u);
    EXPECT_NE(log[0].find("FROM preco_programado   WHERE idt = 100 and codpro = '00008'"),
              std::string::npos)
        << log[0];
    EXPECT_NE(log[1].find("FROM PRECO_PROGRAMADO, BOMBAS"), std::string::npos) << log[1];
    EXPECT_NE(log[2].find("from PRAZO_PARCELAMENTO"), std::string::npos) << log[2];
    EXPECT_FALSE(fim.has_value());
}

}  // namespace
}  // namespace talvery::model::test
