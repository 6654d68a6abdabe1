// The owner-only file writer.
#include "service/arquivo_privado.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <string>
#include <system_error>

#include "core/error.hpp"

namespace talvery::service {

namespace fs = std::filesystem;

namespace {

constexpr mode_t kOwnerOnlyMode = 0600;
constexpr std::size_t kTempSuffixDigits = 8;

[[noreturn]] void fail(const fs::path& file, const std::string& what) {
    throw Error("Não foi possível gravar " + file.string() + ": " + what);
}

std::string randomSuffix() {
    std::random_device device;
    std::uniform_int_distribution<int> digit(0, 9);
    std::string suffix;
    for (std::size_t i = 0; i < kTempSuffixDigits; ++i) suffix.push_back('0' + digit(device));
    return suffix;
}

void writeAll(int fd, std::string_view data, const fs::path& file) {
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail(file, std::strerror(errno));
        }
        done += static_cast<std::size_t>(n);
    }
}

}  // namespace

void gravarArquivoPrivado(const fs::path& arquivo, std::string_view texto) {
    const fs::path temp = arquivo.string() + ".tmp" + randomSuffix();
    FileDescriptor fd(
        ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, kOwnerOnlyMode));
    if (fd.get() < 0) fail(arquivo, std::strerror(errno));
    try {
        // The umask may have taken bits away, never added them; set the mode exactly.
        if (::fchmod(fd.get(), kOwnerOnlyMode) != 0) fail(arquivo, std::strerror(errno));
        writeAll(fd.get(), texto, arquivo);
        if (::fsync(fd.get()) != 0) fail(arquivo, std::strerror(errno));
        if (!fd.close()) fail(arquivo, std::strerror(errno));
        std::error_code error;
        fs::rename(temp, arquivo, error);
        if (error) fail(arquivo, error.message());
    } catch (...) {
        std::error_code ignored;
        fs::remove(temp, ignored);
        throw;
    }
}

}  // namespace talvery::service
