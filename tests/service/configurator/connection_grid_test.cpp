// The connection grid over the connection list and the test cluster: status per line, the
// `empresa` row written from CNPJ and IDT, saving and deleting lines, and the connection window.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "configurator_fixture.hpp"
#include "service/connections.hpp"
#include "service/schema/script_lists.hpp"
#include "service/service_fixture.hpp"
#include "service/sql_text.hpp"
#include "service/update/spawn.hpp"
#include "standin/cloud_standin.hpp"
#include "support/database_test.hpp"

namespace talvery::service::test {
namespace {

namespace fs = std::filesystem;

// Drives ConfiguradorController and ConexaoController against a real connection list file and a
// real database. A test writes list lines below a temporary root, prepares h.ambiente, builds a
// controller from it and then compares the grid, the file and the empresa row with what it
// expects. Questions, messages and errors do not reach a screen: the harness records them and
// answers from its resposta field. The last tests also create a database, once with a download
// that fails and once from a backup served locally.
std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream b;
    b << in.rdbuf();
    return b.str();
}

class ConnectionGrid : public talvery::test::DatabaseTest {
  protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        conn_.exec(std::string(schema::baseSiteSchema()));
        // The site's programs keep the company number beside the cloud identifier.
        conn_.exec("ALTER TABLE empresa ADD COLUMN IF NOT EXISTS idempresa integer");
        // With the cluster's password in these settings, a line that has no password of its own
        // can still connect. Tests that need such a line to fail overwrite fallbackPassword.
        h.ambiente.senhas = DatabasePasswordSettings{"seed", "key", cluster().superuserPassword()};
    }

    // Builds POSTGRES:host:port:banco and adds a fifth field only when a password is given;
    // without one there is no trailing colon either.
    std::string line(const std::string& banco, const std::string& senha = "") {
        std::string l = "POSTGRES:" + cluster().host() + ":" + cluster().port() + ":" + banco;
        return senha.empty() ? l : l + ":" + senha;
    }

    // Every entry ends in CRLF, the last one too, so an empty entry becomes a blank line in the
    // file.
    void writeList(const std::vector<std::string>& lines) {
        std::string text;
        for (const auto& l : lines) text += l + "\r\n";
        writeFile(connectionListFile(h.ambiente.paths), text);
    }

    // Renders each row as cnpj|idempresa|idt followed by ";", so a single comparison checks the
    // values and the number of rows. The coalesce calls are needed because joining with NULL in
    // SQL would turn the whole text into NULL.
    std::string empresa() {
        const db::Result r = conn_.exec(
            "SELECT coalesce(cnpj,'<null>') || '|' || coalesce(idempresa::text,'<null>') || '|' ||"
            " coalesce(idt::text,'<null>') FROM empresa ORDER BY idt");
        std::string out;
        for (int i = 0; i < r.rows(); ++i) out += r.getText(i, 0) + ";";
        return out;
    }

    ConfiguratorHarness h;
};

TEST_F(ConnectionGrid, EachLineShowsItsTestStatusAndKeepsItsOwnPassword) {
    h.ambiente.senhas.fallbackPassword = cluster().superuserPassword();
    // Four entries are written but three grid lines are expected, since the blank one must not
    // become a connection.
    writeList({line(dbname_), line("banco_que_nao_existe"),
               line(dbname_, cluster().superuserPassword()), ""});
    ConfiguradorController c(h.ambiente);
    c.CarregarConexoes();
    ASSERT_EQ(c.grid().size(), 3u);
    EXPECT_EQ(c.grid()[0].status, "Conexão OK");
    EXPECT_EQ(c.grid()[1].status, "Error ao conectar");
    EXPECT_EQ(c.grid()[2].status, "Conexão OK");
    // This line connected with the password from the settings, yet its senha stays empty: the
    // field shows only what the line itself holds.
    EXPECT_EQ(c.grid()[0].senha, "");
    EXPECT_EQ(c.grid()[2].senha, cluster().superuserPassword());
    EXPECT_EQ(c.grid()[0].usuario, "postgres");
    EXPECT_EQ(c.grid()[0].banco, dbname_);
    EXPECT_EQ(c.grid()[0].porta, cluster().port());
}

TEST_F(ConnectionGrid, AFifthFieldConnectsWhenTheFallbackDoesNot) {
    h.ambiente.senhas.fallbackPassword = "errada";
    // Both lines name the same database, so the password is the only thing that can make their
    // status differ.
    writeList({line(dbname_), line(dbname_, cluster().superuserPassword())});
    ConfiguradorController c(h.ambiente);
    c.CarregarConexoes();
    ASSERT_EQ(c.grid().size(), 2u);
    EXPECT_EQ(c.grid()[0].status, "Error ao conectar");
    EXPECT_EQ(c.grid()[1].status, "Conexão OK");
}

