// The blacklist replacement and the commitment-note mirror against PostgreSQL and the stand-in:
// a list is written only from an accepted reply; a refused or failed one changes nothing.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "service/data_modules/dm_web.hpp"
#include "standin/cloud_standin.hpp"
#include "sync/common/step_fixture.hpp"
#include "sync/customers/atualiza_lista_negra.hpp"
#include "sync/customers/incluir_nota_empenho.hpp"

namespace talvery::sync::test {
namespace {

using standin::Fault;
using standin::Reply;

// PostgreSQL's string_agg skips null inputs, and joining text with a null observation gives null,
// so without coalesce such a row would vanish from the result; with it, number 444 reads as
// "444|". Ordering by both columns fixes the text when one number occurs twice.
constexpr const char* kListaNegra =
    "select string_agg(cln_ds_cnpj_cpf || '|' || coalesce(cln_ds_observacao, ''), ';' "
    "order by cln_ds_cnpj_cpf, cln_ds_observacao) from pessoa_lista_negra";
// Must spell the two rows that SetUp inserts, in the order kListaNegra reads them; the cases that
// expect no change compare against it.
constexpr const char* kListaAntiga = "11111111111|antigo;22222222222|outro";

struct CasoListaNegra {
    const char* nome;
    Reply resposta;
    const char* esperado;
};

class Blacklist : public StepTest, public ::testing::WithParamInterface<CasoListaNegra> {
  protected:
    void SetUp() override {
        StepTest::SetUp();
        conn_.exec(
            "insert into pessoa_lista_negra (cln_ds_cnpj_cpf, cln_ds_observacao) values "
            "('11111111111', 'antigo'), ('22222222222', 'outro')");
    }
};

TEST_P(Blacklist, IsReplacedOnlyByAnAcceptedList) {
    standin_.routine("CLIENTE_LISTA_NEGRA", "CONSULTAR", GetParam().resposta);

    terminou(AtualizaListaNegra(h_.dmp));

    EXPECT_EQ(valor(kListaNegra), GetParam().esperado) << h_.logText();
    // Four of the six cases expect the old list, which an idle step would leave as well; this
    // shows that the question was really asked. At least one, not exactly one, leaves room for a
    // repeated request.
    EXPECT_GE(standin_.count("POST", "CLIENTE_LISTA_NEGRA/CONSULTAR"), 1u);
}

// An accepted empty list empties the table, and string_agg over no rows is null, which the first
// case expects. The 500 and closed-connection cases carry that same acceptable body, so the status
// or the fault alone must keep the old rows. In the last case 444 comes before the 21-digit number
// whose insert fails, and both it and the removal of the old rows must be undone.
INSTANTIATE_TEST_SUITE_P(
    Casos, Blacklist,
    ::testing::Values(
        CasoListaNegra{"ListaVaziaEsvazia", Reply::json(R"({"RET":0,"OBJ":[]})"), "<null>"},
        CasoListaNegra{
            "NumeroRepetidoFicaDuasVezes",
            Reply::json(R"({"RET":0,"OBJ":[{"cln_ds_cnpj_cpf":"333","cln_ds_observacao":"a"},)"
                        R"({"cln_ds_cnpj_cpf":"333","cln_ds_observacao":"b"}]})"),
            "333|a;333|b"},
        CasoListaNegra{"RecusadaNaoMuda", Reply::json(R"({"RET":1,"MEN":"falhou","OBJ":[]})"),
                       kListaAntiga},
        CasoListaNegra{"Nao2xxComRetZeroNaoMuda", Reply::json(R"({"RET":0,"OBJ":[]})", 500),
                       kListaAntiga},
        CasoListaNegra{"ConexaoFechadaNaoMuda",
                       Reply::json(R"({"RET":0,"OBJ":[]})").failing(Fault::CloseWithoutReply),
                       kListaAntiga},
        CasoListaNegra{"InclusaoFalhaDesfazTudo",
                       Reply::json(R"({"RET":0,"OBJ":[{"cln_ds_cnpj_cpf":"444"},)"
                                   R"({"cln_ds_cnpj_cpf":"123456789012345678901"}]})"),
                       kListaAntiga}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST_F(Blacklist, AFailingInsertIsLeftOutAndReportedOnce) {
    standin_.routine(
        "CLIENTE_LISTA_NEGRA", "CONSULTAR",
        Reply::json(R"({"RET":0,"OBJ":[{"cln_ds_cnpj_cpf":"123456789012345678901"}]})"));

    // One row fails, so one refusal is logged, one error is reported and the result is false; the
    // two seeded rows stand although the reply itself was accepted.
    EXPECT_FALSE(terminou(AtualizaListaNegra(h_.dmp)));
    EXPECT_EQ(recusasLogadas(), 1u);
    EXPECT_EQ(relatosDeErro(), 1u);
    EXPECT_EQ(valor(kListaNegra), kListaAntiga);
}

// ---- Commitment notes ----

constexpr const char* kNotas =
    "select string_agg(nem_cd_nota_empenho || '|' || nem_ds_descricao || '|' || "
    "nem_dt_inicio || '|' || nem_dt_encerramento, ';' order by nem_cd_nota_empenho) "
    "from nota_empenho";
constexpr const char* kClientes =
    "select string_agg(nec_cd_nota_empenho_cliente || '|' || nec_cd_cliente, ';' "
    "order by nec_cd_nota_empenho_cliente) from nota_empenho_cliente";
// The two flags are read side by side, quantity first and money second, so NS means N for quantity
// and S for money.
constexpr const char* kProdutos =
    "select string_agg(nep_cd_nota_empenho_produto || '|' || nep_fl_usa_quantidade || "
    "nep_fl_usa_dinheiro || '|' || nep_vl_dinheiro, ';' order by nep_cd_nota_empenho_produto) "
    "from nota_empenho_produto";

constexpr const char* kNotasAntigas = "1|velha|2025-01-01|2025-12-31;2|sumiu|2025-01-01|2025-12-31";
constexpr const char* kClientesAntigos = "5|70";
constexpr const char* kProdutosAntigos = "10|SS|1.0000";

// Seeds one note that a reply can change (1), one that a reply can leave out (2), and one customer
// row and one product row that belong to note 1.
class CommitmentNotes : public StepTest {
  protected:
    void SetUp() override {
        StepTest::SetUp();
        conn_.exec(
            "insert into nota_empenho (nem_cd_nota_empenho, nem_ds_descricao, nem_dt_inicio, "
            "nem_dt_encerramento) values (1, 'velha', '2025-01-01', '2025-12-31'), "
            "(2, 'sumiu', '2025-01-01', '2025-12-31')");
        conn_.exec(
            "insert into nota_empenho_cliente (nec_cd_nota_empenho_cliente, nec_cd_cliente, "
            "nec_cd_nota_empenho) values (5, 70, 1)");
        conn_.exec(
            "insert into nota_empenho_produto (nep_cd_nota_empenho_produto, nep_cd_produto, "
            "nep_cd_nota_empenho, nep_vl_quantidade, nep_vl_dinheiro, nep_fl_usa_quantidade, "
            "nep_fl_usa_dinheiro) values (10, 17, 1, 1, 1, 'S', 'S')");
        // Tdm_web receives the address of a connection inside h_ and a callback that captures
        // this. As a member of this class web_ is destroyed before the inherited h_, so the
        // pointer stays valid for its whole life.
        web_.emplace(&h_.dmp.JsonConnection1,
                     [this](const std::string& t) { h_.dmp.logErroRetorno(t); });
    }
    void roda() { IncluirNotaEmpenho(h_.dmp, *web_)(); }
    std::optional<service::Tdm_web> web_;
};

TEST_F(CommitmentNotes, AreMirroredTableByTable) {
    standin_.routine(
        "TALVERY_PDV", "NOTA_EMPENHO_CONSULTAR",
        Reply::json(R"({"RET":0,"OBJ":[{"nem_cd_nota_empenho":1,"nem_ds_descricao":"nova",)"
                    R"("nem_dt_inicio":"2026-02-01","nem_dt_encerramento":"2026-03-01"},)"
                    R"({"nem_cd_nota_empenho":3,"nem_ds_descricao":"sem datas",)"
                    R"("nem_dt_inicio":"","nem_dt_encerramento":""}]})"));
    // Quantity 0 and money 5: the update follows the amounts, the insert the Booleans.
    standin_.routine(
        "TALVERY_PDV", "NOTA_EMPENHO_PRODUTO_CONSULTAR",
        Reply::json(R"({"RET":0,"OBJ":[{"nep_cd_nota_empenho_produto":10,"nep_cd_produto":17,)"
                    R"("nep_cd_nota_empenho":1,"nep_vl_quantidade":0,"nep_vl_dinheiro":5,)"
                    R"("nep_bl_usa_quantidade":true,"nep_bl_usa_dinheiro":false},)"
                    R"({"nep_cd_nota_empenho_produto":11,"nep_cd_produto":17,)"
                    R"("nep_cd_nota_empenho":1,"nep_vl_quantidade":0,"nep_vl_dinheiro":5,)"
                    R"("nep_bl_usa_quantidade":true,"nep_bl_usa_dinheiro":false}]})"));
    // The customers' list is the default: empty, so every stored row goes.

    roda();

    // Note 1 is updated, note 3 is inserted with its empty dates stored as 1899-12-30, and note 2
    // is removed because the reply does not name it.
    EXPECT_EQ(valor(kNotas), "1|nova|2026-02-01|2026-03-01;3|sem datas|1899-12-30|1899-12-30")
        << h_.logText();
    EXPECT_EQ(valor(kClientes), "<null>");
    // Row 10 exists, so it is updated by amount: quantity 0 gives N, money 5 gives S. Row 11 is
    // new, so its flags ignore the same amounts and follow the Booleans: true gives S and false
    // gives N.
    EXPECT_EQ(valor(kProdutos), "10|NS|5.0000;11|SN|5.0000");
    EXPECT_EQ(contaLog("Incluir NotaEmpenhoProduto"), 1u);
}

struct CasoNotaFalha {
    const char* nome;
    Reply resposta;
};

class CommitmentNotesRefused : public CommitmentNotes,
                               public ::testing::WithParamInterface<CasoNotaFalha> {};

TEST_P(CommitmentNotesRefused, ChangeNothing) {
    for (const char* funcao : {"NOTA_EMPENHO_CONSULTAR", "NOTA_EMPENHO_CLIENTE_CONSULTAR",
                               "NOTA_EMPENHO_PRODUTO_CONSULTAR"}) {
        standin_.routine("TALVERY_PDV", funcao, GetParam().resposta);
    }

    // A transport error or a broken reply stops the step and reaches the cycle's handler.
    EXPECT_NO_FATAL_FAILURE(interrompido([this] { roda(); }));

    // An accepted empty list would clear its table, as the customers' table shows in the test
    // above, so the old texts prove that the empty OBJ in these replies was not acted on.
    EXPECT_EQ(valor(kNotas), kNotasAntigas) << h_.logText();
    EXPECT_EQ(valor(kClientes), kClientesAntigos);
    EXPECT_EQ(valor(kProdutos), kProdutosAntigos);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, CommitmentNotesRefused,
    ::testing::Values(
        CasoNotaFalha{"RetDiferenteDeZero", Reply::json(R"({"RET":1,"MEN":"falhou","OBJ":[]})")},
        CasoNotaFalha{"Erro500", Reply::json(R"({"RET":0,"OBJ":[]})", 500)},
        CasoNotaFalha{"ConexaoFechada",
                      Reply::json(R"({"RET":0,"OBJ":[]})").failing(Fault::CloseWithoutReply)}),
    [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
}  // namespace talvery::sync::test
