// The rows of a table the site still owns: created here and not numbered by the cloud yet,
// holding a change the cloud has not accepted, or a change carried out whose confirmation has
// not gone up. A download never deletes such a row nor writes the cloud's older version over
// it; the cloud's own copy takes the site's row over once it arrives.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>

#include "framework/persistence/entity_class.hpp"
#include "framework/persistence/generic_dao.hpp"
#include "framework/persistence/query.hpp"
#include "framework/persistence/utils_list.hpp"
#include "service/dm_principal.hpp"

namespace talvery::sync {

// One table's rule: plain SQL over the row's own columns (subqueries on other tables allowed),
// written once beside the table's upload, which selects by it. `tabela` is the plain name.
struct DoSite {
    std::string_view tabela;
    std::string_view condicao;
};

// The composition root registers every domain's rules at start-up; a later rule of the same
// table replaces the earlier one. Only plain names are taken.
void RegistraDoSite(std::span<const DoSite> regras);
// The rule of `tabela` (letter case ignored); null when the site owns none of its rows.
const DoSite* RegraDoSite(std::string_view tabela);

// "not coalesce((<condicao>), false)": the condition a download's own statement over `tabela`
// adds to leave the site's rows alone; "true" for a table without a rule.
std::string ForaDoSite(std::string_view tabela);
// "coalesce((<condicao>), false)": the rows of `tabela` the site owns; "false" without a rule.
std::string NoSite(std::string_view tabela);

// Constant texts joined at compile time, for a statement or a reference's filter that must be
// a constant and holds a rule: `Junta<kSelecao, kRegra>::texto`.
template <const std::string_view&... Partes>
struct Junta {
  private:
    static constexpr std::size_t kTamanho = (Partes.size() + ... + 0);
    // One more for the closing null, so `texto.data()` also reads as a C string.
    static constexpr std::array<char, kTamanho + 1> kTexto = [] {
        std::array<char, kTamanho + 1> t{};
        std::size_t i = 0;
        for (const std::string_view parte : {Partes...}) {
            for (const char c : parte) t[i++] = c;
        }
        return t;
    }();

  public:
    static constexpr std::string_view texto{kTexto.data(), kTamanho};
};

namespace detalhe {
inline constexpr std::string_view kNaoCoalesce = "not coalesce((";
inline constexpr std::string_view kFalso = "), false)";
}  // namespace detalhe

// ForaDoSite at compile time: `ForaDe<kRegra>::condicao`.
template <const std::string_view& Condicao>
struct ForaDe {
    static constexpr std::string_view condicao =
        Junta<detalhe::kNaoCoalesce, Condicao, detalhe::kFalso>::texto;
};

namespace detalhe {
bool LinhaDoSite(const persistence::EntityClass& cls, const persistence::SqlParam& chave);
// The keys, among `chaves`, of rows the site owns, as text.
std::unordered_set<std::string> ChavesDoSite(const persistence::EntityClass& cls,
                                             const std::vector<std::string>& chaves);
// The key of `e` as text; empty when the class has no key or the key is 0 or empty.
std::string ChaveDe(const persistence::EntityClass& cls, const persistence::TGenericEntity& e);
void ApagaForaDoSite(const persistence::EntityClass& cls, std::string_view coluna,
                     const persistence::SqlParam& valor);
}  // namespace detalhe

// Whether the row of T under its key `chave` is one the site owns (false for a table without
// a rule, and without a statement).
template <class T>
bool LinhaDoSite(const persistence::SqlParam& chave) {
    return detalhe::LinhaDoSite(T::staticClass(), chave);
}

// The log line of a row a download left where it was: "Registro do site mantido: ainda não
// aceito pela nuvem. Tabela: <tabela> chave: <chave>".
void LogDoSite(service::Tdmp& dmp, std::string_view tabela, std::string_view chave);

// `lista` less the elements whose key holds a row the site owns: what a list replacement
// inserts after its delete, which left those rows where they stand. One statement, only for a
// table with a rule.
template <class C>
void SemOsDoSite(persistence::TObjectList<C>& lista) {
    const persistence::EntityClass& cls = C::staticClass();
    if (lista.empty() || RegraDoSite(cls.tableName()) == nullptr) return;
    std::vector<std::string> chaves;
    for (const auto& e : lista) {
        if (std::string k = detalhe::ChaveDe(cls, *e); !k.empty()) chaves.push_back(std::move(k));
    }
    if (chaves.empty()) return;
    const std::unordered_set<std::string> doSite = detalhe::ChavesDoSite(cls, chaves);
    if (doSite.empty()) return;
    std::erase_if(lista, [&](const auto& e) { return doSite.contains(detalhe::ChaveDe(cls, *e)); });
}

// "delete from <table of C> where <coluna> = $1", the rows the site owns left alone: a
// parent's child rows before the list that replaces them. `coluna` is a plain name of the
// step's own.
template <class C>
void ApagaForaDoSite(std::string_view coluna, const persistence::SqlParam& valor) {
    detalhe::ApagaForaDoSite(C::staticClass(), coluna, valor);
}

}  // namespace talvery::sync