// The configurator reads the line as the service does: the fifth field ends at the next ":".
TEST_F(ConnectionGrid, ALineWithMoreAfterItsPasswordGivesTheGridAndTheServiceOnePassword) {
    h.ambiente.senhas.fallbackPassword = "errada";
    const std::string ln = line(dbname_, cluster().superuserPassword() + ":sobra");
    writeList({ln});
    ConfiguradorController c(h.ambiente);
    c.CarregarConexoes();
    ASSERT_EQ(c.grid().size(), 1u);
    EXPECT_EQ(c.grid()[0].status, "Conexão OK");
    EXPECT_EQ(c.grid()[0].senhaConexao, cluster().superuserPassword());

    // The same line now goes through the service's own connection routine, which must take the
    // same password from it and neither end the service nor lose the connection.
    ServiceHarness servico;
    ConectarBanco(servico.dmp, h.ambiente.senhas, ln);
    EXPECT_TRUE(servico.dmp.Conect.isAlive());
    EXPECT_FALSE(servico.endedWith.has_value()) << servico.logText();
    // conn_ logged in before the role's password changed, and PostgreSQL checks a password only at
    // login, so it can still run the ALTER ROLE below. Without that statement later logins with
    // the cluster's password would fail.
    servico.dmp.Conect.close();
    // The service gave the role its derived password: give back the cluster's.
    conn_.exec("ALTER ROLE postgres PASSWORD " +
               literalSql(conn_.encryptPassword(cluster().superuserPassword(), "postgres")));
}

TEST_F(ConnectionGrid, AnEmptyCompanyTableGetsARowWhenTheGridLoads) {
    writeList({line(dbname_)});
    ConfiguradorController c(h.ambiente);
    c.CarregarConexoes();
    EXPECT_EQ(empresa(), "<null>|0|0;");
    ASSERT_EQ(c.grid().size(), 1u);
    // The row created on load stores 0 in idt, but the grid shows no value, so 0 stands for an
    // identifier not yet given.
    EXPECT_FALSE(c.grid()[0].idt.has_value());
}

TEST_F(ConnectionGrid, EditingIdtAndCnpjWritesTheCompanyRowAtOnce) {
    conn_.exec("INSERT INTO empresa (cnpj) VALUES (NULL)");
    writeList({line(dbname_)});
    ConfiguradorController c(h.ambiente);
    c.CarregarConexoes();
    // One edit fills both idempresa and idt. No save call follows: the row is read back straight
    // away.
    c.EditarIdt(0, 123);
    EXPECT_EQ(empresa(), "<null>|123|123;");
    // Fourteen digits are punctuated before they are stored, and the grid takes the same form:
    // 12345678000195 becomes 12.345.678/0001-95.
    c.EditarCnpj(0, "12345678000195");
    EXPECT_EQ(empresa(), "12.345.678/0001-95|123|123;");
    EXPECT_EQ(c.grid()[0].cnpj, "12.345.678/0001-95");
}

TEST_F(ConnectionGrid, TheCompanyValuesGoAsBoundParameters) {
    conn_.exec("INSERT INTO empresa (cnpj, idt) VALUES ('1', 7)");
    writeList({line(dbname_)});
    ConfiguradorController c(h.ambiente);
    c.CarregarConexoes();
    ASSERT_EQ(c.grid()[0].idt, 7);
    EXPECT_EQ(c.grid()[0].cnpj, "1");
    // The quote would end a string literal if the value were pasted into the statement. Not being
    // fourteen digits, it is stored exactly as typed. The insert above left idempresa NULL, and by
    // now it holds the 7 of idt.
    c.EditarCnpj(0, "1');DROP--");
    EXPECT_EQ(empresa(), "1');DROP--|7|7;");
}

