// The file download under the update and the clean-database backup: which addresses it takes,
// that a redirect never leaves https, and that a body over the cap leaves no file behind.
#include "service/update/download.hpp"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

#include "elf_sample.hpp"
#include "platform/http/errors.hpp"
#include "service/service_fixture.hpp"
#include "standin/cloud_standin.hpp"
#include "support/tls_certificate.hpp"

namespace talvery::service::test {
namespace {

namespace fs = std::filesystem;
using standin::CloudStandin;

constexpr const char* kRecurso = "downloads/VintoraWebService.exe";
const std::string kCorpo = thisMachineExecutable("the published build");

std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream b;
    b << in.rdbuf();
    return b.str();
}

class DownloadTest : public ::testing::Test {
  protected:
    fs::path destino() const { return root.path() / "baixado.part"; }

    // Downloads and says what came of it: "ok", or the class of the error thrown.
    std::string baixar(const std::string& url, const OpcoesDownload& opcoes) {
        try {
            baixarArquivo(url, destino(), opcoes);
            return "ok";
        } catch (const DownloadRefusedError&) {
            return "recusado";
        } catch (const http::TransportError&) {
            return "transporte";
        }
    }

    TempRoot root;
    CloudStandin http;
};

struct EnderecoCase {
    const char* nome;
    std::function<std::string(const CloudStandin&)> url;
    bool permitirHttpLocal;
    bool baixa;  // the body arrives; otherwise refused before any request is sent
};

std::string porta(const CloudStandin& s) { return std::to_string(s.port()); }

const EnderecoCase kEnderecos[] = {
    {"httpHereWithoutTheSetting", [](const auto& s) { return s.baseUrl() + kRecurso; }, false,
     false},
    {"httpHereWithTheSetting", [](const auto& s) { return s.baseUrl() + kRecurso; }, true, true},
    {"localhostWithTheSetting",
     [](const auto& s) { return "http://localhost:" + porta(s) + "/" + kRecurso; }, true, true},
    {"httpElsewhereWithTheSetting",
     [](const auto&) { return std::string("http://nuvem.invalid/") + kRecurso; }, true, false},
    {"ftp", [](const auto& s) { return "ftp://127.0.0.1:" + porta(s) + "/" + kRecurso; }, true,
     false},
    {"file", [](const auto&) { return std::string("file:///etc/hostname"); }, true, false},
    {"noScheme", [](const auto& s) { return "127.0.0.1:" + porta(s) + "/" + kRecurso; }, true,
     false},
    {"empty", [](const auto&) { return std::string(); }, true, false},
};

class DownloadAddress : public DownloadTest, public ::testing::WithParamInterface<EnderecoCase> {};

TEST_P(DownloadAddress, OnlyHttpsOrALocalHttpAddressWhenAllowedIsFetched) {
    const EnderecoCase& c = GetParam();
    http.route("GET", kRecurso, standin::Reply::text(kCorpo, 200, "application/octet-stream"));
    OpcoesDownload opcoes;
    opcoes.permitirHttpLocal = c.permitirHttpLocal;

    EXPECT_EQ(baixar(c.url(http), opcoes), c.baixa ? "ok" : "recusado");

    EXPECT_EQ(fs::exists(destino()), c.baixa);
    if (c.baixa) {
        EXPECT_EQ(readFile(destino()), kCorpo);
    }
    EXPECT_EQ(http.count("GET", kRecurso), c.baixa ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Addresses, DownloadAddress, ::testing::ValuesIn(kEnderecos),
                         [](const auto& info) { return std::string(info.param.nome); });

class HttpsDownload : public DownloadTest {
  protected:
    OpcoesDownload confiando() const {
        OpcoesDownload o;
        o.arquivoCa = certificado.cert();
        return o;
    }

    talvery::test::TlsCertificate certificado;
    CloudStandin https{CloudStandin::TlsFiles{certificado.cert(), certificado.key()}};
};

TEST_F(HttpsDownload, ATrustedServerIsFetchedAndAnUntrustedOneIsNot) {
    https.route("GET", kRecurso, standin::Reply::text(kCorpo, 200, "application/octet-stream"));
    ASSERT_TRUE(https.baseUrl().starts_with("https://"));

    EXPECT_EQ(baixar(https.baseUrl() + kRecurso, confiando()), "ok");
    EXPECT_EQ(readFile(destino()), kCorpo);

    // The system's authorities do not know the test's certificate: verification stays on.
    EXPECT_EQ(baixar(https.baseUrl() + kRecurso, OpcoesDownload{}), "transporte");
    EXPECT_FALSE(fs::exists(destino()));
    EXPECT_EQ(https.count("GET", kRecurso), 1u);
}

TEST_F(HttpsDownload, ARedirectToHttpIsRefusedWhateverTheLocalSetting) {
    http.route("GET", "claro", standin::Reply::text(kCorpo, 200, "application/octet-stream"));
    https.route("GET", kRecurso,
                standin::Reply::text("", 302).withHeader("Location", http.baseUrl() + "claro"));
    for (const bool permitir : {false, true}) {
        OpcoesDownload opcoes = confiando();
        opcoes.permitirHttpLocal = permitir;
        EXPECT_EQ(baixar(https.baseUrl() + kRecurso, opcoes), "recusado") << permitir;
        EXPECT_FALSE(fs::exists(destino()));
    }
    EXPECT_EQ(https.count("GET", kRecurso), 2u);
    EXPECT_EQ(http.count("GET", "claro"), 0u);
}

TEST_F(HttpsDownload, ARedirectWithinHttpsIsFollowed) {
    https.route("GET", "novo", standin::Reply::text(kCorpo, 200, "application/octet-stream"));
    https.route("GET", kRecurso,
                standin::Reply::text("", 302).withHeader("Location", https.baseUrl() + "novo"));
    EXPECT_EQ(baixar(https.baseUrl() + kRecurso, confiando()), "ok");
    EXPECT_EQ(readFile(destino()), kCorpo);
}

// One reply of `tamanho` bytes with no declared length (the body ends when the connection
// closes), to the first connection on a loopback port.
class ServidorSemTamanho {
  public:
    explicit ServidorSemTamanho(std::size_t tamanho) {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t n = sizeof a;
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
            ::listen(fd_, 1) != 0 || ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &n) != 0)
            throw std::runtime_error("socket");
        porta_ = ntohs(a.sin_port);
        thread_ = std::thread([this, tamanho] { servir(tamanho); });
    }
    ~ServidorSemTamanho() {
        ::shutdown(fd_, SHUT_RDWR);
        thread_.join();
        ::close(fd_);
    }
    ServidorSemTamanho(const ServidorSemTamanho&) = delete;
    ServidorSemTamanho& operator=(const ServidorSemTamanho&) = delete;

