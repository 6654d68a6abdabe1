// Packet sending and REST calls through the main data module against the cloud stand-in: what
// travels (in clear), what the log shows (credentials masked), ownership of the packet value,
// the version text and the clean-up of old temporary files.
#include "service/integration/envio_pacote.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "service/service_fixture.hpp"
#include "standin/cloud_standin.hpp"

namespace talvery::service::test {
namespace {

using namespace TwsTalvery;

constexpr std::string_view kRota = "TALVERY_PDV/USUARIO_LOCAL";

class EnvioPacote : public ::testing::Test {
  protected:
    void SetUp() override {
        auto& conn = h_.dmp.JsonConnection1;
        conn.Local = conn.Servidor = standin_.baseUrl();
        conn.Servico = cloud::TServidor::servicoLocal;
        // Replaces the connection's wait with nothing, so a pause between attempts does not slow
        // the tests.
        conn.sleeper = [](std::chrono::milliseconds) {};
        // The default reply carries a token of its own, so the tests can see that replies are
        // masked as well as packets.
        standin_.routine("TALVERY_PDV", "USUARIO_LOCAL",
                         standin::Reply::json(R"({"RET":0,"OBJ":{"refresh_token":"rt-999"}})"));
    }

    // Mixes the two kinds of member the log treats differently: the user login and password, which
    // vanish from it, and the activation code and access token, whose values become asterisks. The
    // plain valor must come through unchanged.
    static json::Value pacoteComCredenciais() {
        return json::parse(
            R"({"USU_DS_LOGIN":"joao","USU_DS_SENHA":"s3nh4-secreta",)"
            R"("sae_tx_codigo_ativacao":"ATIV-123456","Access_Token":"tok.abc.def","valor":7})");
    }

    ServiceHarness h_;
    standin::CloudStandin standin_;
};

TEST_F(EnvioPacote, CredentialsTravelInClearAndAreMaskedInTheLog) {
    json::Value dados = pacoteComCredenciais();
    // The last two arguments are the release flag and the log flag: here the caller keeps the
    // packet and the exchange is logged.
    const std::string retorno =
        EnviaPacote(h_.dmp, "TALVERY_PDV", "USUARIO_LOCAL", dados, false, true);

    // The caller gets the reply unmasked, since it needs the real token; masking applies to the
    // logged copy.
    EXPECT_EQ(retorno, R"({"RET":0,"OBJ":{"refresh_token":"rt-999"}})");
    const auto got = standin_.received("POST", kRota);
    ASSERT_EQ(got.size(), 1u);
    for (const char* clear : {"s3nh4-secreta", "ATIV-123456", "tok.abc.def"}) {
        EXPECT_NE(got[0].body.find(clear), std::string::npos) << clear;
    }
    const std::string log = h_.logText();
    for (const char* secret : {"s3nh4-secreta", "ATIV-123456", "tok.abc.def", "rt-999"}) {
        EXPECT_EQ(log.find(secret), std::string::npos) << secret;
    }
    // The log itself removes the user login and password members whole.
    const auto messages = h_.logMessages();
    // One message for the packet and one for the reply, in that order.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0],
              "Envia Pacote\r\nRotina:TALVERY_PDV\r\nFunção:USUARIO_LOCAL\r\nPacote:"
              R"({"sae_tx_codigo_ativacao":"*****","Access_Token":"*****","valor":7})");
    EXPECT_EQ(messages[1], R"(Retorno)"
                           "\r\n"
                           R"({"RET":0,"OBJ":{"refresh_token":"*****"}})");
}

// Every form a credential takes in a packet or a reply is masked in the log, which scans each
// line once; what travels stays in clear.
struct LoggedCase {
    // Names the case in the test output; the other two fields are the text as it travels and the
    // same text as the log must show it.
    const char* name;
    const char* sent;
    const char* logged;
};

class EnvioPacoteLog : public EnvioPacote, public ::testing::WithParamInterface<LoggedCase> {};

// The same text serves as packet and as reply, so one case proves masking in both directions. The
// body received must equal the text sent byte for byte, which also means member order and spacing
// survive the round through json::Value.
TEST_P(EnvioPacoteLog, PacketAndReplyAreLoggedMasked) {
    standin_.routine("TALVERY_PDV", "ECO", standin::Reply::json(GetParam().sent));
    json::Value dados = json::parse(GetParam().sent);
    EnviaPacoteBoolean(h_.dmp, "TALVERY_PDV", "ECO", dados, true);
    EXPECT_EQ(standin_.received("POST", "TALVERY_PDV/ECO").at(0).body, GetParam().sent);
    const auto messages = h_.logMessages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], "Envia Pacote\r\nRotina:TALVERY_PDV\r\nFunção:ECO\r\nPacote:" +
                               std::string(GetParam().logged));
    EXPECT_EQ(messages[1], "Retorno\r\n" + std::string(GetParam().logged));
}

