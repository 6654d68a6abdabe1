// The main data module: the one local connection, the cloud client with its packet component,
// the log, the error log with its report and restart, and the process-wide flags that every
// part of the service reaches through the single instance the start-up creates.
#pragma once

#include <atomic>
#include <exception>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <unordered_set>

#include "core/datetime.hpp"
#include "framework/cloud/json_connection.hpp"
#include "framework/cloud/json_pacote.hpp"
#include "framework/persistence/query.hpp"
#include "platform/database/connection.hpp"
#include "service/caminhadas.hpp"
#include "service/estatisticas.hpp"
#include "service/log.hpp"
#include "service/paths.hpp"
#include "service/process_end.hpp"

namespace talvery::service {

// The session name every connection of the service carries, as the site's tools list it.
inline constexpr std::string_view kApplicationName = "VintoraWebService.exe";

// A connection with those parameters, its session named kApplicationName.
db::Connection abrirConexaoNomeada(const db::ConnectionParams& params);

// The local address of the cloud client: the endpoint on this computer.
inline constexpr std::string_view kEnderecoLocalPadrao = "http://localhost:8080/";
// The error report: routine, function and what the cloud files it under.
inline constexpr std::string_view kRotinaErro = "TALVERY_PDV";
inline constexpr std::string_view kFuncaoErro = "ERRO_PDV_INCLUIR";
inline constexpr std::string_view kFuncaoErroOrigem = "ErroVintoraWeb";

// Ends every running process, except process 1 and this one, whose executable file name is
// `nome` exactly (/proc/<pid>/exe; /proc/<pid>/comm when the link cannot be read). A process
// that cannot be ended is skipped. Returns how many were signalled.
int TerminarProcessosPorNome(std::string_view nome) noexcept;

// The file name (without folder) of this program's executable.
std::string NomeExecutavel();

class Tdmp {
  public:
    // `dono` says whose log it writes: the configurator, as root, keeps its own.
    explicit Tdmp(Paths paths, LocalClock clock = localNow, ProcessEnd processEnd = ProcessEnd(),
                  DonoLog dono = DonoLog::servico);

    Tdmp(const Tdmp&) = delete;
    Tdmp& operator=(const Tdmp&) = delete;

    // The cloud client of the main thread, remote mode; the start-up sets its server address.
    // Its error event goes to JsonConnection1SetErro.
    cloud::TJsonConnection JsonConnection1;
    // The packet component over JsonConnection1: EnviaPacote and the error report use it.
    cloud::TPacoteJson pjDados{"pjDados"};

    // The connection to the database of the connection line being processed. Only the main
    // thread uses it.
    db::Connection Conect;
    // What the next connect of `Conect` uses; ConfigurarConexao replaces it for each line.
    db::ConnectionParams ConectParams;
    // Connects `Conect` anew with ConectParams and names the session after the program.
    void Conectar();

    // What the change-detection walks of the current database's run found in the cloud.
    Caminhadas caminhadas;
    // When the records written on `Conect` next have the tables' statistics looked at.
    Estatisticas estatisticas;

    // The keys of the records a fill of an empty table left out (the database refused them), by
    // database, table and what the fill writes, for the life of the process: the next cycle's
    // fill offers them again although the table has rows by then.
    std::map<std::string, std::set<std::string>, std::less<>> registrosDevidos;

    // True when the first field of the current connection line is "POSTGRES".
    bool isPostgresSql = false;
    // Stop request of the sales-only run.
    std::atomic<bool> PararIntegracao{false};
    bool IntegrandoVendas() const noexcept { return log_.IntegrandoVendas(); }

    void logRetorno(std::string_view txt) noexcept { log_.logRetorno(txt); }
    Log& log() noexcept { return log_; }
    const Paths& paths() const noexcept { return paths_; }
    const ProcessEnd& processEnd() const noexcept { return processEnd_; }

    // The error log: marks the error in EMPRESA, logs the text and, outside the sales-only run,
    // reports it to the cloud ("ERRO_PDV_INCLUIR") once and ends the process. A call made while
    // the report is on its way only marks and logs. Outside the sales-only run it never returns
    // (ProcessEnded propagates when the end of the process is replaced).
    void logErroRetorno(std::string_view txt);
    // The error report of a failure the process survives (a record the site database refused,
    // left out of its download): the text is logged and, outside the sales-only run, reported to
    // the cloud ("ERRO_PDV_INCLUIR") the first time `chave` is given in the life of the process.
    // A report that did not reach the cloud is tried again by the next call with that key.
    void relataErroUmaVez(const std::string& chave, std::string_view txt);
    // True the first time `chave` is given in the life of the process: what a caller logs once
    // only (a row an upload cannot send, for as long as it holds the same value).
    bool primeiraVez(const std::string& chave) { return anotados_.insert(chave).second; }
    // The cloud client's error event. Code 0 means the cloud took the call and sent a message:
    // that is only logged; every other code goes to the error log.
    void JsonConnection1SetErro(const std::string& Mensagem, int Retorno);
    // The last-resort handler of errors nothing else caught.
    void aplctnvnts1Exception(const std::exception& E);
    // Reconcile errors of the company and till datasets: the message goes to the error log. No
    // dataset of the module reports through them.
    void cdsEmpresaReconcileError(const std::string& mensagem);
    void cds_fechaCaixaReconcileError(const std::string& mensagem);

    // Only on a PostgreSQL line: UNN_FL_ERRO 'S' with `pErro`, else 'N' with the time of the
    // last integration. Database errors propagate.
    void AtualizaStatus(bool pErro);
    // Stores the start of the cycle; connects `Conect` with ConectParams when it is not
    // connected. Database errors propagate.
    void AtualizaInicioIntegracao(TDateTime Inicio);

    // Disconnects `Conect`, logs "Reinicia Processo:" + the name and ends every other running
    // process whose executable file name is that name. With an empty name (or this program's
    // own) the calling process ends last, through processEnd(), and the call does not return.
    void ApagaProcessos(std::string_view NomeProcesso);

    // How ApagaProcessos ends the other processes of a name; tests that must not touch other
    // processes of the test program replace it.
    std::function<void(std::string_view nome)> TerminarOutros = TerminarProcessosPorNome;

    // Runs `sSql` on `Conect` and hands back its rows. Errors propagate.
    void CriaQuery(persistence::Query& vQry, const std::string& sSql);

    // True when the sales-only run is on and its window asked it to stop.
    bool PararIntegracaoVendas() const noexcept { return IntegrandoVendas() && PararIntegracao; }

    // `cstr` trimmed and padded with "0" on the left to `nt` characters; longer texts stay whole.
    static std::string addZeroEsquerda(std::string_view cstr, int nt);

  private:
    Paths paths_;
    Log log_;
    ProcessEnd processEnd_;
    // True from the start of the error report to the end of the process, so that an error the
    // report raises (or one from another thread meanwhile) is not reported again.
    std::atomic<bool> enviandoErro_{false};
    // The keys relataErroUmaVez has reported.
    std::unordered_set<std::string> relatados_;
    // The keys primeiraVez has seen.
    std::unordered_set<std::string> anotados_;

    // Sends the error report of `msg` and logs the reply; errors of the send propagate.
    void enviaRelatoErro(const std::string& msg);
};

}  // namespace talvery::service
