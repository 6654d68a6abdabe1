// The loyalty payment-term mapping: the four mapping functions, and the rebuild of
// integracao_prazo against PostgreSQL and the stand-in, whole or not at all.
#include "sync/loyalty/prazo_fidelidade.hpp"

#include <gtest/gtest.h>

#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "service/integration/depara.hpp"
#include "service/process_end.hpp"
#include "sync/common/step_fixture.hpp"
#include "sync/loyalty/depara_prazo.hpp"

namespace talvery::sync::test {
namespace {

using standin::Reply;

enum class Funcao { TipoTransacao, TipoPrazo, TipoPrazoDescricao };

struct CasoMapa {
    Funcao funcao;
    const char* pstipo;
    const char* psDebCred;  // only for the description
    const char* esperado;
};

class MappingFunctions : public ::testing::TestWithParam<CasoMapa> {};

TEST_P(MappingFunctions, GiveTheLocalVocabulary) {
    const CasoMapa& c = GetParam();
    switch (c.funcao) {
        case Funcao::TipoTransacao:
            EXPECT_EQ(DePara_TipoTransacao(c.pstipo), c.esperado) << c.pstipo;
            break;
        case Funcao::TipoPrazo:
            EXPECT_EQ(DePara_TipoPrazo(c.pstipo), c.esperado) << c.pstipo;
            break;
        case Funcao::TipoPrazoDescricao:
            EXPECT_EQ(DePara_TipoPrazoDescricao(c.pstipo, c.psDebCred), c.esperado)
                << c.pstipo << " / " << c.psDebCred;
            break;
    }
}

constexpr Funcao kTr = Funcao::TipoTransacao;
constexpr Funcao kPr = Funcao::TipoPrazo;
constexpr Funcao kDe = Funcao::TipoPrazoDescricao;

// Codes outside the tables come back as they were sent ("6", "c", "9"), while payment kind "0" is
// known and gives an empty text. A non-empty psDebCred adds a space and its suffix even when one
// side is empty: "4" with "0" gives "Dinheiro " with a trailing space, and "0" with "5" gives "
// PIX" with a leading one. Those spaces are part of the expected values. No name generator is
// passed, so the tests are numbered by position.
INSTANTIATE_TEST_SUITE_P(
    Tabelas, MappingFunctions,
    ::testing::Values(
        CasoMapa{kTr, "0", "", "T"}, CasoMapa{kTr, "1", "", "C"}, CasoMapa{kTr, "2", "", "D"},
        CasoMapa{kTr, "3", "", "V"}, CasoMapa{kTr, "4", "", "L"}, CasoMapa{kTr, "5", "", "P"},
        CasoMapa{kTr, "6", "", "6"}, CasoMapa{kTr, "", "", ""}, CasoMapa{kTr, "c", "", "c"},
        CasoMapa{kPr, "0", "", ""}, CasoMapa{kPr, "1", "", "CARTA"},
        CasoMapa{kPr, "2", "", "CARTÃO"}, CasoMapa{kPr, "3", "", "CHEQUE"},
        CasoMapa{kPr, "4", "", "DINHEIRO"}, CasoMapa{kPr, "5", "", "NOTAS"},
        CasoMapa{kPr, "6", "", "PRE"}, CasoMapa{kPr, "7", "", "TRANSF"},
        CasoMapa{kPr, "8", "", "VALE"}, CasoMapa{kPr, "9", "", "9"}, CasoMapa{kPr, "", "", ""},
        CasoMapa{kDe, "0", "", ""}, CasoMapa{kDe, "1", "", "Carta Frete"},
        CasoMapa{kDe, "2", "", "Cartão"}, CasoMapa{kDe, "3", "", "Cheque"},
        CasoMapa{kDe, "4", "", "Dinheiro"}, CasoMapa{kDe, "5", "", "Notas"},
        CasoMapa{kDe, "6", "", "Pré-Pago"}, CasoMapa{kDe, "7", "", "Transferência"},
        CasoMapa{kDe, "8", "", "Vale"}, CasoMapa{kDe, "9", "", "9"},
        CasoMapa{kDe, "4", "0", "Dinheiro "}, CasoMapa{kDe, "2", "1", "Cartão Crédito"},
        CasoMapa{kDe, "2", "2", "Cartão Débito"}, CasoMapa{kDe, "8", "3", "Vale Vale"},
        CasoMapa{kDe, "7", "4", "Transferência Carteira Digital"},
        CasoMapa{kDe, "7", "5", "Transferência PIX"}, CasoMapa{kDe, "2", "6", "Cartão "},
        CasoMapa{kDe, "0", "5", " PIX"}, CasoMapa{kDe, "9", "1", "9 Crédito"}));

constexpr const char* kPrazos = "insert into prazos (idt, codpra) values (501, '01'), (502, '02')";

struct CasoCodigo {
    const char* nome;
    const char* pstipo;
    const char* esperado;
};

class TermCodes : public StepTest, public ::testing::WithParamInterface<CasoCodigo> {};

// The row count after the call shows that the text of the list never ran as SQL: with "501; delete
// from prazos" both terms must still be there.
TEST_P(TermCodes, AreTheLocalCodesOfTheListedIdentifiers) {
    conn_.exec(kPrazos);
    EXPECT_EQ(DePara_CodigoPrazo(h_.dmp.Conect, GetParam().pstipo), GetParam().esperado);
    EXPECT_EQ(count("prazos"), 2);
}

// An unknown identifier just drops out, so "501,999" gives "01", but an element that is not a
// plain integer refuses the whole list: "501,,502" gives empty, not "01,02". 99999999999 is digits
// only, yet lies above 2147483647, the largest 32-bit integer, and is refused too. Blanks around
// an element are accepted.
INSTANTIATE_TEST_SUITE_P(
    Casos, TermCodes,
    ::testing::Values(CasoCodigo{"Vazio", "", ""}, CasoCodigo{"Um", "502", "02"},
                      CasoCodigo{"Dois", "501,502", "01,02"},
                      CasoCodigo{"ComBrancos", " 501 , 502 ", "01,02"},
                      CasoCodigo{"DesconhecidoFica", "501,999", "01"},
                      CasoCodigo{"SoDesconhecidos", "998,999", ""},
                      CasoCodigo{"ElementoVazioRecusado", "501,,502", ""},
                      CasoCodigo{"TextoRecusado", "501) or (1=1", ""},
                      CasoCodigo{"ComandoRecusado", "501; delete from prazos", ""},
                      CasoCodigo{"ForaDoInteiroRecusado", "99999999999", ""}),
    [](const auto& info) { return std::string(info.param.nome); });

// The rename makes the lookup's query fail. PostgreSQL rejects further statements in a transaction
// after an error until it is rolled back, at least to a savepoint, so the "select 1" passes only
// if the lookup contains its own failure without ending the caller's transaction. Being a TEST_F
// on a parameterised fixture, this test must not call GetParam().
TEST_F(TermCodes, AFailingQueryInsideATransactionGivesEmptyAndLeavesItUsable) {
    conn_.exec("alter table prazos rename to prazos_fora");
    h_.dmp.Conect.begin();

    EXPECT_EQ(DePara_CodigoPrazo(h_.dmp.Conect, "501"), "");

    EXPECT_NO_THROW(h_.dmp.Conect.exec("select 1"));
    h_.dmp.Conect.rollback();
}

// The programme list: programme n is "Clube n", of loyalty 10n and branch 20n.
std::string programas(const std::vector<int>& ids) {
    std::string objs;
    for (int n : ids) {
        if (!objs.empty()) objs += ",";
        objs += R"({"prf_cd_prazo_fidelidade":)" + std::to_string(n) +
                R"(,"prf_ds_descricao":"Clube )" + std::to_string(n) + R"(","prf_cd_fidelidade":)" +
                std::to_string(10 * n) + R"(,"prf_cd_fidelidade_filial":)" +
                std::to_string(20 * n) + R"(,"prf_cd_unidade_negocio":1})";
    }
    // An empty id list gives "OBJ":[] with RET 0, a valid answer without programmes, which the
    // step must tell apart from a list that failed to arrive.
    return R"({"RET":0,"OBJ":[)" + objs + "]}";
}

// One programme item: identifier, order, code to send, transaction kind, payment kind, terms.
std::string item(int id, int ordem, const char* codigo, const char* transacao, int forma,
                 const char* prazos) {
    // The transaction kind goes out as a quoted string and the payment kind as a bare number. The
    // text arguments are pasted in without escaping, so a quote or backslash in them would break
    // the JSON.
    return R"({"pfi_cd_prazo_fidelidade_item":)" + std::to_string(id) + R"(,"pfi_cd_ordem":)" +
           std::to_string(ordem) + R"(,"pfi_ds_codigo_envio":")" + codigo +
           R"(","pfi_ds_descricao_envio":"envio )" + std::to_string(id) +
           R"(","pfi_cd_tipo_transacao":")" + transacao + R"(","pfi_cd_forma_recebimento":)" +
           std::to_string(forma) + R"(,"ITEM_PRAZOS_ID":")" + prazos + R"("})";
}

