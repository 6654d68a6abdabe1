// Small JSON conversions shared by the steps.
#include "framework/cloud/utils_json.hpp"

#include "framework/cloud/envelope.hpp"

namespace talvery::cloud {

namespace {

// Parses packets into JSON objects, reads members out of them and builds the reply texts. The
// functions that need an object from text come through here to newJsonObject, so text that is not
// JSON raises the invalid-packet error, while JSON of another kind raises TypeCastError.
json::Value parseObjectOrFail(std::string_view text) {
    auto obj = UtilsJson::newJsonObject(text);
    if (!obj) throw Error(std::string(kMsgPacoteInvalido));
    return std::move(*obj);
}

}  // namespace

std::optional<json::Value> UtilsJson::getJsonObjetctByTag(std::string_view Tag, std::string_view Pacote) {
    // The packet is checked before the tag, so when both are empty the packet's error is the one
    // raised.
    if (Pacote.empty()) throw Error(std::string(kMsgPacoteVazio));
    if (Tag.empty()) throw Error(std::string(kMsgTagNaoInformada));
    json::Value root = parseObjectOrFail(Pacote);
    json::Value* member = root.find(Tag);
    if (member == nullptr) return std::nullopt;
    if (!member->isObject()) throw TypeCastError();
    // `member` points into the local `root`, so the value is moved out before `root` is destroyed.
    return std::move(*member);
}

std::string UtilsJson::getValueTag(const json::Value& pJson, std::string_view pTag) {
    const json::Value* v = pJson.find(pTag);
    return v ? v->text() : std::string();
}

std::string UtilsJson::getValueTag(std::string_view pJson, std::string_view pTag) {
    return getValueTag(parseObjectOrFail(pJson), pTag);
}

std::optional<json::Value> UtilsJson::newJsonObject(std::string_view text) {
    auto parsed = json::tryParse(text);
    if (!parsed) return std::nullopt;
    // Valid JSON such as [1] or null ends here, not in the nullopt above.
    if (!parsed->isObject()) throw TypeCastError();
    return parsed;
}

std::string UtilsJson::montaOBJ(std::string_view pPacote) {
    json::Value out = json::Value::object();
    // The packet is parsed first, so OBJ holds a nested object; retObj stores its packet as a
    // string instead.
    out.add(std::string(kOBJ), parseObjectOrFail(pPacote));
    return json::write(out);
}

std::string UtilsJson::retOk() {
    json::Value out = json::Value::object();
    out.add(std::string(kRET), json::Value::number(std::int64_t{0}));
    return json::write(out);
}

std::string UtilsJson::retMen(std::string_view pMenssagem) {
    json::Value out = json::Value::object();
    // RET is 1 with a message, against 0 in retOk and retObj.
    out.add(std::string(kRET), json::Value::number(std::int64_t{1}));
    out.add(std::string(kMEN), json::Value::string(std::string(pMenssagem)));
    return json::write(out);
}

std::string UtilsJson::retObj(std::string_view pPacote) {
    json::Value out = json::Value::object();
    out.add(std::string(kRET), json::Value::number(std::int64_t{0}));
    // The packet is not parsed here, so text that is not JSON is accepted too.
    out.add(std::string(kOBJ), json::Value::string(std::string(pPacote)));
    return json::write(out);
}

}  // namespace talvery::cloud
