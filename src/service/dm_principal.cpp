// The main data module: the error log with its report and restart, the status writers, the
// restart of the program's processes and the small helpers the whole service leans on.
#include "service/dm_principal.hpp"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "json/json.hpp"
#include "core/text.hpp"
#include "service/sql_text.hpp"
#include "service/credentials.hpp"

namespace talvery::service {

namespace {

constexpr int kRestartExitCode = 0;
// The first process of the system is never ended, whatever it is called.
constexpr pid_t kInitPid = 1;
// Another instance is ended at once, like a forced termination: it may be stuck in a cycle.
constexpr int kSinalTermino = SIGKILL;
// What the kernel appends to the exe link of a program whose file was replaced (self-update).
constexpr std::string_view kSufixoApagado = " (deleted)";

constexpr std::string_view kStatusErro = "UPDATE EMPRESA SET UNN_FL_ERRO = 'S' ";
constexpr std::string_view kStatusOk =
    "UPDATE EMPRESA SET UNN_FL_ERRO = 'N', UNN_TS_ULTIMA_INTEGRACAO = CURRENT_TIMESTAMP ";
constexpr std::string_view kInicioIntegracao = "UPDATE empresa SET unn_ts_inicio_integracao = $1";

// The path a process was started from, without the kernel's mark of a replaced file.
std::filesystem::path pathOfLink(const std::filesystem::path& link) {
    std::error_code error;
    std::string target = std::filesystem::read_symlink(link, error).string();
    if (error) return {};
    if (target.ends_with(kSufixoApagado)) target.resize(target.size() - kSufixoApagado.size());
    return target;
}

std::string fileNameOfLink(const std::filesystem::path& link) {
    return pathOfLink(link).filename().string();
}

// True when the process runs the file `nome` of its own program folder under another name.
// After the update's swap the old build's processes still show the installed name (marked as
// replaced), while their file lives on as the backup's second name.
bool runsFileNamed(const std::filesystem::path& procDir, const std::filesystem::path& exe,
                   std::string_view nome) {
    if (exe.empty()) return false;
    struct stat running {};
    struct stat named {};
    const auto candidate = exe.parent_path() / nome;
    if (::stat((procDir / "exe").c_str(), &running) != 0) return false;
    if (::stat(candidate.c_str(), &named) != 0) return false;
    return running.st_dev == named.st_dev && running.st_ino == named.st_ino;
}

std::string commOf(const std::filesystem::path& procDir) {
    std::ifstream in(procDir / "comm");
    std::string name;
    std::getline(in, name);
    return name;
}

std::optional<pid_t> pidOf(const std::string& entry) {
    pid_t pid = 0;
    const auto* end = entry.data() + entry.size();
    const auto [ptr, ec] = std::from_chars(entry.data(), end, pid);
    if (ec != std::errc() || ptr != end || pid <= 0) return std::nullopt;
    return pid;
}

}  // namespace

std::string NomeExecutavel() { return fileNameOfLink("/proc/self/exe"); }

int TerminarProcessosPorNome(std::string_view nome) noexcept {
    if (nome.empty()) return 0;
    int terminated = 0;
    try {
        const pid_t self = getpid();
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
            const auto pid = pidOf(entry.path().filename().string());
            if (!pid || *pid == kInitPid || *pid == self) continue;
            const auto exe = pathOfLink(entry.path() / "exe");
            std::string name = exe.filename().string();
            if (name.empty()) name = commOf(entry.path());
            if (name != nome && !runsFileNamed(entry.path(), exe, nome)) continue;
            if (kill(*pid, kSinalTermino) == 0) ++terminated;
        }
    } catch (...) {
        // A process that vanished mid-walk, an unreadable entry: the walk is best effort.
    }
    return terminated;
}

Tdmp::Tdmp(Paths paths, LocalClock clock, ProcessEnd processEnd, DonoLog dono)
    : JsonConnection1([this](std::string_view line) { logRetorno(line); }),
      paths_(std::move(paths)),
      log_(paths_, std::move(clock), dono),
      processEnd_(std::move(processEnd)) {
    JsonConnection1.Servico = cloud::TServidor::servicoRemoto;
    JsonConnection1.Local = std::string(kEnderecoLocalPadrao);
    JsonConnection1.OnSetErro = [this](const std::string& Mensagem, int Retorno) {
        JsonConnection1SetErro(Mensagem, Retorno);
    };
    pjDados.JsonConnection = &JsonConnection1;
}

