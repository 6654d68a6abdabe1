// posix_spawn wrappers.
#include "service/update/spawn.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

// Builds a child's argument and environment arrays, starts it with posix_spawn and turns its end
// into one exit code. Both ways of starting a program go through spawn(), which reports a failed
// start as pid -1; aguardarProcesso then answers -1 for it without waiting. A child from
// iniciarProcesso stays unreaped until aguardarProcesso is called, while executarCapturando reads
// the output to its end and then waits itself.
extern char** environ;

namespace talvery::service {
namespace {

std::vector<std::string> ambienteDoFilho(const Ambiente& extra) {
    std::vector<std::string> env;
    for (char** e = environ; e && *e; ++e) {
        const std::string_view var(*e);
        bool substituida = false;
        for (const auto& [nome, valor] : extra) {
            // The "=" check makes the whole name match: an extra PGDATA replaces "PGDATA=/x" but
            // leaves "PGDATABASE=y". The size test comes first to keep the index inside the text.
            substituida = substituida || (var.size() > nome.size() && var.starts_with(nome) &&
                                          var[nome.size()] == '=');
        }
        if (!substituida) env.emplace_back(var);
    }
    for (const auto& [nome, valor] : extra) env.push_back(nome + "=" + valor);
    return env;
}

// The pointers lead into the strings of v, so v must outlive them unchanged; the closing null ends
// the array for posix_spawn.
std::vector<char*> ponteiros(std::vector<std::string>& v) {
    std::vector<char*> p;
    for (auto& s : v) p.push_back(s.data());
    p.push_back(nullptr);
    return p;
}

class FileActions {
  public:
    FileActions() { posix_spawn_file_actions_init(&fa_); }
    ~FileActions() { posix_spawn_file_actions_destroy(&fa_); }
    FileActions(const FileActions&) = delete;
    FileActions& operator=(const FileActions&) = delete;
    posix_spawn_file_actions_t* get() { return &fa_; }

  private:
    posix_spawn_file_actions_t fa_;
};

pid_t spawn(const std::vector<std::string>& argv, const Ambiente& extra, FileActions& fa) {
    if (argv.empty()) return -1;
    std::vector<std::string> args = argv;
    std::vector<std::string> env = ambienteDoFilho(extra);
    std::vector<char*> pa = ponteiros(args);
    std::vector<char*> pe = ponteiros(env);
    pid_t pid = -1;
    const int rc = argv[0].find('/') == std::string::npos
                       ? posix_spawnp(&pid, pa[0], fa.get(), nullptr, pa.data(), pe.data())
                       : posix_spawn(&pid, pa[0], fa.get(), nullptr, pa.data(), pe.data());
    // posix_spawn returns its error number instead of setting errno; pid has meaning only when
    // that is 0.
    return rc == 0 ? pid : -1;
}

}  // namespace

ProcessoFilho iniciarProcesso(const std::vector<std::string>& argv, const Ambiente& extra,
                              bool saidaDescartada) {
    FileActions fa;
    if (saidaDescartada) {
        posix_spawn_file_actions_addopen(fa.get(), STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(fa.get(), STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(fa.get(), STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    }
    return ProcessoFilho{spawn(argv, extra, fa)};
}

int aguardarProcesso(ProcessoFilho filho) {
    // Without this check, waitpid with -1 would wait for any child and take its status.
    if (!filho.iniciado()) return -1;
    int status = 0;
    pid_t r;
    do {
        r = ::waitpid(filho.pid, &status, 0);
    } while (r < 0 && errno == EINTR);
    if (r < 0 || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

int executarCapturando(const std::vector<std::string>& argv, std::string& saida) {
    saida.clear();
    std::array<int, 2> pipeFds{-1, -1};
    // Close-on-exec keeps both pipe ends out of the child; the dup2 copy on its standard output
    // does not carry the flag.
    if (::pipe2(pipeFds.data(), O_CLOEXEC) != 0) return -1;
    FileActions fa;
    posix_spawn_file_actions_adddup2(fa.get(), pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(fa.get(), STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(fa.get(), STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const pid_t pid = spawn(argv, {}, fa);
    ::close(pipeFds[1]);
    // The parent's write end has to be closed by now: read gives 0 only once no writer is left.
    // Reading comes before waiting, since a child that fills the pipe would block and never exit.
    if (pid > 0) {
        std::array<char, 4096> buf{};
        ssize_t n;
        while ((n = ::read(pipeFds[0], buf.data(), buf.size())) != 0) {
            if (n < 0) {
                if (errno == EINTR) continue;
                break;
            }
            saida.append(buf.data(), static_cast<std::size_t>(n));
        }
    }
    ::close(pipeFds[0]);
    return aguardarProcesso(ProcessoFilho{pid});
}

}  // namespace talvery::service
