// The card-price download against PostgreSQL and the stand-in: the count it sends, the table
// kept on an empty or refused list, the references each row is given, a failed write rolled
// back, and the history purge after every call.
#include "sync/prices/atualiza_cartoes_preco.hpp"

#include <gtest/gtest.h>

#include <iostream>
#include <string>

#include "service/process_end.hpp"
#include "sync/common/step_fixture.hpp"

namespace talvery::sync::test {
namespace {

using standin::Reply;

constexpr const char* kConsulta = "TALVERY_PDV/CARTAO_PRECO_CONSULTAR";

// Two card prices stored before the call, and two history rows of card C1 at nozzle A1: one of
// yesterday, one of today that agrees with its price (the purge takes the first alone).
constexpr const char* kGuardados =
    "insert into cartao_preco (crp_ds_produto_referencia, crp_vl_preco, crp_ds_cartao, "
    "crp_fl_tipo_preco, crp_fl_tipo_transacao) values ('00017', 5, 'C1', 'V', 'T'), "
    "('00017', 6, 'C2', 'V', 'T');"
    "insert into bombas (codbom, codcb, bic_cd_concentrador, codpro) values ('01', 'A1', 1, "
    "'00017');"
    "insert into alteracao_preco_cartao (apc_ds_cod_concentrador, apc_cd_concentrador, "
    "apc_ds_cartao, apc_fl_nivel_preco, apc_vl_preco_alterado, apc_ts_evento) values "
    "('A1', 1, 'C1', 'A', 5, current_date - interval '1 hour'), "
    "('A1', 1, 'C1', 'A', 5, current_date + interval '1 minute');";

constexpr const char* kCartoes =
    "select coalesce(string_agg(crp_ds_cartao || '|' || crp_ds_produto_referencia || '|' || "
    "coalesce(crp_ds_prazo_referencia, '-') || '|' || crp_fl_tipo_transacao || '|' || "
    "crp_fl_tipo_preco || '|' || crp_vl_preco, ' ' order by crp_cd_cartao_preco), '-') "
    "from cartao_preco";
constexpr const char* kHistorico = "select count(*) from alteracao_preco_cartao";

class CardPrices : public StepTest {
  protected:
    void SetUp() override {
        StepTest::SetUp();
        conn_.exec("insert into produtos (idt, codpro) values (17, '00017')");
        conn_.exec("insert into prazos (idt, codpra) values (4, '004')");
        conn_.exec(kGuardados);
    }
    void TearDown() override {
        // What the step logged, to tell a failure's cause.
        if (HasFailure()) {
            for (const auto& m : mensagens()) std::cerr << m.substr(0, 400) << "\n";
        }
        StepTest::TearDown();
    }
    void atualizar() { AtualizaCartoesPreco(h_.dmp)(); }
};

struct RegistrosCase {
    const char* nome;
    bool porPdv;  // one database per till
    const char* corpo;
};

class RecordCount : public CardPrices, public ::testing::WithParamInterface<RegistrosCase> {};

TEST_P(RecordCount, IsZeroForOneDatabasePerTillElseTheLocalCount) {
    conn_.exec(std::string("update empresa set unn_bl_integra_por_pdv = ") +
               (GetParam().porPdv ? "true" : "false"));
    atualizar();
    const auto pedidos = standin_.received("POST", kConsulta);
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].body, GetParam().corpo);
    EXPECT_EQ(contaLog("AtualizaCartoesPreco"), 1u);
}

INSTANTIATE_TEST_SUITE_P(Casos, RecordCount,
                         ::testing::Values(RegistrosCase{"OneDatabasePerTill", true,
                                                         R"({"REGISTROS":0})"},
                                           RegistrosCase{"OneDatabaseForTheSite", false,
                                                         R"({"REGISTROS":2})"}),
                         [](const auto& info) { return std::string(info.param.nome); });

struct SemListaCase {
    const char* nome;
    Reply resposta;
};

