// Downloads an address straight into a file, byte for byte (no character-set conversion), over
// https only, and refuses any reply whose HTTP status is not a success or whose body is larger
// than the cap. What it downloads is installed or restored, so its address is checked first.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "core/error.hpp"

namespace talvery::service {

// Far above a build of the service or a clean-database backup; only a runaway body meets it.
inline constexpr std::uint64_t kLimiteDownloadPadrao = 1ULL << 30;

struct OpcoesDownload {
    // The largest body written to the file; past it the download is refused.
    std::uint64_t limiteBytes = kLimiteDownloadPadrao;
    // Lets an http address on this machine (127.0.0.0/8, localhost, [::1]) through, for a test
    // against a local server. Every other http address stays refused; a redirect is followed
    // to https only, whatever this says.
    bool permitirHttpLocal = false;
    // A PEM file of the certificate authorities trusted in place of the system's; empty: the
    // system's. Peer and host verification stay on either way.
    std::string arquivoCa;
};

// The address or the reply was refused: not an https address, a redirect to another scheme,
// an error status, a body over the cap. The server is reachable and answered something that
// must not be installed; nothing is left on disk.
class DownloadRefusedError : public Error {
  public:
    using Error::Error;
};

// The server answered with a status outside 200-299.
class DownloadStatusError : public DownloadRefusedError {
  public:
    DownloadStatusError(const std::string& what, long status)
        : DownloadRefusedError(what), status_(status) {}
    long status() const noexcept { return status_; }

  private:
    long status_;
};

// GET `url` into `destino`, a new file of mode 0600 (whatever lay at that path, a link
// included, is removed first, never followed), flushed to disk before returning. On any
// failure `destino` is removed. Throws DownloadRefusedError (DownloadStatusError for an error
// status) as above, talvery::http::TransportError when no reply came, talvery::Error when the
// file cannot be written.
void baixarArquivo(const std::string& url, const std::filesystem::path& destino,
                   const OpcoesDownload& opcoes);

// Writes the file's data to disk (fsync); throws talvery::Error on failure.
void sincronizarArquivo(const std::filesystem::path& arquivo);

}  // namespace talvery::service
