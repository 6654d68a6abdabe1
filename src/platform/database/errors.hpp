// Errors of the local database layer: one root carrying what the server said, and one place
// that turns a SQLSTATE into the kind of error callers tell apart.
#pragma once

#include <string>
#include <string_view>

#include "core/error.hpp"

namespace talvery::db {

// What went wrong, as far as callers need to tell it apart.
enum class ErrorKind {
    Other,                 // any SQLSTATE not listed below
    Usage,                 // our own misuse of the layer (unknown column, row out of range)
    BrokenConnection,      // class 08, or the connection dropped: the connection is not usable
    InvalidAuthorization,  // class 28: wrong user or password
    DataException,         // class 22: a value the column cannot hold or the server cannot read
    IntegrityViolation,    // class 23 apart from the three below
    NotNullViolation,      // 23502
    ForeignKeyViolation,   // 23503
    UniqueViolation,       // 23505
    TransactionRollback,   // class 40: deadlock, serialization, or a COMMIT that rolled back
    SyntaxError,           // 42601
    UndefinedTable,        // 42P01
    UndefinedColumn,       // 42703
    InsufficientPrivilege  // 42501
};

// The kind a SQLSTATE belongs to: first the exact codes, then their classes.
ErrorKind classifySqlState(std::string_view sqlState);

// True when the server refused the values a statement carried, and nothing else: a data
// exception (class 22), an integrity violation (class 23) or an exception a trigger raised
// (P0001). The session stays usable; any other state says something about the server, the
// connection or the statement itself.
bool refusesValues(std::string_view sqlState);

// The root of every database failure. It carries the server's SQLSTATE (empty when the failure
// did not come from the server), the statement that failed (empty for a failed connect) and
// whether the connection can still be used afterwards.
class DatabaseError : public Error {
  public:
    DatabaseError(std::string message, std::string sqlState, std::string statement,
                  bool connectionUsable);

    const std::string& sqlState() const noexcept { return sqlState_; }
    const std::string& statement() const noexcept { return statement_; }
    bool connectionUsable() const noexcept { return connectionUsable_; }

  private:
    std::string sqlState_;
    std::string statement_;
    bool connectionUsable_;
};

#define TALVERY_DB_ERROR(Name, Base) \
    class Name : public Base {       \
      public:                        \
        using Base::Base;            \
    }

TALVERY_DB_ERROR(UsageError, DatabaseError);
TALVERY_DB_ERROR(BrokenConnection, DatabaseError);
TALVERY_DB_ERROR(InvalidAuthorization, DatabaseError);
TALVERY_DB_ERROR(DataException, DatabaseError);
TALVERY_DB_ERROR(IntegrityViolation, DatabaseError);
TALVERY_DB_ERROR(NotNullViolation, IntegrityViolation);
TALVERY_DB_ERROR(ForeignKeyViolation, IntegrityViolation);
TALVERY_DB_ERROR(UniqueViolation, IntegrityViolation);
TALVERY_DB_ERROR(TransactionRollback, DatabaseError);
TALVERY_DB_ERROR(SyntaxError, DatabaseError);
TALVERY_DB_ERROR(UndefinedTable, DatabaseError);
TALVERY_DB_ERROR(UndefinedColumn, DatabaseError);
TALVERY_DB_ERROR(InsufficientPrivilege, DatabaseError);

#undef TALVERY_DB_ERROR

// Throws the error type of `kind`; the one place where kinds become C++ types.
[[noreturn]] void throwDatabaseError(ErrorKind kind, std::string message, std::string sqlState,
                                     std::string statement, bool connectionUsable);

// Throws the error type its SQLSTATE calls for.
[[noreturn]] void throwForSqlState(std::string message, std::string sqlState, std::string statement,
                                   bool connectionUsable);

}  // namespace talvery::db
