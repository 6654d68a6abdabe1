// The running program's own start-up path, as main builds it: one service cycle against the
// test cluster and the cloud stand-in, with the entity classes, data modules, login partner
// steps, self-update, watchdog report and fallback address it wires.
#include "app/aplicacao.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "model/company/funcionario_dao.hpp"
#include "model/customers/cliente_bean.hpp"
#include "model/products/produto_dao.hpp"
#include "service/sql_text.hpp"
#include "service/connections.hpp"
#include "service/integration/envio_pacote.hpp"
#include "service/schema/script_lists.hpp"
#include "service/service_fixture.hpp"
#include "standin/cloud_standin.hpp"
#include "standin/routines.hpp"
#include "support/database_test.hpp"
#include "sync/common/cycle_fixture.hpp"

namespace talvery::app::test {
namespace {

namespace fs = std::filesystem;
using service::host::LinhaComando;
using service::host::ModoInicio;
using service::test::writeConnectionList;
using standin::Reply;

using sync::test::gravarInstalacao;

std::string readAll(const fs::path& file) { return sync::test::lerArquivo(file); }

std::size_t count(const std::string& text, std::string_view what) {
    return sync::test::ocorrencias(text, what);
}

// The shared set-up of every cycle test.
class AplicacaoTest : public sync::test::CycleTest {};

// The register functions the source tree declares, found by their shape.
std::set<std::string> declaredRegisterFunctions() {
    const std::regex declaration(R"(void\s+(register[A-Za-z]+Entities)\s*\()");
    std::set<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(fs::path(TALVERY_SOURCE_DIR) / "src")) {
        if (e.path().extension() != ".hpp") continue;
        const std::string text = readAll(e.path());
        for (std::sregex_iterator m(text.begin(), text.end(), declaration), end; m != end; ++m) {
            names.insert((*m)[1].str());
        }
    }
    return names;
}

TEST_F(AplicacaoTest, OneCycleRunsOnEverythingTheStartUpWires) {
    // The partner steps run only when the business unit has TicketLog credentials.
    standin.route("GET", "UNIDADE_NEGOCIO/PDV",
                  Reply::json(R"({"unn_cd_unidade_negocio":1,"unn_ds_cnpj":"12345678000195",)"
                              R"("unn_ds_representante_nome":"","unn_ds_representante_telefone":"",)"
                              R"("tlo_ds_usuario":"posto","tlo_ds_senha":"segredo"})"));
    Aplicacao& a = criar();

    // A step of the cycle stands in for a domain step: what it can reach, the domains can.
    bool sondado = false;
    std::string erroSonda;
    a.colaboradores().passos.EnviarConfigPista = [&] {
        sondado = true;
        EXPECT_TRUE(a.dmp().Conect.isAlive());
        EXPECT_EQ(a.dmLocal().sdsCliente.SQLConnection, &a.dmp().Conect);
        // Two of them are plain in-memory tables without a cloud call.
        std::size_t ligados = 0;
        for (auto* ds : a.dmWeb().Datasets()) {
            if (ds->JsonConnection == nullptr) continue;
            EXPECT_EQ(ds->JsonConnection, &a.dmp().JsonConnection1) << ds->Name;
            ++ligados;
        }
        EXPECT_EQ(ligados + 2, a.dmWeb().Datasets().size());
        try {
            model::TFuncionarioDao::ReadReferencia("1");
            model::TProdutoDao::ReadReferencia("00017");
            // Its class words name the sale, item and NFC-e classes of other domains.
            EXPECT_EQ(model::TProdutoDao::QuantidadeNaoProcessada("00017", 0), 0);
        } catch (const std::exception& e) {
            erroSonda = e.what();
        }
    };

    EXPECT_EQ(umCiclo(), EXIT_SUCCESS);
    EXPECT_FALSE(fim.has_value());
    ASSERT_TRUE(sondado);
    EXPECT_EQ(erroSonda, "");

    // Every class of every register function the tree declares is in the running registry.
    std::set<std::string> listed;
    for (const RegistroEntidades& r : registrosEntidades()) listed.emplace(r.nome);
    EXPECT_EQ(listed, declaredRegisterFunctions());
    for (const RegistroEntidades& r : registrosEntidades()) {
        persistence::EntityRegistry own;
        r.registrar(own);
        for (const auto* cls : own.classes()) {
            EXPECT_EQ(persistence::EntityRegistry::global().find(cls->qualifiedName()), cls)
                << r.nome << ": " << cls->qualifiedName();
        }
    }

    const std::string log = logText();
    // The class-word read reached the server translated.
    EXPECT_NE(log.find("FROM FUNCIONARIOS   WHERE FUNCIONARIOS.MATR  =  '1'"), std::string::npos)
        << log;
    EXPECT_EQ(log.find("FROM TFuncionario"), std::string::npos) << log;
    EXPECT_NE(log.find("FROM PRODUTOS   WHERE PRODUTOS.CODPRO  =  '00017'"), std::string::npos)
        << log;
    // The login called both partner steps, once.
    EXPECT_EQ(count(log, "Atualizando SCANNTECH "), 1u) << log;
    EXPECT_EQ(count(log, "Atualizando TICKETLOG_PRODUTO "), 1u) << log;
    // The first step mirrored the published versions, then the update check read this build
    // there, current, and asked the cloud for no other version.
    EXPECT_EQ(scalar("select siv_ds_referencia || '=' || siv_ds_versao from sistema_versao"),
              "VintoraWebService=26.04.6.4");
    EXPECT_NE(log.find("VerificarAtualizacao - Versao: 26.04.6.4"), std::string::npos) << log;
    EXPECT_EQ(standin.count("POST", "VERSAO/CONSULTAR"), 0u);
    EXPECT_NE(log.find("Fim Volta Para a Thread"), std::string::npos) << log;
    EXPECT_EQ(scalar("select unn_fl_erro from empresa"), "N");
}

TEST_F(AplicacaoTest, TheWatchdogReportsWithTheTokenOfTheLastLogin) {
    Aplicacao& a = criar();
    ASSERT_EQ(umCiclo(), EXIT_SUCCESS);
    standin.clearReceived();

    a.reportarTravamento();

    const auto reports = standin.received("POST", "TALVERY_PDV/RESET_REGISTROS_ALTERADOS");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].body, "{}");
    EXPECT_EQ(reports[0].header("Authorization"),
              "Bearer " + a.dmp().JsonConnection1.Token.access_token.AccessToken());
    const std::string log = logText();
    EXPECT_NE(log.find("Envia Pacote\r\nRotina:TALVERY_PDV\r\nFunção:RESET_REGISTROS_ALTERADOS"
                       "\r\nPacote:{}"),
              std::string::npos)
        << log;
}

