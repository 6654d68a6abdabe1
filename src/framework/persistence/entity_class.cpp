// Entity descriptors: the derived mapping metadata, computed once from the declaration.
#include "framework/persistence/entity_class.hpp"

#include <algorithm>
#include <type_traits>

#include "core/text.hpp"
#include "framework/persistence/entity.hpp"
#include "framework/persistence/names.hpp"

namespace talvery::persistence {

namespace {
// Turns a declared entity class into lookup tables that the rest of the persistence code reads.
// The EntityClass constructor does the work in one pass: it checks the class name, sorts the class
// attributes into fields, then indexes each property by name and collects its stored columns.
// Later calls only read those results, apart from Property::set and Property::store, which check a
// value's type before handing it to the property's access object. A contradictory declaration
// throws during construction, so no half-built descriptor is left.
constexpr std::string_view kUnitPrefix = "uc";

// Merges several lambdas into one visitor for std::visit. A lambda naming the exact attribute type
// wins over the generic `const auto&` one, which therefore catches only the remaining attributes.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
}  // namespace

bool isIntegerKind(PropertyType t) {
    return t == PropertyType::Integer || t == PropertyType::Int64;
}

// Currency counts here although it is stored as fixed point.
bool isFloatKind(PropertyType t) {
    return t == PropertyType::Double || t == PropertyType::Extended || t == PropertyType::Currency;
}

bool isDateTimeType(PropertyType t) {
    return t == PropertyType::DateTime || t == PropertyType::Date || t == PropertyType::Time;
}

std::string_view typeName(PropertyType t) {
    switch (t) {
        case PropertyType::Integer:
            return "Integer";
        case PropertyType::Int64:
            return "Int64";
        case PropertyType::Double:
            return "Double";
        case PropertyType::Extended:
            return "Extended";
        case PropertyType::Currency:
            return "Currency";
        case PropertyType::String:
            return "string";
        case PropertyType::Boolean:
            return "Boolean";
        case PropertyType::DateTime:
            return "TDateTime";
        case PropertyType::Date:
            return "TDate";
        case PropertyType::Time:
            return "TTime";
    }
    // Reached only by a value outside the enumeration, since each enumerator returns above.
    return "";
}

// The derived names read the member name_, not the parameter, which has already been moved from.
// Likewise codigo_ scans attributes_. Both depend on the members' declaration order in the class,
// so keep name_ and attributes_ ahead of what is computed from them.
Property::Property(std::string name, PropertyType type, std::vector<PropertyAttribute> attributes,
                   std::unique_ptr<const PropertyAccess> access)
    : name_(std::move(name)),
      upperName_(text::upperAscii(name_)),
      camelName_(SnakeParaCamel(name_)),
      type_(type),
      attributes_(std::move(attributes)),
      access_(std::move(access)),
      codigo_(std::any_of(attributes_.begin(), attributes_.end(), [](const PropertyAttribute& a) {
          return std::holds_alternative<attributes::Codigo>(a);
      })) {}

const attributes::FieldName* Property::fieldName() const {
    for (const auto& a : attributes_) {
        if (const auto* f = std::get_if<attributes::FieldName>(&a)) return f;
    }
    return nullptr;
}

void Property::set(TGenericEntity& e, PropertyValue v) const {
    // The variant index is compared with the enumerator's number, so PropertyValue and
    // PropertyType must keep the same order. Nothing is converted: an int32 value (index 0) is
    // refused by an Int64 property (1).
    if (v.index() != static_cast<std::size_t>(type_)) throw TypeCastError();
    access_->set(e, std::move(v));
}

void Property::store(TGenericEntity& e, PropertyValue v) const {
    if (v.index() != static_cast<std::size_t>(type_)) throw TypeCastError();
    access_->store(e, std::move(v));
}

EntityClass::EntityClass(std::string className, std::vector<ClassAttribute> attributes,
                         std::vector<Property> properties, Factory factory)
    : className_(std::move(className)),
      attributes_(std::move(attributes)),
      properties_(std::move(properties)),
      factory_(factory) {
    // A lone "T" is refused too, as it would leave no name after the prefix.
    if (className_.size() < 2 || className_[0] != 'T')
        throw DescriptorError("Classe de entidade sem o prefixo T: " + className_);
    // An entity class TName lives in the unit ucName; the class-word SQL relies on it.
    unitName_ = std::string(kUnitPrefix) + className_.substr(1);
    qualifiedName_ = unitName_ + "." + className_;

    for (const auto& a : attributes_) {
        std::visit(Overloaded{
                       [&](const attributes::TableName& t) {
                           // Tested by flag rather than by text, so a first TableName with an
                           // empty name still counts.
                           if (hasTableName_)
                               throw DescriptorError("TableName repetido em " + className_);
                           hasTableName_ = true;
                           tableName_ = t.Name();
                       },
                       [&](const attributes::KeyField& k) { keyFields_.push_back(k.Name()); },
                       [&](const attributes::GeneratedQry& g) {
                           if (generatedQry_)
                               throw DescriptorError("GeneratedQry repetido em " + className_);
                           generatedQry_ = g.Name();
                       },
                       [&](const attributes::SingleRow&) { singleRow_ = true; },
                       [&](const attributes::StoreRowsDirectly&) { storesRowsDirectly_ = true; },
                       [](const auto&) {},
                   },
                   a);
    }
    // Checked after the loop because the two attributes may be declared in either order.
    if (singleRow_ && !keyFields_.empty()) {
        throw DescriptorError("SingleRow com KeyField em " + className_);
    }

    for (std::size_t i = 0; i < properties_.size(); ++i) {
        const Property& p = properties_[i];
        // Positions are stored, not pointers. For a name already in upper case the second emplace
        // does nothing.
        byName_.emplace(p.name(), i);
        byName_.emplace(p.upperName(), i);
        // The duplicate check rests on this index alone: "Nome" and "NOME" both become "nome", and
        // the second insertion fails.
        if (!byLowerName_.emplace(text::lowerAscii(p.name()), i).second)
            throw DescriptorError("Propriedade repetida em " + className_ + ": " + p.name());
        // Keeps a pointer into properties_, which must not grow or be reordered afterwards. Moving
        // the descriptor keeps the pointer valid, because the vector hands over its buffer.
        MappedColumn column{&p, {}, TypeKind::tkUnknown, false, false};
        for (const auto& a : p.attributes()) {
            std::visit(Overloaded{
                           [&](const attributes::ForeingKey&) { column.foreignKey = true; },
                           [&](const attributes::ZeroIsNull&) { column.zeroIsNull = true; },
                           [&](const attributes::FieldName& f) {
                               column.column = f.Name();
                               column.tipo = f.Tipo();
                               // Pushes a copy with the flags seen so far: ForeingKey before
                               // FieldName marks the column, after it has no effect.
                               mappedColumns_.push_back(column);
                           },
                           [](const auto&) {},  // Truncar, ReadOnly and Codigo: not here
                       },
                       a);
        }
    }
}

const Property* EntityClass::findProperty(std::string_view name) const {
    if (const auto it = byName_.find(name); it != byName_.end()) return &properties_[it->second];
    const auto it = byLowerName_.find(text::lowerAscii(name));
    return it == byLowerName_.end() ? nullptr : &properties_[it->second];
}

std::unique_ptr<TGenericEntity> EntityClass::createInstance() const { return factory_(); }

const std::string& EntityClass::firstKey() const {
    // A static empty string, so that a reference can be returned when there is no key.
    static const std::string kNone;
    return keyFields_.empty() ? kNone : keyFields_.front();
}

bool EntityClass::isKeyColumn(std::string_view column) const {
    for (const auto& k : keyFields_) {
        if (text::equalsIgnoreCase(k, column)) return true;
    }
    return false;
}

bool EntityClass::takesGeneratedKey(std::string_view column) const {
    // Stricter than isKeyColumn: with first key "CODIGO", a column "codigo" is a key column but
    // does not take the generated key.
    return !keyFields_.empty() && keyFields_.front() == column;
}

}  // namespace talvery::persistence
