// SHA-256 through OpenSSL's EVP interface and the ELF identification check.
#include "service/update/executable_check.hpp"

#include <elf.h>
#include <openssl/evp.h>

#include <array>
#include <cstring>
#include <fstream>
#include <memory>

namespace talvery::service {
namespace {

constexpr std::size_t kBlocoLeitura = 64 * 1024;

#if defined(__x86_64__)
// The ELF machine number compared with the header's e_machine; a build for any other architecture
// stops at the #error below.
constexpr std::uint16_t kMaquinaDoBuild = EM_X86_64;
#elif defined(__aarch64__)
constexpr std::uint16_t kMaquinaDoBuild = EM_AARCH64;
#else
#error "Unknown build machine for the executable check"
#endif

struct MdCtxFree {
    void operator()(EVP_MD_CTX* c) const noexcept { EVP_MD_CTX_free(c); }
};

}  // namespace

// Hashes the file in blocks, so memory use does not grow with its size. An empty file still yields
// a digest; only a failed open, read or OpenSSL call gives std::nullopt.
std::optional<std::string> digestArquivo(const std::filesystem::path& arquivo) {
    std::ifstream in(arquivo, std::ios::binary);
    if (!in) return std::nullopt;
    std::unique_ptr<EVP_MD_CTX, MdCtxFree> ctx(EVP_MD_CTX_new());
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) != 1) return std::nullopt;
    std::array<char, kBlocoLeitura> buffer{};
    // The last block usually comes up short and sets the stream's fail state, yet its gcount()
    // bytes still count: 100000 bytes are hashed as 65536 and then 34464.
    while (in) {
        in.read(buffer.data(), buffer.size());
        const std::streamsize n = in.gcount();
        if (n > 0 && EVP_DigestUpdate(ctx.get(), buffer.data(), static_cast<std::size_t>(n)) != 1) {
            return std::nullopt;
        }
    }
    // End of file also ends the loop, so only badbit tells a real read error from a complete file.
    if (in.bad()) return std::nullopt;
    std::array<unsigned char, EVP_MAX_MD_SIZE> md{};
    unsigned int len = 0;
    if (EVP_DigestFinal_ex(ctx.get(), md.data(), &len) != 1) return std::nullopt;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < len; ++i) {
        // High half first: the byte 0xA7 gives "a7".
        out += kHex[md[i] >> 4];
        out += kHex[md[i] & 0x0F];
    }
    return out;
}

bool executavelDestaMaquina(const std::filesystem::path& arquivo) {
    std::ifstream in(arquivo, std::ios::binary);
    Elf64_Ehdr header{};
    // A file shorter than the header fails here, before any field is looked at.
    if (!in.read(reinterpret_cast<char*>(&header), sizeof header)) return false;
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0) return false;
    if (header.e_ident[EI_CLASS] != ELFCLASS64) return false;
    if (header.e_ident[EI_DATA] != ELFDATA2LSB) return false;
    // ET_DYN is accepted because position-independent executables carry that type.
    if (header.e_type != ET_EXEC && header.e_type != ET_DYN) return false;
    return header.e_machine == kMaquinaDoBuild;
}

}  // namespace talvery::service
