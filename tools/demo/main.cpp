// talvery-demo: the local demo's helper beside the service. Builds a site database from its
// folder of SQL files, photographs a site's tables before and after each cycle, and prints
// what each cycle synchronised from those photos, the stand-in's record and the hourly log.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "demo/resumo.hpp"
#include "demo/site.hpp"

namespace {

namespace fs = std::filesystem;
using namespace talvery;

// Runs one of three modes named by the first argument: building a site database, writing a photo
// of its tables, or printing the summary of a run. The modes share no state in memory; they meet
// through files, as the foto mode writes the photos that the resumo mode later reads. main parses
// the remaining options once, and each mode then asks for the ones it needs, so a missing option
// is reported only by the mode that wants it. The work itself lies in the demo namespace, and
// errors reach main as exceptions.
constexpr const char* kUso =
    "usage: talvery-demo site   --host H --port P --db NAME --pasta DIR\n"
    "       talvery-demo foto   --host H --port P --db NAME --saida FILE\n"
    "       talvery-demo resumo --registro FILE --log DIR --fotos DIR --site NAME=LINE...\n"
    "  site    builds the site database NAME (empty) from the SQL folder DIR\n"
    "  foto    writes a photo of the site's tables to FILE\n"
    "  resumo  prints what each cycle synchronised per site; the photos of site NAME are\n"
    "          DIR/NAME.0.json (before the first cycle), DIR/NAME.1.json, ...; LINE is the\n"
    "          site's line of the connection list up to the database\n"
    "          (POSTGRES:host:port:database), as the log writes it on each connect\n"
    "The role and its password come from PGUSER and PGPASSWORD, as for psql.\n";

// Options keyed without their leading dashes. --site is kept apart because it may be repeated, and
// its order on the command line is the order in which the summary prints the sites.
struct Opcoes {
    std::map<std::string, std::string> valores;
    std::vector<std::string> sites;
};

Opcoes ler(int argc, char** argv) {
    Opcoes o;
    // Starts at 2 because argv[1] is the mode, and steps by two because each option takes exactly
    // one value.
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string_view nome = argv[i];
        if (nome.substr(0, 2) != "--")
            throw std::runtime_error("unknown argument " + std::string(nome));
        if (nome == "--site") {
            o.sites.emplace_back(argv[i + 1]);
        } else {
            // A repeated option overwrites the earlier value, so the last one counts.
            o.valores[std::string(nome.substr(2))] = argv[i + 1];
        }
    }
    return o;
}

// Returns a reference into the given options, so they must outlive its use.
const std::string& exigir(const Opcoes& o, const std::string& nome) {
    const auto it = o.valores.find(nome);
    if (it == o.valores.end()) throw std::runtime_error("missing --" + nome);
    return it->second;
}

db::Connection conectar(const Opcoes& o) {
    return db::Connection(
        db::ConnectionParams{exigir(o, "host"), exigir(o, "port"), exigir(o, "db"), "", ""});
}

std::string lerArquivo(const fs::path& arquivo) {
    std::ifstream in(arquivo, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int resumo(const Opcoes& o) {
    std::vector<demo::SiteRun> sites;
    const fs::path fotos = exigir(o, "fotos");
    for (const std::string& s : o.sites) {
        // Splits at the first equals sign: "a=POSTGRES:h:1:a" gives the name "a" and the connect
        // line "POSTGRES:h:1:a". An equals sign further on stays in the line.
        const auto igual = s.find('=');
        if (igual == std::string::npos) throw std::runtime_error("--site wants NAME=LINE: " + s);
        demo::SiteRun site{s.substr(0, igual), s.substr(igual + 1), {}};
        // Photos are read from number 0 up to the first missing one, so a gap hides those behind
        // it. Three photos, 0 to 2, describe two cycles.
        for (int n = 0;; ++n) {
            const fs::path f = fotos / (site.nome + "." + std::to_string(n) + ".json");
            if (!fs::exists(f)) break;
            site.fotos.push_back(demo::lerFoto(f));
        }
        sites.push_back(std::move(site));
    }
    std::vector<fs::path> logs;
    for (const auto& e : fs::recursive_directory_iterator(exigir(o, "log"))) {
        if (e.is_regular_file() && e.path().filename().string().starts_with("LogVintoraWeb")) {
            logs.push_back(e.path());
        }
    }
    // The directory walk promises no order, but resumir pairs the connect lines with the recorded
    // logins by position, so the texts must be joined in a fixed order, here that of their paths.
    std::sort(logs.begin(), logs.end());
    std::string texto;
    std::string caminhos;
    for (const fs::path& f : logs) {
        texto += lerArquivo(f);
        caminhos += (caminhos.empty() ? "" : " ") + f.string();
    }
    const auto ciclos = demo::resumir(sites, demo::lerRegistro(exigir(o, "registro")), texto);
    std::fputs(demo::textoResumo(sites, ciclos, caminhos).c_str(), stdout);
    return EXIT_SUCCESS;
}

}  // namespace

int main(int argc, char** argv) {
    // The count is tested first, so argv[1] is read only when present. Help that was asked for
    // goes to stdout and succeeds; a call without a mode gets the same text on stderr and fails.
    if (argc < 2 || std::string_view(argv[1]) == "--help") {
        std::fputs(kUso, argc < 2 ? stderr : stdout);
        return argc < 2 ? EXIT_FAILURE : EXIT_SUCCESS;
    }
    try {
        const std::string_view modo = argv[1];
        // Parsed before the mode is looked at, so a malformed option is reported even when the
        // mode is unknown too.
        const Opcoes o = ler(argc, argv);
        if (modo == "site") {
            db::Connection conn = conectar(o);
            // The site's tables belong to the role its programs and the service log in as.
            conn.exec("SET ROLE postgres");
            demo::montarSite(conn, exigir(o, "pasta"));
            return EXIT_SUCCESS;
        }
        if (modo == "foto") {
            db::Connection conn = conectar(o);
            demo::gravarFoto(demo::fotografar(conn), exigir(o, "saida"));
            return EXIT_SUCCESS;
        }
        if (modo == "resumo") return resumo(o);
        std::fprintf(stderr, "talvery-demo: unknown mode %s\n%s", argv[1], kUso);
        return EXIT_FAILURE;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "talvery-demo: %s\n", e.what());
        return EXIT_FAILURE;
    }
}
