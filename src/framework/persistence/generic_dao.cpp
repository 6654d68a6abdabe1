// The generic data access over a class descriptor: statement shapes, value literals and bound
// values, the log copies, and reading rows back into entities.
#include "framework/persistence/generic_dao.hpp"
#include "framework/persistence/incluir_cada.hpp"

#include <algorithm>
#include <array>
#include <limits>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "core/credentials.hpp"
#include "core/text.hpp"
#include "framework/persistence/sql_literal.hpp"
#include "framework/persistence/utils_sql.hpp"
#include "platform/database/errors.hpp"

namespace talvery::persistence {

namespace {

// What a mapped property's value becomes in a statement.
enum class LiteralForm : std::uint8_t {
    Null,       // null
    BlankNull,  // " null": a zero number written as null
    Bare,       // the text as it is: numbers, true/false, a generated key
    Quoted,     // the text in single quotes: texts, dates, times
    Default,    // null, which the statement turns into the column's default
};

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

// ReadObject and readList log the statement as the query holds it, ended by a line break.
constexpr std::string_view kQueryLineBreak = "\r\n";

// Room for one literal in the log copy, to reserve the text once.
constexpr std::size_t kLiteralEstimate = 12;

// The key text of a default with one value per statement: no value's key, which is its
// length, ':' and the value, starts with a letter.
constexpr std::string_view kPerStatement = "D";

// What the data access takes from the site's catalogue for one class's table.
struct TableFacts {
    // Per mapped column declared NOT NULL without a default: the neutral value of its type a
    // null (an empty text, a number written as null, no date) is written as, since null would
    // be refused; none for a type without one (a uuid, JSON), which the server then refuses.
    std::vector<std::optional<std::string>> neutral;
    // Per mapped column declared NOT NULL with a default: a null takes the default.
    std::vector<bool> defaulted;
    // Per defaulted column of a unique constraint whose default is a constant: its value in
    // the form the writer binds the property's values in, to compare a row that takes the
    // default with one that names it; kPerStatement for a default with one value per
    // statement (now()), which equals only itself. None for one evaluated per row (nextval).
    std::vector<std::optional<std::string>> constantDefault;
    // The statements with a defaulted column's placeholder as coalesce($n, its default); the
    // plan's own texts when no column is defaulted.
    std::string insertSql;
    std::string updateSql;
    // Per mapped column: the placeholder's text around its number, for the list inserts.
    std::vector<std::pair<std::string, std::string>> valueAround;
    // Each unique constraint or index whose columns are all mapped, no generated key among
    // them, as mapped-column positions: rows of one list insert equal on one are one row.
    std::vector<std::vector<std::size_t>> unique;
    // The session they were read in: the connection and its server process.
    const void* connection = nullptr;
    int session = 0;
};

// The statement shapes and column roles of one class, derived once from its (immutable)
// descriptor. The texts hold $n placeholders; the log copies are rendered per call.
struct ClassPlan {
    const EntityClass* cls = nullptr;
    std::vector<bool> credential;       // per mapped column
    std::vector<bool> generated;        // per mapped column: takes the generated key
    std::vector<std::size_t> keys;      // mapped columns that are key columns
    std::vector<std::size_t> assigned;  // the other mapped columns
    std::string columnList;             // "CODIGO,NOME,UF,ESTADO"
    std::string insertHead;             // "INSERT INTO CIDADES ( CODIGO,NOME,UF,ESTADO ) VALUES "
    std::string insertSql;
    std::string updateSql;
    std::string deleteSql;
    std::string readSql;
    std::string existsSql;
    // What the site's catalogue says of the table, read once per session (see catalogueOf).
    mutable TableFacts facts;
    // An object at every initial value, made on the first need (see withoutValue).
    mutable std::unique_ptr<TGenericEntity> initial;
};

void appendPlaceholder(std::string& out, std::size_t n) {
    out += '$';
    out += std::to_string(n);
}

ClassPlan buildPlan(const EntityClass& cls) {
    ClassPlan plan;
    plan.cls = &cls;
    const auto& columns = cls.mappedColumns();
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const MappedColumn& c = columns[i];
        // The property's name or the column's (SENHA of an employee) marks a credential.
        plan.credential.push_back(credentials::isCredentialName(c.property->name()) ||
                                  credentials::isCredentialName(c.column));
        plan.generated.push_back(cls.takesGeneratedKey(c.column));
        (cls.isKeyColumn(c.column) ? plan.keys : plan.assigned).push_back(i);
        if (i > 0) plan.columnList += ',';
        plan.columnList += c.column;
    }
    const std::string& table = cls.tableName();
    plan.insertHead = "INSERT INTO " + table + " ( " + plan.columnList + " ) VALUES ";

