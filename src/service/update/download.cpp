// File download over one libcurl easy handle.
#include "service/update/download.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/http/curl_handle.hpp"
#include "platform/http/errors.hpp"

namespace talvery::service {
namespace {

// A whole executable or backup must arrive within this long; a stalled transfer is given up.
constexpr long kDownloadTimeoutSeconds = 600;
constexpr long kConnectTimeoutSeconds = 30;
constexpr long kPrimeiroStatusErro = 300;
constexpr long kPrimeiroStatusSucesso = 200;

struct FileCloser {
    void operator()(std::FILE* f) const noexcept { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

std::size_t writeToFile(char* data, std::size_t size, std::size_t count, void* user) {
    return std::fwrite(data, size, count, static_cast<std::FILE*>(user)) * size;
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

void baixarArquivo(const std::string& url, const std::filesystem::path& destino) {
    File file(std::fopen(destino.c_str(), "wb"));
    if (!file) {
        throw Error("Não foi possível criar " + destino.string() + ": " + std::strerror(errno));
    }
    http::CurlEasy easy;
    std::array<char, CURL_ERROR_SIZE> errorText{};
    easy.setOption(CURLOPT_URL, url.c_str());
    easy.setOption(CURLOPT_FOLLOWLOCATION, 1L);
    easy.setOption(CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
    easy.setOption(CURLOPT_TIMEOUT, kDownloadTimeoutSeconds);
    easy.setOption(CURLOPT_WRITEFUNCTION, &writeToFile);
    easy.setOption(CURLOPT_WRITEDATA, static_cast<void*>(file.get()));
    easy.setOption(CURLOPT_ERRORBUFFER, errorText.data());
    const CURLcode code = easy.tryPerform();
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
    if (std::fflush(file.get()) != 0 || std::ferror(file.get())) {
        throw Error("Não foi possível gravar " + destino.string());
    }
    file.reset();
    sincronizarArquivo(destino);
}

}  // namespace talvery::service
