// What the loyalty downloads share beyond the common frame: the packet request of one record
// and the removal of a record together with its children.
#pragma once

#include <functional>
#include <string_view>

#include "framework/persistence/generic_dao.hpp"
#include "service/dm_principal.hpp"
#include "service/steps/steps.hpp"
#include "sync/common/baixa_registro.hpp"

namespace talvery::sync::loyalty {

// The routine, function and body member of a record's packet request, and whether the packet
// and its reply are logged.
struct PedidoPacote {
    std::string_view rotina;
    std::string_view funcao;
    std::string_view membro;
    bool log = false;
};

// A download of T whose request is `pedido` with the record's identifier.
template <class T>
Baixa<T> baixaPorPacote(service::Tdmp& dmp, std::string_view tabela,
                        persistence::TGenericEntity::Integer T::*chave, PedidoPacote pedido) {
    Baixa<T> baixa;
    baixa.tabela = tabela;
    baixa.chave = chave;
    baixa.buscar = [&dmp, pedido](int id) {
        return BuscaPorIdLido(dmp, pedido.rotina, pedido.funcao, pedido.membro, id, pedido.log);
    };
    return baixa;
}

// The download of T that has no children: the default removal, the record asked by `pedido`.
template <class T, class Dao>
DownloadStep baixaSemFilhos(service::Tdmp& dmp, std::string_view tabela,
                            persistence::TGenericEntity::Integer T::*chave, PedidoPacote pedido) {
    return [&dmp, tabela, chave, pedido](int id, Tmd5 Tipo) {
        return BaixaRegistro<T, Dao>(dmp, id, Tipo, baixaPorPacote<T>(dmp, tabela, chave, pedido));
    };
}

// The stored record read by its key; when there is one, `filhos` removes its children (given
// the stored key), then the record goes. Nothing happens for a record the site does not hold.
template <class T, class Dao>
void excluiComFilhos(int id, persistence::TGenericEntity::Integer T::*chave,
                     const std::function<void(int)>& filhos) {
    const auto atual = Dao::Read(id);
    const int chaveAtual = (*atual).*chave;
    if (chaveAtual <= 0) return;
    filhos(chaveAtual);
    Dao::excluir(*atual);
}

}  // namespace talvery::sync::loyalty
