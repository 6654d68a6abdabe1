// The terminal download against PostgreSQL and the stand-in: the terminal row, its
// configuration keys, the shift-closing hours and the mirror-screen lists, in one transaction.
#include "sync/company/pdv_consultar_item.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/cloud/dataset/json_client_dataset.hpp"
#include "service/data_modules/dm_web.hpp"
#include "service/process_end.hpp"
#include "sync/common/step_fixture.hpp"

namespace talvery::sync::test {
namespace {

using standin::Reply;

constexpr const char* kConsultaPdv = "PDV/CONSULTAR_ITEM";

// The terminal 7 ("007") as the cloud sends it: the record under OBJ, its child lists (`extra`)
// as members of the reply beside it; `registro` adds members to the record.
std::string terminal(const std::string& extra, const char* tipo = "P",
                     const std::string& registro = "") {
    // Each comma is added only when the part after it is present, so callers pass members with no
    // leading or trailing comma. With `extra` as "SAT_EQUIPAMENTO":{} the reply ends in
    // "PDV_DS_MD5":"abc"},"SAT_EQUIPAMENTO":{}}; with both parts empty it ends in "abc"}}.
    return std::string(R"({"RET":0,"OBJ":{"PDV_CD_PDV":7,"PDV_DS_PDV":"Pista 7",)") +
           R"("PDV_DS_REFERENCIA":"007","PDV_FL_TIPO":")" + tipo + R"(","PDV_DS_MD5":"abc")" +
           (registro.empty() ? "" : ",") + registro + "}" + (extra.empty() ? "" : ",") + extra +
           "}";
}

// Starts with device 5 and the altered flag off, so a change to either column shows in
// kSatEAlterado. The closing semicolon lets cases append further statements to it.
constexpr const char* kPdv7 =
    "insert into pdv (idt, codpdv, tipo, pdv_cd_sat_equipamento, pdv_bl_alterado) values "
    "(7, '007', 'P', 5, false);";
// A second terminal with closing hour 90 of its own. Both cases that read the hours expect row 90
// gone, so a download of terminal 7 replaces the whole hours table, not just the rows of 7.
constexpr const char* kPdv8 =
    "insert into pdv (idt, codpdv, tipo) values (8, '008', 'C');"
    "insert into fechamento_turno_pdv (ftp_cd_fechamento_turno_pdv, ftp_cd_turno, ftp_cd_pdv, "
    "ftp_tm_fechamento) values (90, 1, 8, '2026-04-01 06:00:00');";
// Three keys with distinct values and defaults, tied to the terminal by the text '007' and not by
// its idt. The pending flag, integracaoweb, is not set here; cases that depend on it set it in a
// later statement.
constexpr const char* kChaves =
    "insert into configpista (pdc_cd_pdv_configuracao, codpdv, chave_configuracao, "
    "valor_configuracao, valor_padrao, descricao) values (1, '007', 'A', 'v1', 'p1', 'a'), "
    "(2, '007', 'B', 'v2', 'p2', 'b'), (3, '007', 'C', 'v3', 'p3', 'c');";

// The boolean joins as the word true or false, giving results such as "5:true". A null in either
// column would make the whole result null and fail the comparison.
constexpr const char* kSatEAlterado =
    "select pdv_cd_sat_equipamento || ':' || pdv_bl_alterado from pdv where idt = 7";
// Two letters, the second being the shift-closing flag. Type "P" gives S as the first, while
// lower-case "p" gives N, so the type is compared exactly. A reply that omits
// PDV_BL_FECHAMENTO_TURNO_PDV leaves the second at N.
constexpr const char* kPista = "select pista || pdv_fl_fechamento_turno_pdv from pdv where idt = 7";
// A null description becomes empty text, because one null would turn the row's string null and
// string_agg would skip it. In the exact-key case, A arrives with only a new description and stays
// "1A=v1/p1/a"; B has a new default, so default and description both change; C is not sent and
// stays; "a" differs from "A" and is inserted as "4a=v4/p4/". Rows without a number would vanish
// from this list, so the case with unnumbered keys brings its own query.
constexpr const char* kConfiguracoes =
    "select string_agg(pdc_cd_pdv_configuracao || chave_configuracao || '=' || "
    "valor_configuracao || '/' || valor_padrao || '/' || coalesce(descricao, ''), ',' order by "
    "pdc_cd_pdv_configuracao) from configpista";
// string_agg over no rows gives null, so an empty table reads as "-". Terminal 7 with shift
// closing off expects "-" even though the reply carries an hour; with it on, both hours are
// stored.
constexpr const char* kTurnos =
    "select coalesce(string_agg(ftp_cd_fechamento_turno_pdv || ':' || ftp_cd_turno || ':' || "
    "ftp_cd_pdv || ':' || ftp_tm_fechamento, ',' order by ftp_cd_fechamento_turno_pdv), '-') from "
    "fechamento_turno_pdv";
// Shows which terminal each image is filed under. The reply marks image 51 as belonging to "008",
// yet "51:007" is expected: the downloaded terminal wins. Image 50 of 007 is replaced, and image
// 60 of 008 stays.
constexpr const char* kImagens =
    "select coalesce(string_agg(tei_cd_tela_espelho_imagem || ':' || pdv_ds_referencia, ',' "
    "order by tei_cd_tela_espelho_imagem), '-') from tela_espelho_imagem";
// The product list arrives as an object with its own RET and OBJ, and its entry names no terminal;
// it must still be filed under 007.
constexpr const char* kProdutos =
    "select coalesce(string_agg(tep_cd_tela_espelho_produto || ':' || pdv_ds_referencia, ',' "
    "order by tep_cd_tela_espelho_produto), '-') from tela_espelho_produto";
// This list arrives in the column form, names under CAM and rows of values under DAD, and must end
// up filed like the other two.
constexpr const char* kDescanso =
    "select coalesce(string_agg(ted_cd_tela_espelho_descanso || ':' || pdv_ds_referencia, ',' "
    "order by ted_cd_tela_espelho_descanso), '-') from tela_espelho_descanso";

using Verificacoes = std::vector<std::pair<const char*, const char*>>;

// One download: the site's state before it, the operation, the cloud's reply and what the database
// must hold afterwards.
struct CasoPdv {
    const char* nome;
    // SQL run before the download, possibly several statements; empty when the site starts with
    // nothing.
    std::string preparo;
    Tmd5 tipo;
    // Not read for a _DELETE, which sends no request.
    std::string resposta;
    // Pairs of a query and the text it must return.
    Verificacoes depois;
};

// Shared by the table of cases and by the two plain tests further down. Those have no parameter,
// so SetUp and baixar must not call GetParam.
class TerminalDownload : public StepTest, public ::testing::WithParamInterface<CasoPdv> {
  protected:
    void SetUp() override {
        StepTest::SetUp();
        // Built only after the base SetUp, since it takes the address of a connection inside h_
        // and a callback that logs through the same object.
        web_.emplace(&h_.dmp.JsonConnection1,
                     [this](const std::string& t) { h_.dmp.logErroRetorno(t); });
    }
    // The step is called in two stages: the first binds the data module and the hours dataset, the
    // second takes the terminal's id and the operation.
    bool baixar(int id, Tmd5 tipo) {
        return pdv_consultar_item(h_.dmp, web_->JCDSFechamentoTurnoPdv)(id, tipo);
    }
    // Optional so that construction can wait for SetUp.
    std::optional<service::Tdm_web> web_;
};

TEST_P(TerminalDownload, WritesTheTerminalAndItsListsByTheirRules) {
    if (!GetParam().preparo.empty()) conn_.exec(GetParam().preparo);
    standin_.routine("PDV", "CONSULTAR_ITEM", Reply::json(GetParam().resposta));

    EXPECT_TRUE(baixar(7, GetParam().tipo));

    // A mismatch prints the query and the step's log, which tells apart several checks in one
    // case.
    for (const auto& [sql, esperado] : GetParam().depois) {
        EXPECT_EQ(valor(sql), esperado) << sql << "\n" << h_.logText();
    }
    EXPECT_EQ(relatosDeErro(), 0u);
    // A deletion is purely local: the terminal row goes without asking the cloud, and its
    // configuration keys remain.
    if (GetParam().tipo == Tmd5::_DELETE) {
        EXPECT_EQ(standin_.count("POST", kConsultaPdv), 0u);
    } else {
        const auto pedidos = standin_.received("POST", kConsultaPdv);
        // Stops the test here if the count is wrong, because the next line indexes the first
        // request.
        ASSERT_EQ(pedidos.size(), 1u);
        // Compared as text, so an added member or a space in the request would fail it.
        EXPECT_EQ(pedidos[0].body, R"({"PDV_CD_PDV":7})");
    }
}

// The device cases turn on the altered flag. An empty device in the reply keeps the site's 5 and
// raises the flag, "5:true". Device 7 replaces an unaltered 5, "7:false", but not an altered one,
// even when the record itself says PDV_BL_ALTERADO false. A new terminal with an empty device gets
// "0:false". Each name becomes part of a test name, so it must be unique and hold only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(
    Casos, TerminalDownload,
    ::testing::Values(
        CasoPdv{"SatVazioGuardaOLocalEMarcaAlterado",
                kPdv7,
                Tmd5::_UPDATE,
                terminal(R"("SAT_EQUIPAMENTO":{})"),
                {{kSatEAlterado, "5:true"}, {kPista, "SN"}}},
        // The site's device not yet sent stays, and goes up with its flag.
        CasoPdv{"SatDaNuvemNaoSobrepoeOAlteradoLocal",
                std::string(kPdv7) + "update pdv set pdv_bl_alterado = true;",
                Tmd5::_UPDATE,
                terminal(R"("SAT_EQUIPAMENTO":{"SAE_CD_REFERENCIA":7})", "P",
                         R"("PDV_BL_ALTERADO":false)"),
                {{kSatEAlterado, "5:true"}}},
        CasoPdv{"SatDaNuvemSobreOLocalJaEnviado",
                kPdv7,
                Tmd5::_UPDATE,
                terminal(R"("SAT_EQUIPAMENTO":{"SAE_CD_REFERENCIA":7})"),
                {{kSatEAlterado, "7:false"}}},
        CasoPdv{
            "TipoMinusculoNaoEPista", kPdv7, Tmd5::_UPDATE, terminal("", "p"), {{kPista, "NN"}}},
        CasoPdv{"ConfiguracaoVaziaNaoMexe",
                std::string(kPdv7) + kChaves,
                Tmd5::_UPDATE,
                terminal(R"("CONFIGURACAO":[])"),
                {{kConfiguracoes, "1A=v1/p1/a,2B=v2/p2/b,3C=v3/p3/c"}}},
        CasoPdv{
            "ConfiguracaoPorChaveExata",
            std::string(kPdv7) + kChaves,
            Tmd5::_UPDATE,
            terminal(
                R"("CONFIGURACAO":[)"
                R"({"PDC_CD_PDV_CONFIGURACAO":1,"PDV_DS_REFERENCIA":"007","PDC_DS_CHAVE":"A",)"
                R"("PDC_DS_VALOR":"v1","PDC_DS_VALOR_PADRAO":"p1","PDC_DS_DESCRICAO":"nova"},)"
                R"({"PDC_CD_PDV_CONFIGURACAO":2,"PDV_DS_REFERENCIA":"007","PDC_DS_CHAVE":"B",)"
                R"("PDC_DS_VALOR":"v2","PDC_DS_VALOR_PADRAO":"outro","PDC_DS_DESCRICAO":"nova"},)"
                R"({"PDC_CD_PDV_CONFIGURACAO":4,"PDV_DS_REFERENCIA":"007","PDC_DS_CHAVE":"a",)"
                R"("PDC_DS_VALOR":"v4","PDC_DS_VALOR_PADRAO":"p4"}])"),
            {{kConfiguracoes, "1A=v1/p1/a,2B=v2/outro/nova,3C=v3/p3/c,4a=v4/p4/"}}},
        // Key B's change was refused and waits: the site's value and default stay.
        CasoPdv{"ConfiguracaoPendenteFicaComOValorDoSite",
                std::string(kPdv7) + kChaves +
                    "update configpista set integracaoweb = 'S';"
                    "update configpista set integracaoweb = 'N' where chave_configuracao = 'B';",
                Tmd5::_UPDATE,
                terminal(
                    R"("CONFIGURACAO":[)"
                    R"({"PDC_CD_PDV_CONFIGURACAO":1,"PDV_DS_REFERENCIA":"007","PDC_DS_CHAVE":"A",)"
                    R"("PDC_DS_VALOR":"n1","PDC_DS_VALOR_PADRAO":"p1","PDC_DS_DESCRICAO":"a"},)"
                    R"({"PDC_CD_PDV_CONFIGURACAO":2,"PDV_DS_REFERENCIA":"007","PDC_DS_CHAVE":"B",)"
                    R"("PDC_DS_VALOR":"n2","PDC_DS_VALOR_PADRAO":"q2","PDC_DS_DESCRICAO":"b"}])"),
                {{kConfiguracoes, "1A=n1/p1/a,2B=v2/p2/b,3C=v3/p3/c"}}},
        // Keys the till created, not numbered yet: the cloud's copy of key D takes the site's
        // row over; key E, which the cloud does not send, stays for its upload.
        CasoPdv{"ChaveCriadaNoSiteDaLugarACopiaDaNuvem",
                std::string(kPdv7) + kChaves +
                    "update configpista set integracaoweb = 'S';"
                    "insert into configpista (codpdv, chave_configuracao, valor_configuracao,"
                    " valor_padrao, descricao, pdc_cd_pdv_configuracao, integracaoweb) values"
                    " ('007', 'D', 'site', 'p', 'd', null, 'N'),"
                    " ('007', 'E', 'site', 'p', 'e', null, 'N');",
                Tmd5::_UPDATE,
                terminal(
                    R"("CONFIGURACAO":[)"
                    R"({"PDC_CD_PDV_CONFIGURACAO":5,"PDV_DS_REFERENCIA":"007","PDC_DS_CHAVE":"D",)"
                    R"("PDC_DS_VALOR":"nuvem","PDC_DS_VALOR_PADRAO":"pd","PDC_DS_DESCRICAO":"dn"}])"),
                {{"select string_agg(coalesce(pdc_cd_pdv_configuracao::text, '-') ||"
                  " chave_configuracao || '=' || valor_configuracao || '/' || valor_padrao ||"
                  " '/' || descricao, ',' order by chave_configuracao) from configpista",
                  "1A=v1/p1/a,2B=v2/p2/b,3C=v3/p3/c,5D=nuvem/pd/dn,-E=site/p/e"}}},
        CasoPdv{"SemFechamentoEsvaziaAsHoras",
                std::string(kPdv7) + kPdv8,
                Tmd5::_UPDATE,
                terminal(R"("TURNOS_HORAS":{"RET":0,)"
                         R"("CAM":["ftp_cd_fechamento_turno_pdv","ftp_cd_turno","ftp_cd_pdv",)"
                         R"("ftp_tm_fechamento"],"DAD":[[1,2,7,"06/04/2026 14:00:00"]]})",
                         "P", R"("PDV_BL_FECHAMENTO_TURNO_PDV":false)"),
                {{kTurnos, "-"}, {kPista, "SN"}}},
        CasoPdv{"HorasSaoAsDoTerminalBaixado",
                std::string(kPdv7) + kPdv8,
                Tmd5::_UPDATE,
                terminal(R"("TURNOS_HORAS":{"RET":0,)"
                         R"("CAM":["ftp_cd_fechamento_turno_pdv","ftp_cd_turno","ftp_cd_pdv",)"
                         R"("ftp_tm_fechamento"],"DAD":[[1,2,7,"06/04/2026 14:00:00"],)"
                         R"([2,3,7,"06/04/2026 22:00:00"]]})",
                         "P", R"("PDV_BL_FECHAMENTO_TURNO_PDV":true)"),
                {{kTurnos, "1:2:7:2026-04-06 14:00:00,2:3:7:2026-04-06 22:00:00"}, {kPista, "SS"}}},
        CasoPdv{"ExcluiSoOTerminal",
                std::string(kPdv7) + kChaves,
                Tmd5::_DELETE,
                "{}",
                {{"select count(*) from pdv", "0"},
                 {kConfiguracoes, "1A=v1/p1/a,2B=v2/p2/b,3C=v3/p3/c"}}},
        CasoPdv{"EspelhoSempreDoTerminalBaixadoEmQualquerForma",
                std::string(kPdv7) + kPdv8 +
                    "insert into tela_espelho_imagem (tei_cd_tela_espelho_imagem, tei_cd_ordem, "
                    "arq_ds_chave, pdv_ds_referencia) values (50, 1, 'velha', '007'), "
                    "(60, 1, 'outra', '008');"
                    "insert into produtos (codpro, idt) values ('00003', 3);",
                Tmd5::_UPDATE,
                terminal(R"("IMAGENS":[{"TEI_CD_TELA_ESPELHO_IMAGEM":51,"TEI_CD_ORDEM":1,)"
                         R"("ARQ_DS_CHAVE":"k1","PDV_DS_REFERENCIA":"008"}],)"
                         R"("PRODUTOS":{"RET":0,"OBJ":[{"TEP_CD_TELA_ESPELHO_PRODUTO":52,)"
                         R"("TEP_CD_ORDEM":1,"TEP_CD_PRODUTO":3}]},)"
                         R"("IMAGEM_DESCANSO":{"CAM":["ted_cd_tela_espelho_descanso",)"
                         R"("ted_cd_ordem","arq_ds_chave"],"DAD":[[53,1,"k2"]]})"),
                {{kImagens, "51:007,60:008"}, {kProdutos, "52:007"}, {kDescanso, "53:007"}}},
        CasoPdv{"IncluiONovo",
                "",
                Tmd5::_INSERT,
                terminal(R"("SAT_EQUIPAMENTO":{})"),
                {{kSatEAlterado, "0:false"},
                 {kPista, "SN"},
                 {"select codpdv || pdv || pdv_ds_md5 from pdv where idt = 7", "007Pista 7abc"}}}),
    [](const auto& info) { return std::string(info.param.nome); });

// The second image is refused after valid records were sent with it: the terminal, key N and the
// first image. None of them may stay, since the download is one transaction.
TEST_F(TerminalDownload, AFailingChildInsertLeavesNothingWrittenReportsOnceAndGoesOn) {
    // Leaves two keys and no terminal row. If key N survived the failure, the count below would be
    // 3.
    conn_.exec(std::string(kChaves) + "delete from configpista where pdc_cd_pdv_configuracao = 3");
    standin_.routine(
        "PDV", "CONSULTAR_ITEM",
        Reply::json(terminal(
            R"("CONFIGURACAO":[{"PDC_CD_PDV_CONFIGURACAO":5,"PDV_DS_REFERENCIA":"007",)"
            R"("PDC_DS_CHAVE":"N","PDC_DS_VALOR":"x"}],)"
            // The second image's key holds 36 characters.
            R"("IMAGENS":[{"TEI_CD_TELA_ESPELHO_IMAGEM":51,"TEI_CD_ORDEM":1,"ARQ_DS_CHAVE":"k"},)"
            R"({"TEI_CD_TELA_ESPELHO_IMAGEM":52,"TEI_CD_ORDEM":2,)"
            R"("ARQ_DS_CHAVE":"1234567890123456789012345678901234567"}])")));

    // The refusal must not reach the caller, so later steps can still run. The returned value is
    // not checked here.
    EXPECT_NO_THROW(baixar(7, Tmd5::_INSERT));
    EXPECT_EQ(recusasLogadas(), 1u);

    EXPECT_EQ(count("pdv"), 0);
    EXPECT_EQ(count("configpista"), 2);
    EXPECT_EQ(count("tela_espelho_imagem"), 0);
    EXPECT_EQ(relatosDeErro(), 1u);
    // The failure is reported, but it must not end the process.
    EXPECT_FALSE(h_.endedWith.has_value());
    // A transaction left open would take in the writes of whatever runs next on this connection.
    EXPECT_FALSE(h_.dmp.Conect.inTransaction());
}

// RET 0 with an empty OBJ is an accepted reply that holds no record. The step still returns true
// and the site's row keeps "5:false".
TEST_F(TerminalDownload, AReplyWithoutATerminalWritesNothingAndSaysWhich) {
    conn_.exec(kPdv7);
    standin_.routine("PDV", "CONSULTAR_ITEM", Reply::json(R"({"RET":0,"OBJ":[]})"));

    EXPECT_TRUE(baixar(7, Tmd5::_UPDATE));

    EXPECT_EQ(valor(kSatEAlterado), "5:false");
    // The message must name the table and the id asked for, here 7, as the reply itself identifies
    // nothing.
    EXPECT_EQ(contaLog("Registro não encontrado na resposta da nuvem. Tabela: PDV id: 7"), 1u);
    EXPECT_EQ(relatosDeErro(), 0u);
}

}  // namespace
}  // namespace talvery::sync::test
