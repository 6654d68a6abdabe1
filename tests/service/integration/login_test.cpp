// The site login against the test cluster and the cloud stand-in: the calls in their order,
// the server's clock, the CNPJ check, the representative upload (run by the login once the
// company record is written) and the partner clean-up.
#include "service/integration/login.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text.hpp"
#include "framework/persistence/local_context.hpp"
#include "service/schema/script_lists.hpp"
#include "service/service_fixture.hpp"
#include "service/utils/machine_identity.hpp"
#include "standin/cloud_standin.hpp"
#include "standin/routines.hpp"
#include "support/database_test.hpp"
#include "sync/company/envia_dados_representante.hpp"

namespace talvery::service::TwsTalvery::test {
namespace {

using standin::Reply;

class LoginTest : public talvery::test::DatabaseTest {
  protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        conn_.exec("set client_min_messages = warning");
        conn_.exec(std::string(schema::baseSiteSchema()));
        // The base schema must exist before these statements can alter it. The three script lists
        // add later columns, and just the statements that start with alter table and mention
        // empresa are run, which spares the fixture the rest of the scripts.
        for (auto* lista : {schema::list1, schema::list2, schema::list3}) {
            for (const auto& entrada : lista()) {
                // The lower-case copy serves the filter alone; the statement is executed in its
                // original spelling.
                const std::string e = text::lowerAscii(entrada);
                if (!e.starts_with("alter table") || e.find("empresa") == std::string::npos) {
                    continue;
                }
                // A statement that the database refuses is skipped and the loop goes on, so one
                // failing script does not stop the fixture.
                try {
                    conn_.exec(entrada);
                } catch (const std::exception&) {
                }
            }
        }
        // The company row that the login reads. The tests update and select empresa without a
        // where clause, so they count on this being its one row.
        conn_.exec(
            "create schema if not exists movimento; create schema if not exists audit;"
            "insert into empresa (idt, cnpj) values (1, '12.345.678/0001-95')");
        // Installed before the test body runs, so that a test's own route or routine call comes
        // later and replaces the default reply.
        standin::installCloudRoutines(standin);
        // A second connection to the same database, separate from conn_.
        h.dmp.Conect = db::Connection(params_);
        h.dmp.JsonConnection1.Servidor = standin.baseUrl();
        h.dmp.JsonConnection1.Local = standin.baseUrl();
        h.dmp.JsonConnection1.PermitirHttp = true;  // the stand-in speaks http
        // Returns at once, so a wait that the client asks for costs the test no time.
        h.dmp.JsonConnection1.sleeper = [](std::chrono::milliseconds) {};
        // Built last because it takes the connection opened above and sends its messages to the
        // harness log.
        contexto.emplace(h.dmp.Conect, [this](std::string_view l) { h.dmp.logRetorno(l); });
    }

    // Puts the log into the sales run. There a CNPJ mismatch makes BuscaToken return false;
    // outside it the same mismatch ends the process with ProcessEnded.
    void vendas() { h.dmp.log().iniciarIntegracaoVendas(); }

    // Reads the first column of the first row as text. No row and an SQL null both give "<null>",
    // so that result alone does not tell them apart.
    std::string scalar(const std::string& sql) {
        auto r = conn_.exec(sql);
        return r.rows() == 0 || r.isNull(0, 0) ? std::string("<null>") : r.getText(0, 0);
    }

    // The paths the login called, without the client's own token exchanges.
    std::vector<std::string> chamadas() const {
        std::vector<std::string> paths;
        for (const auto& r : standin.received()) {
            // Each entry is the method, a blank and the path, as in "GET UNIDADE_NEGOCIO/PDV".
            if (r.path != "access_token") paths.push_back(r.method + " " + r.path);
        }
        return paths;
    }

