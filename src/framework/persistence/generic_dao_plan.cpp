// The generic data access's statements: the plan of each class, and the inserts, list inserts,
// updates and deletes run from it; the class-word statements of the data-access classes.
#include "framework/persistence/generic_dao_plan.hpp"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "core/credentials.hpp"
#include "framework/persistence/generic_dao.hpp"
#include "framework/persistence/generic_dao_literals.hpp"
#include "framework/persistence/incluir_cada.hpp"
#include "framework/persistence/local_context.hpp"
#include "framework/persistence/utils_sql.hpp"

namespace talvery::persistence::dao {

namespace {

// ReadObject and readList log the statement as the query holds it, ended by a line break.
constexpr std::string_view kQueryLineBreak = "\r\n";

// Room for one literal in the log copy, to reserve the text once.
constexpr std::size_t kLiteralEstimate = 12;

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

std::string logCopy(std::string_view translated, const SqlParams& params) {
    return params.empty() ? std::string(translated) : renderForLog(translated, params);
}

}  // namespace

void appendPlaceholder(std::string& out, std::size_t n) {
    out += '$';
    out += std::to_string(n);
}

// Descriptors live for the whole process and never change, so their plans can be kept.
const ClassPlan& planOf(const EntityClass& cls) {
    static std::unordered_map<const EntityClass*, ClassPlan> plans;
    auto it = plans.find(&cls);
    if (it == plans.end()) it = plans.emplace(&cls, buildPlan(cls)).first;
    return it->second;
}

db::Connection& connection() { return LocalContext::connection(); }

Query openQuery(std::string_view pQry, const SqlParams& params, bool logIt) {
    const std::string sql = UtilsSQL::ConverteClasseToSQL(pQry, false);
    if (logIt && LocalContext::logging()) {
        LocalContext::log(logCopy(sql, params) + std::string(kQueryLineBreak));
    }
    return Query(connection().execReused(sql, boundValues(params)));
}
}  // namespace talvery::persistence::dao

namespace talvery::persistence {

using namespace dao;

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
