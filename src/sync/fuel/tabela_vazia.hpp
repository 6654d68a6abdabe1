// The bootstrap of a forecourt table the cloud fills while the site has no row: the list of
// "{rotina}/CONSULTAR" inserted, each record then marked registered.
#pragma once

#include <functional>
#include <string_view>

#include "framework/persistence/generic_dao.hpp"
#include "framework/persistence/utils_list.hpp"
#include "json/json.hpp"
#include "service/dm_principal.hpp"
#include "service/integration/envio_pacote.hpp"
#include "sync/common/baixa_registro.hpp"
#include "sync/common/tabela.hpp"

namespace talvery::sync {

// Only while `tabela` has no row: in one transaction begun before the request, the list the
// cloud answers to an empty packet is inserted record by record, each followed by
// `registrar(record)`. An error rolls everything back and goes to the error log, so the next
// run asks again.
template <class T>
void PreencheTabelaVazia(service::Tdmp& dmp, std::string_view tabela, std::string_view rotina,
                         const std::function<void(const T&)>& registrar) {
    if (TabelaTemLinhas(dmp, tabela)) return;
    BaixaEmTransacao(dmp, {std::string(tabela)}, [&] {
        json::Value vazio = json::Value::object();
        const auto lista = persistence::TUtilsList<T>::loadFromJson(
            service::TwsTalvery::EnviaPacote(dmp, rotina, "CONSULTAR", vazio, true, true));
        for (const auto& registro : lista) {
            persistence::TGenericDAO<T>::incluir(*registro, false);
            registrar(*registro);
        }
    });
}

}  // namespace talvery::sync