class NoList : public CardPrices, public ::testing::WithParamInterface<SemListaCase> {};

// Neither an empty list nor a reply the cloud did not accept empties the table; the history
// is purged all the same.
TEST_P(NoList, KeepsTheTableAndStillPurgesTheHistory) {
    standin_.routine("TALVERY_PDV", "CARTAO_PRECO_CONSULTAR", GetParam().resposta);
    atualizar();
    EXPECT_EQ(valor(kCartoes), "C1|00017|-|T|V|5.000 C2|00017|-|T|V|6.000");
    EXPECT_EQ(valor(kHistorico), "1");
    EXPECT_EQ(relatosDeErro(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, NoList,
    ::testing::Values(SemListaCase{"EmptyList", Reply::json(R"({"RET":0,"OBJ":[]})")},
                      SemListaCase{"RefusedWithAMessage",
                                   Reply::json(R"({"RET":4,"MEN":"sem cartões","OBJ":[]})")},
                      SemListaCase{"ProxyErrorPage", Reply::text("<html>erro</html>", 200)}),
    [](const auto& info) { return std::string(info.param.nome); });

// The list replaces the table in order: product 17 and term 4 are known, product 99 and term 8
// are not, and the empty kinds take their defaults.
TEST_F(CardPrices, AListReplacesTheTableWithTheLocalReferences) {
    standin_.routine(
        "TALVERY_PDV", "CARTAO_PRECO_CONSULTAR",
        Reply::json(R"({"RET":0,"OBJ":[)"
                    R"({"crp_cd_produto":17,"cpp_cd_prazo":4,"crp_ds_prazo_referencia":"777",)"
                    R"("crp_ds_cartao":"N1","crp_vl_preco":7.125,"crp_fl_tipo_preco":"P",)"
                    R"("crp_fl_tipo_transacao":"C","cpp_fl_bc_preco_venda":"P"},)"
                    R"({"crp_cd_produto":99,"cpp_cd_prazo":8,"crp_ds_prazo_referencia":"008",)"
                    R"("crp_ds_produto_referencia":"000099","crp_ds_cartao":"N2",)"
                    R"("crp_vl_preco":0,"cpp_fl_bc_preco_venda":"P"},)"
                    R"({"crp_cd_produto":17,"crp_ds_cartao":"N3","crp_vl_preco":1,)"
                    R"("cpp_fl_bc_preco_venda":"P"}]})"));
    atualizar();
    // N3 names no term: its reference is an empty text, which the writer stores as null.
    EXPECT_EQ(valor(kCartoes), "N1|00017|004|C|P|7.125 N2||008|T|V|0.000 N3|00017|-|T|V|1.000");
    EXPECT_EQ(valor(kHistorico), "1");
    EXPECT_EQ(relatosDeErro(), 0u);
}

// A row the database refuses: the previous rows stay, one error report, and the process ends
// before the purge.
TEST_F(CardPrices, AFailingInsertKeepsThePreviousRows) {
    standin_.routine("TALVERY_PDV", "CARTAO_PRECO_CONSULTAR",
                     Reply::json(R"({"RET":0,"OBJ":[{"crp_cd_produto":17,"crp_ds_cartao":"N1",)"
                                 R"("crp_vl_preco":1},{"crp_cd_produto":17,"crp_ds_cartao":"N2",)"
                                 R"("crp_vl_preco":2}]})"));
    conn_.exec("alter table cartao_preco add constraint cartao_preco_recusa "
               "check (crp_ds_cartao <> 'N2')");

    EXPECT_NO_THROW(atualizar());
    EXPECT_EQ(recusasLogadas(), 1u);

    EXPECT_EQ(valor(kCartoes), "C1|00017|-|T|V|5.000 C2|00017|-|T|V|6.000");
    EXPECT_EQ(relatosDeErro(), 1u);
}

}  // namespace
}  // namespace talvery::sync::test
