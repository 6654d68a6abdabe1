// Building a demo site's database from its folder.
#include "demo/site.hpp"

#include <algorithm>
#include <exception>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "service/schema/script_lists.hpp"

namespace talvery::demo {

namespace fs = std::filesystem;

namespace {

std::string lerArquivo(const fs::path& file) {
    // Binary mode keeps the script's bytes as stored, with no newline translation on Windows.
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

std::vector<fs::path> arquivosDoSite(const fs::path& pasta) {
    // A missing folder throws, while a folder with no scripts gives an empty list.
    if (!fs::is_directory(pasta)) throw std::runtime_error("no site folder " + pasta.string());
    std::vector<fs::path> arquivos;
    for (const auto& e : fs::directory_iterator(pasta)) {
        // Subfolders aren't searched, and the match is exact: on Linux "dados.SQL" is left out.
        if (e.is_regular_file() && e.path().extension() == ".sql") arquivos.push_back(e.path());
    }
    // Directory order is unspecified, so the sort fixes the run order. It compares text, not
    // numbers: "10_b.sql" runs before "2_a.sql".
    std::sort(arquivos.begin(), arquivos.end());
    return arquivos;
}

std::vector<std::string> sitesDoConjunto(const fs::path& raiz) {
    std::vector<std::string> sites;
    for (const auto& e : fs::directory_iterator(raiz)) {
        if (e.is_directory()) sites.push_back(e.path().filename().string());
    }
    std::sort(sites.begin(), sites.end());
    return sites;
}

void montarSite(db::Connection& conn, const fs::path& pasta) {
    // Listed before the first statement, so a wrong folder throws with the database still
    // untouched.
    const std::vector<fs::path> arquivos = arquivosDoSite(pasta);
    conn.exec("set client_min_messages = warning");
    conn.exec(std::string(schema::baseSiteSchema()));
    // Many entries are for the older dialect or repeat a change; the connect's runner passes
    // over them the same way.
    for (auto* lista : {schema::correctionList, schema::list1, schema::list2, schema::list3}) {
        // Each entry has its own try, so a failure skips that entry alone and the next still runs.
        for (const std::string& entrada : lista()) {
            try {
                conn.exec(entrada);
            } catch (const std::exception&) {
            }
        }
    }
    // Outside the try: a failure here ends the build before the site's files run.
    conn.exec(std::string(schema::siteAdditions()));
    for (const fs::path& arquivo : arquivos) {
        try {
            conn.exec(lerArquivo(arquivo));
        } catch (const std::exception& e) {
            // Rethrown with the path in front; later files don't run.
            throw std::runtime_error(arquivo.string() + ": " + e.what());
        }
    }
}

}  // namespace talvery::demo
