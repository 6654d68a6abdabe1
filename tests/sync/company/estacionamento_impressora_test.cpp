// The parking-control and print-trigger downloads against PostgreSQL and the stand-in: the
// whole replacement of the control and its bands, the failed deletion rolled back, and the
// trigger's product links.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "service/process_end.hpp"
#include "standin/cloud_standin.hpp"
#include "sync/common/step_fixture.hpp"
#include "sync/company/consultar_impressora_disparo.hpp"
#include "sync/company/controle_estacionamento_consultar_item.hpp"

namespace talvery::sync::test {
namespace {

using standin::Reply;

constexpr const char* kControle =
    R"({"RET":0,"OBJ":{"CRE_CD_CONTROLE_ESTACIONAMENTO":7,"CRE_CD_PRODUTO":9,"CRE_DS_MD5":"m7",)"
    R"("PRO_DS_PRODUTO":"Estacionamento","ITENS":[)"
    R"({"CRT_CD_CONTROLE_EST_TEMPO":1,"CRT_CD_CONTROLE_ESTACIONAMENTO":7,"CRT_CD_DE":0,)"
    R"("CRT_CD_ATE":30,"CRT_VL_VALOR":5.5},)"
    R"({"CRT_CD_CONTROLE_EST_TEMPO":2,"CRT_CD_CONTROLE_ESTACIONAMENTO":7,"CRT_CD_DE":31,)"
    R"("CRT_CD_ATE":60,"CRT_VL_VALOR":9}]}})";

class EstacionamentoTest : public StepTest {
  protected:
    // The stored control has number 3 while kControle brings 7, so a step that touched just the
    // row with the downloaded number would leave 3 behind and fail the update test. Both controls
    // name product 9, inserted first.
    void SetUp() override {
        StepTest::SetUp();
        conn_.exec("insert into produtos (idt, codpro) values (9, '00009')");
        // A control stored before, with its bands.
        conn_.exec(
            "insert into controle_estacionamento (cre_cd_controle_estacionamento, "
            "cre_cd_produto, cre_ds_md5) values (3, 9, 'velho')");
        conn_.exec(
            "insert into controle_estacionamento_tempo (crt_cd_controle_est_tempo, "
            "crt_cd_controle_estacionamento, crt_cd_de, crt_cd_ate, crt_vl_valor) values "
            "(90, 3, 0, 10, 1), (91, 3, 11, 20, 2)");
    }
    bool baixar(int id, Tmd5 tipo) {
        return controle_estacionamento_consultar_item(h_.dmp)(id, tipo);
    }
    // Without rows string_agg gives null, which valor shows as <null>. The aggregate has no order
    // by, so its text is predictable only while the table holds at most one control.
    std::string controles() {
        return valor(
            "select string_agg(cre_cd_controle_estacionamento || ':' || cre_cd_produto "
            "|| ':' || cre_ds_md5, ',') from controle_estacionamento");
    }
    // Bands are sorted by their number to keep the text stable, and amounts show two decimals: 5.5
    // reads back as 5.50.
    std::string faixas() {
        return valor(
            "select string_agg(crt_cd_controle_est_tempo || ':' || "
            "crt_cd_controle_estacionamento || ':' || crt_cd_de || '-' || crt_cd_ate || "
            "'=' || crt_vl_valor, ',' order by crt_cd_controle_est_tempo) from "
            "controle_estacionamento_tempo");
    }
};

TEST_F(EstacionamentoTest, AnUpdateLeavesExactlyTheDownloadedControlAndItsBands) {
    standin_.routine("CONTROLE_ESTACIONAMENTO", "CONSULTAR", Reply::json(kControle));

    EXPECT_TRUE(baixar(7, Tmd5::_UPDATE));

    EXPECT_EQ(controles(), "7:9:m7");
    EXPECT_EQ(faixas(), "1:7:0-30=5.50,2:7:31-60=9.00");
    const auto pedidos = standin_.received("POST", "CONTROLE_ESTACIONAMENTO/CONSULTAR");
    ASSERT_EQ(pedidos.size(), 1u);
    // The number 7 passed to the step is not sent; the stored control takes its number from the
    // reply.
    EXPECT_EQ(pedidos[0].body, "{}");
    // Neither the request nor the reply is logged.
    EXPECT_EQ(contaLog("Estacionamento"), 0u);
    EXPECT_EQ(relatosDeErro(), 0u);
}

TEST_F(EstacionamentoTest, DeletingAStoredControlTakesEveryBand) {
    EXPECT_TRUE(baixar(3, Tmd5::_DELETE));

    EXPECT_EQ(controles(), "<null>");
    EXPECT_EQ(faixas(), "<null>");
}

// A failure rolls back: the control and the bands stay, and the error log ends the process.
struct Falha {
    // Becomes part of the test's name, so it must be unique in the suite and hold only letters,
    // digits and underscores.
    const char* nome;
    int id;
    Tmd5 tipo;
    Reply resposta;
    // Text that exactly one log entry must contain; a fragment is enough, as with the quoted
    // ITENS.
    const char* erro;
};

// GoogleTest finds this overload by the argument's type and prints the name instead of the bytes
// of the struct.
void PrintTo(const Falha& f, std::ostream* os) { *os << f.nome; }

class EstacionamentoFalha : public EstacionamentoTest,
                            public ::testing::WithParamInterface<Falha> {};

TEST_P(EstacionamentoFalha, RollsBackAndReports) {
    standin_.routine("CONTROLE_ESTACIONAMENTO", "CONSULTAR", GetParam().resposta);

    EXPECT_TRUE(terminou([this] { baixar(GetParam().id, GetParam().tipo); }));

    EXPECT_EQ(controles(), "3:9:velho");
    EXPECT_EQ(faixas(), "90:3:0-10=1.00,91:3:11-20=2.00");
    EXPECT_EQ(contaLog(GetParam().erro), 1u);
    EXPECT_EQ(relatosDeErro(), 1u);
}

// The cases fail at different points: a deletion that matches nothing, since control 3 is the one
// stored; a control without its band list; and a reply whose top level is an array.
INSTANTIATE_TEST_SUITE_P(
    Casos, EstacionamentoFalha,
    ::testing::Values(Falha{"UnknownIdOnDelete", 44, Tmd5::_DELETE, Reply::json(kControle),
                            "ControleEstacionamento com ID 44 não encontrado para exclusão."},
                      Falha{"ReplyWithoutBands", 7, Tmd5::_INSERT,
                            Reply::json(R"({"RET":0,"OBJ":{"CRE_CD_CONTROLE_ESTACIONAMENTO":7,)"
                                        R"("CRE_CD_PRODUTO":9}})"),
                            "\"ITENS\""},
                      Falha{"ReplyNotAnObject", 7, Tmd5::_UPDATE, Reply::json("[1,2]"),
                            "Erro ao analisar pacote JSON de retorno."}),
    [](const auto& info) { return std::string(info.param.nome); });

class ImpressoraTest : public StepTest {
  protected:
    bool baixar(int id, Tmd5 tipo) { return consultar_impressora_disparo(h_.dmp)(id, tipo); }
    // modelo goes into the JSON unescaped, so it must hold no quote or backslash. The product list
    // sits beside OBJ, not inside it.
    void responde(const std::string& modelo) {
        standin_.routine(
            "IMPRESSORA_DISPARO", "CONSULTAR_ITEM",
            Reply::json(R"({"RET":0,"OBJ":{"IMD_CD_IMPRESSORA_DISPARO":12,"IMD_DS_PORTA":"COM2",)"
                        R"("IMD_DS_MODELO":")" +
                        modelo +
                        R"(","IMD_BL_PEDIDO_COZINHA":true,"IMD_DS_MD5":"i12"},)"
                        R"("PRODUTOS_VINCULADOS":[{"PIM_CD_PRODUTO":5,"PRO_DS_REFERENCIA":)"
                        R"("ABCDEFG"},{"PIM_CD_PRODUTO":6,"PRO_DS_REFERENCIA":"X"}]})"));
    }
    std::string impressoras() {
        return valor(
            "select string_agg(imd_cd_impressora || ':' || imd_ds_modelo || ':' || "
            "imd_bl_pedido_cozinha, ',') from impressora_disparo");
    }
    // Concatenating a null yields null and string_agg skips nulls, so without coalesce a link with
    // no product code would vanish from the text instead of showing as [null].
    std::string produtos() {
        return valor(
            "select string_agg(pmd_cd_impressora || ':[' || coalesce(pmd_ds_produto, 'null') || "
            "']', ',' "
            "order by pmd_cd_produto_impressora) from produto_impressora");
    }
};

