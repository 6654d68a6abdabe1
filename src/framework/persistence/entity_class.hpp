// The descriptor of one entity class: its name, class attributes and properties in declaration
// order, each property with its declared type, attributes and value access. The generic
// machinery (JSON form, list loader, class-word SQL, data access) reads nothing else.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "core/currency.hpp"
#include "core/datetime.hpp"
#include "core/error.hpp"
#include "framework/persistence/attributes.hpp"

namespace talvery::persistence {

class TGenericEntity;

// An entity declaration that cannot be right; raised when its descriptor is built.
class DescriptorError : public Error {
  public:
    using Error::Error;
};

// The declared type of a property. Each is one C++ member type (see PropertyValue).
enum class PropertyType : std::uint8_t {
    Integer,   // 32-bit signed integer
    Int64,     // 64-bit signed integer
    Double,    // double-precision floating point; also the declared type Real
    Extended,  // wider floating point
    Currency,  // fixed point with four decimals
    String,    // text, UTF-8
    Boolean,   // true or false
    DateTime,  // TDateTime: date and time
    Date,      // TDate: date, time part 0
    Time,      // TTime: time of day, date part 0
};

// A property's value; the alternative's index is the PropertyType.
using PropertyValue = std::variant<std::int32_t, std::int64_t, double, long double, Currency,
                                   std::string, bool, TDateTime, TDate, TTime>;

bool isIntegerKind(PropertyType t);
bool isFloatKind(PropertyType t);
bool isDateTimeType(PropertyType t);
// The declared type's name as entity declarations write it ("Integer", "TDateTime").
std::string_view typeName(PropertyType t);

// How one property's value is read and stored on an object of its class.
class PropertyAccess {
  public:
    virtual ~PropertyAccess() = default;
    virtual PropertyValue get(const TGenericEntity& e) const = 0;
    // `v` holds the property's own alternative; a setter hook, when declared, stores it.
    virtual void set(TGenericEntity& e, PropertyValue&& v) const = 0;
    // Stores `v` in the member itself, setter hook or not.
    virtual void store(TGenericEntity& e, PropertyValue&& v) const = 0;
};

class Property {
  public:
    Property(std::string name, PropertyType type, std::vector<PropertyAttribute> attributes,
             std::unique_ptr<const PropertyAccess> access);

    const std::string& name() const { return name_; }
    // The member names of the JSON form: upper case, and camel case (SnakeParaCamel).
    const std::string& upperName() const { return upperName_; }
    const std::string& camelName() const { return camelName_; }
    PropertyType type() const { return type_; }
    const std::vector<PropertyAttribute>& attributes() const { return attributes_; }
    // The first `FieldName`, or nullptr for a property that is not stored.
    const attributes::FieldName* fieldName() const;
    // Declared `Codigo`: a parent's code.
    bool codigo() const { return codigo_; }

    PropertyValue get(const TGenericEntity& e) const { return access_->get(e); }
    // Stores through the setter hook when the class declares one. A value of another
    // alternative than type() is refused with TypeCastError.
    void set(TGenericEntity& e, PropertyValue v) const;
    // Stores past the setter hook; refused like set().
    void store(TGenericEntity& e, PropertyValue v) const;

  private:
    std::string name_;
    std::string upperName_;
    std::string camelName_;
    PropertyType type_;
    std::vector<PropertyAttribute> attributes_;
    std::unique_ptr<const PropertyAccess> access_;
    bool codigo_ = false;
};

// One stored column of a class as the data access walks it: the property's attributes in
// declaration order, flags set by `ZeroIsNull` and `ForeingKey` declared before the
// `FieldName`, the column taken at the `FieldName`.
struct MappedColumn {
    const Property* property = nullptr;
    std::string column;
    TypeKind tipo = TypeKind::tkUnknown;
    bool zeroIsNull = false;
    bool foreignKey = false;
};

class EntityClass {
  public:
    using Factory = std::unique_ptr<TGenericEntity> (*)();

    // Throws DescriptorError for a malformed declaration (two properties whose names differ
    // only in case, a second `TableName` or `GeneratedQry`, a class name not starting with T).
    EntityClass(std::string className, std::vector<ClassAttribute> attributes,
                std::vector<Property> properties, Factory factory);
    EntityClass(EntityClass&&) noexcept = default;
    EntityClass(const EntityClass&) = delete;
    EntityClass& operator=(const EntityClass&) = delete;

    const std::string& className() const { return className_; }          // TCidade
    const std::string& unitName() const { return unitName_; }            // ucCidade
    const std::string& qualifiedName() const { return qualifiedName_; }  // ucCidade.TCidade

    const std::vector<ClassAttribute>& attributes() const { return attributes_; }
    const std::vector<Property>& properties() const { return properties_; }
    // By name without regard to ASCII case; nullptr when none.
    const Property* findProperty(std::string_view name) const;

    // A new object with every property at its initial value (0, empty, false, no date).
    std::unique_ptr<TGenericEntity> createInstance() const;

    // The table, or the empty text for a class without `TableName`.
    const std::string& tableName() const { return tableName_; }
    bool hasTableName() const { return hasTableName_; }
    // Every `KeyField` in declaration order.
    const std::vector<std::string>& keyFields() const { return keyFields_; }
    // The first `KeyField`, or the empty text.
    const std::string& firstKey() const;
    const std::optional<std::string>& generatedQry() const { return generatedQry_; }
    // Marked `SingleRow`: the one class whose update and delete of one object have no WHERE.
    bool singleRow() const { return singleRow_; }
    // Marked `StoreRowsDirectly`: rows read from the table bypass the setters.
    bool storesRowsDirectly() const { return storesRowsDirectly_; }
    // A column is a key column when it equals any `KeyField`, ignoring case.
    bool isKeyColumn(std::string_view column) const;
    // The generated key replaces the column that equals the first key exactly, case included.
    bool takesGeneratedKey(std::string_view column) const;
    // Every stored column in declaration order (one per `FieldName`).
    const std::vector<MappedColumn>& mappedColumns() const { return mappedColumns_; }

  private:
    std::string className_;
    std::string unitName_;
    std::string qualifiedName_;
    std::vector<ClassAttribute> attributes_;
    std::vector<Property> properties_;
    Factory factory_;
    // Every reply member is looked up as it is loaded, nearly always in its declared case or in
    // upper case (the packets' form): those are tried first, by hash; the lower-case copy is
    // made only for a name in another case.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const noexcept {
            return std::hash<std::string_view>{}(name);
        }
    };
    using NameIndex = std::unordered_map<std::string, std::size_t, NameHash, std::equal_to<>>;
    NameIndex byName_;
    NameIndex byLowerName_;
    std::string tableName_;
    bool hasTableName_ = false;
    std::vector<std::string> keyFields_;
    std::optional<std::string> generatedQry_;
    bool singleRow_ = false;
    bool storesRowsDirectly_ = false;
    std::vector<MappedColumn> mappedColumns_;
};

}  // namespace talvery::persistence
