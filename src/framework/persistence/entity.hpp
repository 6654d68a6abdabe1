// TGenericEntity, the base of every entity class: fills itself from a cloud packet and writes
// itself as the cloud's JSON object, both from its descriptor's property list alone.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/currency.hpp"
#include "core/datetime.hpp"
#include "framework/persistence/entity_class.hpp"
#include "json/json.hpp"

namespace talvery::persistence {

// A load that failed on the packet's content: "O pacote JSON é inválido.", the list message,
// or the message of a value that could not be set.
class EntityLoadError : public Error {
  public:
    using Error::Error;
};

// The load failed on one member's value (a text that is no number, a date that is no date):
// the packet itself was read.
class MemberLoadError : public EntityLoadError {
  public:
    using EntityLoadError::EntityLoadError;
};

class TGenericEntity {
  public:
    // The declared types of entity properties, by the names entity declarations use.
    using Integer = std::int32_t;
    using Int64 = std::int64_t;
    using Double = double;
    using Real = double;
    using Extended = long double;
    using Currency = ::talvery::Currency;
    using String = std::string;
    using Boolean = bool;
    using TDateTime = ::talvery::TDateTime;
    using TDate = ::talvery::TDate;
    using TTime = ::talvery::TTime;

    virtual ~TGenericEntity() = default;

    virtual const EntityClass& entityClass() const = 0;

    // Fills the properties the packet names (an `OBJ` object or one-element array, or `CAM`
    // with one `DAD` row) and leaves the others as they are.
    void loadJSONString(std::string_view pjson);
    // The same from the packet already parsed (a JSON object), as a reply the client read once.
    // A class that must change how it loads overrides this: every load goes through it.
    virtual void loadJSONValue(const json::Value& packet);

    // One member per written property, in property order: upper-case names, or camel-case
    // ones with `CamelCase`; integers only above 0 unless `pValueZeroRemains`.
    json::Value AsJsonObject(bool CamelCase = false, bool pValueZeroRemains = false) const;
    // The same members written straight into `out` as text: write() of AsJsonObject, without
    // the value, for a packet that is only sent.
    void writeJson(json::ObjectWriter& out, bool CamelCase = false,
                   bool pValueZeroRemains = false) const;

    // Whether a packet was loaded into this object and gave the property no value (the member
    // absent, null or empty): the writer then lets the column's default apply while the
    // property still holds its initial value.
    bool loadedWithoutValue(const Property& p) const;
    // The loaders' record of one member read: with a value or without.
    void noteLoaded(const Property& p, bool withValue);

  protected:
    TGenericEntity() = default;
    TGenericEntity(const TGenericEntity&) = default;
    TGenericEntity& operator=(const TGenericEntity&) = default;

  private:
    bool loaded_ = false;
    std::vector<const Property*> valued_;  // the properties a loaded packet gave a value
};

// The packet text {"OBJ": object} that the constructor from a JSON object loads.
std::string wrapAsObjPacket(json::Value object);

}  // namespace talvery::persistence

// Inside an entity class body: the constructors (empty; from a packet text; from a JSON object
// taken over) and the link to the class's descriptor, which TALVERY_DESCRIBE defines. Declare
// every member with its initial value (= 0, = false); the framework's own objects are
// value-initialised besides.
#define TALVERY_ENTITY(Class)                                                                   \
  public:                                                                                       \
    using Self = Class;                                                                         \
    Class() = default;                                                                          \
    explicit Class(std::string_view pJson) : Class() { loadJSONString(pJson); }                 \
    explicit Class(::talvery::json::Value pJson)                                                \
        : Class(std::string_view(::talvery::persistence::wrapAsObjPacket(std::move(pJson)))) {} \
    static const ::talvery::persistence::EntityClass& staticClass();                            \
    const ::talvery::persistence::EntityClass& entityClass() const override {                   \
        return staticClass();                                                                   \
    }
