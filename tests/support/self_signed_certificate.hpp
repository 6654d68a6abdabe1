// A throw-away self-signed certificate for 127.0.0.1, for the stand-in's https form: the client
// trusts no such certificate, so a call to it reaches the TLS handshake and fails verification.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace talvery::test {

class SelfSignedCertificate {
  public:
    SelfSignedCertificate() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "talvery-tls-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp");
        dir_ = pattern;
        const std::string command =
            "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1"
            " -addext subjectAltName=IP:127.0.0.1 -keyout '" +
            key() + "' -out '" + cert() + "' >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0) throw std::runtime_error("openssl req failed");
    }
    ~SelfSignedCertificate() { std::filesystem::remove_all(dir_); }
    SelfSignedCertificate(const SelfSignedCertificate&) = delete;
    SelfSignedCertificate& operator=(const SelfSignedCertificate&) = delete;

    std::string cert() const { return (dir_ / "cert.pem").string(); }
    std::string key() const { return (dir_ / "key.pem").string(); }

  private:
    std::filesystem::path dir_;
};

}  // namespace talvery::test
