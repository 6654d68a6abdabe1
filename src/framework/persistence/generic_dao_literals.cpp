// The literal, the bound value and the log copy of each mapped property, one entity's values in
// column order, and the texts fitted to the database's encoding.
#include "framework/persistence/generic_dao_literals.hpp"

#include <string>
#include <utility>
#include <variant>

#include "framework/persistence/generic_dao.hpp"
#include "framework/persistence/local_context.hpp"
#include "framework/persistence/query.hpp"
#include "framework/persistence/sql_literal.hpp"
#include "platform/database/charset.hpp"

namespace talvery::persistence::dao {

namespace {

// Whether column `i` of `obj` has no value for a column with a default: the packet the object
// was loaded from gave its property none and the property still holds its initial value. A
// number, a truth value or a date has no null of its own; without this the initial 0 or false
// would stand where the cloud sent nothing and the column's default belongs.
bool withoutValue(const ClassPlan& plan, const TableFacts& facts, const TGenericEntity& obj,
                  std::size_t i) {
    if (!facts.defaulted[i]) return false;
    const Property& p = *plan.cls->mappedColumns()[i].property;
    if (!obj.loadedWithoutValue(p)) return false;
    if (!plan.initial) plan.initial = plan.cls->createInstance();
    return p.get(obj) == p.get(*plan.initial);
}

// The server type of a bound number: the type its literal would have had. Other values stay
// untyped, as a quoted literal is.
db::ParamType boundType(PropertyType type) {
    switch (type) {
        case PropertyType::Integer:
            return db::ParamType::Int4;
        case PropertyType::Int64:
            return db::ParamType::Int8;
        case PropertyType::Double:
        case PropertyType::Extended:
        case PropertyType::Currency:
            // A literal with a decimal point or an exponent is numeric; bound as float8, 12.5
            // would go into an integer column as 12 where the literal gives 13.
            return db::ParamType::Numeric;
        default:
            return db::ParamType::Unspecified;
    }
}

}  // namespace

void nullRefused(LiteralForm& form, std::string& text, const ClassPlan& plan,
                 const TableFacts& facts, const TGenericEntity& obj, std::size_t i) {
    if (form != LiteralForm::Null && form != LiteralForm::BlankNull &&
        withoutValue(plan, facts, obj, i)) {
        form = LiteralForm::Default;
        text.clear();
        return;
    }
    if (form != LiteralForm::Null && form != LiteralForm::BlankNull) return;
    if (facts.defaulted[i]) {
        form = LiteralForm::Default;
    } else if (const auto& neutral = facts.neutral[i]) {
        text = *neutral;
        form = LiteralForm::Quoted;
    }
}

LiteralForm literalOf(const MappedColumn& column, const TGenericEntity& obj, bool zeroIsNull,
                      bool foreignKey, std::string& text) {
    text.clear();
    PropertyValue value = column.property->get(obj);
    switch (column.property->type()) {
        case PropertyType::DateTime: {
            // Only a date-time declared ZeroIsNull: the zero date stays a date everywhere else.
            const double days = std::get<TDateTime>(value).days();
            if (column.zeroIsNull && days == 0) return LiteralForm::BlankNull;
            sql::appendDateTime(text, days);
            return LiteralForm::Quoted;
        }
        case PropertyType::Time:
            sql::appendTime(text, std::get<TTime>(value).days());
            return LiteralForm::Quoted;
        case PropertyType::Date: {
            const double days = std::get<TDate>(value).days();
            if (sql::isZeroDay(days)) return LiteralForm::Null;
            sql::appendIsoDate(text, days);
            return LiteralForm::Quoted;
        }
        case PropertyType::Integer:
        case PropertyType::Int64: {
            const std::int64_t n = column.property->type() == PropertyType::Integer
                                       ? std::get<std::int32_t>(value)
                                       : std::get<std::int64_t>(value);
            if (n == 0 && (foreignKey || zeroIsNull)) return LiteralForm::BlankNull;
            text = std::to_string(n);
            return LiteralForm::Bare;
        }
        case PropertyType::String: {
            auto& s = std::get<std::string>(value);
            if (s.empty()) return LiteralForm::Null;
            // The property's copy is ours: taken over, not copied again.
            text = std::move(s);
            return LiteralForm::Quoted;
        }
        case PropertyType::Boolean:
            text = std::get<bool>(value) ? "true" : "false";
            return LiteralForm::Bare;
        case PropertyType::Double:
        case PropertyType::Extended:
        case PropertyType::Currency: {
            double d = 0;
            if (const auto* x = std::get_if<double>(&value)) d = *x;
            if (const auto* x = std::get_if<long double>(&value)) d = static_cast<double>(*x);
            if (const auto* x = std::get_if<Currency>(&value)) {
                if (x->scaled() == 0 && zeroIsNull) return LiteralForm::BlankNull;
                // Exact: a double would round the largest amounts.
                text += x->toText();
                return LiteralForm::Bare;
            }
            if (d == 0 && zeroIsNull) return LiteralForm::BlankNull;
            sql::appendFloat(text, d);
            return LiteralForm::Bare;
        }
    }
    throw SqlTypeError(std::string(kMsgTypeNotSupported));
}

void appendLiteral(std::string& out, LiteralForm form, const std::string& text, bool masked) {
    switch (form) {
        case LiteralForm::Null:
            out += "null";
            return;
        case LiteralForm::BlankNull:
            out += " null";
            return;
        case LiteralForm::Default:
            out += "default";
            return;
        case LiteralForm::Bare:
            if (masked) {
                appendMaskedLiteral(out);
            } else {
                out += text;
            }
            return;
        case LiteralForm::Quoted:
            if (masked) {
                appendMaskedLiteral(out);
            } else {
                sql::appendQuoted(out, text);
            }
            return;
    }
}

db::Param boundOf(LiteralForm form, std::string&& text, const MappedColumn& column) {
    if (form == LiteralForm::Null || form == LiteralForm::BlankNull ||
        form == LiteralForm::Default) {
        return std::nullopt;
    }
    if (form != LiteralForm::Bare) return std::move(text);
    return db::Param(std::move(text), boundType(column.property->type()));
}

std::size_t fitToDatabase(LiteralForm form, const MappedColumn& column, std::string& text,
                          const db::Charset* charset) {
    if (!charset || form != LiteralForm::Quoted ||
        column.property->type() != PropertyType::String) {
        return 0;
    }
    return charset->fit(text);
}

void logFitted(const ClassPlan& plan, const std::vector<db::Param>& values, std::size_t first,
               std::size_t replaced, const db::Charset& charset) {
    if (replaced == 0) return;
    std::string key;
    for (const std::size_t k : plan.keys) {
        if (!key.empty()) key += ',';
        const db::Param& v = values[first + k];
        key += v ? *v : std::string("null");
    }
    LocalContext::log("Caracteres sem equivalente na codificação " + charset.name() +
                      " do banco gravados como \"?\" (" + std::to_string(replaced) +
                      "). Tabela: " + plan.cls->tableName() + " chave: " + key);
}

std::size_t rowValues(const ClassPlan& plan, const TGenericEntity& obj, bool pValorZeroComoNull,
               const std::string& generatedKey, const TableFacts& facts,
               std::vector<db::Param>& values, std::string* log) {
    const auto& columns = plan.cls->mappedColumns();
    const db::Charset* charset = LocalContext::connection().charset();
    std::size_t replaced = 0;
    std::string text;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (log && i > 0) *log += ',';
        if (plan.generated[i] && !generatedKey.empty()) {
            values.emplace_back(generatedKey);
            if (log) *log += generatedKey;
            continue;
        }
        const MappedColumn& c = columns[i];
        LiteralForm form =
            literalOf(c, obj, pValorZeroComoNull || c.zeroIsNull, c.foreignKey, text);
        nullRefused(form, text, plan, facts, obj, i);
        replaced += fitToDatabase(form, c, text, charset);
        if (log) appendLiteral(*log, form, text, plan.credential[i]);
        values.push_back(boundOf(form, std::move(text), c));
    }
    return replaced;
}

LiteralForm keyLiteral(const ClassPlan& plan, std::size_t column, const TGenericEntity& obj,
                       std::string& text) {
    return literalOf(plan.cls->mappedColumns()[column], obj, false, false, text);
}
}  // namespace talvery::persistence::dao

namespace talvery::persistence {

using namespace dao;

KeyText::KeyText(double value) { sql::appendFloat(text_, value); }

std::string GenericDaoEngine::FormatarValorSQL(const MappedColumn& column,
                                               const TGenericEntity& obj, bool zeroIsNull,
                                               bool foreignKey, bool comma) {
    std::string text;
    const LiteralForm form = literalOf(column, obj, zeroIsNull, foreignKey, text);
    std::string out;
    appendLiteral(out, form, text, false);
    if (comma) out += ',';
    return out;
}

}  // namespace talvery::persistence
