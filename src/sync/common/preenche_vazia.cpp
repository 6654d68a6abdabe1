// What the fills of each database owe their tables, kept by the main data module.
#include "sync/common/preenche_vazia.hpp"

#include <utility>

namespace talvery::sync {

namespace {

// The database the connection line points to, the table probed and what the fill writes.
std::string ondeNoBanco(const service::Tdmp& dmp, std::string_view tabela,
                        std::string_view escreve) {
    const db::ConnectionParams& p = dmp.ConectParams;
    return p.host + ':' + p.port + '/' + p.dbname + '\n' + std::string(tabela) + '\n' +
           std::string(escreve.empty() ? tabela : escreve);
}

}  // namespace

Devidos::Devidos(service::Tdmp& dmp, std::string_view tabela, std::string_view escreve)
    : dmp_(dmp), onde_(ondeNoBanco(dmp, tabela, escreve)), vazia_(!TabelaTemLinhas(dmp, tabela)) {
    if (const auto it = dmp.registrosDevidos.find(onde_); it != dmp.registrosDevidos.end()) {
        chaves_ = it->second;
    }
}

void Devidos::deixou(std::set<std::string> chaves) {
    if (chaves.empty()) {
        dmp_.registrosDevidos.erase(onde_);
    } else {
        dmp_.registrosDevidos[onde_] = std::move(chaves);
    }
}

}  // namespace talvery::sync