    standin::CloudStandin standin;
    service::test::ServiceHarness h;
    std::optional<persistence::ScopedLocalContext> contexto;
    // Output argument of BuscaToken: the server's clock, or zero when the reply gives none.
    TDateTime DataServidor;
};

TEST_F(LoginTest, FullLoginCallsTheCloudInOrderAndTakesTheServersClock) {
    std::vector<std::string> passos;
    PassosLogin p;
    // Both steps record themselves, so the comparison below proves that ticketlog stayed uncalled
    // as well as that scanntech ran once.
    p.AtualizaDadosScanntech = [&](const std::string&) { passos.push_back("scanntech"); };
    p.AtualizarCodigoTickeLog = [&](const std::string&) { passos.push_back("ticketlog"); };

    ASSERT_TRUE(BuscaToken(h.dmp, DataServidor, p));

    // The whole list is compared, so an extra, missing or moved call fails the test.
    EXPECT_EQ(chamadas(),
              (std::vector<std::string>{"POST TALVERY_PDV/TOKEN", "POST USUARIO/ACCESS_TOKEN",
                                        "GET UNIDADE_NEGOCIO/PDV", "POST TALVERY_PDV/USUARIO_LOCAL",
                                        "POST TALVERY_PDV/SET_NOME_MAQUINA",
                                        "POST TALVERY_PDV/STATUS_TRUST"}));
    EXPECT_EQ(passos, std::vector<std::string>{"scanntech"});
    EXPECT_EQ(DataServidor.days(), encodeDateTime({2026, 3, 10, 13, 45, 30, 0}));

    // The state that the login leaves in the client for the requests that follow it.
    const auto& token = h.dmp.JsonConnection1.Token;
    EXPECT_EQ(token.usuario, 7);
    EXPECT_EQ(token.servidor_perfil, 5);
    EXPECT_EQ(token.db, 9);
    EXPECT_TRUE(token.depuracao);
    EXPECT_EQ(token.origemAuditoria, "L");
    EXPECT_EQ(token.refresh_token, "standin-refresh-token");
    EXPECT_EQ(token.access_token.AccessToken(), "standin-site-token");
    EXPECT_EQ(token.access_token.ExpiresIn(), 3600);

    const auto login = standin.received("POST", "TALVERY_PDV/TOKEN");
    ASSERT_EQ(login.size(), 1U);
    // The raw body is searched because the escaped slash is part of the check: the CNPJ goes out
    // with its punctuation as stored, and its slash is written as \/ in the JSON text.
    EXPECT_NE(login[0].body.find("\"UNN_DS_CNPJ\":\"12.345.678\\/0001-95\""), std::string::npos)
        << login[0].body;
    const auto unidade = standin.received("GET", "UNIDADE_NEGOCIO/PDV");
    EXPECT_EQ(unidade[0].field("filial"), "1");
    const auto acesso = standin.received("POST", "USUARIO/ACCESS_TOKEN");
    // Both sides are parsed, so spacing plays no part. The refresh token sent here is the one held
    // in Token after the login, together with the number of the company row, 1.
    EXPECT_EQ(json::parse(acesso[0].body),
              json::parse(R"({"TOK_DS_REFRESH_TOKEN":"standin-refresh-token",)"
                          R"("TOK_CD_UNIDADE_NEGOCIO":1})"));
    const auto maquina = standin.received("POST", "TALVERY_PDV/SET_NOME_MAQUINA");
    // The expected name is trimmed as well, since the machine's own name is looked up at run time
    // and cannot be a fixed text.
    EXPECT_NE(maquina[0].body.find(std::string(text::trim(utils::ObterNomeMaquina()))),
              std::string::npos);

    EXPECT_EQ(scalar("select usa_conexao_talvery_web from empresa"), "S");
    EXPECT_EQ(scalar("select rep_fl_integrado from empresa"), "S");
    EXPECT_EQ(scalar("select rep_ds_contato_suporte from empresa"), "suporte@standin");
    // Roles belong to the whole PostgreSQL cluster, not to one database. The text form of a true
    // boolean is "t".
    EXPECT_EQ(scalar("select rolcanlogin from pg_roles where rolname = 'suporte'"), "t");
    // The profile number belongs in the log, but the password and the two tokens must not appear
    // anywhere in it.
    const std::string log = h.logText();
    EXPECT_NE(log.find("Perfil Servidor:5"), std::string::npos);
    for (const char* segredo :
         {"standin-senha-dia", "standin-refresh-token", "standin-site-token"}) {
        EXPECT_EQ(log.find(segredo), std::string::npos) << segredo;
    }
}

TEST_F(LoginTest, ATrustHostRuleIsReportedAndEndsTheProcessAfterTheMachineName) {
    // PostgreSQL uses the first host rule that matches, so the trust line is put ahead of the
    // default rules to take effect.
    cluster().writeHba("host all all 127.0.0.1/32 trust\n" + cluster().defaultHba());
    // EXPECT_THROW does not leave the test when it fails, so the next line still puts the default
    // rules back.
    EXPECT_THROW(BuscaToken(h.dmp, DataServidor), ProcessEnded);
    cluster().writeHba(cluster().defaultHba());

    const auto status = standin.received("POST", "TALVERY_PDV/STATUS_TRUST");
    ASSERT_EQ(status.size(), 1U);
    // STATUS is true when a trust rule was found.
    EXPECT_EQ(json::parse(status[0].body), json::parse(R"({"STATUS":true})"));
    EXPECT_EQ(standin.count("POST", "TALVERY_PDV/SET_NOME_MAQUINA"), 1U);
    EXPECT_EQ(standin.count("POST", "TALVERY_PDV/ERRO_PDV_INCLUIR"), 1U);
    // The process ends with exit code 0, although an error was also sent to the cloud through
    // ERRO_PDV_INCLUIR.
    EXPECT_EQ(h.endedWith, std::optional<int>(0));
}

TEST_F(LoginTest, AReplyWithoutDateHeaderLeavesTheServersClockAtZero) {
    // Replacing this one reply is enough to lose the date, which shows that the clock is taken
    // from the answer to USUARIO/ACCESS_TOKEN.
    standin.route("POST", "USUARIO/ACCESS_TOKEN",
                  Reply::json(R"({"access_token":"sem-data","expires_in":60})"));
    // Starts at one day, so a zero afterwards must have been written by the login and is not just
    // the initial value.
    DataServidor = TDateTime(1.0);
    ASSERT_TRUE(BuscaToken(h.dmp, DataServidor));
    EXPECT_TRUE(DataServidor.isZero());
}

// One pair of numbers to compare. local goes into empresa.cnpj and nuvem into the cloud's reply;
// igual is both the expected equality and the expected return value of BuscaToken. GoogleTest uses
// label as part of the test name, so it must be unique and hold just letters, digits and
// underscores.
struct CnpjCase {
    const char* label;
    const char* local;
    const char* nuvem;
    bool igual;
    const char* mensagem;  // the start of the error logged when they differ
};

// Punctuation and outer blanks do not count: "12.345.678/0001-95" and " 12345678000195 " both come
// down to 12345678000195. An empty local number is an error with its own message, not a match.
// Equal pairs leave mensagem empty because it is not read for them.
const CnpjCase kCnpjCases[] = {
    {"punctuated_equals_bare_digits", "12.345.678/0001-95", "12345678000195", true, ""},
    {"surrounding_blanks_ignored", " 12345678000195 ", "12.345.678/0001-95", true, ""},
    {"different_digits", "98.765.432/0001-10", "12345678000195", false,
     "##### CNPJ da tabela Empresa (98.765.432/0001-10) difere do CNPJ da unidade de negócio "
     "(12345678000195) IDT: 1 #####"},
    {"empty_local", "", "12345678000195", false,
     "##### Favor preencher o campo CNPJ da tabela Empresa para prosseguir"},
};

// LoginTest already derives from a GoogleTest class, so the parameter comes in through
// WithParamInterface instead of TestWithParam, which would bring a second Test base.
class CnpjTest : public LoginTest, public ::testing::WithParamInterface<CnpjCase> {};

TEST_P(CnpjTest, ComparesWithoutPunctuationAndLeavesEmpresaOnMismatch) {
    const CnpjCase& c = GetParam();
    // Needed for the differing pairs: without the sales run BuscaToken would throw instead of
    // returning false.
    vendas();
    conn_.exec("update empresa set cnpj = $1", {std::string(c.local)});
    standin.route("GET", "UNIDADE_NEGOCIO/PDV",
                  Reply::json(std::string(R"({"unn_ds_cnpj":")") + c.nuvem +
                              R"(","unn_ds_fantasia":"Posto da Nuvem"})"));

    EXPECT_EQ(BuscaToken(h.dmp, DataServidor), c.igual);

    if (c.igual) {
        // The company name is filled from unn_ds_fantasia in the reply.
        EXPECT_EQ(scalar("select nome from empresa"), "Posto da Nuvem");
        EXPECT_EQ(scalar("select usa_conexao_talvery_web from empresa"), "S");
    } else {
        EXPECT_NE(h.logText().find(c.mensagem), std::string::npos) << h.logText();
        // In SQL, joining text with null gives null, so each column is coalesced first. For the
        // differing digits the result is "|98.765.432/0001-10|": no name, the old CNPJ, no flag.
        EXPECT_EQ(scalar("select coalesce(nome, '') || '|' || coalesce(cnpj, '') || '|' || "
                         "coalesce(usa_conexao_talvery_web, '') from empresa"),
                  std::string("|") + c.local + "|");
        // USUARIO_LOCAL is the call that follows UNIDADE_NEGOCIO/PDV in a full login, so a count
        // of zero shows that the login stopped at the comparison.
        EXPECT_EQ(standin.count("POST", "TALVERY_PDV/USUARIO_LOCAL"), 0U);
    }
}

INSTANTIATE_TEST_SUITE_P(Login, CnpjTest, ::testing::ValuesIn(kCnpjCases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(LoginTest, CnpjMismatchOutsideTheSalesRunEndsTheProcessWithEmpresaUntouched) {
    conn_.exec("update empresa set cnpj = '11111111000111'");
    // The sales run is not started here, which is the one difference in mode from CnpjTest.
    EXPECT_THROW(BuscaToken(h.dmp, DataServidor), ProcessEnded);
    EXPECT_EQ(scalar("select coalesce(usa_conexao_talvery_web, '') from empresa"), "");
    EXPECT_EQ(scalar("select cnpj from empresa"), "11111111000111");
}

// One state of the representative's data. A null retorno means that no upload may happen, and
// status is then unused; integradoDepois is the flag expected in empresa after the login.
struct RepresentanteCase {
    const char* label;
    const char* retorno;  // the cloud's reply to the upload; nullptr: not expected
    int status;           // its HTTP status
    const char* nome;
    const char* integradoDepois;
};

// The flag turns to S after an accepted upload and also when name and telephone are both empty,
// since nothing is left to send. A refusal keeps it at N, so the data still counts as pending.
const RepresentanteCase kRepresentanteCases[] = {
    {"accepted_upload_marks_integrated", R"({"RET":0,"OBJ":{}})", 200, "Ana", "S"},
    {"refused_upload_stays_pending", R"({"RET":1,"MES":"recusado"})", 400, "Ana", "N"},
    {"nothing_to_send_marks_integrated", nullptr, 0, "", "S"},
};

class RepresentanteTest : public LoginTest,
                          public ::testing::WithParamInterface<RepresentanteCase> {};

TEST_P(RepresentanteTest, IntegratedOnlyWhenTheCloudTookTheData) {
    const RepresentanteCase& c = GetParam();
    vendas();
    // The flag is set to N to make the upload due. The telephone is empty in each case, so the
    // name alone decides whether there is something to send.
    conn_.exec("update empresa set rep_fl_integrado = 'N', rep_ds_nome = $1, rep_ds_telefone = ''",
               {std::string(c.nome)});
    if (c.retorno != nullptr) {
        standin.routine("TALVERY_PDV", "ATUALIZAR_DADOS_REPRESENTANTE",
                        Reply::json(c.retorno, c.status));
    }

    PassosLogin passos;
    // The real upload step is plugged in here, not a recording one, so its request and its
    // database update are both checked.
    passos.EnviaDadosRepresentante = sync::EnviaDadosRepresentante(h.dmp);
    // The login must succeed in the refused case too; a failed upload does not fail it.
    ASSERT_TRUE(BuscaToken(h.dmp, DataServidor, passos));

    EXPECT_EQ(standin.count("POST", "TALVERY_PDV/ATUALIZAR_DADOS_REPRESENTANTE"),
              c.retorno != nullptr ? 1U : 0U);
    if (c.retorno != nullptr) {
        // The empty telephone is left out, as every empty text of a packet.
        EXPECT_EQ(standin.received("POST", "TALVERY_PDV/ATUALIZAR_DADOS_REPRESENTANTE")[0].body,
                  std::string(R"({"UNN_DS_REPRESENTANTE_NOME":")") + c.nome + R"("})");
    }
    EXPECT_EQ(scalar("select rep_fl_integrado from empresa"), c.integradoDepois);
    // The name stays in empresa whatever the cloud answered.
    EXPECT_EQ(scalar("select coalesce(rep_ds_nome, '') from empresa"), c.nome);
}

INSTANTIATE_TEST_SUITE_P(Login, RepresentanteTest, ::testing::ValuesIn(kRepresentanteCases),
                         [](const auto& info) { return std::string(info.param.label); });

// The company's partner credentials come in its record; the log shows the record masked.
TEST_F(LoginTest, TheCompanyRecordIsLoggedWithItsCredentialsMasked) {
    // The pin is a number while the other two credentials are texts, so the masking is tried on
    // both kinds of value.
    standin.route("GET", "UNIDADE_NEGOCIO/PDV",
                  Reply::json(R"({"unn_ds_cnpj":"12345678000195","tlo_ds_senha":"segredo-tlo",)"
                              R"("unn_ds_cibus_token":"tok-cibus","unn_ds_nfe_pin":86429753})"));
    ASSERT_TRUE(BuscaToken(h.dmp, DataServidor, PassosLogin{}));
    // The CNPJ stays readable, and the numeric pin is logged as the text "*****". The record must
    // be logged exactly once.
    EXPECT_EQ(h.countStartingWith(
                  R"(Retorno Empresa: {"unn_ds_cnpj":"12345678000195","tlo_ds_senha":"*****",)"
                  R"("unn_ds_cibus_token":"*****","unn_ds_nfe_pin":"*****"})"),
              1u)
        << h.logText();
    const std::string log = h.logText();
    // Searches the whole log, so a credential that slipped into a line other than the masked
    // record is caught too.
    for (const char* segredo : {"segredo-tlo", "tok-cibus", "86429753"}) {
        EXPECT_EQ(log.find(segredo), std::string::npos) << segredo;
    }
}

TEST_F(LoginTest, PartnerColumnsAbsentFromTheReplyAreNulledAndTheOthersKept) {
    // Each column tries one rule: a name given in capitals, a name that is missing, a name that
    // occurs just as a value, a zero, and a number that is missing.
    conn_.exec(
        "update empresa set tlo_ds_usuario = 'posto', tlo_ds_senha = 'segredo-tlo', "
        "cha_ds_email = 'a@b', scn_cd_id_filial = 0, scn_cd_id_empresa = 4");
    // Presence is a search for the column's name in the reply's text. TLO_DS_USUARIO matches
    // despite its capitals, and cha_ds_email counts as present although it is merely the value of
    // obs.
    standin.route("GET", "UNIDADE_NEGOCIO/PDV",
                  Reply::json(R"({"unn_ds_cnpj":"12345678000195","TLO_DS_USUARIO":"posto",)"
                              R"("obs":"cha_ds_email"})"));
    std::vector<std::string> passos;
    PassosLogin p;
    p.AtualizarCodigoTickeLog = [&](const std::string&) { passos.push_back("ticketlog"); };

    ASSERT_TRUE(BuscaToken(h.dmp, DataServidor, p));

    EXPECT_EQ(passos, std::vector<std::string>{"ticketlog"});
    EXPECT_EQ(scalar("select tlo_ds_usuario from empresa"), "posto");
    EXPECT_EQ(scalar("select tlo_ds_senha from empresa"), "<null>");
    EXPECT_EQ(scalar("select cha_ds_email from empresa"), "a@b");
    EXPECT_EQ(scalar("select scn_cd_id_empresa from empresa"), "<null>");
    // Absent from the reply like scn_cd_id_empresa, but kept because its value is zero.
    EXPECT_EQ(scalar("select scn_cd_id_filial from empresa"), "0");
    EXPECT_NE(h.logText().find("LimparDadosIntegracoes Empresa: update empresa set tlo_ds_senha "
                               "= null, scn_cd_id_empresa = null"),
              std::string::npos)
        << h.logText();
}

// A reply text and the exact update expected for it; sql is empty when there is nothing to clear.
struct LimparCase {
    const char* label;
    const char* reply;
    const char* sql;
};

// The first reply is a bare list of names, not JSON, which works because the names are searched as
// text. The empty object clears 18 of the 19 columns, all but scn_cd_id_filial, which holds zero.
// In the third, three names are missing and two are cleared, for the same reason.
const LimparCase kLimparCases[] = {
    {"every_column_present_nothing_nulled",
     "cha_ds_email cha_ds_senha gfu_ds_idaplicativo gfu_ds_identificador tlo_ds_usuario "
     "tlo_ds_senha unn_ds_token_club_petro unn_ds_premmia scn_cd_id_empresa scn_cd_id_filial "
     "itk_ds_token_rti_gotas unn_ds_cibus_token mpr_ds_url mpr_ds_company_id "
     "unn_ds_durvane_token unn_cd_codigo_sem_parar brc_ds_zbrm ipp_js_component sel_ds_ibm",
     ""},
    {"empty_reply_nulls_every_column_holding_a_value", "{}",
     "update empresa set cha_ds_email = null, cha_ds_senha = null, gfu_ds_idaplicativo = null, "
     "gfu_ds_identificador = null, tlo_ds_usuario = null, tlo_ds_senha = null, "
     "unn_ds_token_club_petro = null, unn_ds_premmia = null, scn_cd_id_empresa = null, "
     "itk_ds_token_rti_gotas = null, unn_ds_cibus_token = null, mpr_ds_url = null, "
     "mpr_ds_company_id = null, unn_ds_durvane_token = null, unn_cd_codigo_sem_parar = null, "
     "brc_ds_zbrm = null, ipp_js_component = null, sel_ds_ibm = null"},
    {"names_match_without_case",
     R"({"CHA_DS_EMAIL":1,"Sel_Ds_Ibm":2,"TLO_DS_USUARIO":3,)"
     R"("TLO_DS_SENHA":4,"X":"cha_ds_senha gfu_ds_idaplicativo )"
     R"(gfu_ds_identificador unn_ds_token_club_petro unn_ds_premmia )"
     R"(scn_cd_id_empresa itk_ds_token_rti_gotas unn_ds_cibus_token )"
     R"(mpr_ds_url mpr_ds_company_id unn_ds_durvane_token )"
     R"(brc_ds_zbrm"})",
     "update empresa set unn_cd_codigo_sem_parar = null, ipp_js_component = null"},
};

// Needs no database: the statement is built from a TEmpresa and the reply alone.
class LimparTest : public ::testing::TestWithParam<LimparCase> {};

TEST_P(LimparTest, NullsExactlyTheColumnsAbsentFromTheReply) {
    TEmpresa e;
    // The 16 text columns get a value, since a column that holds nothing would not show up in the
    // update. The three numeric ones follow.
    for (std::string* s :
         {&e.cha_ds_email, &e.cha_ds_senha, &e.gfu_ds_idaplicativo, &e.gfu_ds_identificador,
          &e.tlo_ds_usuario, &e.tlo_ds_senha, &e.unn_ds_token_club_petro, &e.unn_ds_premmia,
          &e.itk_ds_token_rti_gotas, &e.unn_ds_cibus_token, &e.mpr_ds_url, &e.mpr_ds_company_id,
          &e.unn_ds_durvane_token, &e.brc_ds_zbrm, &e.ipp_js_component, &e.sel_ds_ibm}) {
        *s = "valor";
    }
    e.scn_cd_id_empresa = 3;
    e.scn_cd_id_filial = 0;  // zero is never cleared
    e.unn_cd_codigo_sem_parar = 8;
    EXPECT_EQ(SqlLimparDadosIntegracoes(e, GetParam().reply), GetParam().sql);
}

INSTANTIATE_TEST_SUITE_P(Login, LimparTest, ::testing::ValuesIn(kLimparCases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(DataHoraInternetTest, ReadsTheClockAsWrittenAndZeroWhenUnreadable) {
    // The time is taken as written, without a shift to the local zone: 13:45:30 GMT stays
    // 13:45:30.
    EXPECT_EQ(DataHoraInternet("Tue, 10 Mar 2026 13:45:30 GMT").days(),
              encodeDateTime({2026, 3, 10, 13, 45, 30, 0}));
    EXPECT_TRUE(DataHoraInternet("").isZero());
    // The form is right but the day does not exist, so the result is zero and not a date rolled
    // over into March.
    EXPECT_TRUE(DataHoraInternet("Tue, 31 Feb 2026 13:45:30 GMT").isZero());
    EXPECT_TRUE(DataHoraInternet("ontem").isZero());
}

}  // namespace
}  // namespace talvery::service::TwsTalvery::test
