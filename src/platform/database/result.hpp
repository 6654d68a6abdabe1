// The rows a statement returned, read by column name or index with typed getters.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/datetime.hpp"
#include "platform/database/handles.hpp"

namespace talvery::db {

// How a column's server type is read.
enum class ColumnKind {
    Text,         // text, varchar, name and any type without a reader of its own
    FixedText,    // character(n): read with its padding blanks trimmed
    Boolean,      // boolean
    Int16,        // smallint: read like integer
    Int32,        // integer
    Int64,        // bigint
    Float32,      // real: read like double precision
    Float64,      // double precision
    Numeric,      // numeric: read as double or as its exact text
    Date,         // date
    Time,         // time without time zone
    Timestamp,    // timestamp without time zone
    TimestampTz,  // timestamp with time zone
    Bytea         // bytea, kept in the server's hex text form
};

// The kind a server type oid is read as.
ColumnKind columnKindOf(Oid type) noexcept;
// The integer, floating-point and numeric kinds.
bool isNumericKind(ColumnKind kind) noexcept;

// Owns one PGresult. Rows and columns count from 0. A NULL reads as the empty text, 0 or false
// through the getters, as the data access expects when it reads a row whole; `isNull` tells.
// Date and time columns read as the server's ISO text ("2026-03-05 10:00:00"), which every
// connection of ours asks for, or as date-time values; a timestamptz reads as the wall time the
// server showed it in (the session's time zone), its offset dropped.
class Result {
  public:
    Result() = default;
    // `shape` is the column layout's identifier (see shape()); 0 when it is not known.
    Result(ResultHandle handle, std::string statement, std::uint64_t shape = 0);

    // A result moved from is empty, as one without a handle.
    Result(Result&& other) noexcept;
    Result& operator=(Result&& other) noexcept;
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;

    int rows() const noexcept { return rows_; }
    int columns() const noexcept { return columns_; }
    // Rows an INSERT, UPDATE, DELETE (and the like) touched; 0 for other statements.
    std::int64_t rowsAffected() const;
    bool empty() const noexcept { return rows() == 0; }

    std::string columnName(int column) const;
    Oid columnType(int column) const;
    ColumnKind columnKind(int column) const;
    // The first column whose name equals `name` ignoring ASCII case.
    std::optional<int> findColumn(std::string_view name) const noexcept;
    // findColumn for many names at once, in one pass over the result's columns: reading a row
    // of a wide table would otherwise compare every name with every column.
    std::vector<std::optional<int>> findColumns(const std::vector<std::string_view>& names) const;
    // As findColumn, but a missing column throws UsageError.
    int column(std::string_view name) const;

    bool isNull(int row, int column) const;
    std::string getText(int row, int column) const;
    // The value's text as the server sent it (character(n) padding included), valid while the
    // result lives: for a reader that keeps its own copy.
    std::string_view getView(int row, int column) const { return raw(row, column); }
    std::int32_t getInt32(int row, int column) const;
    std::int64_t getInt64(int row, int column) const;
    double getDouble(int row, int column) const;
    bool getBool(int row, int column) const;
    // Numeric values read as a double (the system keeps money in doubles).
    double getNumeric(int row, int column) const { return getDouble(row, column); }

    // Date, time, timestamp and timestamptz columns; NULL is the zero value (no date).
    TDateTime getDateTime(int row, int column) const;
    TDate getDate(int row, int column) const { return TDate(getDateTime(row, column)); }
    TTime getTime(int row, int column) const { return TTime(getDateTime(row, column)); }

    bool isNull(int row, std::string_view name) const { return isNull(row, column(name)); }
    std::string getText(int row, std::string_view name) const { return getText(row, column(name)); }
    std::int32_t getInt32(int row, std::string_view name) const {
        return getInt32(row, column(name));
    }
    std::int64_t getInt64(int row, std::string_view name) const {
        return getInt64(row, column(name));
    }
    double getDouble(int row, std::string_view name) const { return getDouble(row, column(name)); }
    bool getBool(int row, std::string_view name) const { return getBool(row, column(name)); }
    double getNumeric(int row, std::string_view name) const {
        return getNumeric(row, column(name));
    }

    TDateTime getDateTime(int row, std::string_view name) const {
        return getDateTime(row, column(name));
    }
    TDate getDate(int row, std::string_view name) const { return getDate(row, column(name)); }
    TTime getTime(int row, std::string_view name) const { return getTime(row, column(name)); }

    const std::string& statement() const noexcept { return statement_; }
    // Every result of one preparation of a statement has the same columns, names and types (the
    // server refuses to change them under a prepared statement), so a reader can find its
    // columns once per shape. Unique in the process; 0 for a statement run unprepared.
    std::uint64_t shape() const noexcept { return shape_; }
    const PGresult* get() const noexcept { return handle_.get(); }

  private:
    // Every cell read checks its place; the checks are inline, their failures are not. A
    // result without a handle has no rows or columns, so every place fails.
    void checkColumn(int column) const {
        if (column < 0 || column >= columns_) [[unlikely]]
            columnOutOfRange(column);
    }
    void checkCell(int row, int column) const {
        checkColumn(column);
        if (row < 0 || row >= rows_) [[unlikely]]
            rowOutOfRange(row);
    }
    [[noreturn]] void columnOutOfRange(int column) const;
    [[noreturn]] void rowOutOfRange(int row) const;
    std::string_view raw(int row, int column) const;

    ResultHandle handle_;
    std::string statement_;
    std::uint64_t shape_ = 0;
    // Kept from the handle: every cell read checks its row and column against them.
    int rows_ = 0;
    int columns_ = 0;
};

}  // namespace talvery::db