std::string itens(int programa, const std::vector<std::string>& lista) {
    std::string objs;
    for (const auto& i : lista) objs += (objs.empty() ? "" : ",") + i;
    return R"({"RET":0,"OBJ":{"prf_cd_prazo_fidelidade":)" + std::to_string(programa) +
           R"(},"ITENS":{"RET":0,"OBJ":[)" + objs + "]}}";
}

// A row the site's other programs keep (item 0) and the previous cycle's mapping.
constexpr const char* kMapeamentoAnterior =
    "insert into integracao_prazo (pfi_cd_prazo_fidelidade_item, inp_ds_descricao) values "
    "(0, 'manual'), (900, 'anterior'), (901, 'anterior')";
// The empty third argument of array_to_string prints a null as an empty field; without it nulls
// would be skipped and later columns would shift left. Eleven columns give ten bars, so
// "0||||||manual||||" is item 0 with only its seventh column, the description, filled. Ordering by
// item keeps the text stable between runs.
constexpr const char* kMapeamento =
    "select string_agg(array_to_string(array[pfi_cd_prazo_fidelidade_item::text, "
    "inp_cd_integracao::text, inp_cd_tipo_fidelidade::text, inp_pra_ds_referencia, "
    "inp_pra_ds_tipo, inp_ds_tipo_pagamento, inp_ds_descricao, inp_ds_id_envio, "
    "inp_cd_id_envio::text, inp_ds_descricao_envio, inp_ds_ordem], '|', ''), ';' order by "
    "pfi_cd_prazo_fidelidade_item) from integracao_prazo";
