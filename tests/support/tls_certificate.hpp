// A throw-away self-signed certificate for 127.0.0.1 (it is its own authority), for a local TLS
// server in a test; removed with its folder.
#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace talvery::test {

class TlsCertificate {
  public:
    TlsCertificate() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "talvery-cert-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp");
        dir_ = pattern;
        const std::string command =
            "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1"
            " -addext subjectAltName=IP:127.0.0.1 -keyout '" +
            key() + "' -out '" + cert() + "' >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0) throw std::runtime_error("openssl req failed");
    }
    ~TlsCertificate() {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    TlsCertificate(const TlsCertificate&) = delete;
    TlsCertificate& operator=(const TlsCertificate&) = delete;

    // The certificate (PEM); a client that trusts it as an authority accepts the server.
    std::string cert() const { return (dir_ / "cert.pem").string(); }
    std::string key() const { return (dir_ / "key.pem").string(); }

  private:
    std::filesystem::path dir_;
};

}  // namespace talvery::test
