// The packets of a cycle read for the cloud identifiers of tills and terminals they name, and
// the one table of what each upload that names a till does while its till has none.
#pragma once

#include <map>
#include <regex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "json/json.hpp"
#include "sync/common/passos_marcados.hpp"

namespace talvery::sync::test {

// What a step does with the cloud identifier of its till, where the packets it sends carry one.
struct PassoComCaixa {
    const char* passo;
    const char* comportamento;  // while the till has no identifier
    bool registro = false;      // the till's own registration, which carries none yet
    // The row holds the till's cloud identifier itself, written at the till: it does not come
    // from the registration.
    bool daLinha = false;
};

inline constexpr PassoComCaixa kPassosComCaixa[] = {
    {"GetTurno", "registers the till: its reply gives the identifier", true},
    {"IncluiVenda", "waits while its till is open or listed"},
    {"EnviaAfericao", "waits while its till is open or listed"},
    {"IncluirCartoes", "waits while its till is open or listed"},
    {"IncluirVale", "waits while its till is open or listed"},
    {"IncluirValeFuncionario", "waits while its till is open or listed"},
    {"EnviarPrePago", "waits while its till is open or listed"},
    {"IncluirEmprestimo", "the selection needs the identifier; the unsent note lists the till"},
    {"EnviaDocumentosPista", "the join needs the identifier: waits"},
    {"SincronizaCaixaTanqueMedida", "the selection needs the identifier: waits"},
    {"EnviarOperacaoesPdv", "needs the identifier: waits"},
    {"EnviaFechamentoCaixa", "needs the identifier: waits"},
    {"CaixaAtualizaNotasPendentes", "needs the identifier: waits"},
    {"SincronizarChequeTroco",
     "sends the identifier its own row holds (ctv_cd_caixa); a row holding 0 would go with 0:"
     " open",
     false, true},
};

inline const PassoComCaixa* passoComCaixa(const std::string& passo) {
    for (const PassoComCaixa& k : kPassosComCaixa) {
        if (passo == k.passo) return &k;
    }
    return nullptr;
}

// Every packet member that names a till's cloud identifier ("VEN_CD_CAIXA", "CAIXA") or a
// terminal's ("CAI_CD_PDV"), with its value as text ("null" for null).
inline void identificadores(const json::Value& v,
                            std::vector<std::pair<std::string, std::string>>& r) {
    static const std::regex nome("(^|_)CD_(CAIXA|PDV)$|^(ID_?)?CAIXA$", std::regex::icase);
    if (v.isArray()) {
        for (const json::Value& item : v.items()) identificadores(item, r);
    } else if (v.isObject()) {
        for (const json::Member& m : v.members()) {
            if (!m.value.isContainer() && std::regex_search(m.name, nome)) {
                r.emplace_back(m.name, m.value.isNull() ? "null" : m.value.text());
            }
            identificadores(m.value, r);
        }
    }
}

// Whether a named identifier is none at all.
inline bool identificadorVazio(const std::string& valor) {
    return valor == "null" || valor.empty() || valor == "0";
}

// The member names a till identifier (not a terminal's).
inline bool membroDeCaixa(std::string_view membro) {
    return membro.find("PDV") == std::string_view::npos;
}

// Step -> the identifiers its packets named since the last reading of `passos` (a request
// sent outside every step under its path).
using IdentificadoresPorPasso =
    std::map<std::string, std::vector<std::pair<std::string, std::string>>>;

inline IdentificadoresPorPasso identificadoresPorPasso(PassosMarcados& passos) {
    IdentificadoresPorPasso vistos;
    for (const auto& [passo, pedido] : passos.pacotes()) {
        json::Value corpo;
        try {
            corpo = json::parse(pedido.body);
        } catch (...) {
            continue;  // no JSON body: nothing named
        }
        std::vector<std::pair<std::string, std::string>> ids;
        identificadores(corpo, ids);
        if (ids.empty()) continue;
        auto& v = vistos[passo.empty() ? pedido.path : passo];
        v.insert(v.end(), ids.begin(), ids.end());
    }
    return vistos;
}

}  // namespace talvery::sync::test