TEST_F(ConnectionGrid, SavingWritesEveryLineBackAsItWasAndOnlyForItsOwner) {
    // The second password contains a colon, so reading the line by fields yields only "outra".
    // Saving must still write the full original text and not rebuild the line from those fields.
    const std::vector<std::string> lines = {line(dbname_), line(dbname_, "outra:senha")};
    writeList(lines);
    ConfiguradorController c(h.ambiente);
    c.CarregarConexoes();
    c.GravarConexoes();
    const fs::path list = connectionListFile(h.ambiente.paths);
    EXPECT_EQ(readAll(list), lines[0] + "\r\n" + lines[1] + "\r\n");
    struct stat st {};
    ASSERT_EQ(::stat(list.c_str(), &st), 0);
    // The mask drops the file type bits. Here the service's account is the user running the test,
    // and the list is open to its owner alone; the next test covers a separate account, where the
    // group may read.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// The installed service reads the list through its group; the list holds the password of the
// role postgres, so the account may read it, never change or loosen it.
TEST_F(ConnectionGrid, TheListWrittenIsRootsAndReadableByTheServicesGroup) {
    if (::geteuid() != 0) GTEST_SKIP() << "giving a file to another group needs root";
    h.ambiente.contaServico = "daemon";
    const std::optional<gid_t> grupo = idGrupo("daemon");
    ASSERT_TRUE(grupo);
    writeList({line(dbname_)});
    ConfiguradorController c(h.ambiente);
    c.CarregarConexoes();
    // Both writers of the list are exercised: GravarConexoes rewrites it and Salvar appends to it.
    // Owner, group and mode must be right after the second as well, and the same database ends up
    // listed twice.
    c.GravarConexoes();
    ConexaoController cc(h.ambiente);
    cc.ip = cluster().host();
    cc.porta = cluster().port();
    ASSERT_TRUE(cc.Salvar(dbname_));
    struct stat st {};
    ASSERT_EQ(::stat(connectionListFile(h.ambiente.paths).c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 0u);
    EXPECT_EQ(st.st_gid, *grupo);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(readAll(connectionListFile(h.ambiente.paths)),
              line(dbname_) + "\r\n" + line(dbname_) + "\r\n");
    // Reads the list back through the service's own loader, given the account name, to show that
    // it accepts the file with the ownership and mode just written.
    EXPECT_EQ(CarregarCaminhosDoServico(h.ambiente.paths, "daemon"),
              (std::vector<std::string>{line(dbname_), line(dbname_)}));
}

TEST_F(ConnectionGrid, DeletingAsksAndRemovesTheLineOnlyOnYes) {
    writeList({line(dbname_), line("outro")});
    ConfiguradorController c(h.ambiente);
    c.CarregarConexoes();
    // The harness reads resposta at the moment of the question, so changing it between calls
    // changes the answer for the same controller. A refusal must leave the grid as it was.
    h.resposta = false;
    EXPECT_FALSE(c.Excluir(1));
    EXPECT_EQ(c.grid().size(), 2u);
    h.resposta = true;
    EXPECT_TRUE(c.Excluir(1));
    EXPECT_EQ(h.perguntas, (std::vector<std::string>{"Deseja remover esta Conexão ?",
                                                     "Deseja remover esta Conexão ?"}));
    ASSERT_EQ(c.grid().size(), 1u);
    // Excluir rewrites the file itself; no GravarConexoes call is made before this check.
    EXPECT_EQ(readAll(connectionListFile(h.ambiente.paths)), line(dbname_) + "\r\n");
}

TEST_F(ConnectionGrid, TheConnectionWindowListsTheServersDatabasesAndAppendsTheChosenOne) {
    writeList({line(dbname_)});
    ConexaoController cc(h.ambiente);
    EXPECT_EQ(cc.ip, "localhost");
    EXPECT_EQ(cc.porta, "5432");
    cc.ip = cluster().host();
    cc.porta = cluster().port();
    ASSERT_TRUE(cc.Conectar());
    const auto& bancos = cc.bancos();
    EXPECT_NE(std::find(bancos.begin(), bancos.end(), dbname_), bancos.end());
    // The server's own "postgres" database is left out of the choices, although it exists on the
    // cluster.
    EXPECT_EQ(std::find(bancos.begin(), bancos.end(), "postgres"), bancos.end());
    EXPECT_TRUE(std::is_sorted(bancos.begin(), bancos.end()));
    ASSERT_TRUE(cc.Salvar(dbname_));
    // Salvar appends without looking for duplicates, so choosing a database already in the list
    // gives a second, identical line.
    EXPECT_EQ(readAll(connectionListFile(h.ambiente.paths)),
              line(dbname_) + "\r\n" + line(dbname_) + "\r\n");

    ConfiguradorController c(h.ambiente);
    c.RecarregarConexoes();
    EXPECT_EQ(c.grid().size(), 2u);
}

TEST_F(ConnectionGrid, ANewDatabaseWithAnExistingNameAsksForAnother) {
    ConexaoController cc(h.ambiente);
    cc.ip = cluster().host();
    cc.porta = cluster().port();
    ASSERT_TRUE(cc.Conectar());
    EXPECT_EQ(cc.NovoBanco(dbname_), ResultadoNovoBanco::Existe);
    ASSERT_EQ(h.mensagens.size(), 1u);
    EXPECT_EQ(h.mensagens[0], "O banco " + dbname_ + " já existe, favor inserir outro.");
    // An empty name counts as giving up, not as an error.
    EXPECT_EQ(cc.NovoBanco(""), ResultadoNovoBanco::Cancelado);
}

TEST_F(ConnectionGrid, ANewDatabaseWhoseBackupCannotBeFetchedFailsWithTheMessage) {
    // Nothing is expected to listen on port 1, so the download fails at the connection, without
    // needing a network. The "_n" suffix below keeps the name from being refused as existing
    // first.
    h.ambiente.update.urlBancoLimpo = "http://127.0.0.1:1/PDV/Extras/Postgres/banco_limpo.backup";
    ConexaoController cc(h.ambiente);
    cc.ip = cluster().host();
    cc.porta = cluster().port();
    ASSERT_TRUE(cc.Conectar());
    EXPECT_EQ(cc.NovoBanco(dbname_ + "_n"), ResultadoNovoBanco::Falhou);
    ASSERT_EQ(h.erros.size(), 1u);
    // Only the beginning is compared, because the rest of the text comes from the failure itself.
    EXPECT_TRUE(h.erros[0].starts_with("TransportErrorErro: ")) << h.erros[0];
    EXPECT_EQ(h.mensagens.back(),
              "Ocorreu algo inesperado. Favor verificar os arquivos para configuração.");
}

TEST_F(ConnectionGrid, ANewDatabaseIsCreatedAndRestoredFromTheCleanBackup) {
    // The test's own database plays the clean backup: this row is dumped, served over HTTP,
    // restored under a new name and looked up at the end.
    conn_.exec("CREATE TABLE bico (id integer PRIMARY KEY, combustivel text)");
    conn_.exec("INSERT INTO bico VALUES (1, 'Etanol')");
    const fs::path dump = h.root.path() / "dump.backup";
    // The dump uses the custom format (-Fc), which pg_restore reads. The password travels in
    // PGPASSWORD, so pg_dump neither prompts for it nor carries it in its arguments.
    ASSERT_EQ(
        aguardarProcesso(iniciarProcesso(
            {(cluster().binDir() / "pg_dump").string(), "-Fc", "--host", cluster().host(), "--port",
             cluster().port(), "--username", "postgres", "--file", dump.string(), dbname_},
            {{"PGPASSWORD", cluster().superuserPassword()}}, true)),
        0);
    standin::CloudStandin cloud;
    cloud.route("GET", "PDV/Extras/Postgres/banco_limpo.backup",
                standin::Reply::text(readAll(dump), 200, "application/octet-stream"));
    h.ambiente.update.urlBancoLimpo = cloud.baseUrl() + "PDV/Extras/Postgres/banco_limpo.backup";
    h.ambiente.update.pgBinDir = cluster().binDir();

    ConexaoController cc(h.ambiente);
    cc.ip = cluster().host();
    cc.porta = cluster().port();
    ASSERT_TRUE(cc.Conectar());
    const std::string novo = dbname_ + "_novo";
    ASSERT_EQ(cc.NovoBanco(novo), ResultadoNovoBanco::Criado);
    EXPECT_EQ(h.mensagens.back(), "Banco de Dados criado com sucesso!");
    // NovoBanco returns Criado while the restore is a process of its own. Waiting for it comes
    // first, since the table may not exist in the new database until it has ended.
    ASSERT_EQ(aguardarProcesso(cc.ultimaRestauracao), 0);
    EXPECT_NE(std::find(cc.bancos().begin(), cc.bancos().end(), novo), cc.bancos().end());
    db::Connection restored(cluster().params(novo));
    EXPECT_EQ(restored.exec("SELECT combustivel FROM bico").getText(0, 0), "Etanol");
    // The backup lies in a folder of this user's alone; no script was written to run it.
    struct stat pasta {};
    // lstat does not follow links, so a link standing in for the folder would be reported as
    // itself. The mask 07777 below also covers the setuid, setgid and sticky bits, which must all
    // be clear.
    ASSERT_EQ(::lstat(h.ambiente.paths.instala().c_str(), &pasta), 0);
    EXPECT_EQ(pasta.st_uid, ::geteuid());
    EXPECT_EQ(pasta.st_mode & 07777, 0700u);
    std::vector<std::string> arquivos;
    for (const auto& e : fs::directory_iterator(h.ambiente.paths.instala())) {
        arquivos.push_back(e.path().filename().string());
    }
    EXPECT_EQ(arquivos, std::vector<std::string>{"banco_limpo.backup"});
}

}  // namespace
}  // namespace talvery::service::test
