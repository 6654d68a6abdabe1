// The list loader's walk over the packet forms.
#include "framework/persistence/utils_list.hpp"

#include "framework/persistence/json_rules.hpp"
#include "framework/persistence/payload.hpp"

namespace talvery::persistence::list_loader {

namespace {

// Turns packet text or parsed values into a list of new entities, with loadFromJsonValue as the
// meeting point of the text forms. A bare payload is first wrapped as the OBJ of a small reply, so
// it follows the same path as a full one. The tagged forms pick one member, write it back to text
// and load that. Errors are thrown, and the entities made so far go with the list.
constexpr std::string_view kReplyHead = R"({"RET":"0","OBJ":)";

std::string replyAround(std::string_view payload) {
    std::string text(kReplyHead);
    text += payload;
    text += '}';
    return text;
}

// The packet is checked before the tag, so when both are empty the error is the one about the
// packet.
void checkTagged(std::string_view packetText, std::string_view tag) {
    if (packetText.empty()) throw EntityLoadError(std::string(kEmptyPacket));
    if (tag.empty()) throw EntityLoadError(std::string(kNoTag));
}

// The records of `OBJ`: each element of an array, or the object itself when it names a property.
void loadObj(const EntityClass& cls, const packet::Loader& loader, const json::Value& obj,
             Entities& list) {
    if (obj.isArray()) {
        for (const auto& element : obj.items()) {
            if (!element.isObject()) throw TypeCastError();
            // The entity joins the list before its members are read and the loader's result is not
            // used, so [{},{}] gives two entities; a lone object is kept only when loadMembers
            // returns true.
            list.push_back(cls.createInstance());
            packet::loadMembers(loader, element, *list.back(), true);
        }
    } else if (obj.isObject()) {
        auto e = cls.createInstance();
        if (packet::loadMembers(loader, obj, *e, false)) list.push_back(std::move(e));
    } else {
        throw TypeCastError();
    }
}

}  // namespace

Entities loadFromJson(const EntityClass& cls, std::string_view pPacote) {
    return loadFromJsonValue(cls, packet::parse(pPacote));
}

Entities loadFromJsonValue(const EntityClass& cls, const json::Value& packetValue) {
    if (!packetValue.isObject()) throw TypeCastError();
    const packet::Loader loader{"TUtilsList<" + cls.qualifiedName() + ">", ReadRules::List};
    const json::Value* obj = packetValue.find("OBJ");
    const json::Value* cam = packetValue.find("CAM");
    Entities list;

    // Table rows come before the OBJ records when a packet has both. The columns are resolved once
    // for all rows, and CAM without DAD adds no entity.
    if (cam) {
        const auto columns = packet::columns(cls, *cam);
        if (const json::Value* dad = packetValue.find("DAD")) {
            const auto& rows = packet::rows(*dad);
            list.reserve(rows.size());
            for (const auto& row : rows) {
                list.push_back(cls.createInstance());
                packet::loadRow(loader, columns, row, *list.back(), packet::ExtraValues::Ignore);
            }
        }
    }
    if (obj) loadObj(cls, loader, *obj, list);
    return list;
}

Entities loadFromDataJsonValue(const EntityClass& cls, const json::Value& payload) {
    const packet::Loader loader{"TUtilsList<" + cls.qualifiedName() + ">", ReadRules::List};
    Entities list;
    loadObj(cls, loader, payload, list);
    return list;
}

Entities loadFromDataJson(const EntityClass& cls, std::string_view pPacote) {
    // Checked before wrapping, because an empty payload would leave OBJ without a value and the
    // text would no longer be JSON.
    if (pPacote.empty()) throw EntityLoadError(std::string(kEmptyPayload));
    return loadFromJson(cls, replyAround(pPacote));
}

Entities loadFromDataJsonByTag(const EntityClass& cls, std::string_view pPacote,
                               std::string_view Tag) {
    checkTagged(pPacote, Tag);
    const json::Value packetValue = packet::parse(pPacote);
    const json::Value* member = packetValue.find(Tag);
    // A missing tag is an empty list, not an error, unlike an empty tag name.
    if (!member) return {};
    return loadFromJson(cls, replyAround(json::write(*member)));
}

Entities loadFromJsonByTag(const EntityClass& cls, std::string_view JSONPacote,
                           std::string_view Tag) {
    checkTagged(JSONPacote, Tag);
    const json::Value packetValue = packet::parse(JSONPacote);
    const json::Value* member = packetValue.find(Tag);
    if (!member) return {};
    // The member is loaded as a whole reply, without the wrapping, so it must itself be an object;
    // a null or an array there throws TypeCastError.
    return loadFromJson(cls, json::write(*member));
}

}  // namespace talvery::persistence::list_loader