// CamDadColumn has its names in CAM and its values in DAD, so the mask has to follow the position:
// TLO_DS_SENHA is second, and the second value of each row is hidden. QuotedInsideAString holds
// JSON inside a string, whose escaped quotes must stay escaped. In Members the number 1234 turns
// into a quoted mask, which keeps the logged text valid JSON.
INSTANTIATE_TEST_SUITE_P(
    Forms, EnvioPacoteLog,
    ::testing::Values(
        LoggedCase{"Members", R"({"RET":0,"cha_ds_senha":"s1","nfePin":1234,"valor":7})",
                   R"({"RET":0,"cha_ds_senha":"*****","nfePin":"*****","valor":7})"},
        LoggedCase{"LoginRemoved", R"({"USU_DS_LOGIN":"joao","USU_DS_SENHA":"s2","n":1})",
                   R"({"n":1})"},
        LoggedCase{"CamDadColumn",
                   R"({"CAM":["ID","TLO_DS_SENHA"],"DAD":[[1,"s3"],[2,"s4"]]})",
                   R"({"CAM":["ID","TLO_DS_SENHA"],"DAD":[[1,"*****"],[2,"*****"]]})"},
        LoggedCase{"QuotedInsideAString", R"({"ERRO":"{\"senha\":\"s5\"}"})",
                   R"({"ERRO":"{\"senha\":\"*****\"}"})"},
        LoggedCase{"NamedSecret", R"({"psf_ds_hash_csrt":"h6","psf_ds_id":"i"})",
                   R"({"psf_ds_hash_csrt":"*****","psf_ds_id":"i"})"}),
    [](const auto& info) { return std::string(info.param.name); });

// With the log flag off neither message appears, yet the request still goes out once.
TEST_F(EnvioPacote, WithoutLogNothingIsWritten) {
    json::Value dados = pacoteComCredenciais();
    EnviaPacote(h_.dmp, "TALVERY_PDV", "USUARIO_LOCAL", dados, false, false);
    EXPECT_EQ(standin_.count("POST", kRota), 1u);
    EXPECT_TRUE(h_.logMessages().empty());
}

struct OwnershipCase {
    const char* name;
    // True asks the call to release the packet value, leaving the caller's variable null; false
    // leaves it intact.
    bool vFreeDados;
};

class EnvioPacoteOwnership : public EnvioPacote,
                             public ::testing::WithParamInterface<OwnershipCase> {};

// The body must be the same with either flag, so the value has to be turned into text before it is
// released.
TEST_P(EnvioPacoteOwnership, ReleasedOnlyWhenAsked) {
    json::Value dados = json::parse(R"({"A":1})");
    EnviaPacote(h_.dmp, "TALVERY_PDV", "USUARIO_LOCAL", dados, GetParam().vFreeDados, true);
    EXPECT_EQ(dados.isNull(), GetParam().vFreeDados);
    if (!GetParam().vFreeDados) {
        EXPECT_EQ(json::write(dados), R"({"A":1})");
    }
    EXPECT_EQ(standin_.received("POST", kRota).at(0).body, R"({"A":1})");
}