    plan.insertSql = plan.insertHead + "( ";
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (i > 0) plan.insertSql += ',';
        appendPlaceholder(plan.insertSql, i + 1);
    }
    plan.insertSql += " ) ";

    // Placeholders follow the mapped columns' order, so one value vector serves every shape.
    std::string assignments;
    for (std::size_t n = 0; n < plan.assigned.size(); ++n) {
        if (n > 0) assignments += ',';
        assignments += columns[plan.assigned[n]].column + " = ";
        appendPlaceholder(assignments, plan.assigned[n] + 1);
    }
    std::string condition;
    for (std::size_t n = 0; n < plan.keys.size(); ++n) {
        condition += n == 0 ? "WHERE " : " AND ";
        condition += columns[plan.keys[n]].column + " = ";
        appendPlaceholder(condition, plan.keys[n] + 1);
    }
    plan.updateSql = "UPDATE " + table + " SET " + " " + assignments + " " + condition;

    // The delete binds its key values alone: $1.. in key order.
    std::string keyCondition;
    for (std::size_t n = 0; n < plan.keys.size(); ++n) {
        keyCondition += n == 0 ? "WHERE " : " AND ";
        keyCondition += columns[plan.keys[n]].column + " = ";
        appendPlaceholder(keyCondition, n + 1);
    }
    plan.deleteSql = "DELETE  FROM " + table;
    if (!keyCondition.empty()) plan.deleteSql += " " + keyCondition;

    plan.readSql = "SELECT " + plan.columnList + " FROM " + table;
    plan.existsSql = "SELECT 1 FROM " + table;
    if (!cls.keyFields().empty()) {
        plan.readSql += " WHERE " + cls.firstKey() + " = $1";
        plan.existsSql += " WHERE " + cls.firstKey() + " = $1";
    }
    plan.existsSql += " LIMIT 1";
    return plan;
}

// Descriptors live for the whole process and never change, so their plans can be kept.
const ClassPlan& planOf(const EntityClass& cls) {
    static std::unordered_map<const EntityClass*, ClassPlan> plans;
    auto it = plans.find(&cls);
    if (it == plans.end()) it = plans.emplace(&cls, buildPlan(cls)).first;
    return it->second;
}

std::optional<std::size_t> mappedPosition(const ClassPlan& plan, const std::string& name) {
    const auto& columns = plan.cls->mappedColumns();
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (text::lowerAscii(columns[i].column) == name) return i;
    }
    return std::nullopt;
}

// The neutral value of a column type for a null the column refuses: what the writer writes
// for nothing of that type (the empty text, 0, false, the zero date the writer writes for a
// date-time without a date, midnight, no bytes). Types without one get none.
std::optional<std::string> neutralOf(std::string_view category, std::string_view type) {
    std::string text;
    if (category == "S") return text;
    if (category == "N") return std::string("0");
    if (category == "B") return std::string("false");
    if (type == "date") {
        sql::appendIsoDate(text, 0);
        return text;
    }
    if (type == "timestamp" || type == "timestamptz") {
        sql::appendDateTime(text, 0);
        return text;
    }
    if (type == "time" || type == "timetz") {
        sql::appendTime(text, 0);
        return text;
    }
    if (type == "interval") return std::string("0");
    if (type == "bytea") return text;
    return std::nullopt;
}

// The plan's statements with each defaulted column's placeholder inside its valueAround.
void defaultedStatements(const ClassPlan& plan, TableFacts& facts) {
    const auto& columns = plan.cls->mappedColumns();
    const auto value = [&](std::size_t i) {
        std::string out = facts.valueAround[i].first;
        appendPlaceholder(out, i + 1);
        return out + facts.valueAround[i].second;
    };
    facts.insertSql = plan.insertHead + "( ";
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (i > 0) facts.insertSql += ',';
        facts.insertSql += value(i);
    }
    facts.insertSql += " ) ";
    std::string assignments;
    for (std::size_t n = 0; n < plan.assigned.size(); ++n) {
        if (n > 0) assignments += ',';
        assignments += columns[plan.assigned[n]].column + " = " + value(plan.assigned[n]);
    }
    // The condition is the plan's, after its assignments.
    const std::size_t where = plan.updateSql.find(" WHERE ");
    facts.updateSql = "UPDATE " + plan.cls->tableName() + " SET " + " " + assignments + " " +
                      (where == std::string::npos ? "" : plan.updateSql.substr(where + 1));
}