constexpr const char* kMapeamentoAnteriorLido =
    "0||||||manual||||;900||||||anterior||||;901||||||anterior||||";

class LoyaltyTermMapping : public StepTest {
  protected:
    // The base SetUp comes first because the inserts and depara_ use what it prepares. depara_ is
    // optional so that it can be built here, and it holds a pointer into h_.dmp, so it must not be
    // used after h_ is gone.
    void SetUp() override {
        StepTest::SetUp();
        conn_.exec(kPrazos);
        conn_.exec(kMapeamentoAnterior);
        depara_.emplace(&h_.dmp.JsonConnection1);
    }
    void rodar() { PrazoFidelidade(h_.dmp, *depara_)(); }
    // Answers the item request of one programme; the list itself is routed separately under the
    // same path without a number.
    void programa(int n, Reply resposta) {
        standin_.route("GET", "PRAZO_FIDELIDADE/" + std::to_string(n), std::move(resposta));
    }
    std::optional<service::TwsTalvery::Tdm_depara> depara_;
};

// Two programmes with three items cover the mapped and the unmapped case of each column, and also
// show that the earlier rows 900 and 901 are replaced while item 0 stays.
TEST_F(LoyaltyTermMapping, EachItemBecomesOneRowOfMappedTermsKindsAndCodes) {
    standin_.route("GET", "PRAZO_FIDELIDADE", Reply::json(programas({1, 2})));
    programa(1, Reply::json(itens(1, {item(101, 1, "007", "1", 2, "501,502"),
                                      item(102, 2, "A1", "9", 9, "999")})));
    programa(2, Reply::json(itens(2, {item(201, 3, "12", "0", 4, "")})));

    rodar();

    // Item 101 traces the full mapping: terms "501,502" become "01,02", payment kind 2 becomes
    // CARTÃO, transaction "1" becomes C, and the two together read "Cartão Crédito". The code to
    // send is kept twice, as the text "007" and as the number 7. For item 102 the text "A1" has no
    // number and gives 0, term 999 is unknown and leaves the field empty, and the unmapped kinds
    // stay 9.
    EXPECT_EQ(valor(kMapeamento),
              "0||||||manual||||;"
              "101|10|20|01,02|CARTÃO|C|Cartão Crédito|007|7|envio 101|1;"
              "102|10|20||9|9|9 |A1|0|envio 102|2;"
              "201|20|40||DINHEIRO|T|Dinheiro |12|12|envio 201|3")
        << h_.logText();
    EXPECT_EQ(relatosDeErro(), 0u);
    const auto pedidos = standin_.received("GET", "PRAZO_FIDELIDADE/1");
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].field("prfCdPrazoFidelidade"), "1");
    for (const char* linha :
         {"PrazoFidelidade", "PRAZOFIDELIDADE/CONSULTAR: {", "PRAZOFIDELIDADE - Processar: Clube 1",
          "PRAZOFIDELIDADE - Processar: Clube 2", "PRAZOFIDELIDADE/CONSULTAR_ITEM: {"}) {
        EXPECT_GE(contaLog(linha), 1u) << linha;
    }
    // One insert is logged per item, three in all; the next check pins the full values of item
    // 101, where the numeric code is unquoted and the order is a quoted text.
    EXPECT_EQ(contaLog("PRAZOFIDELIDADE - sql: insert into integracao_prazo"), 3u);
    EXPECT_EQ(contaLog("values (101, 10, 20, '01,02', 'CARTÃO', 'C', 'Cartão Crédito', '007', 7, "
                       "'envio 101', '1')"),
              1u);
}

