// One round trip per fuel class against its declaration: every mapped property written by the
// generic insert comes back from the generic read, and every property survives the JSON form.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "framework/persistence/generic_dao.hpp"
#include "framework/persistence/registry.hpp"
#include "fuel_database.hpp"
#include "model/fuel/registry.hpp"

namespace talvery::model::test {
namespace {

using persistence::EntityClass;
using persistence::EntityRegistry;
using persistence::GenericDaoEngine;
using persistence::PropertyType;
using persistence::PropertyValue;

// A value of the property's type, different for each position and never the initial value;
// texts are one digit, which every text column (and the shift's integer column) holds.
PropertyValue sample(PropertyType type, int i) {
    switch (type) {
        case PropertyType::Integer:
            return std::int32_t{100 + i};
        case PropertyType::Int64:
            return std::int64_t{100 + i};
        case PropertyType::Double:
            return 10.25 + i;
        case PropertyType::Extended:
            return static_cast<long double>(10.25 + i);
        case PropertyType::Currency:
            return *Currency::tryFromText(std::to_string(10 + i) + ".25");
        case PropertyType::String:
            return std::to_string(1 + i % 9);
        case PropertyType::Boolean:
            return true;
        case PropertyType::DateTime:
            return TDateTime(*tryEncodeDate(2024, 2, 1 + i % 28) + *tryEncodeTime(9, i % 60, 7, 0));
        case PropertyType::Date:
            return TDate(*tryEncodeDate(2025, 3, 1 + i % 28));
        case PropertyType::Time:
            return TTime(*tryEncodeTime(14, i % 60, 30, 0));
    }
    return {};
}

std::unique_ptr<persistence::TGenericEntity> filled(const EntityClass& cls) {
    auto obj = cls.createInstance();
    int i = 0;
    for (const auto& p : cls.properties()) p.set(*obj, sample(p.type(), i++));
    return obj;
}

class FuelRoundTrip : public FuelDatabaseTest,
                      public ::testing::WithParamInterface<const EntityClass*> {
  protected:
    // The rows a class's foreign keys point to, for the values sample() gives its properties.
    void seedReferencedRows(const EntityClass& cls) {
        if (cls.className() == "TCaixaTanqueMedida") {
            execute("insert into tanques (codtan) select generate_series(1, 9)::text");
            execute("insert into fechacaixa (cai_cd_caixa) select generate_series(100, 120)");
        }
    }
};

TEST_P(FuelRoundTrip, EveryMappedPropertyComesBackFromTheTable) {
    const EntityClass& cls = *GetParam();
    seedReferencedRows(cls);
    const auto obj = filled(cls);
    ASSERT_TRUE(GenericDaoEngine::incluir(*obj, false));
    const auto& columns = cls.mappedColumns();
    const auto key = std::find_if(columns.begin(), columns.end(),
                                  [&](const auto& m) { return cls.isKeyColumn(m.column); });
    ASSERT_NE(key, columns.end());
    // The only row: its key is the entity's own, or the one the class's generator gave it.
    const bool generated = cls.takesGeneratedKey(key->column);
    const std::string stored =
        scalar("select max(" + key->column + ")::text from " + cls.tableName());
    if (!generated) {
        EXPECT_EQ(stored, std::to_string(std::get<std::int32_t>(key->property->get(*obj))));
    }

    const auto back = GenericDaoEngine::Read(cls, stored);
    for (const auto& m : columns) {
        if (generated && m.column == key->column) continue;
        EXPECT_EQ(m.property->get(*back), m.property->get(*obj)) << m.column;
    }
}

TEST_P(FuelRoundTrip, EveryPropertySurvivesTheJsonForm) {
    const EntityClass& cls = *GetParam();
    const auto obj = filled(cls);
    auto back = cls.createInstance();
    back->loadJSONString(persistence::wrapAsObjPacket(obj->AsJsonObject()));
    for (const auto& p : cls.properties()) {
        EXPECT_EQ(p.get(*back), p.get(*obj)) << p.name();
    }
}

std::vector<const EntityClass*> fuelClasses() {
    EntityRegistry own;
    registerFuelEntities(own);
    return own.classes();
}

INSTANTIATE_TEST_SUITE_P(Classes, FuelRoundTrip, ::testing::ValuesIn(fuelClasses()),
                         [](const auto& info) { return info.param->className(); });

}  // namespace
}  // namespace talvery::model::test
