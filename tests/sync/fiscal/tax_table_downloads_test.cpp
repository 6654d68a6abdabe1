// The tax-table steps against PostgreSQL and the stand-in: the version-gated NCM and ANP
// replacements, the mirrored full lists, the SEFAZ parameters and single CFOP records.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "service/process_end.hpp"
#include "sync/common/step_fixture.hpp"
#include "sync/fiscal/tabelas_fiscais.hpp"

namespace talvery::sync::test {
namespace {

using standin::Fault;
using standin::Reply;

// One of the two tables replaced whole on a new version.
struct Versionada {
    // Becomes the test's name suffix, such as Ncm, so it may hold only letters, digits and
    // underscores and must differ from the other rows' names.
    const char* nome;
    // A factory rather than the step itself: calling it with the module returns a Step, and
    // calling that runs the download. Hence the two pairs of parentheses wherever it is used.
    Step (*passo)(service::Tdmp&);
    const char* rotinaVersao;
    const char* funcaoVersao;
    const char* rotinaLista;
    const char* funcaoLista;
    // Spliced into the SQL as a column name of empresa, so it must be a plain identifier and not a
    // value in quotes.
    const char* colunaVersao;
    // Executed exactly as it stands, so it must be a complete statement that names its table.
    const char* antiga;    // the stored row, as an INSERT's values
    const char* lista;     // the cloud's list of two records
    // Must yield a single value in a fixed order, because the tests compare it as one string. The
    // ORDER BY inside string_agg gives that order whatever order the rows were written in.
    const char* conteudo;  // the SQL that lists the table's rows
    const char* depois;    // its result after the new list
};

// The list arrives in descending code order while the expected text is ascending, so the result
// depends on the query's order and not on arrival. The federal rate lands in aliqnac and reads
// back with four decimals: 13.45 becomes 13.4500. Code 11111111 is not in the list, so its absence
// from the result shows that the old row was deleted.
const Versionada kNcm{
    "Ncm",
    &AtualizaImpostoNcm,
    "IMPOSTO_NCM",
    "CONSULTAR_VERSAO",
    "IMPOSTO_NCM",
    "CONSULTAR_POR_UF",
    "unn_ds_versao_ibpt",
    "insert into ibpt values ('11111111', 1, 2, 3)",
    R"({"RET":0,"OBJ":[{"INC_DS_NCM":"27101259","INC_VL_PR_IMPOSTO_FEDERAL":13.45,)"
    R"("INC_VL_PR_IMPOSTO_ESTADUAL":18,"INC_VL_PR_IMPOSTO_MUNICIPAL":0},)"
    R"({"INC_DS_NCM":"22021000","INC_VL_PR_IMPOSTO_FEDERAL":9.2,)"
    R"("INC_VL_PR_IMPOSTO_ESTADUAL":17,"INC_VL_PR_IMPOSTO_MUNICIPAL":0}]})",
    "select string_agg(ncm || ':' || aliqnac, ',' order by ncm) from ibpt",
    "22021000:9.2000,27101259:13.4500"};

// Only the codes are compared here; the product descriptions are sent but not checked. The old
// code 999999999 must be gone after the replacement.
const Versionada kAnp{
    "Anp",
    &AtualizaANP,
    "VERSAO",
    "CONSULTAR_VERSAO_ANP",
    "PRODUTO",
    "COMBOBOX_ANP",
    "unn_ds_versao_anp",
    "insert into anp values ('999999999', 'Antigo')",
    R"({"RET":0,"OBJ":[{"ANP_DS_CODIGO_ANP":"320102001","ANP_DS_PRODUTO":"GASOLINA C"},)"
    R"({"ANP_DS_CODIGO_ANP":"820101034","ANP_DS_PRODUTO":"OLEO DIESEL S10"}]})",
    "select string_agg(anp_ds_codigo_anp, ',' order by anp_ds_codigo_anp) from anp",
    "320102001,820101034"};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name in its
// messages. Without it the struct would be shown as raw bytes.
void PrintTo(const Versionada& v, std::ostream* os) { *os << v.nome; }

class TabelaVersionada : public StepTest, public ::testing::WithParamInterface<Versionada> {
  protected:
    // Each test starts with one old row, version v1 and a list reply ready to serve. The version
    // reply is not set here, so a test calls versaoNaNuvem before executar.
    void SetUp() override {
        StepTest::SetUp();
        const Versionada& v = GetParam();
        conn_.exec(v.antiga);
        // The company name is a baseline for the test that changes it during the download.
        conn_.exec(std::string("update empresa set ") + v.colunaVersao + " = 'v1', nome = 'Posto'");
        standin_.routine(v.rotinaLista, v.funcaoLista, Reply::json(v.lista));
    }
    // Takes the whole JSON body, not just the version, so that a test can also send a reply
    // without the VERSAO member.
    void versaoNaNuvem(const std::string& resposta) {
        standin_.routine(GetParam().rotinaVersao, GetParam().funcaoVersao, Reply::json(resposta));
    }
    std::string conteudo() { return valor(GetParam().conteudo); }
    std::string versao() {
        return valor(std::string("select ") + GetParam().colunaVersao + " from empresa");
    }
    std::size_t pedidosDaLista() const {
        return standin_.count("POST",
                              std::string(GetParam().rotinaLista) + "/" + GetParam().funcaoLista);
    }
    void executar() { GetParam().passo(h_.dmp)(); }
};

TEST_P(TabelaVersionada, TheSameVersionAsksNothingMoreAndWritesNothing) {
    const std::string antes = conteudo();
    versaoNaNuvem(R"({"RET":0,"VERSAO":"v1"})");
    executar();
    EXPECT_EQ(pedidosDaLista(), 0u);
    EXPECT_EQ(conteudo(), antes);
    // The content comparison cannot see the version being written again as the same v1. The
    // statement log does show it.
    EXPECT_TRUE(logged("delete").empty());
    EXPECT_TRUE(logged("update").empty());
}

// The stored v1 and the cloud's V1 must compare as different. A comparison that ignored case would
// leave the old table in place.
TEST_P(TabelaVersionada, AVersionDifferingOnlyInCaseIsANewVersion) {
    versaoNaNuvem(R"({"RET":0,"VERSAO":"V1"})");
    executar();
    EXPECT_EQ(conteudo(), GetParam().depois);
    EXPECT_EQ(versao(), "V1");
}

TEST_P(TabelaVersionada, AReplyWithoutAVersionWhileNoneIsStoredReplacesNothing) {
    // Null in the column and no VERSAO in the reply both mean that no version is known. The two
    // must not count as a change, or the table would be replaced on every such reply.
    conn_.exec(std::string("update empresa set ") + GetParam().colunaVersao + " = null");
    const std::string antes = conteudo();
    versaoNaNuvem(R"({"RET":0})");
    executar();
    EXPECT_EQ(pedidosDaLista(), 0u);
    EXPECT_EQ(conteudo(), antes);
}

// The new rows and the new version go together, and only the version's column is written: a
// change another program made to the company row meanwhile stays.
TEST_P(TabelaVersionada, ANewVersionReplacesTheTableAndStoresTheVersionAlone) {
    versaoNaNuvem(R"({"RET":0,"VERSAO":"v2"})");
    const Versionada& v = GetParam();
    // The handler runs while the step waits for the list, after it has learned of v2 and before it
    // stores it. If the step wrote back a whole company row read earlier, the name would return to
    // Posto and the check below would fail. The reference v points at the test parameter, which
    // outlives the handler's use.
    standin_.routine(v.rotinaLista, v.funcaoLista, [this, &v](const standin::ReceivedRequest&) {
        conn_.exec("update empresa set nome = 'Posto Novo'");
        return Reply::json(v.lista);
    });
    executar();
    EXPECT_EQ(conteudo(), v.depois);
    EXPECT_EQ(versao(), "v2");
    EXPECT_EQ(valor("select nome from empresa"), "Posto Novo");
    EXPECT_FALSE(h_.dmp.Conect.inTransaction());
    EXPECT_EQ(relatosDeErro(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Tabelas, TabelaVersionada, ::testing::Values(kNcm, kAnp),
                         [](const auto& info) { return std::string(info.param.nome); });

struct FalhaLista {
    const char* nome;
    Reply resposta;
    // False only for the refusal, a well-formed reply with a nonzero RET: the step then returns
    // normally and reports nothing.
    bool erro;  // the failure reaches the error log, which reports it and ends the process
};

void PrintTo(const FalhaLista& f, std::ostream* os) { *os << f.nome; }

class ListaVersionadaFalha
    : public StepTest,
      public ::testing::WithParamInterface<std::tuple<Versionada, FalhaLista>> {};

// A list download that fails or is refused leaves the table and the stored version as they were;
// a failure reaches the error log, which reports it and ends the process.
TEST_P(ListaVersionadaFalha, LeavesTheTableAndTheVersionAsTheyWere) {
    // The lambda below captures v, a structured binding, which standard C++ allows from C++20 on.
    const auto& [v, falha] = GetParam();
    conn_.exec(v.antiga);
    conn_.exec(std::string("update empresa set ") + v.colunaVersao + " = 'v1'");
    const std::string antes = valor(v.conteudo);
    // The version has to be new here. With v1 the step would not ask for the list, and the checks
    // would pass without touching the failure.
    standin_.routine(v.rotinaVersao, v.funcaoVersao, Reply::json(R"({"RET":0,"VERSAO":"v2"})"));
    standin_.routine(v.rotinaLista, v.funcaoLista, falha.resposta);

    EXPECT_EQ(terminou([&] { v.passo(h_.dmp)(); }), falha.erro);
    EXPECT_EQ(valor(v.conteudo), antes);
    EXPECT_EQ(valor(std::string("select ") + v.colunaVersao + " from empresa"), "v1");
    EXPECT_FALSE(h_.dmp.Conect.inTransaction());
    EXPECT_EQ(relatosDeErro() > 0, falha.erro);
}

// Combine pairs each table with each failure: two tables and three replies make six tests.
INSTANTIATE_TEST_SUITE_P(
    Falhas, ListaVersionadaFalha,
    ::testing::Combine(
        ::testing::Values(kNcm, kAnp),
        ::testing::Values(
            FalhaLista{"Erro500", Reply::text("falhou", 500), true},
            FalhaLista{"CorpoQuebrado", Reply::json("{}").failing(Fault::NotJson), true},
            FalhaLista{"Recusada", Reply::json(R"({"RET":2,"MEN":"negado"})"), false})),
    [](const auto& info) {
        // Both names are needed for uniqueness, since each failure occurs once per table:
        // Ncm_Erro500 and Anp_Erro500.
        return std::string(std::get<0>(info.param).nome) + "_" + std::get<1>(info.param).nome;
    });

using ListasCompletas = StepTest;

// Texts {1, 2} from the cloud against {1, 3} stored: 2 inserted, 1 rewritten only when its text
// differs, 3 deleted.
TEST_F(ListasCompletas, IcmsTextsAreInsertedUpdatedWhenChangedAndDeleted) {
    // The first pass sends the stored text unchanged, the second a revised one. Both rebuild the
    // table first, so the second pass does not start from the rows the first one left.
    for (const bool mudou : {false, true}) {
        conn_.exec("delete from tribut_icms_inf_comp");
        conn_.exec("insert into tribut_icms_inf_comp values (1, 10, 'Texto um'), (3, 30, 'Tres')");
        // Drops the statements of the pass before, so that the UPDATE count below belongs to this
        // pass alone.
        log_.clear();
        const std::string texto1 = mudou ? "Texto um revisto" : "Texto um";
        standin_.routine("TALVERY_PDV", "CONSULTAR_TRIBUT_ICMS_INF_COMP",
                         Reply::json(R"({"RET":0,"OBJ":[{"TII_CD_TRIBUT_ICMS_INF_COMP":1,)"
                                     R"("TII_CD_PRODUTO_TRIBUT_ICMS":10,)"
                                     R"("TII_DS_INFORMACAO_COMPLEMENTAR":")" +
                                     texto1 +
                                     R"("},{"TII_CD_TRIBUT_ICMS_INF_COMP":2,)"
                                     R"("TII_CD_PRODUTO_TRIBUT_ICMS":20,)"
                                     R"("TII_DS_INFORMACAO_COMPLEMENTAR":"Dois"}]})"));
        AtualizaTributIcmsInfComp(h_.dmp)();
        EXPECT_EQ(valor("select string_agg(tii_cd_tribut_icms_inf_comp || ':' ||"
                        " tii_ds_informacao_complementar, ',' order by "
                        "tii_cd_tribut_icms_inf_comp) from tribut_icms_inf_comp"),
                  "1:" + texto1 + ",2:Dois");
        // The table's content looks right whether or not an unchanged row was rewritten, so the
        // statements are counted: none for the same text, one for the revised text. The insertion
        // of 2 and the deletion of 3 do not enter this count.
        EXPECT_EQ(logged("UPDATE tribut_icms_inf_comp").size(), mudou ? 1u : 0u);
    }
    EXPECT_EQ(relatosDeErro(), 0u);
}

// An empty list empties the table; a refused one, or one whose body is no JSON, deletes nothing.
struct CasoCbs {
    const char* nome;
    Reply resposta;
    // The codes left in the table, ascending and joined with commas; an empty string means no
    // rows.
    const char* restam;
};

void PrintTo(const CasoCbs& c, std::ostream* os) { *os << c.nome; }

class ClassificacoesCbsIbs : public StepTest, public ::testing::WithParamInterface<CasoCbs> {};

TEST_P(ClassificacoesCbsIbs, AnEmptyListDeletesEveryRowAndARefusedOneNone) {
    conn_.exec(
        "insert into cbs_ibs_classificacao_tributaria (cct_cd_cbs_ibs_classi_tributaria,"
        " cct_vl_aliquota_cbs) values (4, 0.9), (6, 0.1)");
    standin_.route("GET", "CBS_IBS/PDV", GetParam().resposta);
    // Whether the process ends is not checked here, so the result of terminou is dropped. The rows
    // and the closed transaction are checked in every case.
    terminou([&] { AtualizaCbsIbsClasTribut(h_.dmp)(); });
    // string_agg over no rows gives null; coalesce turns it into the empty string that the Vazia
    // case expects.
    EXPECT_EQ(valor("select coalesce(string_agg(cct_cd_cbs_ibs_classi_tributaria::text, ','"
                    " order by cct_cd_cbs_ibs_classi_tributaria), '') from "
                    "cbs_ibs_classificacao_tributaria"),
              GetParam().restam);
    EXPECT_FALSE(h_.dmp.Conect.inTransaction());
}

// The stored codes are 4 and 6. A list naming only 6 deletes 4, and an empty OBJ deletes both. The
// refusal has no OBJ at all, and that must not be taken for an empty list.
INSTANTIATE_TEST_SUITE_P(
    Respostas, ClassificacoesCbsIbs,
    ::testing::Values(CasoCbs{"Vazia", Reply::json(R"({"RET":0,"OBJ":[]})"), ""},
                      CasoCbs{
                          "UmaReescrita",
                          Reply::json(R"({"RET":0,"OBJ":[{"CCT_CD_CBS_IBS_CLASSI_TRIBUTARIA":6,)"
                                      R"("CCT_VL_ALIQUOTA_CBS":0.25}]})"),
                          "6"},
                      CasoCbs{"Recusada", Reply::json(R"({"RET":2,"MEN":"negado"})"), "4,6"},
                      CasoCbs{"NaoJson", Reply::json("{}").failing(Fault::NotJson), "4,6"},
                      CasoCbs{"Erro500", Reply::text("falhou", 500), "4,6"}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST_F(ListasCompletas, EveryListedClassificationIsRewritten) {
    conn_.exec(
        "insert into cbs_ibs_classificacao_tributaria (cct_cd_cbs_ibs_classi_tributaria,"
        " cct_vl_aliquota_cbs) values (6, 0.1)");
    standin_.route("GET", "CBS_IBS/PDV",
                   Reply::json(R"({"RET":0,"OBJ":[{"CCT_CD_CBS_IBS_CLASSI_TRIBUTARIA":6,)"
                               R"("CCT_VL_ALIQUOTA_CBS":0.25}]})"));
    AtualizaCbsIbsClasTribut(h_.dmp)();
    // The code stays 6 and only the rate differs, 0.1 stored against 0.25 sent, so this value
    // shows that the row was written and not merely kept.
    EXPECT_EQ(valor("select cct_vl_aliquota_cbs from cbs_ibs_classificacao_tributaria"), "0.2500");
    EXPECT_EQ(contaLog("AtualizaCbsIbsClasTribut retorno: "), 1u);
}

TEST_F(ListasCompletas, AnEmptyTaxRuleListOverAnEmptyTableRunsNoStatement) {
    TributoCfop(h_.dmp)();
    // The message after the assertion is evaluated only when the assertion fails, so front() is
    // not called on an empty log.
    EXPECT_TRUE(log_.empty()) << log_.front();
    // Shows that the step did ask for the list; otherwise an empty statement log could also mean
    // that it stopped early.
    ASSERT_EQ(standin_.count("GET", "TRIBUTO_CFOP/PDV/1"), 1u);
    EXPECT_EQ(contaLog("TributoCfop - Retorno: "), 1u);
}

// A rule is rewritten only when one of its three references changed; a rule the list lacks
// goes, and an empty list empties a table that holds rules.
TEST_F(ListasCompletas, ATaxRuleIsRewrittenOnlyWhenAReferenceChanged) {
    // Rule 1 comes back with the same three references and only a new rate, so it keeps 18. Rule 2
    // moves from CFOP 41 to 42 and takes the new rate of 12 with it. Rule 3 is not listed and
    // goes, and rule 4 is inserted.
    conn_.exec(
        "insert into tributo_cfop (tcf_cd_tributo_cfop, tcf_cd_cfop,"
        " tcf_cd_produto_tributo_icms, tcf_cd_produto_tributo_pis_cof,"
        " pti_vl_pr_icms_saida) values (1, 41, 5, 6, 18), (2, 41, 5, 6, 18), (3, 41, 5, 6, 18)");
    standin_.route(
        "GET", "TRIBUTO_CFOP/PDV/{unidadeNegocio}",
        Reply::json(R"({"RET":0,"OBJ":[)"
                    R"({"TCF_CD_TRIBUTO_CFOP":1,"TCF_CD_CFOP":41,"TCF_CD_PRODUTO_TRIBUTO_ICMS":5,)"
                    R"("TCF_CD_PRODUTO_TRIBUTO_PIS_COF":6,"PTI_VL_PR_ICMS_SAIDA":12},)"
                    R"({"TCF_CD_TRIBUTO_CFOP":2,"TCF_CD_CFOP":42,"TCF_CD_PRODUTO_TRIBUTO_ICMS":5,)"
                    R"("TCF_CD_PRODUTO_TRIBUTO_PIS_COF":6,"PTI_VL_PR_ICMS_SAIDA":12},)"
                    R"({"TCF_CD_TRIBUTO_CFOP":4,"TCF_CD_CFOP":41,"TCF_CD_PRODUTO_TRIBUTO_ICMS":5,)"
                    R"("TCF_CD_PRODUTO_TRIBUTO_PIS_COF":6,"PTI_VL_PR_ICMS_SAIDA":12}]})"));
    TributoCfop(h_.dmp)();
    EXPECT_EQ(valor("select string_agg(tcf_cd_tributo_cfop || ':' || tcf_cd_cfop || ':' ||"
                    " pti_vl_pr_icms_saida, ',' order by tcf_cd_tributo_cfop) from tributo_cfop"),
              "1:41:18.0000,2:42:12.0000,4:41:12.0000");

    // Replaces the reply set above. The table holds rules 1, 2 and 4 at this point, so the empty
    // list has rows to delete.
    standin_.route("GET", "TRIBUTO_CFOP/PDV/{unidadeNegocio}",
                   Reply::json(R"({"RET":0,"OBJ":[]})"));
    TributoCfop(h_.dmp)();
    EXPECT_EQ(count("tributo_cfop"), 0);
}

using Sefaz = StepTest;

// The state's production and test rows, each matched by state and environment; a row stored
// with identifier 0 is updated, not inserted a second time; another state's row stays; the
// CSRT code reaches no log line.
TEST_F(Sefaz, EachRowIsMatchedByStateAndEnvironment) {
    // The state goes into the request path, which is why the requests are looked up under
    // PARAMETROS_SEFAZ/SP below.
    conn_.exec("update empresa set estado = 'SP'");
    conn_.exec(
        "insert into parametros_sefaz (psf_cd_parametros_sefaz, psf_ds_uf, psf_bl_producao,"
        " psf_bl_nfe_sincrono) values (0, 'SP', true, false), (9, 'RJ', true, false)");
    standin_.route(
        "GET", "PARAMETROS_SEFAZ/{uf}",
        Reply::json(R"({"RET":0,"OBJ":[)"
                    R"({"PSF_CD_PARAMETROS_SEFAZ":3,"PSF_DS_UF":"SP","PSF_BL_PRODUCAO":true,)"
                    R"("PSF_BL_NFE_SINCRONO":true,"PSF_DS_HASH_CSRT":"HASH-PRODUCAO-77"},)"
                    R"({"PSF_CD_PARAMETROS_SEFAZ":4,"PSF_DS_UF":"SP","PSF_BL_PRODUCAO":false,)"
                    R"("PSF_BL_NFE_SINCRONO":false,"PSF_DS_HASH_CSRT":"HASH-TESTE-88"}]})"));
    // The first cycle turns identifier 0 into 3 and inserts the test row 4. The second meets both
    // rows already stored and must add no duplicates.
    for (int ciclo = 0; ciclo < 2; ++ciclo) ParametrosSefaz(h_.dmp)();

    // PostgreSQL sorts false before true, so SP's test row precedes its production row. The RJ row
    // has no hash; without coalesce the whole concatenation would be null and string_agg would
    // leave that row out.
    EXPECT_EQ(valor("select string_agg(psf_ds_uf || psf_bl_producao::text || ':' ||"
                    " psf_cd_parametros_sefaz || ':' || psf_bl_nfe_sincrono::text || ':' ||"
                    " coalesce(psf_ds_hash_csrt, ''), ',' order by psf_ds_uf, psf_bl_producao) "
                    "from parametros_sefaz"),
              "RJtrue:9:false:,SPfalse:4:false:HASH-TESTE-88,SPtrue:3:true:HASH-PRODUCAO-77");
    const auto pedidos = standin_.received("GET", "PARAMETROS_SEFAZ/SP");
    EXPECT_EQ(pedidos.size(), 2u);
    // Proves that the step logged its return line in both cycles, so the search for the codes
    // below has those lines to look through.
    EXPECT_EQ(contaLog("ParametrosSefaz - Retorno: "), 2u);
    for (const auto& m : mensagens()) {
        EXPECT_EQ(m.find("HASH-PRODUCAO-77"), std::string::npos) << m;
        EXPECT_EQ(m.find("HASH-TESTE-88"), std::string::npos) << m;
    }
    EXPECT_EQ(relatosDeErro(), 0u);
}

// One CFOP record per walk call, each in a transaction of its own.
struct CasoCfop {
    const char* nome;
    Tmd5 tipo;
    int id;
    Reply resposta;
    // Each row is written as identifier, description and MD5 joined with colons, such as
    // 41:5102:a; an empty string means no rows.
    const char* depois;  // the stored codes afterwards
    // Drives three checks at once: with an error the call confirms nothing, the process ends and
    // an error is reported.
    bool erro;
};

void PrintTo(const CasoCfop& c, std::ostream* os) { *os << c.nome; }

class ConsultarCfop : public StepTest, public ::testing::WithParamInterface<CasoCfop> {};

TEST_P(ConsultarCfop, WritesTheRecordByItsOperation) {
    const CasoCfop& c = GetParam();
    conn_.exec("insert into cfop (cfo_cd_cfop, cfo_ds_cfop, cfo_ds_md5) values (41, '5102', 'a')");
    standin_.routine("CFOP", "CONSULTAR_ITEM", c.resposta);
    // Starts false and is assigned only if the call returns, so it stays false when the process
    // end cuts the call short.
    bool confirmou = false;
    const bool fim = terminou([&] { confirmou = consultar_cfop(h_.dmp)(c.id, c.tipo); });
    EXPECT_EQ(valor("select coalesce(string_agg(cfo_cd_cfop || ':' || cfo_ds_cfop || ':' ||"
                    " cfo_ds_md5, ',' order by cfo_cd_cfop), '') from cfop"),
              c.depois);
    EXPECT_EQ(confirmou, !c.erro);
    EXPECT_EQ(fim, c.erro);
    EXPECT_EQ(relatosDeErro() > 0, c.erro);
    EXPECT_FALSE(h_.dmp.Conect.inTransaction());
}

// Both Exclui replies carry no OBJ, so the row to delete comes from the identifier passed in.
// Deleting 77, which is not stored, is still confirmed and leaves 41 alone. Altera changes only
// the MD5, from a to c. The two failing replies, one for an insertion and one for an update, leave
// the row as it was.
INSTANTIATE_TEST_SUITE_P(
    Operacoes, ConsultarCfop,
    ::testing::Values(
        CasoCfop{"Inclui", Tmd5::_INSERT, 42,
                 Reply::json(R"({"RET":0,"OBJ":{"CFO_CD_CFOP":42,"CFO_DS_CFOP":"5405",)"
                             R"("CFO_DS_MD5":"b","CFO_CD_CFOP_LOCAL":7}})"),
                 "41:5102:a,42:5405:b", false},
        CasoCfop{"Altera", Tmd5::_UPDATE, 41,
                 Reply::json(R"({"RET":0,"OBJ":{"CFO_CD_CFOP":41,"CFO_DS_CFOP":"5102",)"
                             R"("CFO_DS_MD5":"c"}})"),
                 "41:5102:c", false},
        CasoCfop{"Exclui", Tmd5::_DELETE, 41, Reply::json(R"({"RET":0})"), "", false},
        CasoCfop{"ExcluiAusente", Tmd5::_DELETE, 77, Reply::json(R"({"RET":0})"), "41:5102:a",
                 false},
        CasoCfop{"RespostaQuebrada", Tmd5::_INSERT, 42, Reply::json("{}").failing(Fault::NotJson),
                 "41:5102:a", true},
        CasoCfop{"Erro500", Tmd5::_UPDATE, 41, Reply::text("falhou", 500), "41:5102:a", true}),
    [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
}  // namespace talvery::sync::test
