// The fills of an empty table from the cloud's whole list, record by record: what a fill owes
// its table, the list insert that leaves a refused record out alone, and the bootstrap of a
// table from one list.
#pragma once

#include <algorithm>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "framework/persistence/generic_dao.hpp"
#include "framework/persistence/incluir_cada.hpp"
#include "framework/persistence/utils_list.hpp"
#include "json/json.hpp"
#include "service/dm_principal.hpp"
#include "sync/common/aceite.hpp"
#include "sync/common/baixa_registro.hpp"
#include "sync/common/do_site.hpp"
#include "sync/common/tabela.hpp"

namespace talvery::sync {

// What a fill of `tabela` writes in this cycle: while the table has no row, every record of the
// cloud's list; once it has rows, only the records an earlier cycle's fill of this database left
// out, until they are stored or the list no longer holds them. A fill that owes nothing does
// not run once its table holds a row, as the bootstraps never do.
class Devidos {
  public:
    // Asks TabelaTemLinhas, and the process's memory of the fills of dmp's database: of
    // `escreve`, what the fill writes when that is not `tabela` itself (a sequence a bootstrap
    // sets while another table is empty), so that two fills probing one table owe apart.
    Devidos(service::Tdmp& dmp, std::string_view tabela, std::string_view escreve = {});

    // Nothing to fill: the table has rows and no record is owed.
    bool nada() const { return !vazia_ && chaves_.empty(); }
    bool vazia() const { return vazia_; }
    // Whether the listed record under `chave` is to be written now.
    bool quer(const std::string& chave) const { return vazia_ || chaves_.contains(chave); }
    // After the fill was kept: the keys of the records it left out are what it owes now.
    void deixou(std::set<std::string> chaves);

  private:
    service::Tdmp& dmp_;
    std::string onde_;
    bool vazia_;
    std::set<std::string> chaves_;
};

// Inside an open frame: the records of `lista` inserted in list order, in one statement while
// the database takes them all, else one by one (GravaPorRegistro), each named by its table and
// `chave(record)`; an element the list names twice on a unique constraint stands once, either
// way. Returns the keys of the records left out.
template <class T, class Dao = persistence::TGenericDAO<T>>
std::set<std::string> IncluiPorRegistro(service::Tdmp& dmp, std::string_view tabela,
                                        const persistence::TObjectList<T>& lista,
                                        const std::function<std::string(const T&)>& chave) {
    // Made when the records go one by one: which of them the list insert would leave out.
    std::vector<bool> repetido;
    const auto grava = [&](std::size_t i) {
        if (repetido.empty()) {
            std::vector<const persistence::TGenericEntity*> todos;
            for (const auto& e : lista) todos.push_back(e.get());
            const auto unicos = persistence::semRepetidas(T::staticClass(), todos, false);
            const std::set<const persistence::TGenericEntity*> ficam(unicos.begin(), unicos.end());
            for (const auto* e : todos) repetido.push_back(!ficam.contains(e));
        }
        if (!repetido[i]) Dao::incluir(*lista[i], false);
    };
    std::set<std::string> fora;
    for (const std::size_t i : GravaPorRegistro(
             dmp, lista.size(),
             [&](std::size_t i) {
                 return RegistroBaixado{std::string(tabela), chave(*lista[i])};
             },
             grava, [&] { Dao::incluir(lista, false); })) {
        fora.insert(chave(*lista[i]));
    }
    return fora;
}

// The key of a record as a fill names it: its class's key property, as text.
template <class T>
std::string ChaveDoRegistro(const T& registro) {
    return detalhe::ChaveDe(T::staticClass(), registro);
}

// The bootstrap that fills a table from the cloud's whole list: while `tabela` has no row (or
// owes records, Devidos), the list "{rotina}/{funcao}" answers to an empty packet (packet and
// reply logged, credentials masked), each element given to `preparar` first, is inserted in
// list order inside one frame, record by record (IncluiPorRegistro). A reply the cloud did not
// accept changes nothing (the table stays empty and is asked for again); any other error rolls
// everything back and goes to the error log.
template <class T, class Dao = persistence::TGenericDAO<T>>
void PreencheVazia(service::Tdmp& dmp, std::string_view tabela, std::string_view rotina,
                   std::string_view funcao, const std::function<void(T&)>& preparar = {}) {
    Devidos devidos(dmp, tabela);
    if (devidos.nada()) return;
    std::optional<std::set<std::string>> fora;
    const bool gravado = BaixaEmTransacao(dmp, {std::string(tabela)}, [&] {
        fora.reset();
        // A refused reply is no empty list.
        const RespostaEnvio resposta = EnviaAceito(dmp, rotina, funcao, json::Value::object());
        if (!resposta) return;
        auto lista = persistence::TUtilsList<T>::loadFromJson(resposta.retorno.texto);
        std::erase_if(lista, [&](const auto& r) { return !devidos.quer(ChaveDoRegistro(*r)); });
        if (preparar) {
            for (auto& registro : lista) preparar(*registro);
        }
        fora = IncluiPorRegistro<T, Dao>(dmp, tabela, lista, ChaveDoRegistro<T>);
    });
    if (gravado && fora) devidos.deixou(std::move(*fora));
}

}  // namespace talvery::sync
