// The rows of a table the site still owns: created here and not numbered by the cloud yet,
// holding a change the cloud has not accepted, or a change carried out whose confirmation has
// not gone up. A download never deletes such a row nor writes the cloud's older version over
// it; the cloud's own copy takes the site's row over once it arrives.
#pragma once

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
#include "sync/common/regra.hpp"

namespace talvery::sync {

// The composition root registers every domain's rules (each over the row's bare columns, written
// once beside the table's upload, which selects by it) at start-up; a later rule of the same
// table replaces the earlier one. Only plain names are taken.
void RegistraDoSite(std::span<const Regra> regras);
// The rule of `tabela` (letter case ignored); null when the site owns none of its rows. A
// download's own statement over `tabela` leaves the site's rows alone by Nao of it.
const Regra* RegraDoSite(std::string_view tabela);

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
