// The start-up path: the application built as main builds it registers the payment-term
// classes, so the data access's class words reach the server as PRAZOS and its columns.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/aplicacao.hpp"
#include "framework/persistence/local_context.hpp"
#include "framework/persistence/registry.hpp"
#include "framework/persistence/utils_sql.hpp"
#include "model/company/company_database.hpp"
#include "model/prices/cartao_dao.hpp"
#include "model/prices/cartao_preco_dao.hpp"
#include "model/prices/prazo_dao.hpp"
#include "service/service_fixture.hpp"

namespace talvery::model::test {
namespace {

using persistence::EntityRegistry;
using persistence::UtilsSQL;

using StartUp = CompanyDatabaseTest;

// The registry is global to the process, so this test needs a process in which nobody has
// registered these names yet; otherwise the first loop fails.
TEST_F(StartUp, TheApplicationTranslatesThePaymentTermClassWords) {
    for (const char* nome : {"ucPrazo.TPrazo", "ucPrazoProgramado.TPrazoProgramado"}) {
        // Without this check, a registration left over from elsewhere would let the later lookups
        // pass even if the application registered nothing.
        EXPECT_EQ(EntityRegistry::global().find(nome), nullptr) << nome << " before start-up";
    }
    service::test::TempRoot raiz;
    // Filled only when the application asks for the process to end. It is declared before the
    // application because the callback holds a reference to it and must not outlive it.
    std::optional<int> fim;
    app::Aplicacao aplicacao(raiz.path(), service::ProcessEnd([&](int code) { fim = code; }));

    for (const char* nome :
         {"ucPrazo.TPrazo", "ucPrazoProgramado.TPrazoProgramado",
          "ucVinculoPrazoProdutoGrupo.TVinculoPrazoProdutoGrupo",
          "ucPrazoAdministradora.TPrazoAdministradora"}) {
        EXPECT_NE(EntityRegistry::global().find(nome), nullptr) << nome;
    }
    // The class word becomes the table, the property becomes its column without the table prefix,
    // and $1 passes through untouched. The extra spaces are part of the expected text.
    EXPECT_EQ(UtilsSQL::ConverteClasseToSQL(
                  "delete from TPrazoAdministradora where TPrazoAdministradora.pad_cd_prazo = $1",
                  true),
              "delete from PRAZO_ADMINISTRADORA  where PAD_CD_PRAZO  = $1 ");

    // The program's own data access, on this test's database.
    std::vector<std::string> log;
    // While this object lives, the data access classes run on conn_ and hand their statements to
    // the callback. The log is declared first because the callback refers to it.
    persistence::ScopedLocalContext contexto(conn_,
                                             [&](std::string_view t) { log.emplace_back(t); });
    // Statements sent straight through conn_ do not reach this log, which is why one entry is
    // expected after the insert and the read.
    conn_.exec("insert into prazos (idt, codpra) values (4, '004')");
    // The lookup goes by the code '004' and the answer is the idt 4, so the two differ enough to
    // show which column fills pra_cd_prazo.
    EXPECT_EQ(TPrazoDao::readReferencia("004")->pra_cd_prazo, 4);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("from PRAZOS"), std::string::npos) << log[0];
    // The parameter shows up in the logged text as its value, and here the column keeps its table
    // prefix.
    EXPECT_NE(log[0].find("where PRAZOS.CODPRA  = '004'"), std::string::npos) << log[0];
    // Still empty: neither the start-up nor the data access asked for the process to end.
    EXPECT_FALSE(fim.has_value());
}

TEST_F(StartUp, TheApplicationTranslatesACardQueryJoiningTheAdministrators) {
    service::test::TempRoot raiz;
    std::optional<int> fim;
    app::Aplicacao aplicacao(raiz.path(), service::ProcessEnd([&](int code) { fim = code; }));
    for (const char* nome :
         {"ucAdministradora.TAdministradora", "ucAdministradoraProgramado.TAdministradoraProgramado",
          "ucAdministradoraParcelamento.TAdministradoraParcelamento", "ucPos.TPos",
          "ucCartao.TCartao"}) {
        EXPECT_NE(EntityRegistry::global().find(nome), nullptr) << nome;
    }

    std::vector<std::string> log;
    persistence::ScopedLocalContext contexto(conn_,
                                             [&](std::string_view t) { log.emplace_back(t); });
    conn_.exec("insert into administradora (idt, codadm) values (31, 'A31')");
    // The card row is given only the administrator's code 'A31', not its number. The 31 expected
    // below therefore comes from the joined ADMINISTRADORA row.
    conn_.exec("insert into cartes (controle, codadm, car_ds_doc_troca_valores) values (1, 'A31', 'D1')");
    const auto cartoes = TCartaoDao::ConsultaCartoesPorTrocaValores("D1");
    ASSERT_EQ(cartoes.size(), 1u);
    EXPECT_EQ(cartoes[0]->car_cd_administradora, 31);
    ASSERT_EQ(log.size(), 1u);
    // The join pairs the code columns of both tables. It is a left join, so a card whose code
    // matches no administrator would still be listed.
    EXPECT_NE(log[0].find("left join ADMINISTRADORA  on ADMINISTRADORA.CODADM  = CARTES.CODADM"), std::string::npos)
        << log[0];
    EXPECT_NE(log[0].find("from  CARTES  left join"), std::string::npos) << log[0];
}

// The price-table and card-price classes join at start-up: a class-word statement of theirs
// reaches the server as its table.
TEST_F(StartUp, TheApplicationTranslatesThePriceClassWords) {
    service::test::TempRoot raiz;
    std::optional<int> fim;
    app::Aplicacao aplicacao(raiz.path(), service::ProcessEnd([&](int code) { fim = code; }));

    for (const char* nome :
         {"ucProdutoTabela.TProdutoTabela", "ucTabelaPrecoProduto.TTabelaPrecoProduto",
          "ucTabelaPrecoPrazo.TTabelaPrecoPrazo", "ucTabelaPrecoCliente.TTabelaPrecoCliente",
          "ucCartaoPreco.TCartaoPreco"}) {
        EXPECT_NE(EntityRegistry::global().find(nome), nullptr) << nome;
    }
    // The statements are dropped here, since the count is enough: the server has no relation named
    // after the class, so an untranslated statement would fail.
    persistence::ScopedLocalContext contexto(conn_, [](std::string_view) {});
    conn_.exec("insert into cartao_preco (crp_ds_produto_referencia, crp_vl_preco, "
               "crp_ds_cartao) values ('P1', 1, 'C1')");
    EXPECT_EQ(TCartaoPrecoDao::count(), 1);
    EXPECT_FALSE(fim.has_value());
}

}  // namespace
}  // namespace talvery::model::test