INSTANTIATE_TEST_SUITE_P(Flags, EnvioPacoteOwnership,
                         ::testing::Values(OwnershipCase{"CallerKeeps", false},
                                           OwnershipCase{"Released", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Pairs a reply with the verdict it must give: RET 0 is true, and RET 2 with a detail text is
// false.
struct VerdictCase {
    const char* name;
    const char* reply;
    bool verdict;
};

class EnvioPacoteBoolean : public EnvioPacote, public ::testing::WithParamInterface<VerdictCase> {};

// The result converts to bool for the verdict and still carries the reply twice, as raw text in
// texto and parsed in lido, so a caller can read the detail of a refusal without parsing again.
// Both log messages are expected although no log flag is passed.
TEST_P(EnvioPacoteBoolean, ReturnsTheVerdictWithItsReplyAndAlwaysLogs) {
    standin_.routine("TALVERY_PDV", "STATUS_TRUST", standin::Reply::json(GetParam().reply));
    json::Value dados = json::parse(R"({"B":2})");
    const cloud::RetornoPacote retorno =
        EnviaPacoteBoolean(h_.dmp, "TALVERY_PDV", "STATUS_TRUST", dados, false);
    EXPECT_EQ(static_cast<bool>(retorno), GetParam().verdict);
    EXPECT_EQ(retorno.texto, GetParam().reply);
    ASSERT_TRUE(retorno.lido.has_value());
    EXPECT_EQ(json::write(*retorno.lido), GetParam().reply);
    EXPECT_EQ(h_.countStartingWith("Envia Pacote\r\nRotina:TALVERY_PDV\r\nFunção:STATUS_TRUST"),
              1u);
    EXPECT_EQ(h_.countStartingWith("Retorno\r\n"), 1u);
}

INSTANTIATE_TEST_SUITE_P(Replies, EnvioPacoteBoolean,
                         ::testing::Values(VerdictCase{"Accepted", R"({"RET":0})", true},
                                           VerdictCase{"Refused", R"({"RET":2,"DET":"recusado"})",
                                                       false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct MaskCase {
    const char* name;
    const char* in;
    const char* out;
};

class MascararPacoteCases : public ::testing::TestWithParam<MaskCase> {};

TEST_P(MascararPacoteCases, MasksCredentialValuesOnly) {
    EXPECT_EQ(MascararPacote(GetParam().in), GetParam().out);
}

// The masking works on text, not on parsed JSON, so it also handles an error line that merely
// quotes a member and a value cut off before its closing quote, which gets a closed mask. The
// escaped quote in a\"b must not end the value early, or the rest would stay readable. Names are
// not matched on any stray "pin": shipping and pinheiro stay, as do a null and the word senha used
// as a value.
INSTANTIATE_TEST_SUITE_P(
    Texts, MascararPacoteCases,
    ::testing::Values(
        MaskCase{"Password", R"({"cha_ds_senha":"x"})", R"({"cha_ds_senha":"*****"})"},
        MaskCase{"UpperCaseName", R"({"TLO_DS_SENHA":"x"})", R"({"TLO_DS_SENHA":"*****"})"},
        MaskCase{"Pin", R"({"unn_ds_nfe_pin":"1234"})", R"({"unn_ds_nfe_pin":"*****"})"},
        MaskCase{"CamelPin", R"({"nfePin":1234})", R"({"nfePin":"*****"})"},
        MaskCase{"ClientSecret", R"({"unn_ds_client_secret_club_petro":"s"})",
                 R"({"unn_ds_client_secret_club_petro":"*****"})"},
        MaskCase{"Token", R"({"unn_ds_cibus_token":"t"})", R"({"unn_ds_cibus_token":"*****"})"},
        MaskCase{"Certificate", R"({"unn_tx_certificado":"MIIC"})",
                 R"({"unn_tx_certificado":"*****"})"},
        MaskCase{"Nested", R"({"OBJ":[{"password" : "p", "n":1}]})",
                 R"({"OBJ":[{"password" : "*****", "n":1}]})"},
        MaskCase{"EscapedQuote", R"({"senha":"a\"b","x":"y"})", R"({"senha":"*****","x":"y"})"},
        MaskCase{"NullStays", R"({"senha":null})", R"({"senha":null})"},
        MaskCase{"OtherNamesStay", R"({"shipping":"a","pinheiro":"b","valor":"senha"})",
                 R"({"shipping":"a","pinheiro":"b","valor":"senha"})"},
        MaskCase{"NotJson", R"(erro: "senha": "abc" rejeitada)",
                 R"(erro: "senha": "*****" rejeitada)"},
        MaskCase{"Unterminated", R"({"senha":"abc)", R"({"senha":"*****")"}),
    [](const auto& info) { return std::string(info.param.name); });

class EnviarPacoteRest : public EnvioPacote {};

// The first callback fills in the request before it is sent and the second reads the response.
// Both have run by the time EnviarPacote returns, so the locals captured by reference can be
// checked straight away. The Accept header is not set by the callback, so it has to come from the
// sending side.
TEST_F(EnviarPacoteRest, TheCallbacksBuildAndReadTheRequest) {
    standin_.route("GET", "UNIDADE_NEGOCIO/PDV", standin::Reply::json(R"({"RET":0,"OBJ":[]})"));
    int status = 0;
    std::string content;
    EnviarPacote(
        h_.dmp,
        [](http::Request& r) {
            r.method = http::Method::Get;
            r.resource = "UNIDADE_NEGOCIO/PDV";
        },
        [&](const http::Response& r) {
            status = r.status;
            content = r.content;
        });
    EXPECT_EQ(status, 200);
    EXPECT_EQ(content, R"({"RET":0,"OBJ":[]})");
    const auto got = standin_.received("GET", "UNIDADE_NEGOCIO/PDV");
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].header("Accept"), "application/json");
    // Unlike EnviaPacote with its log flag on, a successful REST call leaves no log message.
    EXPECT_TRUE(h_.logMessages().empty());
}

// The response callback is optional; leaving it out must not stop the request or change its body.
TEST_F(EnviarPacoteRest, WithoutResponseCallbackTheRequestIsStillSent) {
    standin_.route("POST", "CLIENTE/CONSULTAR/PDV", standin::Reply::json(R"({"RET":0})"));
    EnviarPacote(h_.dmp, [](http::Request& r) {
        r.method = http::Method::Post;
        r.resource = "CLIENTE/CONSULTAR/PDV";
        r.setBody(R"({"C":1})", "application/json");
    });
    const auto got = standin_.received("POST", "CLIENTE/CONSULTAR/PDV");
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].body, R"({"C":1})");
}

// A missing resource is reported but does not block: one log message and one request are both
// expected.
TEST_F(EnviarPacoteRest, AnEmptyResourceIsLoggedAndSentAllTheSame) {
    // Whatever the stand-in answers for the bare base address is not this test's concern.
    h_.dmp.JsonConnection1.OnSetErro = nullptr;
    EnviarPacote(h_.dmp, [](http::Request&) {});
    EXPECT_EQ(h_.countStartingWith(std::string(kMsgRecursoNaoDefinido)), 1u);
    EXPECT_EQ(standin_.received().size(), 1u);
}

// An exception from the caller's own callback must reach the caller, not be swallowed or turned
// into a logged connection error.
TEST_F(EnviarPacoteRest, AnErrorOfTheResponseCallbackPropagates) {
    standin_.route("GET", "UNIDADE_NEGOCIO/PDV", standin::Reply::json(R"({"RET":0})"));
    EXPECT_THROW(EnviarPacote(
                     h_.dmp, [](http::Request& r) { r.resource = "UNIDADE_NEGOCIO/PDV"; },
                     [](const http::Response&) { throw std::runtime_error("leitura falhou"); }),
                 std::runtime_error);
}

TEST(GetEXEVersion, GivesTheBuildVersion) {
    // Starts with other text to show that the call replaces the content instead of appending to
    // it.
    std::string versao = "antiga";
    getEXEVersion(versao);
    // Tied to the build version, so the two have to change together.
    EXPECT_EQ(versao, "26.04.6.4");
}

// Age is counted in whole days and must exceed seven: 7 * 24 + 1 = 169 hours is still seven days
// and stays, while 8 * 24 + 1 = 193 hours is eight and goes.
TEST(ApagarTmp, DeletesOnlyTextFilesOlderThanSevenWholeDays) {
    using namespace std::chrono;
    ServiceHarness h;
    const auto tmp = h.dmp.paths().tmp();
    // Read once, so the ages of all the files are measured from the same moment.
    const auto now = std::filesystem::file_time_type::clock::now();
    struct Arquivo {
        const char* name;
        hours age;
        bool stays;
    };
    // Besides age, the cases fix the other limits: the extension matches in either case, other
    // extensions stay however old, and subfolders are not entered. The extra hour keeps an age off
    // the exact day boundary, where the time the test takes could tip the result.
    const Arquivo arquivos[] = {
        {"sete_dias.txt", hours{7 * 24 + 1}, true}, {"oito_dias.txt", hours{8 * 24 + 1}, false},
        {"MAIUSCULO.TXT", hours{9 * 24}, false},    {"novo.txt", hours{1}, true},
        {"antigo.log", hours{30 * 24}, true},       {"sub/antigo.txt", hours{30 * 24}, true},
    };
    for (const auto& a : arquivos) {
        writeFile(tmp / a.name, "x");
        // Has to follow the write, which would otherwise set the time back to the present.
        std::filesystem::last_write_time(tmp / a.name, now - a.age);
    }
    ApagarTmp(h.dmp);
    for (const auto& a : arquivos) {
        EXPECT_EQ(std::filesystem::exists(tmp / a.name), a.stays) << a.name;
    }
}

// A missing folder must end the clean-up quietly instead of raising a filesystem error.
TEST(ApagarTmp, AMissingFolderIsNothingToDo) {
    ServiceHarness h;
    EXPECT_NO_THROW(ApagarTmp(h.dmp));
}

TEST(RecursiveDelete, RemovesTheFolderWithReadOnlyFilesAndSubFolders) {
    ServiceHarness h;
    const auto folder = h.root.path() / "apagar";
    writeFile(folder / "a.txt", "x");
    writeFile(folder / "sub" / "b.bin", "y");
    // Leaves the nested file without write permission, which must not stop the removal.
    std::filesystem::permissions(folder / "sub" / "b.bin", std::filesystem::perms::owner_read);
    writeFile(h.root.path() / "fora" / "c.txt", "z");
    // Points from inside the doomed folder to one outside it. The link itself has to go, but
    // following it would delete c.txt, which the last check expects to find.
    std::filesystem::create_directory_symlink(h.root.path() / "fora", folder / "link");

    EXPECT_TRUE(RecursiveDelete(folder));
    EXPECT_FALSE(std::filesystem::exists(folder));
    EXPECT_TRUE(std::filesystem::exists(h.root.path() / "fora" / "c.txt"));
}

// The argument must be an existing folder. A plain file is refused and left in place, and a
// missing path gives false rather than an exception.
TEST(RecursiveDelete, AFileOrAMissingPathGivesFalseAndStays) {
    ServiceHarness h;
    writeFile(h.root.path() / "arquivo.txt", "x");
    EXPECT_FALSE(RecursiveDelete(h.root.path() / "arquivo.txt"));
    EXPECT_TRUE(std::filesystem::exists(h.root.path() / "arquivo.txt"));
    EXPECT_FALSE(RecursiveDelete(h.root.path() / "nao_existe"));
}

}  // namespace
}  // namespace talvery::service::test
