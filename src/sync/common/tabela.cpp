// The whole-table statements of the steps.
#include "sync/common/tabela.hpp"

#include <algorithm>
#include <string>

#include "core/error.hpp"
#include "sync/common/do_site.hpp"

namespace talvery::sync {

namespace {

bool caractereDeNome(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

}  // namespace

// A name goes into the statement's text, so only plain names are taken.
std::string NomeSimples(std::string_view tabela) {
    const auto ponto = tabela.find('.');
    const auto valida = [](std::string_view parte) {
        return !parte.empty() && !(parte.front() >= '0' && parte.front() <= '9') &&
               std::all_of(parte.begin(), parte.end(), caractereDeNome);
    };
    const bool ok = ponto == std::string_view::npos
                        ? valida(tabela)
                        : valida(tabela.substr(0, ponto)) && valida(tabela.substr(ponto + 1));
    if (!ok) throw Error("Nome inválido: \"" + std::string(tabela) + "\"");
    return std::string(tabela);
}

bool TabelaTemLinhas(service::Tdmp& dmp, std::string_view tabela) {
    const db::Result r =
        dmp.Conect.exec("select EXISTS (select 1 from " + NomeSimples(tabela) + ")");
    return r.rows() > 0 && r.getBool(0, 0);
}

void LimpaTabela(service::Tdmp& dmp, std::string_view tabela) {
    const std::string nome = NomeSimples(tabela);
    // Rows the site still owns are not the cloud's to take away.
    const Regra* regra = RegraDoSite(nome);
    dmp.Conect.exec("DELETE FROM " + nome +
                    (regra == nullptr ? "" : " WHERE " + Condicao(Nao(*regra))));
}

}  // namespace talvery::sync