TEST_F(ImpressoraTest, StoresThePrinterUnderTheCloudsIdentifierWithItsProducts) {
    // Another printer's link stays.
    conn_.exec("insert into produto_impressora values (1, '00001', 4)");
    responde("Epson");
    EXPECT_TRUE(baixar(12, Tmd5::_INSERT));
    EXPECT_EQ(impressoras(), "12:Epson:true");
    // The code is the five characters after the first: X gives the empty text, which the
    // generic data access stores as null.
    EXPECT_EQ(produtos(), "4:[00001],12:[BCDEF],12:[null]");
    const auto pedidos = standin_.received("POST", "IMPRESSORA_DISPARO/CONSULTAR_ITEM");
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].body, R"({"IMD_CD_IMPRESSORA_DISPARO":12})");

    // An update replaces the row and the links.
    responde("Bematech");
    EXPECT_TRUE(baixar(12, Tmd5::_UPDATE));
    EXPECT_EQ(impressoras(), "12:Bematech:true");
    // The same two links as after the insert: had the update added its own without removing the
    // old ones, printer 12 would show four.
    EXPECT_EQ(produtos(), "4:[00001],12:[BCDEF],12:[null]");

    EXPECT_TRUE(baixar(12, Tmd5::_DELETE));
    EXPECT_EQ(impressoras(), "<null>");
    EXPECT_EQ(produtos(), "4:[00001]");
    EXPECT_EQ(relatosDeErro(), 0u);
}

}  // namespace
}  // namespace talvery::sync::test
