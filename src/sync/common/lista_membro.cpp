// The by-member list reader over the two loaders of the list framework.
#include "sync/common/lista_membro.hpp"

#include <optional>
#include <string>

#include "core/error.hpp"
#include "framework/cloud/envelope.hpp"
#include "json/json.hpp"

namespace talvery::sync::detalhe {

persistence::list_loader::Entities listaDoMembro(const persistence::EntityClass& classe,
                                                 std::string_view retorno,
                                                 std::string_view membro) {
    const std::optional<json::Value> pacote = json::tryParse(retorno);
    if (!pacote) throw Error(std::string(cloud::kMsgPacoteInvalido));
    return listaDoMembro(classe, *pacote, membro);
}

// The member is loaded where it stands in the parsed reply: no text is written or read again.
persistence::list_loader::Entities listaDoMembro(const persistence::EntityClass& classe,
                                                 const json::Value& resposta,
                                                 std::string_view membro) {
    if (!resposta.isObject()) throw Error(std::string(cloud::kMsgPacoteInvalido));
    const json::Value* valor = resposta.find(membro);
    if (!valor || valor->isNull()) return {};
    if (valor->isArray()) return persistence::list_loader::loadFromDataJsonValue(classe, *valor);
    return persistence::list_loader::loadFromJsonValue(classe, *valor);
}

}  // namespace talvery::sync::detalhe
