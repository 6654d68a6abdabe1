// The planner's statistics of the tables a cycle fills, kept in step with their size while the
// records come in. A statement prepared while its table was empty keeps the plan it chose then
// (a prepared statement settles on one plan after five runs), and a table never analysed is
// taken for a few rows whatever it holds: on a new site's first download either is one scan of
// a growing table per record, a cost that grows with the square of the records.
#pragma once

#include <cstdint>

#include "platform/database/connection.hpp"

namespace talvery::service {

// A table is analysed once it holds at least this many pages and at least twice the pages the
// planner last saw (none, for a table never analysed). Below it a scan costs about what an
// index would; doubling bounds both the stale plans and the analyses to a few per table.
constexpr std::int64_t kPaginasMinimasParaAnalise = 8;
constexpr std::int64_t kCrescimentoParaAnalise = 2;
// The records of a session after which the tables are looked at: the first, then each time
// the count doubles from this one on. An analyse invalidates the plans that read its table, so
// the next run of each is planned against what the table now holds.
constexpr std::uint64_t kPrimeiraVerificacaoApos = 64;

// Analyses every table of the database on `conn` that has grown as kCrescimentoParaAnalise
// says and that this login may analyse, but for one another session is vacuuming or analysing
// (left for the next look); outside a transaction only. Returns how many it asked for.
int AnalisaTabelasCrescidas(db::Connection& conn);

// When a session's records have come to the next look at its tables.
class Estatisticas {
  public:
    // One record committed on `conn`: on a new session's first record, and on its
    // kPrimeiraVerificacaoApos-th, twice that, four times that ..., AnalisaTabelasCrescidas. A
    // failure there is not the record's: it is left for the next look (the connection's own
    // failure shows in the next statement).
    void registroGravado(db::Connection& conn);

  private:
    // The session the count belongs to: its connection and the server process behind it.
    const PGconn* conexao_ = nullptr;
    int processo_ = 0;
    std::uint64_t registros_ = 0;
    std::uint64_t proxima_ = 1;
};

}  // namespace talvery::service