// A value as the server writes it in the form the writer binds the property's values in, so
// that the server's "t" equals the writer's "true" and its "0.00" the writer's "0". None when
// it does not read as the property's type.
std::optional<std::string> asBound(const Property& property, const std::string& value) {
    std::string text;
    switch (property.type()) {
        case PropertyType::Boolean:
            if (value == "t" || value == "true") return std::string("true");
            if (value == "f" || value == "false") return std::string("false");
            return std::nullopt;
        case PropertyType::Integer:
        case PropertyType::Int64: {
            const auto n = text::tryParseInt64(value);
            if (!n) return std::nullopt;
            return std::to_string(*n);
        }
        case PropertyType::Currency: {
            const auto c = Currency::tryFromText(value);
            if (!c) return std::nullopt;
            return c->toText();
        }
        case PropertyType::Double:
        case PropertyType::Extended: {
            const auto d = text::tryParseDecimal(value, '.');
            if (!d) return std::nullopt;
            sql::appendFloat(text, *d);
            return text;
        }
        case PropertyType::DateTime: {
            const auto days = tryStrToCloudDateTime(value);
            if (!days) return std::nullopt;
            sql::appendDateTime(text, *days);
            return text;
        }
        case PropertyType::Date: {
            const auto days = tryStrToCloudDate(value);
            if (!days) return std::nullopt;
            sql::appendIsoDate(text, *days);
            return text;
        }
        case PropertyType::Time: {
            const auto days = tryStrToCloudTime(value);
            if (!days) return std::nullopt;
            sql::appendTime(text, *days);
            return text;
        }
        case PropertyType::String:
            return value;
    }
    return std::nullopt;
}

// The values of the constant defaults of columns in a unique constraint, read in one
// statement: a row of a list insert that takes such a default equals one that names its value.
void readConstantDefaults(const ClassPlan& plan, db::Connection& conn,
                          const std::vector<std::optional<std::string>>& constant,
                          TableFacts& facts) {
    std::vector<std::size_t> wanted;
    for (const auto& index : facts.unique) {
        for (const std::size_t i : index) {
            if (constant[i] && std::find(wanted.begin(), wanted.end(), i) == wanted.end()) {
                wanted.push_back(i);
            }
        }
    }
    if (wanted.empty()) return;
    std::string sql = "select ";
    for (std::size_t n = 0; n < wanted.size(); ++n) {
        if (n > 0) sql += ", ";
        sql += *constant[wanted[n]] + "::text";
    }
    const db::Result values = conn.exec(sql);
    const auto& columns = plan.cls->mappedColumns();
    for (std::size_t n = 0; n < wanted.size(); ++n) {
        const int col = static_cast<int>(n);
        if (values.isNull(0, col)) continue;
        facts.constantDefault[wanted[n]] =
            asBound(*columns[wanted[n]].property, values.getText(0, col));
    }
}

