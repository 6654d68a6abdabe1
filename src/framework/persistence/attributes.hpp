// The mapping attributes an entity class declares: class attributes (table, key columns, key
// query, reference column) and property attributes (column, zero handling). Immutable records;
// their texts keep their exact case.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>

namespace talvery::persistence {

// The type kind a `FieldName` asks the data access to read its column as.
enum class TypeKind : std::uint8_t {
    tkUnknown,      // by the column's own type (the default)
    tkInteger,      // declared by no class; the column is left unread
    tkInt64,        // as a 64-bit integer whatever the column's type
    tkFloat,        // declared by no class; the column is left unread
    tkUString,      // declared by no class; the column is left unread
    tkEnumeration,  // declared by no class; the column is left unread
};

namespace attributes {

// The kinds declarations name, as they write them: FieldName("x", tkInt64).
inline constexpr TypeKind tkUnknown = TypeKind::tkUnknown;
inline constexpr TypeKind tkInt64 = TypeKind::tkInt64;

namespace detail {
// One text argument, kept as given.
class NamedAttribute {
  public:
    explicit NamedAttribute(std::string aName) : name_(std::move(aName)) {}
    const std::string& Name() const { return name_; }

  private:
    std::string name_;
};
}  // namespace detail

// The entity's table; at most one per class.
class TableName : public detail::NamedAttribute {
  public:
    using NamedAttribute::NamedAttribute;
};
// One key column; the key is all of them in declaration order, the first is the first key.
class KeyField : public detail::NamedAttribute {
  public:
    using NamedAttribute::NamedAttribute;
};
// The query whose first column of the first row gives the first key of a new row.
class GeneratedQry : public detail::NamedAttribute {
  public:
    using NamedAttribute::NamedAttribute;
};
// Names the reference-code column; nothing reads it.
class ReferenceField : public detail::NamedAttribute {
  public:
    using NamedAttribute::NamedAttribute;
};
// Declared for completeness; nothing reads it.
class IdtField : public detail::NamedAttribute {
  public:
    using NamedAttribute::NamedAttribute;
};

// The table holds one row, which update saves without a condition. Only such a class updates
// without WHERE: a class with neither this nor a `KeyField` has no one-object update, and no
// class without a `KeyField` has a one-object delete.
class SingleRow {};

// A row read from the table is stored into the properties as it is, past their setters, so that
// a record read and saved back keeps what the table holds; fills from the cloud still convert.
class StoreRowsDirectly {};

// The local column of a property; a property without one is not stored.
class FieldName : public detail::NamedAttribute {
  public:
    explicit FieldName(std::string aName, TypeKind aTipo = TypeKind::tkUnknown)
        : NamedAttribute(std::move(aName)), tipo_(aTipo) {}
    TypeKind Tipo() const { return tipo_; }

  private:
    TypeKind tipo_;
};
// A zero number of the property, or a date-time of no date (0), is written as null; counts only
// before its `FieldName`.
class ZeroIsNull {};
// A zero integer of the property is written as null; counts only before its `FieldName`.
class ForeingKey {};
// Passed over by the data access.
class Truncar {
  public:
    explicit Truncar(std::int32_t aCasas) : casas_(aCasas) {}
    std::int32_t Casas() const { return casas_; }

  private:
    std::int32_t casas_;
};
// Nothing reads it.
class ReadOnly {};
// A text property that holds a parent's code, by which other rows name the parent (a product,
// a customer, a payment term, a tank, a terminal): the loaders read it without the blanks and
// control characters around it, as codigoLido does, so every parent reads its code alike.
class Codigo {};

}  // namespace attributes

using ClassAttribute =
    std::variant<attributes::TableName, attributes::KeyField, attributes::GeneratedQry,
                 attributes::ReferenceField, attributes::IdtField, attributes::SingleRow,
                 attributes::StoreRowsDirectly>;
using PropertyAttribute =
    std::variant<attributes::FieldName, attributes::ZeroIsNull, attributes::ForeingKey,
                 attributes::Truncar, attributes::ReadOnly, attributes::Codigo>;

}  // namespace talvery::persistence