    std::string url() const {
        return "http://127.0.0.1:" + std::to_string(porta_) + "/" + kRecurso;
    }

  private:
    void servir(std::size_t tamanho) {
        const int c = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (c < 0) return;
        std::string pedido;
        char b[1024];
        while (pedido.find("\r\n\r\n") == std::string::npos) {
            const ssize_t r = ::recv(c, b, sizeof b, 0);
            if (r <= 0) break;
            pedido.append(b, static_cast<std::size_t>(r));
        }
        std::string resposta = "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n";
        resposta.append(tamanho, 'x');
        std::size_t enviado = 0;
        while (enviado < resposta.size()) {
            const ssize_t w =
                ::send(c, resposta.data() + enviado, resposta.size() - enviado, MSG_NOSIGNAL);
            if (w <= 0) break;
            enviado += static_cast<std::size_t>(w);
        }
        ::close(c);
    }

    int fd_ = -1;
    int porta_ = 0;
    std::thread thread_;
};

struct LimiteCase {
    const char* nome;
    bool declarado;     // the reply says its length (the stand-in) or not
    std::size_t corpo;  // bytes sent
    std::uint64_t limite;
    bool baixa;
};

class DownloadCap : public DownloadTest, public ::testing::WithParamInterface<LimiteCase> {};

TEST_P(DownloadCap, ABodyOverTheCapIsRefusedAndRemoved) {
    const LimiteCase& c = GetParam();
    OpcoesDownload opcoes;
    opcoes.permitirHttpLocal = true;
    opcoes.limiteBytes = c.limite;
    std::string resultado;
    if (c.declarado) {
        http.route(
            "GET", kRecurso,
            standin::Reply::text(std::string(c.corpo, 'x'), 200, "application/octet-stream"));
        resultado = baixar(http.baseUrl() + kRecurso, opcoes);
    } else {
        ServidorSemTamanho servidor(c.corpo);
        resultado = baixar(servidor.url(), opcoes);
    }
    EXPECT_EQ(resultado, c.baixa ? "ok" : "recusado");
    EXPECT_EQ(fs::exists(destino()), c.baixa);
    if (c.baixa) {
        EXPECT_EQ(fs::file_size(destino()), c.corpo);
    }
}

constexpr std::size_t kCorpoGrande = 3 * 1024 * 1024;

INSTANTIATE_TEST_SUITE_P(
    Caps, DownloadCap,
    ::testing::Values(LimiteCase{"declaredAtTheCap", true, 1000, 1000, true},
                      LimiteCase{"declaredOverTheCap", true, 1001, 1000, false},
                      LimiteCase{"undeclaredUnderTheCap", false, kCorpoGrande, kCorpoGrande, true},
                      LimiteCase{"undeclaredOverTheCap", false, kCorpoGrande, 64 * 1024, false}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST_F(DownloadTest, AConnectionLostMidBodyLeavesNoFile) {
    http.route("GET", kRecurso,
               standin::Reply::text(kCorpo, 200, "application/octet-stream")
                   .failing(standin::Fault::CloseMidBody));
    OpcoesDownload opcoes;
    opcoes.permitirHttpLocal = true;
    EXPECT_EQ(baixar(http.baseUrl() + kRecurso, opcoes), "transporte");
    EXPECT_FALSE(fs::exists(destino()));
}

}  // namespace
}  // namespace talvery::service::test
