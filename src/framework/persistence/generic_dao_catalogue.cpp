// The generic data access's reading of the site's catalogue: NOT NULL columns with their
// neutral values or defaults, constant defaults and unique indexes of one class's table.
#include "framework/persistence/generic_dao_catalogue.hpp"

#include <algorithm>

#include "core/currency.hpp"
#include "core/datetime.hpp"
#include "core/text.hpp"
#include "framework/persistence/generic_dao_plan.hpp"
#include "framework/persistence/sql_literal.hpp"
#include "platform/database/result.hpp"

namespace talvery::persistence::dao {

namespace {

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

}  // namespace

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
    if (conn.exec("select to_regclass(lower($1)) is not null", table).getText(0, 0) != "t") {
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
            if (kind == "c") {
                // Appended, not put in front of a temporary: GCC 12 reports a false overlapping
                // copy for that.
                std::string valor = "(";
                valor += notNull.getText(row, 5);
                valor += ")::";
                valor += type;
                constant[*position] = std::move(valor);
            }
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
            usable = usable && position && !(plan.generated[*position] && plan.cls->generatedQry());
            if (usable) positions.push_back(*position);
        }
        if (usable && !positions.empty()) facts.unique.push_back(std::move(positions));
    }
    readConstantDefaults(plan, conn, constant, facts);
    facts.connection = pg;
    facts.session = session;
    return facts;
}
}  // namespace talvery::persistence::dao
