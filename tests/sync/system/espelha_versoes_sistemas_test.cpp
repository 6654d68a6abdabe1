// The mirror of the program versions against PostgreSQL and the stand-in: updates, inserts and
// deletions by exact reference, replies that are no list, and what the request carries.
#include "sync/system/espelha_versoes_sistemas.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "service/data_modules/dm_web.hpp"
#include "service/update/versoes_publicadas.hpp"
#include "standin/cloud_standin.hpp"
#include "sync/common/step_fixture.hpp"

namespace talvery::sync::test {
namespace {

using standin::Reply;

// Checks a step that makes the site's sistema_versao table match the list the cloud publishes, and
// that keeps a copy of that list in a file. Each test seeds rows with guardar(), sets the cloud's
// answer, calls espelhar() and compares the table through tabela() or the file through
// lerVersoesPublicadas(). Two parameterised suites cover the outcomes: lists that must be applied
// exactly, and replies without a list that must change nothing. The answer has to be registered
// before espelhar(), which makes its request at once.
constexpr const char* kRota = "TALVERY_PDV/BUSCA_VERSAO_SISTEMA";

class VersoesTest : public StepTest {
  protected:
    // The base set-up comes first because the connection is used right after it. Emptying the
    // table leaves each test only the rows it stores itself.
    void SetUp() override {
        StepTest::SetUp();
        conn_.exec("delete from sistema_versao");
    }
    void guardar(const std::string& referencia, const std::string& versao) {
        conn_.exec("insert into sistema_versao (siv_ds_referencia, siv_ds_versao) values ($1, $2)",
                   {referencia, versao});
    }
    // The text is spliced in as raw JSON, so callers pass a complete value such as "[]" and not a
    // bare string.
    void responde(const std::string& obj) {
        standin_.routine("TALVERY_PDV", "BUSCA_VERSAO_SISTEMA",
                         Reply::json(R"({"RET":0,"OBJ":)" + obj + "}"));
    }
    // The table, one "reference=version" per row in key order.
    std::string tabela() {
        // string_agg over no rows gives null; coalesce turns that into the empty text that the
        // empty-list case expects.
        return valor(
            "select coalesce(string_agg(siv_ds_referencia || '=' || siv_ds_versao, ',' order by "
            "siv_cd_sistema_versao), '') from sistema_versao");
    }
    void espelhar() { EspelhaVersoesSistemas(h_.dmp, web_.CdsSistemaVersao)(); }

    // Holds a pointer to a connection inside h_, which is inherited and so is built before this
    // member and destroyed after it.
    service::Tdm_web web_{&h_.dmp.JsonConnection1, [](const std::string&) {}};
};

std::string versao(const std::string& referencia, const std::string& v) {
    return R"({"REFERENCIA":")" + referencia + R"(","VERSAO":")" + v + R"(","LINK":"http://x/)" +
           referencia + R"(","OBRIGATORIA":true,"siv_ds_hash":"h"})";
}

// One stored table, one reply, the table afterwards.
struct Espelho {
    // Becomes part of the test's name, where GoogleTest accepts only letters, digits and
    // underscores.
    const char* nome;
    std::vector<std::pair<std::string, std::string>> guardadas;
    std::string lista;  // the reply's OBJ
    const char* depois;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the struct's namespace;
// without it a failure would print the raw bytes of the struct.
void PrintTo(const Espelho& e, std::ostream* os) { *os << e.nome; }

class EspelhoVersoes : public VersoesTest, public ::testing::WithParamInterface<Espelho> {};

TEST_P(EspelhoVersoes, LeavesExactlyTheListedReferences) {
    for (const auto& [referencia, v] : GetParam().guardadas) guardar(referencia, v);
    responde(GetParam().lista);

    espelhar();

    EXPECT_EQ(tabela(), GetParam().depois);
    EXPECT_EQ(contaLog("AtualizaVersoesSistemas - erro"), 0u);
    EXPECT_EQ(relatosDeErro(), 0u);
}

// In the first case B is updated in place and keeps its lower key, C is deleted and A is inserted
// after it, which reads B=2,A=2 in key order. In the last case App and APP are different
// references, so one row goes and another comes.
INSTANTIATE_TEST_SUITE_P(
    Listas, EspelhoVersoes,
    ::testing::Values(Espelho{"NewUpdatedAndGone",
                              {{"B", "1"}, {"C", "1"}},
                              "[" + versao("A", "2") + "," + versao("B", "2") + "]",
                              "B=2,A=2"},
                      Espelho{"AnEmptyListDeletesEveryRow", {{"B", "1"}, {"C", "1"}}, "[]", ""},
                      Espelho{"AReferenceListedTwiceIsInsertedTwice",
                              {},
                              "[" + versao("A", "1") + "," + versao("A", "2") + "]",
                              "A=1,A=2"},
                      Espelho{"CaseMakesAnotherProgram",
                              {{"App", "1"}},
                              "[" + versao("APP", "2") + "]",
                              "APP=2"}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST_F(VersoesTest, TheRequestIsAnEmptyObjectAndEveryColumnIsWrittenWhole) {
    // The prefix has 26 characters and the filler 174, giving the 200 asserted below; a column
    // that cut the link short would show in the comparison.
    const std::string link = "https://downloads.example/" + std::string(174, 'v');
    ASSERT_EQ(link.size(), 200u);
    guardar("VintoraWebService", "1");
    responde(R"([{"REFERENCIA":"VintoraWebService","VERSAO":"26.04.7.0","LINK":")" + link +
             R"(","OBRIGATORIA":true,"siv_ds_hash":"abc123"}])");

