// The bootstrap of a forecourt table the cloud fills while the site has no row: the list of
// "{rotina}/CONSULTAR" inserted record by record, each then marked registered.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <string_view>

#include "framework/persistence/generic_dao.hpp"
#include "framework/persistence/utils_list.hpp"
#include "json/json.hpp"
#include "service/dm_principal.hpp"
#include "service/integration/envio_pacote.hpp"
#include "sync/common/baixa_registro.hpp"
#include "sync/common/preenche_vazia.hpp"
#include "sync/common/tabela.hpp"

namespace talvery::sync {

// While `tabela` has no row (or owes records, Devidos): in one frame begun before the request,
// the list the cloud answers to an empty packet is inserted record by record, each followed by
// `registrar(record)`, a refused record left out alone with its registration (GravaPorRegistro).
// Any other error rolls everything back and goes to the error log, so the next run asks again.
template <class T>
void PreencheTabelaVazia(service::Tdmp& dmp, std::string_view tabela, std::string_view rotina,
                         const std::function<void(const T&)>& registrar) {
    Devidos devidos(dmp, tabela);
    if (devidos.nada()) return;
    std::set<std::string> fora;
    const bool gravado = BaixaEmTransacao(dmp, {std::string(tabela)}, [&] {
        json::Value vazio = json::Value::object();
        auto lista = persistence::TUtilsList<T>::loadFromJson(
            service::TwsTalvery::EnviaPacote(dmp, rotina, "CONSULTAR", vazio, true, true));
        std::erase_if(lista, [&](const auto& r) { return !devidos.quer(ChaveDoRegistro(*r)); });
        fora.clear();
        for (const std::size_t i : GravaPorRegistro(
                 dmp, lista.size(),
                 [&](std::size_t i) {
                     return RegistroBaixado{std::string(tabela), ChaveDoRegistro(*lista[i])};
                 },
                 [&](std::size_t i) {
                     persistence::TGenericDAO<T>::incluir(*lista[i], false);
                     registrar(*lista[i]);
                 })) {
            fora.insert(ChaveDoRegistro(*lista[i]));
        }
    });
    if (gravado) devidos.deixou(std::move(fora));
}

}  // namespace talvery::sync