// An empty list is an answer, so rows 900 and 901 go although nothing replaces them. Item 0 is
// outside the step's range and stays.
TEST_F(LoyaltyTermMapping, AnEmptyListThatArrivedEmptiesThePositiveItems) {
    standin_.route("GET", "PRAZO_FIDELIDADE", Reply::json(programas({})));

    rodar();

    EXPECT_EQ(valor(kMapeamento), "0||||||manual||||");
}

// What goes wrong, and how the step ends: quietly, by the error log ending the process, or with
// the mapping the site database refuses left out (logged and reported) and the cycle going on.
enum class Fim { Quieto, FimDoProcesso, Recusado };

// lista answers the programme list and terceiro the items of programme 3. Where the list itself
// fails, terceiro is a valid empty reply, so the outcome can only come from the list.
struct CasoFalha {
    const char* nome;
    Reply lista;
    Reply terceiro;
    Fim fim;
};

class LoyaltyTermMappingFailure : public LoyaltyTermMapping,
                                  public ::testing::WithParamInterface<CasoFalha> {};

// Programmes 1 and 2 answer properly, so a failure at the third comes after usable items were
// already fetched. Finding the old rows intact then proves that no part of the new mapping was
// kept.
TEST_P(LoyaltyTermMappingFailure, LeavesThePreviousMappingWhole) {
    // The third programme's terms are two codes that together pass the column's width.
    conn_.exec(
        "insert into prazos (idt, codpra) values (503, repeat('x', 60)), "
        "(504, repeat('y', 60))");
    standin_.route("GET", "PRAZO_FIDELIDADE", GetParam().lista);
    programa(1, Reply::json(itens(1, {item(101, 1, "1", "1", 2, "501")})));
    programa(2, Reply::json(itens(2, {item(201, 1, "2", "1", 2, "502")})));
    programa(3, GetParam().terceiro);

    switch (GetParam().fim) {
        case Fim::Quieto:
            EXPECT_NO_THROW(rodar());
            break;
        case Fim::FimDoProcesso:
            EXPECT_THROW(rodar(), service::ProcessEnded);
            break;
        case Fim::Recusado:
            EXPECT_NO_THROW(rodar());
            EXPECT_EQ(contaLog("Registro recusado pelo banco do site, deixado de fora: "), 1u);
            break;
    }

    EXPECT_EQ(valor(kMapeamento), kMapeamentoAnteriorLido) << h_.logText();
    // Only the quiet ending goes unreported; a server error and a refused mapping each send
    // exactly one report. The transaction check after it holds for the thrown ending as well, so
    // the exception must not leave one open.
    EXPECT_EQ(relatosDeErro(), GetParam().fim == Fim::Quieto ? 0u : 1u);
    EXPECT_FALSE(h_.dmp.Conect.inTransaction());
}

// A reply with a non-zero RET ends the step quietly, while a status 500 ends the process, for the
// list and for a programme alike. In the last case terms 503 and 504 map to 60 characters each,
// which with the comma make 121, and the table refuses the row.
INSTANTIATE_TEST_SUITE_P(
    Casos, LoyaltyTermMappingFailure,
    ::testing::Values(CasoFalha{"ListaRecusada", Reply::json(R"({"RET":1})"),
                                Reply::json(itens(3, {})), Fim::Quieto},
                      CasoFalha{"ListaComErroDoServidor", Reply::text("falhou", 500),
                                Reply::json(itens(3, {})), Fim::FimDoProcesso},
                      CasoFalha{"TerceiroComErroDoServidor", Reply::json(programas({1, 2, 3})),
                                Reply::text("falhou", 500), Fim::FimDoProcesso},
                      CasoFalha{"TerceiroRecusado", Reply::json(programas({1, 2, 3})),
                                Reply::json(R"({"RET":2})"), Fim::Quieto},
                      CasoFalha{"TerceiroNaoCabeNaTabela", Reply::json(programas({1, 2, 3})),
                                Reply::json(itens(3, {item(301, 1, "3", "1", 2, "503,504")})),
                                Fim::Recusado}),
    [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
}  // namespace talvery::sync::test
