// The list of one member of a reply, whichever form the cloud sends it in: a packet (envelope
// or column-and-row form) or a bare array of records.
#pragma once

#include <memory>
#include <string_view>

#include "framework/persistence/entity_class.hpp"
#include "framework/persistence/utils_list.hpp"
#include "json/json.hpp"

namespace talvery::sync {

namespace detalhe {
persistence::list_loader::Entities listaDoMembro(const persistence::EntityClass& classe,
                                                 std::string_view retorno, std::string_view membro);
persistence::list_loader::Entities listaDoMembro(const persistence::EntityClass& classe,
                                                 const json::Value& resposta,
                                                 std::string_view membro);

template <class T>
persistence::TObjectList<T> tipada(persistence::list_loader::Entities entidades) {
    persistence::TObjectList<T> lista;
    lista.reserve(entidades.size());
    // Every entity was made by T's own descriptor.
    for (auto& e : entidades) lista.emplace_back(static_cast<T*>(e.release()));
    return lista;
}
}  // namespace detalhe

// The entities held by the top-level member `membro` of the reply: an array is read as the
// payload alone (loadFromDataJsonByTag), any other value as a packet (loadFromJsonByTag). An
// absent or null member gives an empty list. A reply that is not a JSON object throws
// "O pacote JSON é inválido.".
template <class T>
persistence::TObjectList<T> ListaDoMembro(std::string_view retorno, std::string_view membro) {
    return detalhe::tipada<T>(detalhe::listaDoMembro(T::staticClass(), retorno, membro));
}

// The same over a reply already parsed, for a step that reads several members of one reply.
template <class T>
persistence::TObjectList<T> ListaDoMembro(const json::Value& resposta, std::string_view membro) {
    return detalhe::tipada<T>(detalhe::listaDoMembro(T::staticClass(), resposta, membro));
}

}  // namespace talvery::sync
