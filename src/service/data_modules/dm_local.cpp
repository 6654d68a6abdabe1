// Tdm_local's chains: the statements, their parameters and persistent fields, and how a client
// dataset loads the rows its provider's query returns.
#include "service/data_modules/dm_local.hpp"

#include <cstdio>

#include "core/datetime.hpp"
#include "core/error.hpp"
#include "core/text.hpp"

namespace talvery::service {

namespace {

using namespace talvery::dataset;

// Runs parameterised statements on the local connection and loads their rows into in-memory
// datasets. Opening a client dataset goes through its provider to a query, which turns each
// ":name" into "$n", collects the matching values as text and hands both to the connection. The
// result's cells are then copied row by row into fields, matched by column name. Tdm_local wires
// two such chains by pointers between its own members, so the parts must stay where they were
// built, and the connection must outlive them. Field lists have to be in place before the empty
// tables are created, and parameter values before Open.
bool isNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Room for the longest text written here: a double takes at most 24 characters at 17 digits, such
// as -1.7976931348623157e+308, and a full timestamp with a four-digit year takes 23.
constexpr std::size_t kParamTextBuffer = 40;
constexpr int kFloatDigits = 17;  // a double read back exactly

// The text form PostgreSQL reads for a parameter; ISO dates read the same under any DateStyle.
db::Param paramText(const cloud::TParam& p) {
    // Null is tested before the value is touched: std::get below would throw on a variant that
    // holds no double or bool. The empty optional is what binds as SQL NULL, as opposed to an
    // empty string.
    if (p.IsNull()) return std::nullopt;
    char buf[kParamTextBuffer];
    if (isDateType(p.DataType) || isFloatType(p.DataType)) {
        // Dates and times are held as a double too, so both kinds share this read. A parameter
        // typed as date or float whose value holds another alternative throws
        // std::bad_variant_access.
        const double v = std::get<double>(p.Value);
        if (isFloatType(p.DataType)) {
            // With 17 significant digits 0.1 goes out as 0.10000000000000001, which parses back to
            // the same double; fewer digits could turn it into a neighbouring value.
            std::snprintf(buf, sizeof buf, "%.*g", kFloatDigits, v);
            return std::string(buf);
        }
        const DateTimeParts t = decodeDateTime(v);
        if (p.DataType == FieldType::Date) {
            std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", t.year, t.month, t.day);
        } else if (p.DataType == FieldType::Time) {
            std::snprintf(buf, sizeof buf, "%02d:%02d:%02d.%03d", t.hour, t.minute, t.second,
                          t.millisecond);
        } else {
            std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d", t.year, t.month,
                          t.day, t.hour, t.minute, t.second, t.millisecond);
        }
        return std::string(buf);
    }
    if (p.DataType == FieldType::Boolean) return std::get<bool>(p.Value) ? "true" : "false";
    return p.AsString();
}

// Picks field types for a dataset that has no declared fields. Int64 gets its own type so that
// large ids are not narrowed, Numeric stays decimal rather than becoming a binary float, and a
// kind not listed is read as text.
FieldType fieldTypeOf(db::ColumnKind kind) {
    switch (kind) {
        case db::ColumnKind::Boolean:
            return FieldType::Boolean;
        case db::ColumnKind::Int16:
        case db::ColumnKind::Int32:
            return FieldType::Integer;
        case db::ColumnKind::Int64:
            return FieldType::LargeInt;
        case db::ColumnKind::Float32:
        case db::ColumnKind::Float64:
            return FieldType::Float;
        case db::ColumnKind::Numeric:
            return FieldType::Bcd;
        case db::ColumnKind::Date:
            return FieldType::Date;
        case db::ColumnKind::Time:
            return FieldType::Time;
        case db::ColumnKind::Timestamp:
        case db::ColumnKind::TimestampTz:
            return FieldType::DateTime;
        case db::ColumnKind::Bytea:
            return FieldType::Blob;
        default:
            return FieldType::String;
    }
}

// The field's type, not the column's, decides which getter reads the cell, so a persistent field
// must be declared with a type its column can be read as. Null comes first because it applies to
// every type; types not tested here are loaded from the column's text.
void loadCell(Field& f, const db::Result& r, int row, int col) {
    if (r.isNull(row, col)) return f.Clear();
    const FieldType t = f.DataType();
    if (isIntegerType(t)) return f.SetAsLargeInt(r.getInt64(row, col));
    if (isFloatType(t)) return f.SetAsFloat(r.getDouble(row, col));
    if (isDateType(t)) return f.SetAsDateTime(r.getDateTime(row, col).days());
    if (t == FieldType::Boolean) return f.SetAsBoolean(r.getBool(row, col));
    f.SetAsString(r.getText(row, col));
}

}  // namespace

