// File download over one libcurl easy handle, https only, capped.
#include "service/update/download.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string_view>
#include <system_error>

#include "core/text.hpp"
#include "platform/http/curl_handle.hpp"
#include "platform/http/errors.hpp"
#include "service/arquivo_privado.hpp"

namespace talvery::service {
namespace {

// A whole executable or backup must arrive within this long; a stalled transfer is given up.
constexpr long kDownloadTimeoutSeconds = 600;
constexpr long kConnectTimeoutSeconds = 30;
constexpr long kMaxRedirecionamentos = 10;
constexpr long kPrimeiroStatusErro = 300;
constexpr long kPrimeiroStatusSucesso = 200;
constexpr std::string_view kHttps = "https";
constexpr std::string_view kHttp = "http";
constexpr unsigned char kPrimeiroOctetoLoopback = 127;
// Only the downloading user reads a download; installing it sets the mode it needs.
constexpr mode_t kModoArquivoBaixado = 0600;

struct UrlCloser {
    void operator()(CURLU* u) const noexcept { curl_url_cleanup(u); }
};

// Where the body goes, and how much of it may go there.
struct Destino {
    int fd = -1;
    std::uint64_t escritos = 0;
    std::uint64_t limite = 0;
    bool excedeu = false;
    int erroGravacao = 0;  // errno of a write that failed
};

std::size_t writeToFile(char* data, std::size_t size, std::size_t count, void* user) {
    auto* destino = static_cast<Destino*>(user);
    const std::size_t bytes = size * count;
    if (bytes > destino->limite - destino->escritos) {
        // Returning short makes libcurl stop with CURLE_WRITE_ERROR.
        destino->excedeu = true;
        return 0;
    }
    std::size_t gravados = 0;
    while (gravados < bytes) {
        const ssize_t n = ::write(destino->fd, data + gravados, bytes - gravados);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            destino->erroGravacao = n < 0 ? errno : ENOSPC;
            break;
        }
        gravados += static_cast<std::size_t>(n);
    }
    destino->escritos += gravados;
    return gravados;
}

std::string parteUrl(CURLU* u, CURLUPart parte) {
    char* texto = nullptr;
    if (curl_url_get(u, parte, &texto, 0) != CURLUE_OK || texto == nullptr) return {};
    std::string out(texto);
    curl_free(texto);
    return out;
}

bool hostLocal(std::string_view nome) {
    const std::string host = text::lowerAscii(nome);
    if (host == "localhost" || host == "[::1]") return true;
    std::array<unsigned char, 4> ip{};
    return ::inet_pton(AF_INET, host.c_str(), ip.data()) == 1 && ip[0] == kPrimeiroOctetoLoopback;
}

// The protocols libcurl may use for `url`: https, and http as well for a local address when
// the options allow it. Throws DownloadRefusedError for any other address.
const char* protocolosPermitidos(const std::string& url, const OpcoesDownload& opcoes) {
    const std::unique_ptr<CURLU, UrlCloser> u(curl_url());
    if (!u || curl_url_set(u.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) {
        throw DownloadRefusedError("Falha ao baixar " + url + ": endereço inválido");
    }
    const std::string esquema = parteUrl(u.get(), CURLUPART_SCHEME);
    if (esquema == kHttps) return "https";
    if (esquema == kHttp && opcoes.permitirHttpLocal &&
        hostLocal(parteUrl(u.get(), CURLUPART_HOST))) {
        return "http,https";
    }
    throw DownloadRefusedError("Falha ao baixar " + url + ": só endereços https são aceitos");
}

void removerSeExiste(const std::filesystem::path& p) {
    std::error_code ignored;
    std::filesystem::remove(p, ignored);
}

// A file made for this download alone: what lay at `destino` (a file a broken download left,
// a link) is removed first, and the open neither follows a link nor takes a file that appeared
// in between.
FileDescriptor criarDestino(const std::filesystem::path& destino) {
    removerSeExiste(destino);
    FileDescriptor fd(::open(destino.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                             kModoArquivoBaixado));
    if (fd.get() < 0) {
        throw Error("Não foi possível criar " + destino.string() + ": " + std::strerror(errno));
    }
    return fd;
}

void baixar(const std::string& url, const std::filesystem::path& destino,
            const OpcoesDownload& opcoes) {
    const char* protocolos = protocolosPermitidos(url, opcoes);
    FileDescriptor file = criarDestino(destino);
    Destino saida{file.get(), 0, opcoes.limiteBytes, false, 0};
    http::CurlEasy easy;
    std::array<char, CURL_ERROR_SIZE> errorText{};
    easy.setOption(CURLOPT_URL, url.c_str());
    easy.setOption(CURLOPT_PROTOCOLS_STR, protocolos);
    // A redirect never leaves https, so no step of the way travels in clear.
    easy.setOption(CURLOPT_REDIR_PROTOCOLS_STR, "https");
    easy.setOption(CURLOPT_FOLLOWLOCATION, 1L);
    easy.setOption(CURLOPT_MAXREDIRS, kMaxRedirecionamentos);
    easy.setOption(CURLOPT_SSL_VERIFYPEER, 1L);
    easy.setOption(CURLOPT_SSL_VERIFYHOST, 2L);
    if (!opcoes.arquivoCa.empty()) easy.setOption(CURLOPT_CAINFO, opcoes.arquivoCa.c_str());
    // A declared length over the cap is refused before any byte is written.
    easy.setOption(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(opcoes.limiteBytes));
    easy.setOption(CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
    easy.setOption(CURLOPT_TIMEOUT, kDownloadTimeoutSeconds);
    easy.setOption(CURLOPT_WRITEFUNCTION, &writeToFile);
    easy.setOption(CURLOPT_WRITEDATA, static_cast<void*>(&saida));
    easy.setOption(CURLOPT_ERRORBUFFER, errorText.data());
    const CURLcode code = easy.tryPerform();
    if (saida.excedeu || code == CURLE_FILESIZE_EXCEEDED) {
        throw DownloadRefusedError("Falha ao baixar " + url + ": o arquivo passa de " +
                                   std::to_string(opcoes.limiteBytes) + " bytes");
    }
    if (code == CURLE_UNSUPPORTED_PROTOCOL) {
        // The address itself was checked above: only a redirect can have led elsewhere.
        throw DownloadRefusedError("Falha ao baixar " + url +
                                   ": redirecionamento para um endereço que não é https");
    }
    if (saida.erroGravacao != 0) {
        throw Error("Não foi possível gravar " + destino.string() + ": " +
                    std::strerror(saida.erroGravacao));
    }
    if (code == CURLE_TOO_MANY_REDIRECTS) {
        throw DownloadRefusedError("Falha ao baixar " + url + ": redirecionamentos demais");
    }
    if (code != CURLE_OK) {
        const std::string detail =
            errorText[0] != '\0' ? errorText.data() : curl_easy_strerror(code);
        throw http::TransportError("Falha ao baixar " + url + ": " + detail,
                                   static_cast<int>(code));
    }
    long status = 0;
    curl_easy_getinfo(easy.get(), CURLINFO_RESPONSE_CODE, &status);
    if (status < kPrimeiroStatusSucesso || status >= kPrimeiroStatusErro) {
        throw DownloadStatusError("Falha ao baixar " + url + ": HTTP " + std::to_string(status),
                                  status);
    }
    if (::fsync(file.get()) != 0 || !file.close()) {
        throw Error("Não foi possível gravar " + destino.string() + ": " + std::strerror(errno));
    }
}

}  // namespace

void sincronizarArquivo(const std::filesystem::path& arquivo) {
    const int fd = ::open(arquivo.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw Error("Não foi possível abrir " + arquivo.string() + ": " + std::strerror(errno));
    const int rc = ::fsync(fd);
    const int err = errno;
    ::close(fd);
    if (rc != 0)
        throw Error("Não foi possível gravar " + arquivo.string() + ": " + std::strerror(err));
}

void baixarArquivo(const std::string& url, const std::filesystem::path& destino,
                   const OpcoesDownload& opcoes) {
    try {
        baixar(url, destino, opcoes);
    } catch (...) {
        // Whatever stopped the download, no partial file is left to look whole.
        removerSeExiste(destino);
        throw;
    }
}

}  // namespace talvery::service
