// Fields of the in-memory table: their declaration (name, data type, size, kind) and the typed
// access to the value a field holds in the current record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "core/error.hpp"

namespace talvery::dataset {

enum class FieldType : std::uint8_t {
    String,    // text of a declared width
    Integer,   // 32-bit signed
    LargeInt,  // 64-bit signed
    Boolean,   // true / false
    Float,     // double
    Currency,  // money held as a double, as the platform's currency field does
    Extended,  // extended float, held as a double
    Single,    // single float, held as a double
    Bcd,       // numeric read from the local database, held as a double
    Date,      // days since 30/12/1899, no time part
    Time,      // fraction of a day
    DateTime,  // days since 30/12/1899 with the time as the fraction
    Memo,      // long text
    WideMemo,  // long text (JSON content in the cloud's packets)
    Blob,      // bytes, held as text
};

enum class FieldKind : std::uint8_t {
    Data,        // stored in the record
    Calculated,  // computed for display; never written to the cloud
};

std::string_view fieldTypeName(FieldType type);
bool isTextType(FieldType type);     // String, Memo, WideMemo, Blob
bool isIntegerType(FieldType type);  // Integer, LargeInt
bool isFloatType(FieldType type);    // Float, Currency, Extended, Single, Bcd
bool isDateType(FieldType type);     // Date, Time, DateTime

// A stored value: null, or the one alternative the field's type keeps (text for the text types,
// 64-bit integers for the integer types, doubles for the float and date types).
using Cell = std::variant<std::monostate, bool, std::int64_t, double, std::string>;

inline bool isNull(const Cell& c) { return std::holds_alternative<std::monostate>(c); }

// The declaration of one field. Field lists of the data modules are written one line each.
struct FieldDef {
    std::string name;
    FieldType type = FieldType::String;
    int size = 0;  // text width; 0 for types without one
    FieldKind kind = FieldKind::Data;
    bool required = false;
    int tag = 0;
    // Every text assigned must be JSON (a TJSONValueField): an empty text clears the field,
    // another text that is not JSON fails with kMsgValorNaoJson and the field keeps its value.
    bool jsonText = false;
};

inline constexpr std::string_view kMsgValorNaoJson = "Valor informado não é um JSON válido.";

// Width the platform gives a text field declared without one.
inline constexpr int kDefaultStringSize = 20;

FieldDef StringField(std::string name, int size = kDefaultStringSize);
FieldDef IntegerField(std::string name);
FieldDef LargeIntField(std::string name);
FieldDef BooleanField(std::string name);
FieldDef FloatField(std::string name);
FieldDef BcdField(std::string name);
FieldDef DateField(std::string name);
FieldDef TimeField(std::string name);
FieldDef DateTimeField(std::string name);
FieldDef MemoField(std::string name);
FieldDef WideMemoField(std::string name);
// A wide-memo field whose text holds JSON (TJSONValueField).
FieldDef JSONValueField(std::string name);
FieldDef BlobField(std::string name, int size = 0);

// A value that a field of that type cannot take from a text ("'abc' is not a valid integer
// value").
class FieldConversionError : public ConversionError {
  public:
    using ConversionError::ConversionError;
};

// The conversion of a text to the cell a field of `type` stores, with the process-wide formats
// (decimal comma, day/month/year): an empty text gives null for every type but the text types.
// Throws FieldConversionError.
Cell cellFromText(FieldType type, std::string_view text);
// The text the field shows: the process-wide formats, "True"/"False", "" for null.
std::string cellToText(FieldType type, const Cell& cell);
// Converts a value of any alternative to what a field of `type` stores; nullopt when it cannot
// (a text that is no number for a numeric field). Used by locate and the filter.
std::optional<Cell> coerceCell(FieldType type, const Cell& value);

class ClientDataSet;

// A field of a dataset; reads and writes the dataset's current record.
class Field {
  public:
    Field(ClientDataSet& owner, FieldDef def, std::size_t index)
        : owner_(&owner), def_(std::move(def)), index_(index) {}
    Field(const Field&) = delete;
    Field& operator=(const Field&) = delete;

    const std::string& FieldName() const { return def_.name; }
    FieldType DataType() const { return def_.type; }
    int Size() const { return def_.size; }
    FieldKind Kind() const { return def_.kind; }
    bool Required() const { return def_.required; }
    int Tag() const { return def_.tag; }
    const FieldDef& Def() const { return def_; }
    std::size_t Index() const { return index_; }
    ClientDataSet& DataSet() const { return *owner_; }

    const Cell& Value() const;
    bool IsNull() const;
    std::string AsString() const;
    std::int32_t AsInteger() const;
    std::int64_t AsLargeInt() const;
    double AsFloat() const;
    bool AsBoolean() const;
    double AsDateTime() const;  // days since 30/12/1899

    // Setters need the dataset in edit or insert state.
    void Clear();
    // The text converted by the field's type (cellFromText).
    void SetAsString(std::string_view text);
    // Range-checked for 32-bit fields.
    void SetAsLargeInt(std::int64_t value);
    void SetAsInteger(std::int32_t value) { SetAsLargeInt(value); }
    void SetAsFloat(double value);
    void SetAsBoolean(bool value);
    void SetAsDateTime(double days);
    // The platform's "unassigned" value: 0 for numeric, boolean and date fields, the empty text
    // for text fields; not null.
    void SetEmpty();
    // Any cell, converted to the field's type; FieldConversionError when it cannot be. A text
    // set into a JSON field is checked as by SetAsString.
    void SetValue(const Cell& value);

  private:
    void store(Cell c);
    // The check of every text set into a JSON field (jsonText): true for the empty text, which
    // clears the field; a text that is not JSON throws kMsgValorNaoJson before anything is
    // stored. False, with nothing checked, for other fields.
    bool limpaComoJson(std::string_view text) const;

    ClientDataSet* owner_;
    FieldDef def_;
    std::size_t index_;
};

}  // namespace talvery::dataset
