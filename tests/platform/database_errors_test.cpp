// SQLSTATE codes map to the error kinds and C++ types callers tell apart.
#include <gtest/gtest.h>

#include <functional>

#include "platform/database/errors.hpp"
#include "support/case_name.hpp"

namespace talvery::db {
namespace {

// One row of the classification table: an SQLSTATE and the kind classifySqlState must give for it.
// The state is also printed when the check fails and goes into the row's test name.
struct StateCase {
    const char* state;
    ErrorKind kind;
};

class SqlStateMapping : public ::testing::TestWithParam<StateCase> {};

// An exact code wins over its class: 23505, 23503 and 23502 have kinds of their own, while 23514,
// from the same class 23, gets the general IntegrityViolation. Not every class has such a
// fallback: 42P07 shares class 42 with 42601 and 42P01 and still ends as Other.
TEST_P(SqlStateMapping, ClassifiesByExactCodeThenByClass) {
    EXPECT_EQ(classifySqlState(GetParam().state), GetParam().kind) << GetParam().state;
}

// The row "08" holds just the two class characters of 08006 and is expected to be Other, so a
// class is read from a full code and not from a bare prefix.
INSTANTIATE_TEST_SUITE_P(Codes, SqlStateMapping,
                         ::testing::Values(StateCase{"08006", ErrorKind::BrokenConnection},
                                           StateCase{"08001", ErrorKind::BrokenConnection},
                                           StateCase{"57P01", ErrorKind::BrokenConnection},
                                           StateCase{"23505", ErrorKind::UniqueViolation},
                                           StateCase{"23503", ErrorKind::ForeignKeyViolation},
                                           StateCase{"23502", ErrorKind::NotNullViolation},
                                           StateCase{"23514", ErrorKind::IntegrityViolation},
                                           StateCase{"42601", ErrorKind::SyntaxError},
                                           StateCase{"42P01", ErrorKind::UndefinedTable},
                                           StateCase{"42703", ErrorKind::UndefinedColumn},
                                           StateCase{"42501", ErrorKind::InsufficientPrivilege},
                                           StateCase{"22007", ErrorKind::DataException},
                                           StateCase{"22P02", ErrorKind::DataException},
                                           StateCase{"28P01", ErrorKind::InvalidAuthorization},
                                           StateCase{"40001", ErrorKind::TransactionRollback},
                                           StateCase{"40P01", ErrorKind::TransactionRollback},
                                           StateCase{"42P07", ErrorKind::Other},
                                           StateCase{"XX000", ErrorKind::Other},
                                           StateCase{"", ErrorKind::Other},
                                           StateCase{"08", ErrorKind::Other}),
                         [](const auto& info) {
                             const auto& p = info.param;
                             return talvery::test::indexedName(info.index, p.state);
                         });

// Pairs a state with a test of the thrown object's dynamic type. The dynamic_cast lambdas return a
// pointer that std::function turns into bool, so a null pointer means the wrong type. They also
// accept subclasses, which is why the XX000 row compares typeid: a cast to the base would pass for
// any of the errors.
struct TypeCase {
    const char* state;
    std::function<bool(const DatabaseError&)> isExpectedType;
};

TEST(DatabaseErrorTypes, ThrownTypeFollowsTheStateAndKeepsItsProperties) {
    const TypeCase cases[] = {
        {"23505", [](const DatabaseError& e) { return dynamic_cast<const UniqueViolation*>(&e); }},
        {"23503",
         [](const DatabaseError& e) { return dynamic_cast<const ForeignKeyViolation*>(&e); }},
        {"23514",
         [](const DatabaseError& e) { return dynamic_cast<const IntegrityViolation*>(&e); }},
        {"08006", [](const DatabaseError& e) { return dynamic_cast<const BrokenConnection*>(&e); }},
        {"42601", [](const DatabaseError& e) { return dynamic_cast<const SyntaxError*>(&e); }},
        {"XX000", [](const DatabaseError& e) { return typeid(e) == typeid(DatabaseError); }},
    };
    for (const auto& c : cases) {
        try {
            throwForSqlState("message", c.state, "SELECT 1", true);
            // FAIL returns from the whole test, so the rows after this one are not run.
            FAIL() << "nothing thrown for " << c.state;
        } catch (const DatabaseError& e) {
            EXPECT_TRUE(c.isExpectedType(e)) << c.state;
            EXPECT_EQ(e.sqlState(), c.state);
            EXPECT_EQ(e.statement(), "SELECT 1");
            // The flag is the one given to throwForSqlState, even for 08006, whose type is
            // BrokenConnection: it is not worked out from the state.
            EXPECT_TRUE(e.connectionUsable());
            EXPECT_STREQ(e.what(), "message");
        }
    }
}

// The handler's type is the first check: an exception that is no IntegrityViolation passes it by
// and fails the test as uncaught. Binding the caught object to Error checks the other base at
// compile time. The FAIL at the end is reached only when nothing was thrown.
TEST(DatabaseErrorTypes, UniqueViolationIsAnIntegrityViolationAndATalveryError) {
    try {
        throwForSqlState("duplicate key", "23505", "INSERT", true);
    } catch (const IntegrityViolation& e) {
        const Error& root = e;
        EXPECT_STREQ(root.what(), "duplicate key");
        return;
    }
    FAIL();
}

}  // namespace
}  // namespace talvery::db
