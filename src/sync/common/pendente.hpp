// A change the site made to a row a download also writes, not yet accepted by the cloud: the
// row says so itself (a flag its upload sets back once the cloud accepted the change). While
// that holds, the download keeps the stored values of the changed columns, or leaves a pending
// row of a child list where it is, so the next upload sends the site's values, not the cloud's
// own values back.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>

#include "framework/persistence/generic_dao.hpp"
#include "framework/persistence/query.hpp"
#include "sync/common/regra.hpp"

namespace talvery::sync {

// Each function takes the rule of T's rows that hold a pending change, over the row's bare
// columns ("fun_ds_integracaoweb = 'N'").

namespace detalhe {
// The rule's condition as declared, or its Condicao when negated.
std::string CondicaoPendente(const Regra& regra);
// "select <colunas> from <tabela> where <coluna> = $1 and (<condicao>)".
std::string SelecaoPendente(const persistence::EntityClass& cls, std::string_view colunas,
                            std::string_view coluna, std::string_view condicao);
// The class's first key column.
const std::string& ChaveDaClasse(const persistence::EntityClass& cls);
// "select <colunas>, coalesce((<condicao>), false) from <tabela> where <coluna> = $1 for update".
std::string SelecaoBloqueada(const persistence::EntityClass& cls, std::string_view colunas,
                             std::string_view coluna, std::string_view condicao);
// "select *, coalesce((<condicao>), false) from <tabela> where <coluna> = $1".
std::string SelecaoComPendencia(const persistence::EntityClass& cls, std::string_view coluna,
                                std::string_view condicao);
}  // namespace detalhe

// The stored `colunas` of the row of T under the key `chave`, exactly as the table holds them,
// when it holds a pending change; no row otherwise. For a value a property's setter would change
// on the way in (the employee's password, cut to the tills' length).
template <class T>
persistence::Query ValoresPendentes(const Regra& regra, const persistence::SqlParam& chave,
                                    std::string_view colunas) {
    const auto& cls = T::staticClass();
    return persistence::GenericDaoEngine::executaSql(
        detalhe::SelecaoPendente(cls, colunas, detalhe::ChaveDaClasse(cls),
                                 detalhe::CondicaoPendente(regra)),
        {chave});
}

// The stored `colunas` of the row of T under the key `chave`, as `ValoresPendentes` reads them,
// with whether it holds a pending change as one more column at the end, the row locked until
// the transaction ends whatever its state: a change the site makes meanwhile waits for the
// download's write instead of landing between the read and the write.
template <class T>
persistence::Query ValoresBloqueados(const Regra& regra, const persistence::SqlParam& chave,
                                     std::string_view colunas) {
    const auto& cls = T::staticClass();
    return persistence::GenericDaoEngine::executaSql(
        detalhe::SelecaoBloqueada(cls, colunas, detalhe::ChaveDaClasse(cls),
                                  detalhe::CondicaoPendente(regra)),
        {chave});
}

// The stored row of T under the key `chave` when it holds a pending change; null otherwise.
template <class T>
std::unique_ptr<T> LinhaPendente(const Regra& regra, const persistence::SqlParam& chave) {
    const persistence::Query q = ValoresPendentes<T>(regra, chave, "*");
    if (q.eof()) return nullptr;
    return persistence::TGenericDAO<T>::desmontaObj(q);
}

// The download's record `novo` keeps the stored values of `membros` while its row (key
// `chave`) holds a pending change. True when they were kept.
template <class T, class... M>
bool MantemPendente(const Regra& regra, const persistence::SqlParam& chave, T& novo,
                    M T::*... membros) {
    const std::unique_ptr<T> armazenado = LinhaPendente<T>(regra, chave);
    if (!armazenado) return false;
    ((novo.*membros = (*armazenado).*membros), ...);
    return true;
}

// Every row of T whose `coluna` is `valor`, read and logged as a list read of the data access
// reads it, and from the same statement the keys of those holding a pending change into
// `pendentes`: a child list that the download replaces, read once
// for what it deletes and what it keeps.
template <class T>
typename persistence::TGenericDAO<T>::List LinhasComPendentes(
    const Regra& regra, std::string_view coluna, const persistence::SqlParam& valor,
    std::unordered_set<std::int32_t>& pendentes) {
    const auto& cls = T::staticClass();
    const std::string& chave = detalhe::ChaveDaClasse(cls);
    typename persistence::TGenericDAO<T>::List linhas;
    for (persistence::Query q = persistence::GenericDaoEngine::executaSqlRegistrado(
             detalhe::SelecaoComPendencia(cls, coluna, detalhe::CondicaoPendente(regra)), {valor});
         !q.eof(); q.next()) {
        linhas.push_back(persistence::TGenericDAO<T>::desmontaObj(q));
        const int pendente = q.result().columns() - 1;
        // As there, a row without its key has never been numbered by the cloud.
        if (q.result().getBool(q.row(), pendente) && !q.isNull(chave)) {
            pendentes.insert(q.asInteger(chave));
        }
    }
    return linhas;
}

}  // namespace talvery::sync
