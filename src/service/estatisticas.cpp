// The look at the tables' sizes against what the planner last saw, and its schedule.
#include "service/estatisticas.hpp"

#include <exception>
#include <string>
#include <vector>

namespace talvery::service {

namespace {

// The tables of the site's schemas (not the server's own, nor other sessions' temporary ones)
// that the login owns or whose database it owns, as ANALYZE asks, with their size in pages
// against relpages, the size the last analyse or vacuum recorded (0 before any).
constexpr const char* kTabelasCrescidas =
    "select c.oid::regclass::text from pg_class c"
    " join pg_namespace n on n.oid = c.relnamespace"
    " join pg_database d on d.datname = current_database()"
    " cross join lateral (select pg_relation_size(c.oid)"
    " / current_setting('block_size')::bigint as paginas) t"
    " where c.relkind = 'r' and n.nspname <> 'information_schema' and n.nspname !~ '^pg_'"
    " and t.paginas >= $1::bigint and t.paginas >= $2::bigint * greatest(c.relpages, 1)"
    " and (pg_has_role(c.relowner, 'USAGE') or pg_has_role(d.datdba, 'USAGE'))"
    " order by 1";

}  // namespace

int AnalisaTabelasCrescidas(db::Connection& conn) {
    if (conn.inTransaction()) return 0;
    const db::Result crescidas = conn.exec(
        kTabelasCrescidas,
        {std::to_string(kPaginasMinimasParaAnalise), std::to_string(kCrescimentoParaAnalise)});
    if (crescidas.rows() == 0) return 0;
    // The names as the server quotes them. A table another session is vacuuming or analysing
    // is left for the next look rather than waited for.
    std::string analise = "ANALYZE (SKIP_LOCKED) ";
    for (int r = 0; r < crescidas.rows(); ++r) {
        if (r > 0) analise += ", ";
        analise += crescidas.getText(r, 0);
    }
    conn.exec(analise);
    return crescidas.rows();
}

void Estatisticas::registroGravado(db::Connection& conn) {
    const PGconn* pg = conn.get();
    if (pg == nullptr) return;
    const int processo = PQbackendPID(pg);
    if (pg != conexao_ || processo != processo_) {
        conexao_ = pg;
        processo_ = processo;
        registros_ = 0;
        proxima_ = 1;
    }
    if (++registros_ < proxima_) return;
    proxima_ = registros_ == 1 ? kPrimeiraVerificacaoApos : registros_ * 2;
    try {
        AnalisaTabelasCrescidas(conn);
    } catch (const std::exception&) {
        // The record is stored; the tables are looked at again at the next point.
    }
}

}  // namespace talvery::service
