// The empty-table bootstrap that fills a table from the cloud's whole list: asked only while the
// table has no row, written in one transaction.
#pragma once

#include <functional>
#include <string_view>

#include "framework/persistence/generic_dao.hpp"
#include "framework/persistence/utils_list.hpp"
#include "json/json.hpp"
#include "service/dm_principal.hpp"
#include "sync/common/aceite.hpp"
#include "sync/common/baixa_registro.hpp"
#include "sync/common/tabela.hpp"

namespace talvery::sync {

// Only while `tabela` has no row: the list "{rotina}/{funcao}" answers to an empty packet
// (packet and reply logged, credentials masked), each element given to `preparar` first, is
// inserted in list order, in one transaction. A reply the cloud did not accept changes nothing
// (the table stays empty and is asked for again); any error rolls everything back and goes to
// the error log.
template <class T, class Dao = persistence::TGenericDAO<T>>
void PreencheVazia(service::Tdmp& dmp, std::string_view tabela, std::string_view rotina,
                   std::string_view funcao, const std::function<void(T&)>& preparar = {}) {
    if (TabelaTemLinhas(dmp, tabela)) return;
    BaixaEmTransacao(dmp, {std::string(tabela)}, [&] {
        // A refused reply is no empty list.
        const RespostaEnvio resposta = EnviaAceito(dmp, rotina, funcao, json::Value::object());
        if (!resposta) return;
        auto lista = persistence::TUtilsList<T>::loadFromJson(resposta.retorno.texto);
        if (preparar) {
            for (auto& registro : lista) preparar(*registro);
        }
        Dao::incluir(lista, false);
    });
}

}  // namespace talvery::sync
