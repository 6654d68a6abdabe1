// What the schema tests compare a database with: the catalogue of tables and columns the
// script lists end with, and a snapshot of the whole schema for before/after comparisons.
#pragma once

#include <cstddef>
#include <string>

#include "platform/database/connection.hpp"

namespace talvery::test {

// Checks every line of the catalogue file against the database's public schema with gtest
// expectations: columns present with their type, dropped columns absent, Firebird-only lines
// skipped. Returns how many present columns were checked.
std::size_t expectCatalogue(db::Connection& conn, const std::string& catalogueFile);

// Columns with their types, defaults and nullability, indexes, constraints, triggers and views
// of the public and audit schemas, one sorted text.
std::string schemaSnapshot(db::Connection& conn);

// The column's type as format_type writes it, or empty when the table has no such column.
std::string columnType(db::Connection& conn, const std::string& table, const std::string& column);

}  // namespace talvery::test
