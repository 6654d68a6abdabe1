// Parts of a test run as the service's account: a child process takes the account's user and
// group, then runs a body of system calls or a program. Only root can do this.
#pragma once

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "service/conta_servico.hpp"

namespace talvery::service::test {

// The child's exit code when it could not become the account.
inline constexpr int kSemConta = 125;

inline int esperarFilho(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline bool tornarConta(IdsConta ids) {
    return ::setgroups(0, nullptr) == 0 && ::setgid(ids.gid) == 0 && ::setuid(ids.uid) == 0;
}

// Runs `corpo` in a child as the account; its exit code is what `corpo` returns. The child of
// a process with threads may not allocate safely: `corpo` makes system calls on paths prepared
// before the call.
inline int comoConta(IdsConta ids, const std::function<int()>& corpo) {
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(tornarConta(ids) ? corpo() : kSemConta);
    return pid < 0 ? -1 : esperarFilho(pid);
}

// errno of a symbolic link `link` -> `alvo` made as the account; 0 when it was made.
inline int plantarLink(IdsConta ids, const std::filesystem::path& alvo,
                       const std::filesystem::path& link) {
    const std::string a = alvo.string();
    const std::string l = link.string();
    return comoConta(ids, [&] { return ::symlink(a.c_str(), l.c_str()) == 0 ? 0 : errno; });
}

// Runs `argv` (its program by path) as the account, standard output discarded and standard
// error kept in `erro`; the exit code, -1 when it did not exit normally.
inline int executarComoConta(IdsConta ids, const std::vector<std::string>& argv,
                             std::string& erro) {
    std::vector<std::string> args = argv;
    std::vector<char*> ponteiros;
    for (auto& a : args) ponteiros.push_back(a.data());
    ponteiros.push_back(nullptr);
    std::array<int, 2> canal{-1, -1};
    if (::pipe2(canal.data(), O_CLOEXEC) != 0) return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int nulo = ::open("/dev/null", O_RDWR);
        ::dup2(nulo, STDIN_FILENO);
        ::dup2(nulo, STDOUT_FILENO);
        ::dup2(canal[1], STDERR_FILENO);
        if (!tornarConta(ids)) ::_exit(kSemConta);
        ::execv(ponteiros[0], ponteiros.data());
        ::_exit(kSemConta);
    }
    ::close(canal[1]);
    erro.clear();
    std::array<char, 4096> bloco{};
    for (;;) {
        const ssize_t n = ::read(canal[0], bloco.data(), bloco.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        erro.append(bloco.data(), static_cast<std::size_t>(n));
    }
    ::close(canal[0]);
    return pid < 0 ? -1 : esperarFilho(pid);
}

// What a file is: its bytes (or its link's target), mode, owner and group.
struct Retrato {
    std::string conteudo;
    mode_t modo = 0;
    uid_t dono = 0;
    gid_t grupo = 0;
    friend bool operator==(const Retrato&, const Retrato&) = default;
};

inline Retrato retratar(const std::filesystem::path& p) {
    Retrato r;
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0) return r;
    r.modo = st.st_mode;
    r.dono = st.st_uid;
    r.grupo = st.st_gid;
    if (S_ISLNK(st.st_mode)) {
        r.conteudo = std::filesystem::read_symlink(p).string();
    } else if (S_ISREG(st.st_mode)) {
        const int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
        std::array<char, 4096> bloco{};
        ssize_t n;
        while (fd >= 0 && (n = ::read(fd, bloco.data(), bloco.size())) > 0) {
            r.conteudo.append(bloco.data(), static_cast<std::size_t>(n));
        }
        if (fd >= 0) ::close(fd);
    }
    return r;
}

// Root's own files outside every folder of the service, which a link planted by the account
// might lead root to: a private file, a folder with a file in it. Their state is taken when made
// and compared after the step under test.
class IscasDoRoot {
  public:
    explicit IscasDoRoot(const std::filesystem::path& pasta) : pasta_(pasta) {
        std::filesystem::create_directories(pasta_ / "pasta");
        escrever(arquivo(), "segredo do root\n", 0600);
        escrever(pasta_ / "pasta" / "dentro", "arquivo do root\n", 0644);
        ::chmod(pastaRoot().c_str(), 0755);
        ::chmod(pasta_.c_str(), 0755);
        antes_ = retratos();
    }

    std::filesystem::path arquivo() const { return pasta_ / "segredo"; }
    std::filesystem::path pastaRoot() const { return pasta_ / "pasta"; }

    // The paths whose state changed since the baits were made, and any file that appeared.
    std::vector<std::string> mudancas() const {
        std::vector<std::string> out;
        const auto agora = retratos();
        for (const auto& [p, r] : agora) {
            auto it = antes_.find(p);
            if (it == antes_.end() || !(it->second == r)) out.push_back(p);
        }
        for (const auto& [p, r] : antes_) {
            if (!agora.contains(p)) out.push_back(p);
        }
        return out;
    }

  private:
    static void escrever(const std::filesystem::path& p, const std::string& texto, mode_t modo) {
        const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, modo);
        if (fd >= 0) {
            [[maybe_unused]] const ssize_t n = ::write(fd, texto.data(), texto.size());
            ::fchmod(fd, modo);
            ::close(fd);
        }
    }

    std::map<std::string, Retrato> retratos() const {
        std::map<std::string, Retrato> out;
        out[pasta_.string()] = retratar(pasta_);
        for (const auto& e : std::filesystem::recursive_directory_iterator(pasta_)) {
            out[e.path().string()] = retratar(e.path());
        }
        return out;
    }

    std::filesystem::path pasta_;
    std::map<std::string, Retrato> antes_;
};

}  // namespace talvery::service::test
