// MD5 digests (RFC 1321, computed by libcrypto) of buffers, streams, files and texts, and the
// upper-case hexadecimal form the signed fiscal rows store.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <istream>
#include <memory>
#include <string>
#include <string_view>

#include "core/error.hpp"

struct evp_md_ctx_st;

namespace talvery::model {

using Md5Digest = std::array<std::uint8_t, 16>;

// One digest in progress. Md5Begin starts it, Md5Add feeds it, Md5End finishes it and leaves
// the context cleared, ready for the next Md5Begin.
class Md5Context {
  public:
    Md5Context();
    ~Md5Context();
    Md5Context(const Md5Context&) = delete;
    Md5Context& operator=(const Md5Context&) = delete;

  private:
    friend void Md5Begin(Md5Context& context);
    friend void Md5Add(Md5Context& context, const void* bytes, std::size_t count);
    friend Md5Digest Md5End(Md5Context& context);

    struct Free {
        void operator()(evp_md_ctx_st* c) const noexcept;
    };
    std::unique_ptr<evp_md_ctx_st, Free> ctx_;
};

// libcrypto refused a digest operation (out of memory, MD5 disabled by the provider).
class Md5Error : public Error {
  public:
    using Error::Error;
};

void Md5Begin(Md5Context& context);
void Md5Add(Md5Context& context, const void* bytes, std::size_t count);
Md5Digest Md5End(Md5Context& context);

Md5Digest Md5OfBuffer(const void* bytes, std::size_t count);
// The whole stream from position 0 to its end, read 4096 bytes at a time; the stream is put
// back at the position it had.
Md5Digest Md5OfStream(std::istream& stream);
// A file that cannot be opened or read throws Md5Error.
Md5Digest Md5OfFile(const std::filesystem::path& path);
// The stored format of the signed rows: the first n bytes of the text's UTF-16LE form, n being
// its length in UTF-16 code units, so only about the first half of the characters counts (the
// form the site's other programs verify). `texto` is UTF-8; a malformed byte counts as U+FFFD.
Md5Digest Md5OfText(std::string_view texto);
// 32 upper-case hexadecimal digits.
std::string Md5Hex(const Md5Digest& digest);

}  // namespace talvery::model
