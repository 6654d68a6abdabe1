// What a run of the service synchronised, per site and cycle, computed from the run itself:
// the sites' tables before and after each cycle, the stand-in's record and the hourly log.
#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/database/connection.hpp"

namespace talvery::demo {

// One table at one moment: each row's digest by its key (the primary key or a unique index,
// or the digest with its occurrence where the table has neither), and each sent flag's value
// by the same key. The digest leaves out the sent flags and the cloud identifier, which the
// uploads write.
struct TabelaFoto {
    bool chave = false;
    std::map<std::string, std::string> linhas;
    std::map<std::string, std::map<std::string, std::string>> flags;
};

// A site's tables at one moment.
struct Foto {
    std::map<std::string, TabelaFoto> tabelas;
};

// A flag's stored text (nullptr for null) in the photo's terms: "S" sent, "N" or "" pending,
// "f" nothing to send (a Boolean flag that is false: a note with no signature to send), other
// texts as stored (a removed fueling's "F"). A change mark (the terminal's SAT link, the TEF
// brand, the nozzle's multiplier) is set while its change waits: set reads "N", else "S".
std::string valorFlag(std::string_view coluna, const std::string* valor);

Foto fotografar(db::Connection& conn);
void gravarFoto(const Foto& foto, const std::filesystem::path& arquivo);
Foto lerFoto(const std::filesystem::path& arquivo);

// One request the stand-in received.
struct Chamada {
    std::string metodo;
    std::string caminho;
    std::string corpo;
};
// The stand-in's record as its `--record` file holds it (JSON lines).
std::vector<Chamada> lerRegistro(const std::filesystem::path& arquivo);

// Added, changed and removed rows of one table.
struct Mudancas {
    std::size_t inseridas = 0;
    std::size_t alteradas = 0;
    std::size_t excluidas = 0;
};

// One site's cycle.
struct CicloSite {
    std::map<std::string, std::size_t> enviadas;  // rows sent, by routine ("ROTINA/FUNCAO")
    std::size_t chamadas = 0;                     // every request of the site's run
    std::map<std::string, std::size_t> aceitas;   // flags turned "S", by "table.column"
    std::map<std::string, std::size_t> retidas;   // flags "N" before and after, by "table.column"
    std::map<std::string, Mudancas> baixadas;     // other row changes, by table
    std::vector<std::string> relatosErro;         // the error reports' texts
    std::size_t linhasErro = 0;                   // log lines holding a reported error
    std::size_t totalEnviadas() const;
    std::size_t totalAceitas() const;
    std::size_t totalRetidas() const;
    Mudancas totalBaixadas() const;
};

// The differences between two photos of one site, flags and rows.
void compararFotos(const Foto& antes, const Foto& depois, CicloSite& ciclo);

// The requests of each database's run, in the order of the runs: a run begins with the login
// ("TALVERY_PDV/TOKEN").
std::vector<std::vector<Chamada>> runsDoRegistro(const std::vector<Chamada>& registro);

// Adds the calls of one run to the cycle: rows sent by the uploads, error reports.
void contarChamadas(const std::vector<Chamada>& run, CicloSite& ciclo);

// Counts the log lines that hold one of the cycle's error reports.
void contarLinhasErro(const std::string& log, CicloSite& ciclo);

// One site of the run: its name, its line of the connection list as the log shows it on each
// connect ("POSTGRES:host:port:database"), and its photos, one before each cycle and one after
// the last.
struct SiteRun {
    std::string nome;
    std::string linhaConexao;
    std::vector<Foto> fotos;
};

// The cycles of every site, from the photos, the record and the log text. The log's connect
// lines give the order of the databases' runs, which the record's logins follow.
std::map<std::string, std::vector<CicloSite>> resumir(const std::vector<SiteRun>& sites,
                                                      const std::vector<Chamada>& registro,
                                                      const std::string& log);

// The printed summary: the first cycle in full, one line per later one, then the log's path.
std::string textoResumo(const std::vector<SiteRun>& sites,
                        const std::map<std::string, std::vector<CicloSite>>& ciclos,
                        const std::string& caminhoLog);

}  // namespace talvery::demo
