// Reading the catalogue file and the schema queries of the schema tests.
#include "service/schema/catalogue_check.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace talvery::test {

namespace {
// Compares a live database with a tab-separated catalogue file and renders its schema as text.
// expectCatalogue reads the file line by line, takes the fields table, column, type and note, and
// asks columnType for what the server holds. The note decides how a line is judged, and this
// prefix marks a line whose table now has another name. schemaSnapshot works on its own and needs
// no file.
constexpr std::string_view kRenamedNote = "renamed:";
}  // namespace

std::string columnType(db::Connection& conn, const std::string& table, const std::string& column) {
    auto r = conn.exec(
        "select format_type(a.atttypid, a.atttypmod) from pg_attribute a join pg_class c on c.oid "
        "= "
        "a.attrelid join pg_namespace n on n.oid = c.relnamespace where n.nspname = 'public' and "
        "c.relname = $1 and a.attname = $2 and a.attnum > 0 and not a.attisdropped",
        {table, column});
    // A missing table and a missing column both give no row. A dropped column keeps its
    // pg_attribute row, which is why the query filters on attisdropped.
    return r.rows() == 0 ? std::string() : r.getText(0, 0);
}

std::size_t expectCatalogue(db::Connection& conn, const std::string& catalogueFile) {
    std::ifstream in(catalogueFile);
    EXPECT_TRUE(in) << catalogueFile;
    std::string line;
    std::size_t checked = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#' || line.starts_with("table\t")) continue;
        std::istringstream fields(line);
        std::string table, column, type, note;
        std::getline(fields, table, '\t');
        std::getline(fields, column, '\t');
        std::getline(fields, type, '\t');
        // A line with only three fields leaves note empty, so it is checked as an ordinary present
        // column.
        std::getline(fields, note, '\t');
        if (note == "firebird") continue;
        // With the note "renamed:vendas" the column is looked up in vendas, not in the table of
        // the first field.
        if (note.starts_with(kRenamedNote)) table = note.substr(kRenamedNote.size());
        const std::string actual = columnType(conn, table, column);
        if (note == "dropped") {
            EXPECT_EQ(actual, "") << table << "." << column;
            // An absent column isn't counted, so the returned total covers only type comparisons.
            continue;
        }
        EXPECT_EQ(actual, type) << table << "." << column;
        ++checked;
    }
    return checked;
}

std::string schemaSnapshot(db::Connection& conn) {
    // The coalesce keeps columns without a default: joining a null would make the whole text null,
    // and string_agg would leave that column out.
    auto r = conn.exec(
        "select string_agg(x, E'\\n' order by x) from ("
        " select "
        "table_schema||'.'||table_name||'.'||column_name||':'||format_type(a.atttypid,a.atttypmod)"
        "   ||coalesce(column_default,'')||is_nullable as x from information_schema.columns c"
        "   join pg_attribute a on a.attrelid = "
        "(quote_ident(c.table_schema)||'.'||quote_ident(c.table_name))::regclass"
        "    and a.attname = c.column_name where table_schema in ('public','audit')"
        " union all select 'idx:'||indexdef from pg_indexes where schemaname = 'public'"
        " union all select 'con:'||conname||pg_get_constraintdef(oid) from pg_constraint"
        "   where connamespace = 'public'::regnamespace"
        " union all select 'trg:'||tgname from pg_trigger where not tgisinternal"
        " union all select 'view:'||viewname||definition from pg_views where schemaname = "
        "'public') s");
    return r.getText(0, 0);
}

}  // namespace talvery::test