// Placeholders are numbered by first appearance, and a repeated name reuses its number: ":a + :b +
// :A" becomes "$1 + $2 + $1" with two values bound. `bound` must come in empty, since the numbers
// count from this call's own names and not from what the vector already holds.
std::string TSQLQuery::statementText(std::vector<db::Param>& bound) const {
    std::string sql;
    for (std::size_t i = 0; i < SQL.size(); ++i) {
        if (i) sql += '\n';
        sql += SQL[i];
    }
    std::string out;
    std::vector<std::string> names;
    bool quoted = false;
    for (std::size_t i = 0; i < sql.size(); ++i) {
        const char c = sql[i];
        // A doubled apostrophe inside a literal toggles twice and leaves the state as it was, so
        // 'it''s :x' stays literal throughout.
        if (c == '\'') quoted = !quoted;
        // The two colon tests keep PostgreSQL casts intact: in "v::text" the first colon is
        // followed by another colon, not a name character, and the second is preceded by one.
        const bool placeholder = !quoted && c == ':' && i + 1 < sql.size() &&
                                 isNameChar(sql[i + 1]) && (i == 0 || sql[i - 1] != ':');
        if (!placeholder) {
            out += c;
            continue;
        }
        std::size_t end = i + 1;
        while (end < sql.size() && isNameChar(sql[end])) ++end;
        const std::string name = sql.substr(i + 1, end - i - 1);
        std::size_t n = 0;
        while (n < names.size() && !text::equalsIgnoreCase(names[n], name)) ++n;
        if (n == names.size()) {
            const cloud::TParam* p = nullptr;
            for (const auto& item : Params) {
                // There is no break, so if two items share a name the last one supplies the value.
                if (text::equalsIgnoreCase(item.Name, name)) p = &item;
            }
            if (!p) throw Error("Parameter '" + name + "' not found");
            names.push_back(name);
            bound.push_back(paramText(*p));
        }
        out += '$' + std::to_string(n + 1);
        // Steps back one because the loop's own increment follows; the next character examined is
        // the first after the name.
        i = end - 1;
    }
    return out;
}

db::Result TSQLQuery::Execute() const {
    if (!SQLConnection) throw Error("Missing SQLConnection in " + Name);
    std::vector<db::Param> bound;
    const std::string sql = statementText(bound);
    return SQLConnection->exec(sql, bound);
}

void TProviderClientDataSet::Open() {
    if (!Provider || !Provider->DataSet) throw Error("Missing data provider in " + Name);
    const TSQLQuery& query = *Provider->DataSet;
    Close();
    // The query runs before the dataset is reopened, so when it throws, the dataset is left closed
    // rather than open and empty.
    const db::Result r = query.Execute();
    // Fields already on the dataset win, then the query's persistent fields, and only when both
    // are missing are fields derived from the result's columns.
    if (FieldCount() == 0) {
        for (const FieldDef& def : query.Fields) AddField(def);
        if (FieldCount() == 0) {
            for (int c = 0; c < r.columns(); ++c) {
                AddField(FieldDef{r.columnName(c), fieldTypeOf(r.columnKind(c))});
            }
        }
    }
    std::vector<int> columns;
    for (std::size_t i = 0; i < FieldCount(); ++i) {
        // Looked up once for all rows. A field with no matching column gets -1 and is skipped
        // while loading; a column with no matching field is ignored.
        columns.push_back(r.findColumn(Fields(i).FieldName()).value_or(-1));
    }
    // The qualified name reaches the base class; a plain Open() would call this method again
    // without end.
    ClientDataSet::Open();
    // Rows that come from the database are not edits, so change logging is off while they are
    // appended and posted.
    SetLogChanges(false);
    try {
        for (int row = 0; row < r.rows(); ++row) {
            Append();
            for (std::size_t i = 0; i < FieldCount(); ++i) {
                if (columns[i] >= 0) loadCell(Fields(i), r, row, columns[i]);
            }
            Post();
        }
    } catch (...) {
        // Drops the half-filled row and turns logging back on before the error goes to the caller;
        // otherwise later edits would go unlogged. Rows posted before the failure are not removed
        // here.
        Cancel();
        SetLogChanges(true);
        throw;
    }
    SetLogChanges(true);
    First();
}