void Tdmp::logErroRetorno(std::string_view txt) {
    const std::string msg = MascararCredenciais(txt);
    std::string falhaStatus;
    try {
        AtualizaStatus(true);
    } catch (const std::exception& e) {
        // The error must still be logged, reported and end the process.
        falhaStatus = e.what();
    }
    logRetorno(msg);
    if (!falhaStatus.empty()) logRetorno("Erro ao atualizar o status: " + falhaStatus);
    if (IntegrandoVendas() || enviandoErro_.exchange(true)) return;

    try {
        enviaRelatoErro(msg);
    } catch (const ProcessEnded&) {
        throw;
    } catch (...) {
        // The process ends whether or not the report reached the cloud.
    }
    ApagaProcessos({});
}

void Tdmp::enviaRelatoErro(const std::string& msg) {
    json::Value erro = json::Value::object();
    erro.add("ERP_DS_EXCEPTION", json::Value::string(msg));
    erro.add("ERP_DS_FUNCAO", json::Value::string(std::string(kFuncaoErroOrigem)));
    pjDados.Rotina = std::string(kRotinaErro);
    pjDados.Funcao = std::string(kFuncaoErro);
    pjDados.Pacote = json::write(erro);
    logRetorno(pjDados.Enviar(true).texto);
}

void Tdmp::relataErroUmaVez(const std::string& chave, std::string_view txt) {
    const std::string msg = MascararCredenciais(txt);
    logRetorno(msg);
    if (IntegrandoVendas() || relatados_.contains(chave)) return;
    try {
        enviaRelatoErro(msg);
        relatados_.insert(chave);
    } catch (const ProcessEnded&) {
        throw;
    } catch (const std::exception& e) {
        // The record stays out either way; the next cycle that meets it reports it again.
        logRetorno(std::string("Erro ao enviar o relato do erro: ") + e.what());
    }
}

void Tdmp::JsonConnection1SetErro(const std::string& Mensagem, int Retorno) {
    const std::string texto = Mensagem + ", Retorno: " + std::to_string(Retorno);
    if (Retorno == 0) {
        logRetorno(texto);
        return;
    }
    logErroRetorno(texto);
}

void Tdmp::aplctnvnts1Exception(const std::exception& E) { logErroRetorno(E.what()); }

void Tdmp::cdsEmpresaReconcileError(const std::string& mensagem) { logErroRetorno(mensagem); }

void Tdmp::cds_fechaCaixaReconcileError(const std::string& mensagem) { logErroRetorno(mensagem); }

db::Connection abrirConexaoNomeada(const db::ConnectionParams& params) {
    db::Connection conn(params);
    conn.exec("SET application_name = " + literalSql(kApplicationName));
    return conn;
}

void Tdmp::Conectar() {
    Conect.close();
    Conect = abrirConexaoNomeada(ConectParams);
}

void Tdmp::AtualizaStatus(bool pErro) {
    if (!isPostgresSql) return;
    Conect.exec(std::string(pErro ? kStatusErro : kStatusOk));
}

void Tdmp::AtualizaInicioIntegracao(TDateTime Inicio) {
    if (!Conect.isAlive()) Conectar();
    const persistence::SqlParams params{persistence::SqlParam(Inicio)};
    Conect.exec(std::string(kInicioIntegracao), persistence::boundValues(params));
}

void Tdmp::ApagaProcessos(std::string_view NomeProcesso) {
    Conect.close();
    const std::string own = NomeExecutavel();
    const std::string name = NomeProcesso.empty() ? own : std::string(NomeProcesso);
    logRetorno("Reinicia Processo:" + name);
    if (TerminarOutros) TerminarOutros(name);
    if (name == own) processEnd_.now(kRestartExitCode);
}

void Tdmp::CriaQuery(persistence::Query& vQry, const std::string& sSql) {
    vQry = persistence::Query(Conect.exec(sSql));
}

std::string Tdmp::addZeroEsquerda(std::string_view cstr, int nt) {
    std::string out(text::trim(cstr));
    if (nt > 0 && out.size() < static_cast<std::size_t>(nt)) {
        out.insert(0, static_cast<std::size_t>(nt) - out.size(), '0');
    }
    return out;
}

}  // namespace talvery::service
