// What TJsonConnection sends where: outside the local endpoint only to https addresses (unless
// allowed, for a local test), never after a redirect, and no reply past its limit.
#include <optional>
#include <string>
#include <vector>

#include "cloud_client_fixture.hpp"
#include "framework/cloud/json_connection.hpp"
#include "standin/gzip.hpp"
#include "support/tls_certificate.hpp"

namespace talvery::cloud::testing {
namespace {

// Which address a call goes to, each on a stand-in of its own.
enum class Alvo { servidor, local, cloudFront, fallback };

struct SchemeCase {
    const char* name;
    TServidor servico;
    bool permitirHttp;
    bool resolves;  // the host of Servidor; when not, the fallback is the call's address
    bool cloudFront;
    Alvo alvo;      // where the call goes, or would go
    bool refused;
};

class HttpsOnly : public ::testing::TestWithParam<SchemeCase> {
  protected:
    std::string base(Alvo alvo) {
        switch (alvo) {
            case Alvo::servidor:
                return servidor.baseUrl();
            case Alvo::local:
                return local.baseUrl();
            case Alvo::cloudFront:
                return cloudFront.baseUrl();
            case Alvo::fallback:
                return fallback.baseUrl();
        }
        return {};
    }

    CloudStandin servidor, local, cloudFront, fallback;
};

// A refused address carries no call at all, the token exchange included: the call gives false
// with no response, raises no event, and the address is logged once however often it is tried.
TEST_P(HttpsOnly, RefusesAnHttpCloudAddressOutsideTheLocalEndpoint) {
    const SchemeCase& c = GetParam();
    std::vector<CloudStandin*> todos{&servidor, &local, &cloudFront, &fallback};
    for (CloudStandin* s : todos) {
        s->routine("R", "F", Reply::json(R"({"RET":0})"));
        s->route("POST", "access_token",
                 Reply::json(R"({"access_token":"novo","expires_in":600})"));
    }
    std::vector<std::string> logged;
    std::vector<ErrorEvent> errors;
    int depois = 0;
    {
        TJsonConnection conn([&](std::string_view line) { logged.emplace_back(line); });
        conn.Servidor = servidor.baseUrl();
        conn.Local = local.baseUrl();
        conn.ServidorFallback = fallback.baseUrl();
        if (c.cloudFront) conn.ServidorCloudFront = cloudFront.baseUrl();
        conn.Servico = c.servico;
        conn.PermitirHttp = c.permitirHttp;
        conn.resolver = [&](const std::string&) { return c.resolves; };
        conn.Token.refresh_token = "renovar";  // an exchange runs before the first call
        conn.OnSetErro = [&](const std::string& m, int r) { errors.push_back({m, r}); };
        conn.OnAfterRequest = [&](http::Request&) { ++depois; };

        EXPECT_EQ(conn.EnderecoAceito(), !c.refused);
        for (int vez = 0; vez < 3; ++vez) {
            std::string retorno = "antes";
            EXPECT_EQ(conn.Requisitar("{}", "R", "F", retorno), !c.refused) << vez;
            EXPECT_EQ(retorno, c.refused ? "" : R"({"RET":0})") << vez;
        }
    }

    const std::string mensagem = std::string(kMsgEnderecoSemHttps) + base(c.alvo);
    std::size_t recusas = 0;
    for (const std::string& line : logged) recusas += line == mensagem ? 1 : 0;
    EXPECT_EQ(recusas, c.refused ? 1u : 0u);
    EXPECT_TRUE(errors.empty());
    for (CloudStandin* s : todos) {
        const bool alvo = s == todos[static_cast<std::size_t>(c.alvo)];
        EXPECT_EQ(s->count("POST", "R/F"), alvo && !c.refused ? 3u : 0u) << base(c.alvo);
        EXPECT_EQ(s->count("POST", "access_token"), alvo && !c.refused ? 1u : 0u);
    }
    EXPECT_EQ(depois, c.refused ? 0 : 3);
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, HttpsOnly,
    ::testing::Values(
        SchemeCase{"RemoteHttpIsRefused", TServidor::servicoRemoto, false, true, false,
                   Alvo::servidor, true},
        SchemeCase{"RemoteHttpAllowedForALocalTest", TServidor::servicoRemoto, true, true, false,
                   Alvo::servidor, false},
        SchemeCase{"TheLocalEndpointSpeaksHttp", TServidor::servicoLocal, false, true, true,
                   Alvo::local, false},
        SchemeCase{"HttpCloudFrontIsRefused", TServidor::servicoRemoto, false, true, true,
                   Alvo::cloudFront, true},
        SchemeCase{"HttpFallbackIsRefused", TServidor::servicoRemoto, false, false, true,
                   Alvo::fallback, true}),
    [](const auto& info) { return std::string(info.param.name); });

// An https address is the call's, whatever its letter case: the call goes out (and here meets a
// certificate the client does not trust, which TLS verification refuses).
TEST(HttpsOnlyTls, AnHttpsAddressIsCalled) {
    talvery::test::TlsCertificate files;
    CloudStandin tls(CloudStandin::TlsFiles{files.cert(), files.key()});
    std::vector<std::string> logged;
    TJsonConnection conn([&](std::string_view line) { logged.emplace_back(line); });
    conn.Servidor = "HTTPS" + tls.baseUrl().substr(5);
    conn.Local = conn.Servidor;
    conn.resolver = [](const std::string&) { return true; };
    std::string retorno;
    try {
        conn.Requisitar("{}", "R", "F", retorno);
        FAIL() << "no error";
    } catch (const http::TransportError& e) {
        EXPECT_EQ(e.curlCode(), CURLE_PEER_FAILED_VERIFICATION) << e.what();
    }
    EXPECT_TRUE(conn.EnderecoAceito());
    EXPECT_TRUE(logged.empty());
}

class ConnectionReply : public CloudClientTest {};

// A redirect fails the call as any other status outside 2xx does: its target gets nothing.
TEST_F(ConnectionReply, ARedirectIsNotFollowed) {
    standin.routine("OUTRA", "F", Reply::json(R"({"RET":0})"));
    standin.routine("R", "F", Reply::text("movido", 302)
                                  .withHeader("Location", standin.baseUrl() + "OUTRA/F"));
    EXPECT_FALSE(sendPacket());
    EXPECT_EQ(standin.count("POST", "OUTRA/F"), 0u);
    EXPECT_EQ(errors, (std::vector<ErrorEvent>{{"movido", 302}}));
}

// The client's limit holds for the calls and the token exchange alike.
TEST_F(ConnectionReply, AReplyPastTheLimitFailsTheCall) {
    const std::string bomba = standin::gzipBomb(std::size_t{64} << 20, 2);
    conn.LimiteResposta = std::size_t{1} << 20;
    standin.routine("R", "F", Reply::json(bomba).encodedAs("gzip, gzip"));
    EXPECT_THROW(sendPacket(), http::DecodingError);

    standin.routine("R", "F", Reply::json(R"({"RET":0})"));
    standin.route("POST", "access_token", Reply::json(std::string(2 << 20, ' ')));
    conn.Token.refresh_token = "renovar";
    EXPECT_THROW(sendPacket(), http::TransportError);
    // A transport error of the exchange is repeated, as any is.
    EXPECT_EQ(standin.count("POST", "access_token"),
              static_cast<std::size_t>(kTentativaRequisicaoPadrao + 1));
    EXPECT_EQ(standin.count("POST", "R/F"), 1u);  // only the bomb's
}

}  // namespace
}  // namespace talvery::cloud::testing
