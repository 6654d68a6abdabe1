// The read-back of the generic data access: rows into entities, each column read by its server
// type and converted to its property's, and the look-ups by key and class-word query.
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "core/currency.hpp"
#include "core/datetime.hpp"
#include "core/error.hpp"
#include "core/text.hpp"
#include "framework/persistence/generic_dao.hpp"
#include "framework/persistence/generic_dao_plan.hpp"
#include "platform/database/result.hpp"

namespace talvery::persistence {

using namespace dao;

namespace {

// Server type oids of the columns read as their text: character varying, text, and the
// uuid and JSON columns (a sale's uuid, settings held as JSON), which a row saved back whole
// would otherwise empty.
constexpr Oid kTextOid = 25;
constexpr Oid kVarcharOid = 1043;
constexpr Oid kUuidOid = 2950;
constexpr Oid kJsonOid = 114;
constexpr Oid kJsonbOid = 3802;

bool readAsText(Oid type) {
    return type == kTextOid || type == kVarcharOid || type == kUuidOid || type == kJsonOid ||
           type == kJsonbOid;
}

// The value a column of the current row holds, read by the column's server type.
using ColumnValue =
    std::variant<std::monostate, std::string, std::int32_t, std::int64_t, bool, double, TDateTime>;

// Where a mapped column stands in a result (-1: not in it) and how its server type is read.
struct ColumnSlot {
    int position = -1;
    Oid type = 0;
    db::ColumnKind kind = db::ColumnKind::Text;
};

ColumnValue readColumn(const db::Result& r, int row, const ColumnSlot& slot, TypeKind tipo) {
    const int col = slot.position;
    if (tipo == TypeKind::tkInt64) return r.getInt64(row, col);
    if (tipo != TypeKind::tkUnknown) return std::monostate{};
    switch (slot.kind) {
        case db::ColumnKind::Text:
            if (!readAsText(slot.type)) return std::monostate{};
            // Trimmed on the result's own text: one copy, the property's.
            return std::string(text::trim(r.getView(row, col)));
        case db::ColumnKind::FixedText:
            return std::string(text::trim(r.getView(row, col)));
        case db::ColumnKind::Int16:
        case db::ColumnKind::Int32:
            return r.getInt32(row, col);
        case db::ColumnKind::Int64:
            return r.getInt64(row, col);
        case db::ColumnKind::Boolean:
            return r.getBool(row, col);
        case db::ColumnKind::Float32:
        case db::ColumnKind::Float64:
        case db::ColumnKind::Numeric:
            return r.getDouble(row, col);
        case db::ColumnKind::Date:
        case db::ColumnKind::Time:
        case db::ColumnKind::Timestamp:
        case db::ColumnKind::TimestampTz:
            return r.getDateTime(row, col);
        case db::ColumnKind::Bytea:
            return std::monostate{};
    }
    return std::monostate{};
}

// The values are made inside their optional: moved in once made, GCC 12 reports a false
// uninitialised read of the variant's string.
std::optional<PropertyValue> fromNumber(double d, PropertyType target) {
    switch (target) {
        case PropertyType::Double:
            return std::make_optional<PropertyValue>(std::in_place_type<double>, d);
        case PropertyType::Extended:
            return std::make_optional<PropertyValue>(std::in_place_type<long double>, d);
        case PropertyType::Currency:
            if (auto c = Currency::tryFromDouble(d)) return std::make_optional<PropertyValue>(*c);
            throw ConversionError("'" + std::to_string(d) + "' is not a valid currency value");
        default:
            return std::nullopt;
    }
}

// The value converted to the property's type where the kinds allow it; a text is moved.
std::optional<PropertyValue> convertTo(ColumnValue& v, PropertyType target) {
    if (auto* s = std::get_if<std::string>(&v)) {
        if (target == PropertyType::String) return std::make_optional<PropertyValue>(std::move(*s));
        return std::nullopt;
    }
    if (const auto* b = std::get_if<bool>(&v)) {
        if (target == PropertyType::Boolean) return std::make_optional<PropertyValue>(*b);
        return std::nullopt;
    }
    if (std::holds_alternative<std::int32_t>(v) || std::holds_alternative<std::int64_t>(v)) {
        const std::int64_t n = std::holds_alternative<std::int32_t>(v) ? std::get<std::int32_t>(v)
                                                                       : std::get<std::int64_t>(v);
        if (target == PropertyType::Int64)
            return std::make_optional<PropertyValue>(std::in_place_type<std::int64_t>, n);
        if (target == PropertyType::Integer) {
            // A 64-bit value goes into a 32-bit property only when nothing is lost.
            if (n < std::numeric_limits<std::int32_t>::min() ||
                n > std::numeric_limits<std::int32_t>::max()) {
                return std::nullopt;
            }
            return std::make_optional<PropertyValue>(std::in_place_type<std::int32_t>,
                                                     static_cast<std::int32_t>(n));
        }
        return fromNumber(static_cast<double>(n), target);
    }
    double d = 0;
    if (const auto* x = std::get_if<double>(&v)) d = *x;
    if (const auto* x = std::get_if<TDateTime>(&v)) d = x->days();
    switch (target) {
        case PropertyType::DateTime:
            return std::make_optional<PropertyValue>(TDateTime(d));
        case PropertyType::Date:
            return std::make_optional<PropertyValue>(TDate(d));
        case PropertyType::Time:
            return std::make_optional<PropertyValue>(TTime(d));
        default:
            return fromNumber(d, target);
    }
}

std::string columnText(const db::Result& r, int row, int col) {
    if (r.isNull(row, col)) return {};
    switch (r.columnKind(col)) {
        case db::ColumnKind::Date:
            return dateText(r.getDateTime(row, col).days());
        case db::ColumnKind::Time:
            return timeText(r.getDateTime(row, col).days());
        case db::ColumnKind::Timestamp:
        case db::ColumnKind::TimestampTz:
            return dateTimeText(r.getDateTime(row, col).days());
        default:
            return std::string(text::trim(r.getText(row, col)));
    }
}

// Where each mapped column stands in the result and how it is read, found once per result,
// since a list reads many rows of the same shape.
using ColumnPositions = std::vector<ColumnSlot>;

ColumnPositions findPositions(const EntityClass& cls, const db::Result& r) {
    std::vector<std::string_view> names;
    names.reserve(cls.mappedColumns().size());
    for (const MappedColumn& c : cls.mappedColumns()) names.emplace_back(c.column);
    const auto found = r.findColumns(names);
    ColumnPositions slots(found.size());
    for (std::size_t i = 0; i < found.size(); ++i) {
        if (!found[i]) continue;
        slots[i].position = *found[i];
        slots[i].type = r.columnType(*found[i]);
        slots[i].kind = db::columnKindOf(slots[i].type);
    }
    return slots;
}

// Positions found for a class in the results of one prepared statement, which all have the
// same columns: a look-up by key reads one row per call, and finding some hundred columns by
// name again for every row cost more than reading the row.
struct ShapeKey {
    const EntityClass* cls;
    std::uint64_t shape;
    bool operator==(const ShapeKey&) const = default;
};
struct ShapeKeyHash {
    std::size_t operator()(const ShapeKey& k) const noexcept {
        return std::hash<const void*>{}(k.cls) ^ std::hash<std::uint64_t>{}(k.shape);
    }
};
// Shapes of statements prepared long ago are of no use: past this many, all are dropped.
constexpr std::size_t kMaxKeptShapes = 1024;

std::shared_ptr<const ColumnPositions> columnPositions(const EntityClass& cls,
                                                       const db::Result& r) {
    if (r.shape() == 0) return std::make_shared<const ColumnPositions>(findPositions(cls, r));
    thread_local std::unordered_map<ShapeKey, std::shared_ptr<const ColumnPositions>, ShapeKeyHash>
        known;
    const ShapeKey key{&cls, r.shape()};
    if (const auto it = known.find(key); it != known.end()) return it->second;
    if (known.size() >= kMaxKeptShapes) known.clear();
    auto positions = std::make_shared<const ColumnPositions>(findPositions(cls, r));
    known.emplace(key, positions);
    return positions;
}

void fillFromRow(TGenericEntity& obj, const EntityClass& cls, const db::Result& r, int row,
                 const ColumnPositions& positions) {
    const bool direct = cls.storesRowsDirectly();
    const auto put = [&](const Property& p, PropertyValue&& v) {
        if (direct) {
            p.store(obj, std::move(v));
        } else {
            p.set(obj, std::move(v));
        }
    };
    const auto& columns = cls.mappedColumns();
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const MappedColumn& c = columns[i];
        const ColumnSlot& slot = positions[i];
        if (slot.position < 0) continue;
        const int col = slot.position;
        ColumnValue value = readColumn(r, row, slot, c.tipo);
        if (std::holds_alternative<std::monostate>(value)) continue;
        const Property& p = *c.property;
        if (p.type() == PropertyType::Currency && !r.isNull(row, col) &&
            db::isNumericKind(slot.kind)) {
            // From the column's own text: a double could not carry the range's extremes.
            const std::string literal(text::trim(r.getView(row, col)));
            const auto money = Currency::tryFromText(literal);
            if (!money) {
                throw ConversionError("'" + literal + "' is not a valid currency value (" +
                                      c.column + ")");
            }
            put(p, PropertyValue(*money));
            continue;
        }
        if (auto converted = convertTo(value, p.type())) {
            put(p, std::move(*converted));
            continue;
        }
        // What does not fit is stored as its text, which only a text property takes; a date
        // or time as the process-wide settings write it, not as the server's ISO text.
        if (p.type() == PropertyType::String) {
            put(p, PropertyValue(columnText(r, row, col)));
            continue;
        }
        throw FieldTypeError(std::string(kMsgTipoCampoNaoSuportado) + c.column);
    }
}

}  // namespace

