// Small JSON conversions shared by the steps: a member's text, parsing a packet into an
// object, wrapping an object in OBJ, and the standard reply objects.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "json/json.hpp"

namespace talvery::cloud {

class UtilsJson {
public:
    UtilsJson() = delete;

    // The object held by member `Tag` of the object `Pacote`; nullopt when it is missing.
    static std::optional<json::Value> getJsonObjetctByTag(std::string_view Tag, std::string_view Pacote);
    // The text of member `pTag` (first of that name); empty when missing.
    static std::string getValueTag(std::string_view pJson, std::string_view pTag);
    static std::string getValueTag(const json::Value& pJson, std::string_view pTag);
    // The parsed object; nullopt for text that is not JSON; TypeCastError for JSON that is
    // not an object.
    static std::optional<json::Value> newJsonObject(std::string_view json);
    // {"OBJ":<pPacote>} in the transport form.
    static std::string montaOBJ(std::string_view pPacote);

    static std::string retOk();
    static std::string retMen(std::string_view pMenssagem);
    static std::string retObj(std::string_view pPacote);
};

inline constexpr std::string_view kMsgPacoteVazio = "O pacote JSON vazio.";
inline constexpr std::string_view kMsgTagNaoInformada = "Tag a ser lida no pacote JSON não foi informada.";

}  // namespace talvery::cloud
