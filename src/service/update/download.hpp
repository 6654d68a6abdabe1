// Downloads an address straight into a file, byte for byte (no character-set conversion), and
// refuses any reply whose HTTP status is not a success.
#pragma once

#include <filesystem>
#include <string>

#include "core/error.hpp"

namespace talvery::service {

// The server answered with a status outside 200-299; the file holds nothing useful.
class DownloadStatusError : public Error {
  public:
    DownloadStatusError(const std::string& what, long status) : Error(what), status_(status) {}
    long status() const noexcept { return status_; }

  private:
    long status_;
};

// GET `url` into `destino` (created or truncated), flushed to disk before returning. Throws
// DownloadStatusError for an error status, talvery::http::TransportError when no reply came,
// talvery::Error when the file cannot be written.
void baixarArquivo(const std::string& url, const std::filesystem::path& destino);

// Writes the file's data to disk (fsync); throws talvery::Error on failure.
void sincronizarArquivo(const std::filesystem::path& arquivo);

}  // namespace talvery::service
