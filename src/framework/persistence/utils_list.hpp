// TUtilsList<T>: builds an owning list of new entities of class T from a cloud reply, a
// payload alone, or a member of either; its value rules are the list rules of json_rules.hpp.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "json/json.hpp"
#include "framework/persistence/entity.hpp"
#include "framework/persistence/json_rules.hpp"

namespace talvery::persistence {

// An owning list: destroying it destroys its entities.
template <class T>
using TObjectList = std::vector<std::unique_ptr<T>>;

namespace list_loader {

inline constexpr std::string_view kEmptyPayload = "Pacote JSON vazio.";
inline constexpr std::string_view kEmptyPacket = "O pacote JSON vazio.";
inline constexpr std::string_view kNoTag = "Tag a ser lida no pacote JSON não foi informada.";

using Entities = TObjectList<TGenericEntity>;

Entities loadFromJson(const EntityClass& cls, std::string_view pPacote);
// The same over a reply or a payload already parsed, for a caller that reads several members
// of one reply: the same entities as writing the value out and loading that text.
Entities loadFromJsonValue(const EntityClass& cls, const json::Value& packet);
Entities loadFromDataJsonValue(const EntityClass& cls, const json::Value& payload);
Entities loadFromDataJson(const EntityClass& cls, std::string_view pPacote);
Entities loadFromDataJsonByTag(const EntityClass& cls, std::string_view pPacote,
                               std::string_view Tag);
Entities loadFromJsonByTag(const EntityClass& cls, std::string_view JSONPacote,
                           std::string_view Tag);

}  // namespace list_loader

template <class T>
class TUtilsList {
  public:
    TUtilsList() = delete;  // used through the class

    // One entity per record of the reply (`OBJ` object or array, or `CAM` with `DAD`).
    static TObjectList<T> loadFromJson(std::string_view pPacote) {
        return cast(list_loader::loadFromJson(T::staticClass(), pPacote));
    }
    // `pPacote` is the payload alone (an object or an array of objects).
    static TObjectList<T> loadFromDataJson(std::string_view pPacote) {
        return cast(list_loader::loadFromDataJson(T::staticClass(), pPacote));
    }
    // The payload held by the member `Tag` of the reply; empty when there is none.
    static TObjectList<T> loadFromDataJsonByTag(std::string_view pPacote, std::string_view Tag) {
        return cast(list_loader::loadFromDataJsonByTag(T::staticClass(), pPacote, Tag));
    }
    // The reply held by the member `Tag` of the packet; empty when there is none.
    static TObjectList<T> loadFromJsonByTag(const std::string& JSONPacote, std::string_view Tag) {
        return cast(list_loader::loadFromJsonByTag(T::staticClass(), JSONPacote, Tag));
    }
    static void setValueProperty(T& pObjeto, const Property& pProp, const json::Value& pValue) {
        setFromJson(pProp, pObjeto, pValue, ReadRules::List);
    }
    static std::unique_ptr<T> CreateInstance() { return std::make_unique<T>(); }

  private:
    // Every entity was created by T's own descriptor, so each is a T.
    static TObjectList<T> cast(list_loader::Entities entities) {
        TObjectList<T> out;
        out.reserve(entities.size());
        for (auto& e : entities) out.emplace_back(static_cast<T*>(e.release()));
        return out;
    }
};

}  // namespace talvery::persistence
