// Literals and binding: what a mapped property's value becomes in a statement, bound as a
// parameter and rendered for the log, with the catalogue's rules for a null a column refuses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/persistence/entity.hpp"
#include "framework/persistence/generic_dao_catalogue.hpp"
#include "framework/persistence/generic_dao_plan.hpp"
#include "platform/database/connection.hpp"

namespace talvery::persistence::dao {

// What a mapped property's value becomes in a statement.
enum class LiteralForm : std::uint8_t {
    Null,       // null
    BlankNull,  // " null": a zero number written as null
    Bare,       // the text as it is: numbers, true/false, a generated key
    Quoted,     // the text in single quotes: texts, dates, times
    Default,    // null, which the statement turns into the column's default
};

// A null bound for a column that refuses it: the column's default where it has one (bound as
// null, taken by the statement's coalesce), else its type's neutral value. A property the
// loaded packet left without a value counts as a null.
void nullRefused(LiteralForm& form, std::string& text, const ClassPlan& plan,
                 const TableFacts& facts, const TGenericEntity& obj, std::size_t i);

// The literal of one property: its form, and in `text` the value for Bare and Quoted forms.
LiteralForm literalOf(const MappedColumn& column, const TGenericEntity& obj, bool zeroIsNull,
                      bool foreignKey, std::string& text);

// The literal appended in its log form; `masked`: a credential's value, shown masked.
void appendLiteral(std::string& out, LiteralForm form, const std::string& text, bool masked);

// The value bound for the literal: none for a null or a default, a number typed as its
// literal would be (boundType), any other text untyped.
db::Param boundOf(LiteralForm form, std::string&& text, const MappedColumn& column);

// A text bound for a database whose encoding lacks some of its characters: each stored as
// "?", as the site's Windows programs store them. How many were.
std::size_t fitToDatabase(LiteralForm form, const MappedColumn& column, std::string& text,
                          const db::Charset* charset);

// One line per row whose texts lost characters to the database's encoding: the table and the
// row's key (its values start at `first`).
void logFitted(const ClassPlan& plan, const std::vector<db::Param>& values, std::size_t first,
               std::size_t replaced, const db::Charset& charset);

// One entity's values in mapped-column order, with the log copy of its literals (joined by
// ",") when `log` is given. The first-key column takes `generatedKey` when it is not empty.
// Returns how many characters the database's encoding lacked (stored as "?").
std::size_t rowValues(const ClassPlan& plan, const TGenericEntity& obj, bool pValorZeroComoNull,
                      const std::string& generatedKey, const TableFacts& facts,
                      std::vector<db::Param>& values, std::string* log);

// A key column's value with every flag off (a key of 0 is written 0).
LiteralForm keyLiteral(const ClassPlan& plan, std::size_t column, const TGenericEntity& obj,
                       std::string& text);

}  // namespace talvery::persistence::dao