// An asynchronous cloud call made inside a cycle: the request goes on a worker thread, and its
// reply's error event and its completion come back to the thread that runs the cycle, which
// serves them while it waits for the call.
TEST_F(AplicacaoTest, AnAsynchronousCallCompletesOnTheThreadThatRunsTheCycle) {
    standin.routine("R", "F", Reply::json(R"({"RET":0,"MEN":"aviso da nuvem"})"));
    Aplicacao& a = criar();
    auto& con = a.dmp().JsonConnection1;
    std::thread::id ciclo, trabalhador, evento, conclusao;
    std::optional<bool> resultado;
    const cloud::Sincronizador entrega = con.Sincronizar;
    con.Sincronizar = [&, entrega](const std::function<void()>& tarefa) {
        trabalhador = std::this_thread::get_id();
        entrega(tarefa);
    };
    const auto tratarErro = con.OnSetErro;
    con.OnSetErro = [&, tratarErro](const std::string& mensagem, int retorno) {
        if (mensagem == "aviso da nuvem") evento = std::this_thread::get_id();
        tratarErro(mensagem, retorno);
    };
    a.colaboradores().passos.EnviarConfigPista = [&] {
        ciclo = std::this_thread::get_id();
        const cloud::ChamadaAssincrona chamada =
            con.RequisitarAsync("{}", "R", "F", [&](bool ok, const std::string&) {
                resultado = ok;
                conclusao = std::this_thread::get_id();
            });
        a.filaPrincipal().aguardar(chamada);
    };

    ASSERT_EQ(umCiclo(), EXIT_SUCCESS);

    EXPECT_EQ(ciclo, std::this_thread::get_id());  // the service mode's main thread
    EXPECT_EQ(resultado, true);
    EXPECT_EQ(conclusao, ciclo);
    EXPECT_EQ(evento, ciclo);
    EXPECT_NE(trabalhador, std::thread::id());
    EXPECT_NE(trabalhador, ciclo);
    EXPECT_EQ(standin.count("POST", "R/F"), 1u);
    EXPECT_EQ(count(logText(), "aviso da nuvem, Retorno: 0"), 1u);
    EXPECT_FALSE(fim.has_value());
}