// The plan's table as the site's catalogue has it, read once per session: what a null becomes
// in each column that refuses it, and the unique constraints and indexes. A table the catalogue
// does not hold yet (a list not run so far) is asked again on the next write.
const TableFacts& catalogueOf(const ClassPlan& plan, db::Connection& conn) {
    PGconn* pg = conn.get();
    const int session = pg ? PQbackendPID(pg) : 0;
    TableFacts& facts = plan.facts;
    if (pg && facts.connection == pg && facts.session == session) return facts;
    const auto& columns = plan.cls->mappedColumns();
    facts = TableFacts{};
    facts.neutral.assign(columns.size(), std::nullopt);
    facts.defaulted.assign(columns.size(), false);
    facts.constantDefault.assign(columns.size(), std::nullopt);
    facts.valueAround.assign(columns.size(), {});
    facts.insertSql = plan.insertSql;
    facts.updateSql = plan.updateSql;
    if (!pg || plan.cls->tableName().empty()) return facts;
    const std::vector<db::Param> table{plan.cls->tableName()};
    if (conn.exec("select to_regclass(lower($1)) is not null", table).getText(0, 0) !=
        "t") {
        return facts;
    }
    // A domain is read as its base type.
    const db::Result notNull = conn.exec(
        "select lower(a.attname::text), a.atthasdef,"
        " quote_ident(tn.nspname) || '.' || quote_ident(t.typname),"
        " b.typcategory::text, b.typname::text, coalesce(pg_get_expr(d.adbin, d.adrelid), ''),"
        // What the default is: built of constants, operators and calls of functions that are
        // all immutable (a cast), a constant, 'c'; with a stable function too (now()) or
        // CURRENT_DATE, one value for the rows of a statement, 's'; else (nextval) 'v'.
        " case when d.adbin is null or exists (select 1"
        "   from regexp_matches(d.adbin::text, '\\{([A-Z_]+)', 'g') n where n[1] not in"
        "   ('CONST', 'FUNCEXPR', 'OPEXPR', 'RELABELTYPE', 'SQLVALUEFUNCTION')) then 'v'"
        " else coalesce((select case when bool_or(p.provolatile = 'v') then 'v'"
        "   when bool_or(p.provolatile = 's') then 's' end"
        "   from regexp_matches(d.adbin::text, ':(?:funcid|opfuncid) ([0-9]+)', 'g') f"
        "   join pg_catalog.pg_proc p on p.oid = f[1]::oid),"
        "   case when d.adbin::text like '%{SQLVALUEFUNCTION%' then 's' else 'c' end) end"
        " from pg_catalog.pg_attribute a"
        " join pg_catalog.pg_type t on t.oid = a.atttypid"
        " join pg_catalog.pg_namespace tn on tn.oid = t.typnamespace"
        " join pg_catalog.pg_type b on b.oid = case when t.typtype = 'd' then t.typbasetype"
        "   else t.oid end"
        " left join pg_catalog.pg_attrdef d on d.adrelid = a.attrelid and d.adnum = a.attnum"
        " where a.attrelid = to_regclass(lower($1)) and a.attnum > 0 and not a.attisdropped"
        " and a.attnotnull and a.attgenerated = '' and a.attidentity = ''",
        table);
    bool anyDefault = false;
    // The constant defaults, as "(default)::type": evaluated below for the unique columns.
    std::vector<std::optional<std::string>> constant(columns.size());
    for (int row = 0; row < notNull.rows(); ++row) {
        const auto position = mappedPosition(plan, notNull.getText(row, 0));
        if (!position) continue;
        if (notNull.getText(row, 1) == "t") {
            // The placeholder cast to the column's type, so that the default's own type does
            // not decide the value's: to the type by its own name (pg_catalog.bpchar), which
            // carries no length or precision, so that the assignment to the column applies them
            // (a text too long is refused, not cut). An identity column
            // is left out above: its value is no expression to coalesce with.
            const std::string type = notNull.getText(row, 2);
            facts.defaulted[*position] = true;
            facts.valueAround[*position] = {
                "coalesce(", "::" + type + ", (" + notNull.getText(row, 5) + ")::" + type + ")"};
            anyDefault = true;
            const std::string kind = notNull.getText(row, 6);
            if (kind == "c") constant[*position] = "(" + notNull.getText(row, 5) + ")::" + type;
            if (kind == "s") facts.constantDefault[*position] = std::string(kPerStatement);
        } else {
            facts.neutral[*position] = neutralOf(notNull.getText(row, 3), notNull.getText(row, 4));
        }
    }
    if (anyDefault) defaultedStatements(plan, facts);
    // Each unique index (a unique or primary-key constraint has one) over plain columns,
    // without a predicate: one row per column, in the index's order.
    const db::Result indexes = conn.exec(
        "select i.indexrelid::text, lower(a.attname::text) from pg_catalog.pg_index i"
        " cross join lateral unnest(i.indkey) with ordinality k(attnum, n)"
        " join pg_catalog.pg_attribute a on a.attrelid = i.indrelid and a.attnum = k.attnum"
        " where i.indrelid = to_regclass(lower($1)) and i.indisunique and i.indpred is null"
        "   and i.indexprs is null"
        " order by i.indexrelid, k.n",
        table);
    for (int row = 0; row < indexes.rows();) {
        const std::string index = indexes.getText(row, 0);
        std::vector<std::size_t> positions;
        bool usable = true;
        for (; row < indexes.rows() && indexes.getText(row, 0) == index; ++row) {
            const auto position = mappedPosition(plan, indexes.getText(row, 1));
            // A key the class generates per row is never equal between two rows.
            usable = usable && position &&
                     !(plan.generated[*position] && plan.cls->generatedQry());
            if (usable) positions.push_back(*position);
        }
        if (usable && !positions.empty()) facts.unique.push_back(std::move(positions));
    }
    readConstantDefaults(plan, conn, constant, facts);
    facts.connection = pg;
    facts.session = session;
    return facts;
}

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

// A null bound for a column that refuses it: the column's default where it has one (bound as
// null, taken by the statement's coalesce), else its type's neutral value. A property the
// loaded packet left without a value counts as a null.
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

// The rows of one list insert seen so far, per unique constraint: a row is a repeat when, on
// one constraint, every value is set and an earlier row had the same values. A column that
// takes a constant default holds its value; nulls, and defaults evaluated per row, are
// distinct, as the server counts them.
class RepeatedRows {
  public:
    explicit RepeatedRows(const TableFacts& facts)
        : unique_(facts.unique), constantDefault_(facts.constantDefault),
          seen_(facts.unique.size()) {}

