// A local table brought in line with a full list from the cloud: the records it lacks inserted,
// the ones the change test finds changed updated. The caller then deletes what the list lacks.
#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "framework/persistence/generic_dao.hpp"
#include "framework/persistence/utils_list.hpp"
#include "sync/common/do_site.hpp"

namespace talvery::sync {

template <class T>
using MudouRegistro = std::function<bool(const T& local, const T& nuvem)>;

// Writes `lista` over the table of T, keyed by `chave`: a record whose key no row has is
// inserted (all of them in one statement, in list order), an existing row is updated when
// `mudou` says so (every one when `mudou` is empty), zeros written as zeros. The local rows are
// read once, not one query per record. A key listed twice ends as its last record, as one
// write after the other would leave it. A stored row the site owns (RegraDoSite) is not
// written over.
// An empty list reads nothing. Returns the keys in list order joined by commas ("" for an empty
// list), the pruning list of the data-access classes.
template <class T, class Dao = persistence::TGenericDAO<T>>
std::string EspelhaLista(const persistence::TObjectList<T>& lista,
                         persistence::TGenericEntity::Integer T::*chave,
                         const MudouRegistro<T>& mudou = {}) {
    if (lista.empty()) return {};
    auto locais = Dao::readList("select * from " + T::staticClass().className() + " ");
    // Each key's row as it stands: a stored one, or a record waiting to be inserted.
    std::unordered_map<int, const T*> atual;
    atual.reserve(locais.size() + lista.size());
    for (const auto& l : locais) atual.emplace((*l).*chave, l.get());
    std::unordered_set<std::string> doSite;
    if (RegraDoSite(T::staticClass().tableName()) != nullptr) {
        std::vector<std::string> ids;
        for (const auto& registro : lista) ids.push_back(std::to_string((*registro).*chave));
        doSite = detalhe::ChavesDoSite(T::staticClass(), ids);
    }
    std::vector<const persistence::TGenericEntity*> novos;
    std::unordered_map<int, std::size_t> posicaoNovo;
    std::string chaves;
    for (const auto& registro : lista) {
        const int id = (*registro).*chave;
        if (!chaves.empty()) chaves += ',';
        chaves += std::to_string(id);
        const auto it = atual.find(id);
        if (it == atual.end()) {
            posicaoNovo.emplace(id, novos.size());
            novos.push_back(registro.get());
            atual.emplace(id, registro.get());
            continue;
        }
        if (doSite.contains(std::to_string(id))) continue;
        if (mudou && !mudou(*it->second, *registro)) continue;
        if (const auto n = posicaoNovo.find(id); n != posicaoNovo.end()) {
            novos[n->second] = registro.get();
        } else {
            Dao::alterar(*registro, false);
        }
        it->second = registro.get();
    }
    persistence::GenericDaoEngine::incluir(T::staticClass(), novos, false);
    return chaves;
}

}  // namespace talvery::sync