// The customer-code width is read from each database of the list, whatever the one before held.
TEST_F(AplicacaoTest, EachDatabaseOfTheListFormatsToItsOwnCustomerCodeWidth) {
    const std::string outro = dbname_ + "_b";
    {
        db::Connection segundo(cluster().createDatabase(outro));
        segundo.exec("set client_min_messages = warning");
        segundo.exec(std::string(talvery::schema::baseSiteSchema()));
        segundo.exec("insert into empresa (idt, cnpj) values (1, '12.345.678/0001-95')");
    }
    conn_.exec("alter table clientes alter column cli_cod_a type varchar(5)");
    const std::string linha = "POSTGRES:" + params_.host + ":" + params_.port + ":";
    writeConnectionList(service::Paths(raiz.path()), linha + dbname_ + "\n" + linha + outro + "\n");
    Aplicacao& a = criar();
    // The step after the width stands in for the price loaders that format "no customer".
    std::map<std::string, std::string> semCliente;
    a.colaboradores().passos.AtualizarTabelaCaixa = [&] {
        const auto banco = a.dmp().Conect.exec("select current_database()").getText(0, 0);
        semCliente[banco] = model::FormataCodigoCliente("0");
    };

    EXPECT_EQ(umCiclo(), EXIT_SUCCESS);

    EXPECT_EQ(semCliente, (std::map<std::string, std::string>{{dbname_, "00000"},
                                                               {outro, "000000"}}));
    EXPECT_EQ(count(logText(), "FormataTamanhoCampoCliente"), 2u);
}

class UpdateDownloadRefused : public AplicacaoTest, public ::testing::WithParamInterface<int> {};

TEST_P(UpdateDownloadRefused, LeavesTheBuildAndTheCycleGoesOn) {
    const int status = GetParam();
    conn_.exec(
        "CREATE TABLE public.sistema_versao (siv_cd_sistema_versao serial PRIMARY KEY,"
        " siv_ds_referencia varchar(100), siv_ds_versao varchar(15),"
        " siv_ds_link varchar(250), siv_bl_obrigatoria boolean DEFAULT false,"
        " siv_ds_hash varchar(200))");
    // The cloud lists a newer build; the cycle's first step mirrors it before the check.
    standin.routine("TALVERY_PDV", "BUSCA_VERSAO_SISTEMA",
                    Reply::json(R"({"RET":0,"OBJ":[{"REFERENCIA":"VintoraWebService",)"
                                R"("VERSAO":"26.04.7.0","LINK":")" + standin.baseUrl() +
                                R"(downloads/VintoraWebService.exe","OBRIGATORIA":false,)"
                                R"("siv_ds_hash":"abc"}]})"));
    standin.route("GET", "downloads/VintoraWebService.exe",
                  Reply::text("<html>gone</html>", status, "text/html"));
    // The stand-in serves the published link over plain http on 127.0.0.1.
    gravarInstalacaoCiclo({{std::string(service::kHttpLocalKey), "1"}});
    Aplicacao& a = criar();

    EXPECT_EQ(umCiclo(), EXIT_SUCCESS);

    EXPECT_FALSE(fim.has_value());
    const service::Paths& paths = a.dmp().paths();
    EXPECT_EQ(readAll(service::executavelInstalado(paths)), "the installed build");
    EXPECT_FALSE(fs::exists(service::executavelBackup(paths)));
    EXPECT_FALSE(fs::exists(service::executavelParcial(paths)));
    EXPECT_FALSE(fs::exists(service::executavelBaixado(paths)));
    const std::string log = logText();
    EXPECT_NE(log.find("Atualização recusada: Falha ao baixar " + standin.baseUrl() +
                       "downloads/VintoraWebService.exe: HTTP " + std::to_string(status)),
              std::string::npos)
        << log;
    // The step after it ran, and so did the rest of the cycle; nothing was reported.
    EXPECT_NE(log.find("FormataTamanhoCampoCliente"), std::string::npos) << log;
    EXPECT_NE(log.find("Fim Volta Para a Thread"), std::string::npos) << log;
    EXPECT_EQ(standin.count("POST", "TALVERY_PDV/ERRO_PDV_INCLUIR"), 0u);
}