    // The row whose values start at `first`; remembered when it is no repeat.
    bool repeats(const std::vector<db::Param>& values, std::size_t first) {
        std::vector<std::optional<std::string>> keys(unique_.size());
        for (std::size_t u = 0; u < unique_.size(); ++u) {
            std::string key;
            bool complete = true;
            for (const std::size_t column : unique_[u]) {
                // A column that takes its default holds it: a constant one's value is known.
                const db::Param& v = values[first + column];
                const std::string* value = v ? &*v : nullptr;
                if (!value && constantDefault_[column]) value = &*constantDefault_[column];
                if (!value) {
                    complete = false;
                    break;
                }
                if (!v && *value == kPerStatement) {
                    key += *value;
                    key += ':';
                    continue;
                }
                key += std::to_string(value->size());
                key += ':';
                key += *value;
            }
            if (!complete) continue;
            if (seen_[u].contains(key)) return true;
            keys[u] = std::move(key);
        }
        for (std::size_t u = 0; u < unique_.size(); ++u) {
            if (keys[u]) seen_[u].insert(std::move(*keys[u]));
        }
        return false;
    }

  private:
    const std::vector<std::vector<std::size_t>>& unique_;
    const std::vector<std::optional<std::string>>& constantDefault_;
    std::vector<std::unordered_set<std::string>> seen_;
};

// Which statement of one object asks for its condition.
enum class OneObject : std::uint8_t { Update, Delete };

// An UPDATE or DELETE of one object never runs without WHERE, but for the UPDATE of a class
// marked single-row (its one row); any other would touch every row of its table.
void requireKeyCondition(const ClassPlan& plan, OneObject statement) {
    if (!plan.keys.empty()) return;
    if (statement == OneObject::Update && plan.cls->singleRow()) return;
    const std::string_view operation = statement == OneObject::Update ? "UPDATE" : "DELETE";
    if (plan.cls->keyFields().empty()) {
        throw UnsafeStatementError(std::string(operation) + " de um objeto " +
                                   plan.cls->className() +
                                   " recusado: a classe não tem KeyField e não é de uma linha só");
    }
    throw UnsafeStatementError(std::string(operation) + " de " + plan.cls->className() +
                               " recusado: nenhum KeyField é uma coluna mapeada da classe");
}

// The literal of one property: its form, and in `text` the value for Bare and Quoted forms.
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

db::Param boundOf(LiteralForm form, std::string&& text, const MappedColumn& column) {
    if (form == LiteralForm::Null || form == LiteralForm::BlankNull ||
        form == LiteralForm::Default) {
        return std::nullopt;
    }
    if (form != LiteralForm::Bare) return std::move(text);
    return db::Param(std::move(text), boundType(column.property->type()));
}

// A text bound for a database whose encoding lacks some of its characters: each stored as
// "?", as the site's Windows programs store them. How many were.
std::size_t fitToDatabase(LiteralForm form, const MappedColumn& column, std::string& text,
                          const db::Charset* charset) {
    if (!charset || form != LiteralForm::Quoted ||
        column.property->type() != PropertyType::String) {
        return 0;
    }
    return charset->fit(text);
}

// One line per row whose texts lost characters to the database's encoding: the table and the
// row's key (its values start at `first`).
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

// One entity's values in mapped-column order, with the log copy of its literals (joined by
// ",") when `log` is given. The first-key column takes `generatedKey` when it is not empty.
// Returns how many characters the database's encoding lacked (stored as "?").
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

// A key column's value with every flag off (a key of 0 is written 0).
LiteralForm keyLiteral(const ClassPlan& plan, std::size_t column, const TGenericEntity& obj,
                       std::string& text) {
    return literalOf(plan.cls->mappedColumns()[column], obj, false, false, text);
}

db::Connection& connection() { return LocalContext::connection(); }

bool affected(const db::Result& result) { return result.rowsAffected() > 0; }

const ClassPlan& planFor(const TGenericEntity& obj) { return planOf(obj.entityClass()); }

// Rows of `rowWidth` values per statement so that no statement passes the parameter limit.
std::size_t rowsPerStatement(std::size_t rowWidth) {
    return std::max<std::size_t>(1, db::kMaxParameters / std::max<std::size_t>(1, rowWidth));
}