Tdm_local::Tdm_local(db::Connection* Conect, LogErroRetorno logErroRetorno)
    : logErroRetorno_(std::move(logErroRetorno)) {
    sdsCliente.Name = "sdsCliente";
    sdsCliente.SQLConnection = Conect;
    // No persistent fields are set for this query, so cdsCliente takes its fields from the columns
    // of the result. The caller sets "idt" before Open; a null there matches no row, because "=
    // NULL" is never true in SQL.
    sdsCliente.SQL = {"select * from CLIENTES", " where idt = :idt"};
    sdsCliente.Params.Add("idt", FieldType::Integer);
    dspCliente = {"dspCliente", &sdsCliente};
    cdsCliente.Provider = &dspCliente;
    // The handlers capture this module's address, as the providers hold the addresses of its
    // queries; a copied module would still point into the first one.
    cdsCliente.OnReconcileError = [this](const std::string& m) { cdsClienteReconcileError(m); };

    sdsAlteraPreco.Name = "sdsAlteraPreco";
    sdsAlteraPreco.SQLConnection = Conect;
    sdsAlteraPreco.SQL = {"select * from PRECO_PROGRAMADO ", "where vintoraweb = 'N'",
                          "   and situ = 'N'"};
    sdsAlteraPreco.Fields = {
        DateField("data_prevista"),
        TimeField("hora_prevista"),
        StringField("codpro", 5),
        BcdField("preco_previsto"),
        StringField("tipo_produto", 1),
        StringField("tipo_previsao", 1),
        StringField("turno", 10),
        StringField("situ", 1),
        IntegerField("idt"),
        StringField("vintoraweb", 1),
        StringField("autorizada", 1),
        StringField("alp_fl_confirmacao_pdv", 1),
        BcdField("app_vl_tabela_preco"),
        BcdField("app_vl_tabela_preco_anterior"),
        BcdField("app_vl_preco_venda_c"),
        BcdField("app_vl_preco_venda_anterior_c"),
        IntegerField("controle"),
    };
    dspAlteraPreco = {"dspAlteraPreco", &sdsAlteraPreco};
    cdsAlteraPreco.Provider = &dspAlteraPreco;
    // Copied now rather than left to Open, because DataModuleCreate builds the empty table from
    // the dataset's own fields.
    for (const FieldDef& def : sdsAlteraPreco.Fields) cdsAlteraPreco.AddField(def);
    cdsAlteraPreco.OnReconcileError = [this](const std::string& m) {
        cdsAlteraPrecoReconcileError(m);
    };
    DataModuleCreate();
}

// Creates tables without running either query, so building the module sends no statement to the
// database. Rows arrive only when a client dataset is opened.
void Tdm_local::DataModuleCreate() {
    cdsCliente.CreateDataSet();
    cdsAlteraPreco.CreateDataSet();
}

void Tdm_local::erroReconciliacao(const std::string& mensagem) {
    // Calling an empty std::function would throw std::bad_function_call, so without a callback the
    // message is dropped.
    if (logErroRetorno_) logErroRetorno_(mensagem);
}

void Tdm_local::cdsClienteReconcileError(const std::string& m) { erroReconciliacao(m); }
void Tdm_local::cdsAlteraPrecoReconcileError(const std::string& m) { erroReconciliacao(m); }
void Tdm_local::cdsAdmReconcileError(const std::string& m) { erroReconciliacao(m); }
void Tdm_local::cdsBombaReconcileError(const std::string& m) { erroReconciliacao(m); }
void Tdm_local::cdsCodBarReconcileError(const std::string& m) { erroReconciliacao(m); }
void Tdm_local::cdsFuncionarioReconcileError(const std::string& m) { erroReconciliacao(m); }
void Tdm_local::cdsPdvReconcileError(const std::string& m) { erroReconciliacao(m); }
void Tdm_local::cdsPrazoReconcileError(const std::string& m) { erroReconciliacao(m); }
void Tdm_local::cdsProdutoReconcileError(const std::string& m) { erroReconciliacao(m); }
void Tdm_local::cdsTanqueReconcileError(const std::string& m) { erroReconciliacao(m); }
void Tdm_local::cdsTabelaPrecoReconcileError(const std::string& m) { erroReconciliacao(m); }

}  // namespace talvery::service