INSTANTIATE_TEST_SUITE_P(Statuses, UpdateDownloadRefused, ::testing::Values(404, 500),
                         [](const auto& info) { return "HTTP" + std::to_string(info.param); });

// The fallback address comes from the installation settings; the client is the service's.
class FallbackTest : public ::testing::Test {
  protected:
    void send(Aplicacao& a) {
        auto& con = a.dmp().JsonConnection1;
        con.Servico = cloud::TServidor::servicoRemoto;
        con.resolver = [](const std::string&) { return false; };
        con.sleeper = [](std::chrono::milliseconds) {};
        json::Value vazio = json::Value::object();
        service::TwsTalvery::EnviaPacote(a.dmp(), "TALVERY_PDV", "RESET_REGISTROS_ALTERADOS",
                                         vazio, true, false);
        vazio = json::Value::object();
        service::TwsTalvery::EnviaPacote(a.dmp(), "TALVERY_PDV", "RESET_REGISTROS_ALTERADOS",
                                         vazio, true, false);
    }

    service::test::TempRoot raiz;
    standin::CloudStandin servidor;
    standin::CloudStandin contingencia;
};

TEST_F(FallbackTest, AnUnresolvedHostGoesToTheConfiguredFallback) {
    standin::installCloudRoutines(contingencia);
    gravarInstalacao(service::Paths(raiz.path()),
                         {{std::string(kChaveServidorProducao), "https://nuvem.invalid/"},
                          {std::string(kChaveServidorFallback), contingencia.baseUrl()},
                          {std::string(kChavePermitirHttp), "1"}});
    Aplicacao a(raiz.path());
    EXPECT_EQ(a.dmp().JsonConnection1.ServidorFallback, contingencia.baseUrl());

    send(a);

    EXPECT_EQ(contingencia.count("POST", "TALVERY_PDV/RESET_REGISTROS_ALTERADOS"), 2u);
    EXPECT_EQ(count(sync::test::textoLog(raiz.path()), "contingência não configurado"), 0u);
}

TEST_F(FallbackTest, WithoutTheSettingTheCallsGoToTheServerAndThatIsLoggedOnce) {
    standin::installCloudRoutines(servidor);
    gravarInstalacao(service::Paths(raiz.path()),
                         {{std::string(kChaveServidorProducao), servidor.baseUrl()},
                          {std::string(kChavePermitirHttp), "1"}});
    Aplicacao a(raiz.path());
    EXPECT_EQ(a.dmp().JsonConnection1.ServidorFallback, "");

    send(a);

    EXPECT_EQ(servidor.count("POST", "TALVERY_PDV/RESET_REGISTROS_ALTERADOS"), 2u);
    EXPECT_EQ(count(sync::test::textoLog(raiz.path()), "contingência não configurado"), 1u);
}

// The fallback is a cloud address like the others: without the setting an http one carries no
// call, and that is logged once.
TEST_F(FallbackTest, AnHttpFallbackIsRefusedWithoutTheSetting) {
    standin::installCloudRoutines(contingencia);
    gravarInstalacao(service::Paths(raiz.path()),
                     {{std::string(kChaveServidorProducao), "https://nuvem.invalid/"},
                      {std::string(kChaveServidorFallback), contingencia.baseUrl()}});
    Aplicacao a(raiz.path());
    EXPECT_FALSE(a.dmp().JsonConnection1.PermitirHttp);

    send(a);

    EXPECT_EQ(contingencia.received().size(), 0u);
    EXPECT_EQ(count(sync::test::textoLog(raiz.path()),
                    std::string(cloud::kMsgEnderecoSemHttps) + contingencia.baseUrl()),
              1u);
}

}  // namespace
}  // namespace talvery::app::test
