// The mapping from SQLSTATE to error kinds and from kinds to error types.
#include "platform/database/errors.hpp"

#include <array>
#include <utility>

namespace talvery::db {

namespace {

// Turns the five-character SQLSTATE of a failed statement into an ErrorKind, and an ErrorKind into
// a thrown C++ exception. Two constant tables drive the first step: full codes are tried before
// two-character classes, and a state found in neither becomes Other. throwForSqlState chains both
// steps, while throwDatabaseError can be called directly with a kind that no SQLSTATE yields, such
// as Usage. refusesValues uses the same classification to separate rejected data from other
// failures. No mutable state is shared.
constexpr std::size_t kSqlStateClassLength = 2;

struct StateKind {
    std::string_view state;
    ErrorKind kind;
};

// Exact codes win over their class.
constexpr std::array kExactStates{
    StateKind{"23502", ErrorKind::NotNullViolation},
    StateKind{"23503", ErrorKind::ForeignKeyViolation},
    StateKind{"23505", ErrorKind::UniqueViolation},
    StateKind{"42601", ErrorKind::SyntaxError},
    StateKind{"42P01", ErrorKind::UndefinedTable},
    StateKind{"42703", ErrorKind::UndefinedColumn},
    StateKind{"42501", ErrorKind::InsufficientPrivilege},
    // The server is shutting down or restarting: the session is gone.
    StateKind{"57P01", ErrorKind::BrokenConnection},
    StateKind{"57P02", ErrorKind::BrokenConnection},
    StateKind{"57P03", ErrorKind::BrokenConnection},
};

// Classes 42 and 57 have no row here, so only their codes listed above get a kind of their own:
// "42P01" is UndefinedTable, but "42883" ends as Other.
constexpr std::array kStateClasses{
    StateKind{"08", ErrorKind::BrokenConnection},
    StateKind{"22", ErrorKind::DataException},
    StateKind{"23", ErrorKind::IntegrityViolation},
    StateKind{"28", ErrorKind::InvalidAuthorization},
    StateKind{"40", ErrorKind::TransactionRollback},
};

}  // namespace

ErrorKind classifySqlState(std::string_view sqlState) {
    for (const auto& entry : kExactStates) {
        if (sqlState == entry.state) return entry.kind;
    }
    // Only a state longer than its class is looked up by class. "23514" has no exact entry, so its
    // prefix "23" makes it IntegrityViolation; an empty state or a bare "23" stays Other.
    if (sqlState.size() > kSqlStateClassLength) {
        const auto cls = sqlState.substr(0, kSqlStateClassLength);
        for (const auto& entry : kStateClasses) {
            if (cls == entry.state) return entry.kind;
        }
    }
    return ErrorKind::Other;
}

bool refusesValues(std::string_view sqlState) {
    // Tested before classifying, because P0001 is in neither table and would come back as Other.
    if (sqlState == "P0001") return true;
    const ErrorKind kind = classifySqlState(sqlState);
    switch (kind) {
        case ErrorKind::DataException:
        // The enum has no hierarchy, unlike the exception types: "23505" classifies as
        // UniqueViolation, not IntegrityViolation, so each specific kind must be listed too.
        case ErrorKind::IntegrityViolation:
        case ErrorKind::NotNullViolation:
        case ErrorKind::ForeignKeyViolation:
        case ErrorKind::UniqueViolation:
            return true;
        default:
            return false;
    }
}

DatabaseError::DatabaseError(std::string message, std::string sqlState, std::string statement,
                             bool connectionUsable)
    : Error(std::move(message)),
      sqlState_(std::move(sqlState)),
      statement_(std::move(statement)),
      connectionUsable_(connectionUsable) {}

void throwDatabaseError(ErrorKind kind, std::string message, std::string sqlState,
                        std::string statement, bool connectionUsable) {
    auto m = std::move(message);
    auto s = std::move(sqlState);
    auto q = std::move(statement);
    const bool u = connectionUsable;
    // A throw uses the static type of its expression, so each kind needs its own statement for
    // handlers to tell the types apart. There is no default: a kind without a case leaves the
    // switch and is thrown as plain DatabaseError.
    switch (kind) {
        case ErrorKind::Usage:
            throw UsageError(m, s, q, u);
        case ErrorKind::BrokenConnection:
            throw BrokenConnection(m, s, q, u);
        case ErrorKind::InvalidAuthorization:
            throw InvalidAuthorization(m, s, q, u);
        case ErrorKind::DataException:
            throw DataException(m, s, q, u);
        case ErrorKind::IntegrityViolation:
            throw IntegrityViolation(m, s, q, u);
        case ErrorKind::NotNullViolation:
            throw NotNullViolation(m, s, q, u);
        case ErrorKind::ForeignKeyViolation:
            throw ForeignKeyViolation(m, s, q, u);
        case ErrorKind::UniqueViolation:
            throw UniqueViolation(m, s, q, u);
        case ErrorKind::TransactionRollback:
            throw TransactionRollback(m, s, q, u);
        case ErrorKind::SyntaxError:
            throw SyntaxError(m, s, q, u);
        case ErrorKind::UndefinedTable:
            throw UndefinedTable(m, s, q, u);
        case ErrorKind::UndefinedColumn:
            throw UndefinedColumn(m, s, q, u);
        case ErrorKind::InsufficientPrivilege:
            throw InsufficientPrivilege(m, s, q, u);
        case ErrorKind::Other:
            break;
    }
    throw DatabaseError(m, s, q, u);
}

void throwForSqlState(std::string message, std::string sqlState, std::string statement,
                      bool connectionUsable) {
    // Classified in a statement of its own, before sqlState is moved from. Inside the call below,
    // argument order is unspecified and the move could come first.
    const auto kind = classifySqlState(sqlState);
    throwDatabaseError(kind, std::move(message), std::move(sqlState), std::move(statement),
                       connectionUsable);
}

}  // namespace talvery::db
