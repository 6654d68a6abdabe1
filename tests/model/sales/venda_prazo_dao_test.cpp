// The payment forms of a sale (TVendaPrazoDao::consultar) against formaspagrecebida as the
// base and the script lists build it: which forms each switch returns and in which order, sale
// codes that hold quotes or backslashes, the values of a read row, and the lookup after the
// program's own start-up registration.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/aplicacao.hpp"
#include "model/sales/venda_prazo_dao.hpp"
#include "sales_database.hpp"
#include "service/service_fixture.hpp"

namespace talvery::model::test {
namespace {

// Sale 00000010 is paid in every way the upload tells apart; 00000011 holds forms of another
// sale that must never show.
constexpr const char* kFormas =
    "insert into formaspagrecebida (nomeforma, valor, pedido, codpra, codadm, resgate) values "
    "('DINHEIRO', 50, '00000010', '001', null, null),"
    "('A PRAZO', 20, '00000010', '007', null, 0),"
    "('CARTAO CREDITO', 30, '00000010', '002', '11', null),"
    "('TROCO', 5, '00000010', '001', null, null),"
    "('PONTOS FIDELIDADE', 3, '00000010', '009', null, 1),"
    "('RESGATE PONTOS CLUBE', 4, '00000010', '009', null, 2),"
    "('USO DE PONTOS', 6, '00000010', '009', null, null),"
    "('pontos clube', 7, '00000010', '009', null, null),"
    "(null, 8, '00000010', '001', null, null),"
    "('DINHEIRO', 99, '00000011', '001', null, null),"
    "('PONTOS FIDELIDADE', 98, '00000011', '009', null, 1)";

std::vector<std::string> nomes(const TVendaPrazoDao::List& list) {
    std::vector<std::string> out;
    for (const auto& f : list) out.push_back(f->vep_ds_nome_forma);
    std::sort(out.begin(), out.end());
    return out;
}

struct TipoCase {
    const char* name;
    const char* tipo;
    std::vector<std::string> formas;  // sorted
};

void PrintTo(const TipoCase& c, std::ostream* os) { *os << '"' << c.tipo << '"'; }

const std::vector<std::string> kDinheiroEPontos = {"DINHEIRO", "PONTOS FIDELIDADE",
                                                   "RESGATE PONTOS CLUBE", "USO DE PONTOS"};

class ConsultarTipoTest : public SalesDatabaseTest,
                          public ::testing::WithParamInterface<TipoCase> {};

// Change is never a payment; a name without text matches no condition; "pontos" in small
// letters is not the points form.
TEST_P(ConsultarTipoTest, TheSwitchChoosesTheForms) {
    conn_.exec(kFormas);
    EXPECT_EQ(nomes(TVendaPrazoDao::consultar("00000010", GetParam().tipo)), GetParam().formas);
}

INSTANTIATE_TEST_SUITE_P(
    Tipos, ConsultarTipoTest,
    ::testing::Values(TipoCase{"Empty", "",
                               {"A PRAZO", "CARTAO CREDITO", "DINHEIRO", "PONTOS FIDELIDADE",
                                "RESGATE PONTOS CLUBE", "USO DE PONTOS", "pontos clube"}},
                      TipoCase{"Dinheiro", "DINHEIRO", kDinheiroEPontos},
                      TipoCase{"AnyLetter", "x", kDinheiroEPontos},
                      TipoCase{"QuoteInTipo", "' or 1=1 --", kDinheiroEPontos}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SalesDatabaseTest, ASaleWithoutPaymentFormsGivesAnEmptyList) {
    conn_.exec(kFormas);
    EXPECT_TRUE(TVendaPrazoDao::consultar("00000012", "").empty());
    EXPECT_TRUE(TVendaPrazoDao::consultar("00000012", "DINHEIRO").empty());
}

class ConsultarCodigoTest : public SalesDatabaseTest,
                            public ::testing::WithParamInterface<const char*> {};

// The code is one value: its quote or backslash neither ends nor escapes anything.
TEST_P(ConsultarCodigoTest, ACodeMatchesOnlyItsOwnRows) {
    conn_.exec(
        "insert into formaspagrecebida (nomeforma, valor, pedido) values "
        "('DINHEIRO', 1, 'O''1'), ('DINHEIRO', 2, 'B\\1'), ('DINHEIRO', 3, 'B\\\\1'),"
        "('DINHEIRO', 4, 'O'), ('DINHEIRO', 5, '1')");
    const std::string code = GetParam();
    for (const char* tipo : {"", "DINHEIRO"}) {
        const auto formas = TVendaPrazoDao::consultar(code, tipo);
        ASSERT_EQ(formas.size(), 1u) << code << " " << tipo;
        EXPECT_EQ(formas[0]->ven_ds_referencia, code);
    }
}

INSTANTIATE_TEST_SUITE_P(Codes, ConsultarCodigoTest,
                         ::testing::Values("O'1", "B\\1", "B\\\\1"),
                         [](const auto& info) { return "Code" + std::to_string(info.index); });

TEST_F(SalesDatabaseTest, AnInjectedCodeMatchesNothing) {
    conn_.exec(kFormas);
    EXPECT_TRUE(TVendaPrazoDao::consultar("00000010' or '1'='1", "").empty());
    EXPECT_EQ(count("formaspagrecebida"), 11);
}

TEST_F(SalesDatabaseTest, ARowComesTrimmedWithoutCloudIdentifiers) {
    conn_.exec(
        "insert into formaspagrecebida (nomeforma, valor, pedido, codpra, codadm, resgate,"
        " vep_bl_gerar_cashback) values (' A PRAZO  ', 12.5, '00000010', ' 007 ', '  11', 2,"
        " true)");
    const auto formas = TVendaPrazoDao::consultar("00000010", "");
    ASSERT_EQ(formas.size(), 1u);
    const TVendaPrazo& f = *formas[0];
    EXPECT_EQ(f.vep_ds_nome_forma, "A PRAZO");
    EXPECT_EQ(f.vep_vl_venda_prazo, 12.5);
    EXPECT_EQ(f.ven_ds_referencia, "00000010");
    EXPECT_EQ(f.pra_ds_referencia, "007");
    EXPECT_EQ(f.adm_ds_referencia, "11");
    EXPECT_EQ(f.vep_cd_resgate, 2);
    EXPECT_TRUE(f.vep_bl_gerar_cashback);
    EXPECT_EQ(f.vep_cd_prazo, 0);
    EXPECT_EQ(f.vep_cd_administradora, 0);
}

TEST_F(SalesDatabaseTest, AFormWithoutRedemptionOrCashbackReadsZeroAndFalse) {
    conn_.exec("insert into formaspagrecebida (nomeforma, valor, pedido) values "
               "('DINHEIRO', 10, '00000010')");
    const auto formas = TVendaPrazoDao::consultar("00000010", "DINHEIRO");
    ASSERT_EQ(formas.size(), 1u);
    EXPECT_EQ(formas[0]->vep_cd_resgate, 0);
    EXPECT_FALSE(formas[0]->vep_bl_gerar_cashback);
    EXPECT_EQ(formas[0]->pra_ds_referencia, "");
}

// The till's order, not the server's storage: a redemption counts into the cash row after it.
TEST_F(SalesDatabaseTest, FormsComeInTheOrderOfTheirId) {
    conn_.exec("insert into formaspagrecebida (id, nomeforma, valor, pedido) values "
               "(3, 'DINHEIRO', 3, '00000010'), (1, 'PONTOS FIDELIDADE', 1, '00000010'),"
               " (2, 'DINHEIRO', 2, '00000010')");
    for (const char* tipo : {"", "DINHEIRO"}) {
        std::vector<double> valores;
        for (const auto& f : TVendaPrazoDao::consultar("00000010", tipo)) {
            valores.push_back(f->vep_vl_venda_prazo);
        }
        EXPECT_EQ(valores, (std::vector<double>{1, 2, 3})) << tipo;
    }
}

// The log shows the statement with the class words resolved and the code rendered in.
TEST_F(SalesDatabaseTest, TheLookupIsLoggedWithTheTableAndColumns) {
    TVendaPrazoDao::consultar("O'1", "DINHEIRO");
    ASSERT_EQ(log_.size(), 1u);
    EXPECT_EQ(log_[0],
              "select * from formaspagrecebida   where formaspagrecebida.pedido  = 'O''1'"
              "   and formaspagrecebida.nomeforma  <>'TROCO'"
              "   and ( formaspagrecebida.nomeforma  ='DINHEIRO'"
              " or formaspagrecebida.nomeforma  like '%PONTOS%') order by id \r\n");
}

// The company fixture registers no sales class: the program's own start-up does, and its
// main data module's connection and log carry the lookup.
class ConsultarNoInicio : public CompanyDatabaseTest {};

TEST_F(ConsultarNoInicio, RunsAfterTheServicesOwnRegistration) {
    conn_.exec(kFormas);
    service::test::TempRoot raiz;
    app::Aplicacao aplicacao(raiz.path(), service::ProcessEnd([](int) {}));
    aplicacao.dmp().Conect = db::Connection(params_);

    EXPECT_EQ(nomes(TVendaPrazoDao::consultar("00000010", "DINHEIRO")), kDinheiroEPontos);
    EXPECT_NE(logsBelow(raiz.path()).find("from formaspagrecebida   where formaspagrecebida.pedido"
                                          "  = '00000010'"),
              std::string::npos);
}

}  // namespace
}  // namespace talvery::model::test
