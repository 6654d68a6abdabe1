// TGenericEntity: loading one record from a packet and writing the entity's JSON form.
#include "framework/persistence/entity.hpp"

#include <algorithm>

#include "framework/persistence/json_rules.hpp"
#include "framework/persistence/payload.hpp"

namespace talvery::persistence {

// Fills one entity from a packet and writes it back as JSON, both driven by the properties of its
// class descriptor. Text is parsed and handed to loadJSONValue, which takes the CAM/DAD table form
// first and the OBJ form second. The load state kept in loaded_ and valued_ tells a property that
// loading left without a value from one of an entity never loaded.
bool TGenericEntity::loadedWithoutValue(const Property& p) const {
    return loaded_ && std::find(valued_.begin(), valued_.end(), &p) == valued_.end();
}

void TGenericEntity::noteLoaded(const Property& p, bool withValue) {
    loaded_ = true;
    // Properties are matched by address, so callers must pass the same Property object each time,
    // not a copy. A mark is kept once set: a later call without a value does not remove it.
    if (withValue && std::find(valued_.begin(), valued_.end(), &p) == valued_.end()) {
        valued_.push_back(&p);
    }
}

void TGenericEntity::loadJSONString(std::string_view pjson) { loadJSONValue(packet::parse(pjson)); }

void TGenericEntity::loadJSONValue(const json::Value& packetValue) {
    if (!packetValue.isObject()) throw TypeCastError();
    const EntityClass& cls = entityClass();
    const packet::Loader loader{cls.className(), ReadRules::Entity};
    const json::Value* obj = packetValue.find("OBJ");
    const json::Value* cam = packetValue.find("CAM");
    // MES and DET travel with the record but say nothing about it; RET is the envelope's.

    if (cam) {
        // CAM gives the columns by which a DAD row is read, so DAD without CAM is ignored.
        const auto columns = packet::columns(cls, *cam);
        if (const json::Value* dad = packetValue.find("DAD")) {
            const auto& rows = packet::rows(*dad);
            // One entity takes one row: two or more fail before any is loaded, and none leaves the
            // entity as it was.
            if (rows.size() > 1)
                throw EntityLoadError(std::string(packet::kNeedsList) + cls.className());
            if (rows.size() == 1)
                packet::loadRow(loader, columns, rows[0], *this, packet::ExtraValues::Fail);
        }
    }
    // OBJ is read even after a DAD row was loaded, so an error from here on leaves that row's
    // values in the entity.
    if (obj) {
        if (obj->isArray()) {
            if (obj->size() > 1)
                throw EntityLoadError(std::string(packet::kNeedsList) + cls.className());
            if (obj->size() == 1) {
                const json::Value& element = obj->at(0);
                if (!element.isObject()) throw TypeCastError();
                packet::loadMembers(loader, element, *this, false);
            }
        } else if (obj->isObject()) {
            packet::loadMembers(loader, *obj, *this, false);
        } else {
            // An OBJ that is present but null, a text or a number fails here; only a missing one
            // is skipped.
            throw TypeCastError();
        }
    }
}

json::Value TGenericEntity::AsJsonObject(bool CamelCase, bool pValueZeroRemains) const {
    json::Value out = json::Value::object();
    // Sized once for every property, rather than re-grown member by member.
    out.members().reserve(entityClass().properties().size());
    for (const Property& p : entityClass().properties()) {
        std::optional<json::Value> v = toJson(p, *this, CamelCase, pValueZeroRemains);
        // A property for which toJson gives no value is left out altogether, not written as null.
        if (!v) continue;
        out.add(CamelCase ? p.camelName() : p.upperName(), std::move(*v));
    }
    return out;
}

void TGenericEntity::writeJson(json::ObjectWriter& out, bool CamelCase,
                               bool pValueZeroRemains) const {
    for (const Property& p : entityClass().properties()) {
        // The qualification is needed because this member function hides the free function of the
        // same name.
        persistence::writeJson(p, *this, CamelCase ? p.camelName() : p.upperName(), CamelCase,
                               pValueZeroRemains, out);
    }
}

std::string wrapAsObjPacket(json::Value object) {
    json::Value packetValue = json::Value::object();
    // {"A":1} becomes {"OBJ":{"A":1}}, a form loadJSONValue accepts.
    packetValue.add("OBJ", std::move(object));
    return json::write(packetValue);
}

}  // namespace talvery::persistence
