// The packet forms one entity or a list of entities is read from (`OBJ` as object or array,
// `CAM` with `DAD` rows), shared by TGenericEntity and TUtilsList.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/persistence/json_rules.hpp"
#include "json/json.hpp"

namespace talvery::persistence {

class TGenericEntity;

// A `DAD` row holds more values than `CAM` has names, where that is an error.
class IndexError : public Error {
  public:
    using Error::Error;
};

namespace packet {

inline constexpr std::string_view kInvalidPacket = "O pacote JSON é inválido.";
inline constexpr std::string_view kNeedsList =
    "Esse pacote Json precisa ser desmontado em uma lista de ";
inline constexpr std::string_view kIndexOutOfRange = "Argument out of range";
// The record's one line when a date, time or date-time member did not read: "<kDataNaoLida>
// <member> = '<text>'[, ...]. Tabela: <table> chave: <key>" (the class, for a class without a
// table). The member is no date, and the record is stored.
inline constexpr std::string_view kDataNaoLida =
    "Data ou hora inválida na resposta da nuvem, gravada sem data: ";

// The packet as a JSON object: kInvalidPacket when it is not JSON, TypeCastError when it is
// JSON but not an object.
json::Value parse(std::string_view text);
// The same checks over a reading already made (nullopt: the text was not JSON).
const json::Value& object(const std::optional<json::Value>& parsed);

// The property each `CAM` name stands for (nullptr where none); `CAM` must be an array.
std::vector<const Property*> columns(const EntityClass& cls, const json::Value& cam);
// The rows of `DAD`, which must be an array.
const json::Items& rows(const json::Value& dad);

enum class ExtraValues : std::uint8_t {
    Fail,    // a value beyond the last name raises IndexError
    Ignore,  // values beyond the last name are dropped
};

// Who is loading, as the failure message names it, and with which value rules.
struct Loader {
    std::string name;  // TCidade, or TUtilsList<ucCidade.TCidade>
    ReadRules rules;
};

// Sets the row's values by position; a lone name may take a bare value.
void loadRow(const Loader& loader, const std::vector<const Property*>& columns,
             const json::Value& row, TGenericEntity& e, ExtraValues extra);
// Sets every member that names a property (ignoring case), in member order; true when at
// least one did. `withCause` appends the failure's own text to the message.
bool loadMembers(const Loader& loader, const json::Value& object, TGenericEntity& e,
                 bool withCause);

}  // namespace packet
}  // namespace talvery::persistence