void requireEntities(GenericDaoEngine::Entities list) {
    for (const auto* e : list) {
        if (!e) throw Error("lista de entidades com um elemento nulo");
    }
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

std::optional<PropertyValue> fromNumber(double d, PropertyType target) {
    switch (target) {
        case PropertyType::Double:
            return PropertyValue(std::in_place_type<double>, d);
        case PropertyType::Extended:
            return PropertyValue(std::in_place_type<long double>, d);
        case PropertyType::Currency:
            if (auto c = Currency::tryFromDouble(d)) return PropertyValue(*c);
            throw ConversionError("'" + std::to_string(d) + "' is not a valid currency value");
        default:
            return std::nullopt;
    }
}

// The value converted to the property's type where the kinds allow it; a text is moved.
std::optional<PropertyValue> convertTo(ColumnValue& v, PropertyType target) {
    if (auto* s = std::get_if<std::string>(&v)) {
        if (target == PropertyType::String) return PropertyValue(std::move(*s));
        return std::nullopt;
    }
    if (const auto* b = std::get_if<bool>(&v)) {
        if (target == PropertyType::Boolean) return PropertyValue(*b);
        return std::nullopt;
    }
    if (std::holds_alternative<std::int32_t>(v) || std::holds_alternative<std::int64_t>(v)) {
        const std::int64_t n = std::holds_alternative<std::int32_t>(v) ? std::get<std::int32_t>(v)
                                                                       : std::get<std::int64_t>(v);
        if (target == PropertyType::Int64)
            return PropertyValue(std::in_place_type<std::int64_t>, n);
        if (target == PropertyType::Integer) {
            // A 64-bit value goes into a 32-bit property only when nothing is lost.
            if (n < std::numeric_limits<std::int32_t>::min() ||
                n > std::numeric_limits<std::int32_t>::max()) {
                return std::nullopt;
            }
            return PropertyValue(std::in_place_type<std::int32_t>, static_cast<std::int32_t>(n));
        }
        return fromNumber(static_cast<double>(n), target);
    }
    double d = 0;
    if (const auto* x = std::get_if<double>(&v)) d = *x;
    if (const auto* x = std::get_if<TDateTime>(&v)) d = x->days();
    switch (target) {
        case PropertyType::DateTime:
            return PropertyValue(TDateTime(d));
        case PropertyType::Date:
            return PropertyValue(TDate(d));
        case PropertyType::Time:
            return PropertyValue(TTime(d));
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
        if (p.type() == PropertyType::Currency && !r.isNull(row, col) && db::isNumericKind(slot.kind)) {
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

std::string logCopy(std::string_view translated, const SqlParams& params) {
    return params.empty() ? std::string(translated) : renderForLog(translated, params);
}

Query openQuery(std::string_view pQry, const SqlParams& params, bool logIt) {
    const std::string sql = UtilsSQL::ConverteClasseToSQL(pQry, false);
    if (logIt && LocalContext::logging()) {
        LocalContext::log(logCopy(sql, params) + std::string(kQueryLineBreak));
    }
    return Query(connection().execReused(sql, boundValues(params)));
}

}  // namespace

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

std::string GenericDaoEngine::GetKeyGenerateValue(const EntityClass& cls) {
    const auto& query = cls.generatedQry();
    if (!query) return {};
    const db::Result r = connection().execPrepared(*query, {});
    if (r.rows() == 0 || r.columns() == 0) return {};
    return r.getText(0, 0);
}

bool GenericDaoEngine::incluir(const TGenericEntity& obj, bool pValorZeroComoNull) {
    const ClassPlan& plan = planFor(obj);
    const std::string generatedKey = GetKeyGenerateValue(*plan.cls);
    const TableFacts& facts = catalogueOf(plan, connection());
    std::vector<db::Param> values;
    values.reserve(plan.cls->mappedColumns().size());
    std::size_t replaced = 0;
    if (LocalContext::logging()) {
        // One text per thread serves every insert's log copy: its room is reserved once.
        thread_local std::string log;
        log.clear();
        log.reserve(plan.insertHead.size() + values.capacity() * kLiteralEstimate);
        log += plan.insertHead;
        log += "( ";
        replaced = rowValues(plan, obj, pValorZeroComoNull, generatedKey, facts, values, &log);
        log += " ) ";
        LocalContext::log(log);
    } else {
        replaced = rowValues(plan, obj, pValorZeroComoNull, generatedKey, facts, values, nullptr);
    }
    if (replaced > 0) logFitted(plan, values, 0, replaced, *connection().charset());
    return affected(connection().execPrepared(facts.insertSql, values));
}

bool GenericDaoEngine::incluir(const EntityClass& cls, Entities list, bool pValorZeroComoNull) {
    if (list.empty()) return true;
    requireEntities(list);
    const ClassPlan& plan = planOf(cls);
    const TableFacts& facts = catalogueOf(plan, connection());
    const std::size_t width = cls.mappedColumns().size();
    // One generated value serves one row only: a class with a GeneratedQry inserts its rows
    // one by one, each with a key of its own (a shared value would repeat the key).
    if (cls.generatedQry() && list.size() > 1) {
        return incluirCadaEntidade(cls, list, pValorZeroComoNull);
    }
    const std::string generatedKey = GetKeyGenerateValue(cls);
    const std::size_t perStatement = rowsPerStatement(width);
    const bool logging = LocalContext::logging();

    // All rows' values first: the log shows the one statement before any part of it runs.
    // A row equal to an earlier one on a unique constraint is left out: the list names one
    // element twice, and the second would refuse the whole statement.
    std::vector<db::Param> values;
    values.reserve(width * list.size());
    std::string log;
    if (logging) {
        log.reserve(plan.insertHead.size() + list.size() * width * kLiteralEstimate);
        log += plan.insertHead;
        log += ' ';
    }
    RepeatedRows seen(facts);
    // The rows whose texts lost characters to the database's encoding: first value, how many.
    std::vector<std::pair<std::size_t, std::size_t>> fitted;
    std::size_t kept = 0;
    for (std::size_t r = 0; r < list.size(); ++r) {
        const std::size_t valuesBefore = values.size();
        const std::size_t logBefore = log.size();
        if (logging) log += kept == 0 ? "(" : ",(";
        const std::size_t replaced = rowValues(plan, *list[r], pValorZeroComoNull, generatedKey,
                                               facts, values, logging ? &log : nullptr);
        if (seen.repeats(values, valuesBefore)) {
            values.resize(valuesBefore);
            log.resize(logBefore);
            continue;
        }
        if (replaced > 0) fitted.emplace_back(valuesBefore, replaced);
        ++kept;
        if (logging) log += ')';
    }
    if (logging) LocalContext::log(log);
    for (const auto& [first, replaced] : fitted) {
        logFitted(plan, values, first, replaced, *connection().charset());
    }

    bool any = false;
    for (std::size_t first = 0; first < kept; first += perStatement) {
        const std::size_t rows = std::min(perStatement, kept - first);
        std::string sql = plan.insertHead + ' ';
        std::size_t n = 0;
        for (std::size_t r = 0; r < rows; ++r) {
            sql += r == 0 ? "(" : ",(";
            for (std::size_t c = 0; c < width; ++c) {
                if (c > 0) sql += ',';
                sql += facts.valueAround[c].first;
                appendPlaceholder(sql, ++n);
                sql += facts.valueAround[c].second;
            }
            sql += ')';
        }
        const auto begin = values.begin() + static_cast<std::ptrdiff_t>(first * width);
        const std::vector<db::Param> chunk(begin,
                                           begin + static_cast<std::ptrdiff_t>(rows * width));
        any = affected(connection().execReused(sql, chunk)) || any;
    }
    return any;
}

bool incluirCadaEntidade(const EntityClass& cls, std::span<const TGenericEntity* const> list,
                         bool pValorZeroComoNull) {
    if (list.empty()) return true;
    requireEntities(list);
    const ClassPlan& plan = planOf(cls);
    const TableFacts& facts = catalogueOf(plan, connection());
    RepeatedRows seen(facts);
    std::vector<db::Param> values;
    bool any = false;
    for (const auto* e : list) {
        values.clear();
        rowValues(plan, *e, pValorZeroComoNull, {}, facts, values, nullptr);
        if (seen.repeats(values, 0)) continue;
        any = GenericDaoEngine::incluir(*e, pValorZeroComoNull) || any;
    }
    return any;
}

bool GenericDaoEngine::alterar(const TGenericEntity& obj, bool pValorZeroComoNull) {
    const ClassPlan& plan = planFor(obj);
    requireKeyCondition(plan, OneObject::Update);
    const auto& columns = plan.cls->mappedColumns();
    std::vector<db::Param> values(columns.size());
    const TableFacts& facts = catalogueOf(plan, connection());
    const db::Charset* charset = connection().charset();
    std::size_t replaced = 0;
    const bool logging = LocalContext::logging();
    std::string assignments;
    std::string condition;
    std::string text;
    for (std::size_t n = 0; n < plan.assigned.size(); ++n) {
        const std::size_t i = plan.assigned[n];
        const MappedColumn& c = columns[i];
        LiteralForm form =
            literalOf(c, obj, pValorZeroComoNull || c.zeroIsNull, c.foreignKey, text);
        nullRefused(form, text, plan, facts, obj, i);
        replaced += fitToDatabase(form, c, text, charset);
        if (logging) {
            if (n > 0) assignments += ',';
            assignments += c.column;
            assignments += " = ";
            appendLiteral(assignments, form, text, plan.credential[i]);
        }
        values[i] = boundOf(form, std::move(text), c);
    }
    for (std::size_t n = 0; n < plan.keys.size(); ++n) {
        const std::size_t i = plan.keys[n];
        const LiteralForm form = keyLiteral(plan, i, obj, text);
        if (logging) {
            condition += n == 0 ? "WHERE " : " AND ";
            condition += columns[i].column;
            condition += " = ";
            appendLiteral(condition, form, text, plan.credential[i]);
        }
        values[i] = boundOf(form, std::move(text), columns[i]);
    }
    if (logging) {
        LocalContext::log("UPDATE " + plan.cls->tableName() + " SET " + " " + assignments + " " +
                          condition);
    }
    if (replaced > 0) logFitted(plan, values, 0, replaced, *charset);
    return affected(connection().execPrepared(facts.updateSql, values));
}

bool GenericDaoEngine::excluir(const TGenericEntity& obj) {
    const ClassPlan& plan = planFor(obj);
    requireKeyCondition(plan, OneObject::Delete);
    const auto& columns = plan.cls->mappedColumns();
    std::vector<db::Param> values;
    std::string condition;
    std::string text;
    for (std::size_t n = 0; n < plan.keys.size(); ++n) {
        const std::size_t i = plan.keys[n];
        const LiteralForm form = keyLiteral(plan, i, obj, text);
        condition += n == 0 ? "WHERE " : " AND ";
        condition += columns[i].column;
        condition += " = ";
        appendLiteral(condition, form, text, plan.credential[i]);
        values.push_back(boundOf(form, std::move(text), columns[i]));
    }
    std::string log = "DELETE  FROM " + plan.cls->tableName();
    if (!condition.empty()) log += " " + condition;
    LocalContext::log(log);
    return affected(connection().execPrepared(plan.deleteSql, values));
}

bool GenericDaoEngine::excluir(const EntityClass& cls, Entities list) {
    if (list.empty()) return true;
    requireEntities(list);
    const ClassPlan& plan = planOf(cls);
    if (plan.keys.empty()) {
        throw UnsafeStatementError("DELETE de uma lista de " + cls.className() +
                                   " recusado: a classe não tem coluna chave");
    }
    const auto& columns = cls.mappedColumns();
    const bool single = plan.keys.size() == 1;
    // One key column: WHERE K in (v1,v2); several: WHERE (K1,K2) in ((a1,b1),(a2,b2)).
    std::string target;
    if (single) {
        target = columns[plan.keys.front()].column;
    } else {
        target = "(";
        for (std::size_t n = 0; n < plan.keys.size(); ++n) {
            if (n > 0) target += ',';
            target += columns[plan.keys[n]].column;
        }
        target += ')';
    }
    const std::string head = "DELETE  FROM " + cls.tableName() + " " + "WHERE " + target + " in ";

    std::vector<db::Param> values;
    values.reserve(list.size() * plan.keys.size());
    std::string literals;
    std::string text;
    for (std::size_t r = 0; r < list.size(); ++r) {
        if (r > 0) literals += ',';
        if (!single) literals += '(';
        for (std::size_t n = 0; n < plan.keys.size(); ++n) {
            if (n > 0) literals += ',';
            const LiteralForm form = keyLiteral(plan, plan.keys[n], *list[r], text);
            appendLiteral(literals, form, text, plan.credential[plan.keys[n]]);
            values.push_back(boundOf(form, std::move(text), columns[plan.keys[n]]));
        }
        if (!single) literals += ')';
    }
    LocalContext::log(head + "(" + literals + ")");

    const std::size_t width = plan.keys.size();
    const std::size_t perStatement = rowsPerStatement(width);
    bool any = false;
    for (std::size_t first = 0; first < list.size(); first += perStatement) {
        const std::size_t rows = std::min(perStatement, list.size() - first);
        std::string sql = head + "(";
        std::size_t p = 0;
        for (std::size_t r = 0; r < rows; ++r) {
            if (r > 0) sql += ',';
            if (!single) sql += '(';
            for (std::size_t n = 0; n < width; ++n) {
                if (n > 0) sql += ',';
                appendPlaceholder(sql, ++p);
            }
            if (!single) sql += ')';
        }
        sql += ')';
        const auto begin = values.begin() + static_cast<std::ptrdiff_t>(first * width);
        const std::vector<db::Param> chunk(begin,
                                           begin + static_cast<std::ptrdiff_t>(rows * width));
        any = affected(connection().execReused(sql, chunk)) || any;
    }
    return any;
}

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

Query GenericDaoEngine::executaSql(std::string_view pQry, const SqlParams& params) {
    return openQuery(pQry, params, false);
}

Query GenericDaoEngine::executaSqlRegistrado(std::string_view pQry, const SqlParams& params) {
    return openQuery(pQry, params, true);
}

void GenericDaoEngine::executaUpdateInsert(std::string_view pQry, const SqlParams& params) {
    const std::string sql = UtilsSQL::ConverteClasseToSQL(pQry, true);
    if (LocalContext::logging()) LocalContext::log(logCopy(sql, params));
    connection().execReused(sql, boundValues(params));
}

bool GenericDaoEngine::executaInsertUpdate(std::string_view pQry, const SqlParams& params) {
    const std::string sql = UtilsSQL::ConverteClasseToSQL(pQry, true);
    return affected(connection().execReused(sql, boundValues(params)));
}

}  // namespace talvery::persistence
