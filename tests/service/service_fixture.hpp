// A throw-away installation root with a main data module whose log lines and end of process the
// tests read back.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "service/arquivo_privado.hpp"
#include "service/connections.hpp"
#include "service/dm_principal.hpp"

namespace talvery::service::test {

// The one instant every line of these tests carries, so that the log is one file.
inline LocalTime fixedNow() {
    using namespace std::chrono;
    return LocalTime{local_days{year{2026} / April / day{6}}} + hours{9} + minutes{5};
}

class TempRoot {
  public:
    TempRoot() {
        std::string dir = "/tmp/talvery-service-test-XXXXXX";
        if (!mkdtemp(dir.data())) throw std::runtime_error("mkdtemp failed");
        path_ = dir;
    }
    ~TempRoot() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempRoot(const TempRoot&) = delete;
    TempRoot& operator=(const TempRoot&) = delete;

    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

inline void writeFile(const std::filesystem::path& file, std::string_view contents) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << contents;
}

// The connection list as the service demands it: its owner's alone (0600).
inline void writeConnectionList(const Paths& paths, std::string_view contents) {
    std::filesystem::create_directories(paths.conf());
    gravarArquivoPrivado(connectionListFile(paths), contents);
}

// The main data module on database `params` (a PostgreSQL line), its cloud client on the local
// endpoint `baseUrl` (the stand-in), repetitions without waiting.
inline void ligarDmp(Tdmp& dmp, const db::ConnectionParams& params, const std::string& baseUrl) {
    dmp.Conect = db::Connection(params);
    dmp.isPostgresSql = true;
    auto& c = dmp.JsonConnection1;
    c.Local = baseUrl;
    c.Servidor = baseUrl;
    c.Servico = cloud::TServidor::servicoLocal;
    c.sleeper = [](std::chrono::milliseconds) {};
}

// A Tdmp below a temporary root; ending the process records the exit code (and the caller is
// still stopped by ProcessEnded).
class ServiceHarness {
  public:
    // Ending the other processes of the program's name is recorded, never done: the test program
    // runs in several processes at once under CTest.
    ServiceHarness()
        : dmp(Paths(root.path()), fixedNow, ProcessEnd([this](int code) { endedWith = code; })) {
        dmp.TerminarOutros = [this](std::string_view nome) { terminatedOthers.emplace_back(nome); };
    }

    // The messages written to the log so far, without their time stamps, in order.
    std::vector<std::string> logMessages() const {
        std::ifstream in(dmp_log().NomeArquivoLog(), std::ios::binary);
        std::ostringstream buffer;
        buffer << in.rdbuf();
        std::string text = buffer.str();
        std::string stamp = logLine(fixedNow(), "");
        const std::string lineEnd = "\r\n";
        stamp.resize(stamp.size() - lineEnd.size());
        std::vector<std::string> messages;
        const std::string separator = lineEnd + stamp;
        if (text.empty()) return messages;
        text = lineEnd + text;
        text.resize(text.size() - lineEnd.size());
        std::size_t pos = 0;
        while ((pos = text.find(separator, pos)) != std::string::npos) {
            const std::size_t start = pos + separator.size();
            const std::size_t next = text.find(separator, start);
            messages.push_back(
                text.substr(start, next == std::string::npos ? std::string::npos : next - start));
            pos = start;
        }
        return messages;
    }

    std::string logText() const {
        std::string all;
        for (const auto& m : logMessages()) all += m + "\n";
        return all;
    }

    // How many messages start with `prefix`.
    std::size_t countStartingWith(std::string_view prefix) const {
        std::size_t n = 0;
        for (const auto& m : logMessages()) n += m.starts_with(prefix) ? 1 : 0;
        return n;
    }

    TempRoot root;
    std::optional<int> endedWith;
    std::vector<std::string> terminatedOthers;
    Tdmp dmp;

  private:
    const Log& dmp_log() const { return const_cast<Tdmp&>(dmp).log(); }
};

}  // namespace talvery::service::test