std::unique_ptr<TGenericEntity> GenericDaoEngine::Read(const EntityClass& cls,
                                                       const KeyText& pValue) {
    const ClassPlan& plan = planOf(cls);
    std::vector<db::Param> values;
    if (!cls.keyFields().empty()) values.emplace_back(pValue.text());
    const Query query(connection().execPrepared(plan.readSql, values));
    return desmontaObj(cls, query);
}

bool GenericDaoEngine::existe(const EntityClass& cls, const KeyText& pValue) {
    const ClassPlan& plan = planOf(cls);
    std::vector<db::Param> values;
    if (!cls.keyFields().empty()) values.emplace_back(pValue.text());
    return connection().execPrepared(plan.existsSql, values).rows() > 0;
}

std::unique_ptr<TGenericEntity> GenericDaoEngine::desmontaObj(const EntityClass& cls,
                                                              const Query& pQry) {
    auto obj = cls.createInstance();
    // Past the last row every column reads as absent: the object stays as new.
    if (!pQry.eof()) {
        fillFromRow(*obj, cls, pQry.result(), pQry.row(), *columnPositions(cls, pQry.result()));
    }
    return obj;
}

std::unique_ptr<TGenericEntity> GenericDaoEngine::ReadObject(const EntityClass& cls,
                                                             std::string_view pQry,
                                                             const SqlParams& params) {
    const Query query = openQuery(pQry, params, true);
    return desmontaObj(cls, query);
}

std::vector<std::unique_ptr<TGenericEntity>> GenericDaoEngine::readList(const EntityClass& cls,
                                                                        std::string_view pConsulta,
                                                                        const SqlParams& params) {
    Query query = openQuery(pConsulta, params, true);
    std::vector<std::unique_ptr<TGenericEntity>> list;
    list.reserve(static_cast<std::size_t>(query.recordCount()));
    const auto positions = columnPositions(cls, query.result());
    for (query.first(); !query.eof(); query.next()) {
        auto obj = cls.createInstance();
        fillFromRow(*obj, cls, query.result(), query.row(), *positions);
        list.push_back(std::move(obj));
    }
    return list;
}

}  // namespace talvery::persistence