    espelhar();

    // A null in any of these columns would make the whole concatenation null, so one comparison
    // covers all four.
    EXPECT_EQ(valor("select siv_ds_versao || '|' || siv_ds_link || '|' || siv_bl_obrigatoria || "
                    "'|' || siv_ds_hash from sistema_versao"),
              "26.04.7.0|" + link + "|true|abc123");
    const auto pedidos = standin_.received("POST", kRota);
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].body, "{}");
    EXPECT_EQ(mensagens().front(), "AtualizaVersoesSistemas");
}

TEST_F(VersoesTest, TheCloudsListIsKeptWhereOnlyTheServiceReadsIt) {
    guardar("VintoraWebService", "1");
    responde("[" + versao("A", "2") + "," + versao("VintoraWebService", "26.04.7.0") + "]");

    espelhar();

    const service::Paths& paths = h_.dmp.paths();
    // The file holds the cloud's whole list in its order, including A, which the table did not
    // have before.
    EXPECT_EQ(service::lerVersoesPublicadas(paths),
              (service::VersoesPublicadas{
                  {"A", "2", "http://x/A", "h"},
                  {"VintoraWebService", "26.04.7.0", "http://x/VintoraWebService", "h"}}));
    namespace fs = std::filesystem;
    // Equality, not a minimum: the directory must be 0700 and the file 0600, so any group or other
    // permission fails the test.
    EXPECT_EQ(fs::status(paths.estado()).permissions(), fs::perms::owner_all);
    EXPECT_EQ(fs::status(service::arquivoVersoesPublicadas(paths)).permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
}

// A reply that is no list leaves the table and the kept list as they were, and the step returns
// (the update check after it runs).
struct SemLista {
    const char* nome;
    Reply resposta;
    bool fimProcesso;  // the client's error log ended it
};

void PrintTo(const SemLista& s, std::ostream* os) { *os << s.nome; }

class VersoesSemLista : public VersoesTest, public ::testing::WithParamInterface<SemLista> {};

TEST_P(VersoesSemLista, ChangeNothing) {
    guardar("A", "1");
    guardar("B", "1");
    const service::VersoesPublicadas antes{{"A", "1", "", ""}, {"B", "1", "", ""}};
    // The file is seeded with the same two programs as the table, so a step that cleared or
    // rewrote either one would be noticed.
    service::gravarVersoesPublicadas(h_.dmp.paths(), antes);
    // Registered directly and not through responde(), which would wrap the answer in a successful
    // RET 0 envelope.
    standin_.routine("TALVERY_PDV", "BUSCA_VERSAO_SISTEMA", GetParam().resposta);

    // The step may return or end the process depending on the case; the checks after it hold for
    // both.
    EXPECT_EQ(terminou([this] { espelhar(); }), GetParam().fimProcesso);

    EXPECT_EQ(tabela(), "A=1,B=1");
    EXPECT_EQ(service::lerVersoesPublicadas(h_.dmp.paths()), antes);
}

// ProxyPage has status 200 but no JSON, and NotAList has RET 0 but a text in OBJ, so neither the
// status nor the return code alone is enough to accept a reply. Only the 500 is expected to end
// the process.
INSTANTIATE_TEST_SUITE_P(
    Respostas, VersoesSemLista,
    ::testing::Values(SemLista{"Refused", Reply::json(R"({"RET":1,"MEN":"recusado"})"), false},
                      SemLista{"ServerError", Reply::text("falha", 500, "text/plain"), true},
                      SemLista{"ProxyPage", Reply::text("<html>proxy</html>", 200, "text/html"),
                               false},
                      SemLista{"NotAList", Reply::json(R"({"RET":0,"OBJ":"texto"})"), false}),
    [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
}  // namespace talvery::sync::test
