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
    if (!pacote || !pacote->isObject()) throw Error(std::string(cloud::kMsgPacoteInvalido));
    const json::Value* valor = pacote->find(membro);
    if (!valor || valor->isNull()) return {};
    if (valor->isArray()) {
        return persistence::list_loader::loadFromDataJsonByTag(classe, retorno, membro);
    }
    return persistence::list_loader::loadFromJsonByTag(classe, retorno, membro);
}

}  // namespace talvery::sync::detalhe
