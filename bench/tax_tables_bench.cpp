// The tax-table downloads' database work against raw libpq prepared statements doing the same:
// replacing a 15 000-row NCM table with its version stored (one transaction: delete all, the
// list insert, the version's one-column update), and a no-change pass over a 5 000-row list of
// ICMS texts (the stored texts read once, compared, none written, the rows the list lacks
// deleted by a NOT IN of its codes). Runs on the tests' throw-away PostgreSQL cluster; the goal
// is at least 0.7 of raw throughput.
#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench_size.hpp"
#include "framework/persistence/local_context.hpp"
#include "framework/persistence/registry.hpp"
#include "model/fiscal/imposto_ncm.hpp"
#include "model/fiscal/registry.hpp"
#include "model/fiscal/tribut_icms_inf_comp.hpp"
#include "raw_libpq.hpp"
#include "service/empresa/empresa_dao.hpp"
#include "site_database.hpp"
#include "sync/common/espelho_lista.hpp"

namespace talvery::bench {

namespace {

using model::TImpostoNcm;
using model::TImpostoNcmDao;
using model::TTributIcmsInfComp;
using model::TTributIcmsInfCompDao;

// At 15 000 rows the raw insert binds 60 000 parameters, four per row. PostgreSQL's protocol takes
// at most 65 535 in one statement, so 16 383 rows is the ceiling for this size.
const int kNcmRows = sized(15'000, 300);
const int kTextRows = sized(5'000, 100);

// One database and one connection serve all four benchmarks. The entity registrations come first,
// ahead of any data-access call, and the row put into empresa gives the version update something
// to change.
struct Session {
    Session() : conn(siteDatabase("tax_tables_bench")) {
        model::registerFiscalEntities(persistence::EntityRegistry::global());
        service::registerEmpresaEntities(persistence::EntityRegistry::global());
        conn.exec("insert into empresa (idt) values (1)");
        // One multi-row insert without column names, so the values follow the table's column
        // order: code, product, text. For i = 301 the row begins (301,1,...).
        std::string texts = "insert into tribut_icms_inf_comp values ";
        for (int i = 1; i <= kTextRows; ++i) {
            if (i > 1) texts += ',';
            texts +=
                "(" + std::to_string(i) + "," + std::to_string(i % 300) + ",'" + text(i) + "')";
        }
        conn.exec(texts);
    }
    // Seeding and textList() both take their texts from here, which is what makes the pass a
    // no-change one. The result goes into a quoted SQL literal unescaped, so it must stay free of
    // apostrophes.
    static std::string text(int i) {
        return "Imposto recolhido por substituição tributária, regra " + std::to_string(i);
    }
    db::Connection conn;
};

Session& session() {
    // Built on the first call, before any timed section, so creating the schema and seeding never
    // enter the figures.
    static Session s;
    return s;
}

// The cloud's NCM list, as the step holds it after loading the reply.
TImpostoNcmDao::List ncmList() {
    TImpostoNcmDao::List out;
    out.reserve(kNcmRows);
    for (int i = 0; i < kNcmRows; ++i) {
        auto e = std::make_unique<TImpostoNcm>();
        // Codes are unique and eight digits long: 10000000, 10000001 and so on, up to 10014999 for
        // 15 000 rows.
        e->inc_ds_ncm = std::to_string(10'000'000 + i);
        e->inc_vl_pr_imposto_municipal = 0.5;
        e->inc_vl_pr_imposto_estadual = 18.25;
        // Cycles through seven rates, 13.45 to 19.45.
        e->inc_vl_pr_imposto_federal = 13.45 + (i % 7);
        out.push_back(std::move(e));
    }
    return out;
}

// The cloud's texts: the stored ones, unchanged.
persistence::TObjectList<TTributIcmsInfComp> textList() {
    persistence::TObjectList<TTributIcmsInfComp> out;
    out.reserve(kTextRows);
    for (int i = 1; i <= kTextRows; ++i) {
        auto e = std::make_unique<TTributIcmsInfComp>();
        // Code and product must follow the same formulas as the seeding in Session, or the list
        // would stop matching the stored rows.
        e->tii_cd_tribut_icms_inf_comp = i;
        e->tii_cd_produto_tribut_icms = i % 300;
        e->tii_ds_informacao_complementar = Session::text(i);
        out.push_back(std::move(e));
    }
    return out;
}

// `seconds` is the time of one whole pass and `rows` the size of its list: 15 000 rows in 0.5 s
// give 30 000 rows per second.
void finish(benchmark::State& state, double seconds, int rows) {
    state.SetIterationTime(seconds);
    state.counters["rows_per_s"] = rows / seconds;
}

void BM_NcmReplaceDao(benchmark::State& state) {
    auto& s = session();
    // The data-access calls below take no connection; this context supplies it and has to outlive
    // the loop. The empty callback discards the log texts.
    persistence::ScopedLocalContext context(s.conn, [](std::string_view) {});
    for (auto _ : state) {
        // Built outside the timed call, as on the raw side, so only the database work and the
        // conversion of values count.
        const auto list = ncmList();
        finish(state, timed([&] {
                   // Opened and committed inside the timing, because the raw side's BEGIN and
                   // COMMIT are timed too. The delete has to precede the insert, or it would
                   // remove the new rows as well.
                   db::Transaction tx(s.conn);
                   TImpostoNcmDao::limpaTabela();
                   TImpostoNcmDao::incluir(list, false);
                   service::TEmpresaDao::executaUpdateInsert(
                       "update TEmpresa set TEmpresa.unn_ds_versao_ibpt = $1 ", {"26.1.A"});
                   tx.commit();
               }),
               kNcmRows);
    }
}

void BM_NcmReplaceRaw(benchmark::State& state) {
    auto& s = session();
    // Borrowed from the session's connection, which keeps ownership, so it must not be closed
    // here.
    PGconn* pg = s.conn.get();
    // Prepared once before the loop, which keeps parsing, above all of the very long insert, out
    // of the timed passes.
    prepare(pg, "ncm_delete", "DELETE FROM IBPT");
    prepare(pg, "ncm_insert",
            "INSERT INTO IBPT (NCM, ALIQMUNICIPAL, ALIQESTADUAL, ALIQNAC) VALUES " +
                rowPlaceholders(kNcmRows, 4));
    prepare(pg, "ncm_version", "UPDATE EMPRESA SET UNN_DS_VERSAO_IBPT = $1");
    for (auto _ : state) {
        const auto list = ncmList();
        finish(state, timed([&] {
                   PQclear(PQexec(pg, "BEGIN"));
                   PQclear(runPrepared(pg, "ncm_delete", {}));
                   std::vector<std::optional<std::string>> values;
                   values.reserve(static_cast<std::size_t>(kNcmRows) * 4);
                   for (const auto& e : list) {
                       // The four values must keep the order of the insert's column list: NCM,
                       // municipal, state, federal. std::to_string writes six decimals, so 18.25
                       // is sent as 18.250000.
                       values.emplace_back(e->inc_ds_ncm);
                       values.emplace_back(std::to_string(e->inc_vl_pr_imposto_municipal));
                       values.emplace_back(std::to_string(e->inc_vl_pr_imposto_estadual));
                       values.emplace_back(std::to_string(e->inc_vl_pr_imposto_federal));
                   }
                   PQclear(runPrepared(pg, "ncm_insert", values));
                   PQclear(runPrepared(pg, "ncm_version", {std::string("26.1.A")}));
                   PGresult* r = PQexec(pg, "COMMIT");
                   check(r, "commit");
                   PQclear(r);
               }),
               kNcmRows);
    }
    // Prepared names last as long as the connection, which the session keeps open. Without this, a
    // repeated run of the benchmark would fail on preparing the same names again.
    deallocate(pg, {"ncm_delete", "ncm_insert", "ncm_version"});
}

void BM_IcmsTextsNoChangeDao(benchmark::State& state) {
    auto& s = session();
    persistence::ScopedLocalContext context(s.conn, [](std::string_view) {});
    // Built once, since the passes only read it.
    const auto list = textList();
    for (auto _ : state) {
        finish(state, timed([&] {
                   db::Transaction tx(s.conn);
                   // The comparison answers true when the texts differ; here they are equal for
                   // every code. The returned codes feed the delete that follows, so the order of
                   // the two calls is fixed.
                   const std::string codes =
                       sync::EspelhaLista<TTributIcmsInfComp, TTributIcmsInfCompDao>(
                           list, &TTributIcmsInfComp::tii_cd_tribut_icms_inf_comp,
                           [](const TTributIcmsInfComp& local, const TTributIcmsInfComp& cloud) {
                               return local.tii_ds_informacao_complementar !=
                                      cloud.tii_ds_informacao_complementar;
                           });
                   TTributIcmsInfCompDao::limpaListaTabela(codes);
                   tx.commit();
               }),
               kTextRows);
    }
}

void BM_IcmsTextsNoChangeRaw(benchmark::State& state) {
    auto& s = session();
    PGconn* pg = s.conn.get();
    prepare(pg, "texts_read",
            "SELECT tii_cd_tribut_icms_inf_comp, tii_cd_produto_tribut_icms,"
            " tii_ds_informacao_complementar FROM tribut_icms_inf_comp");
    // Yields "$1,$2,$3" for three rows. The number of placeholders has to equal the number of
    // codes bound in the loop, and both come from kTextRows.
    std::string notIn;
    for (int i = 1; i <= kTextRows; ++i) notIn += (i > 1 ? ",$" : "$") + std::to_string(i);
    prepare(pg, "texts_prune",
            "DELETE FROM tribut_icms_inf_comp WHERE tii_cd_tribut_icms_inf_comp NOT IN (" + notIn +
                ")");
    // Ready for a changed text, though with this data the loop never runs it.
    prepare(pg, "texts_update",
            "UPDATE tribut_icms_inf_comp SET tii_cd_produto_tribut_icms = $2,"
            " tii_ds_informacao_complementar = $3 WHERE tii_cd_tribut_icms_inf_comp = $1");
    const auto list = textList();
    for (auto _ : state) {
        finish(state, timed([&] {
                   PQclear(PQexec(pg, "BEGIN"));
                   PGresult* r = runPrepared(pg, "texts_read", {});
                   std::unordered_map<int, std::string> stored;
                   stored.reserve(static_cast<std::size_t>(PQntuples(r)));
                   for (int i = 0; i < PQntuples(r); ++i) {
                       // Keeps code and text, columns 0 and 2. The map copies the text into its
                       // own string, which is needed because PQclear frees the memory PQgetvalue
                       // points into.
                       stored.emplace(std::atoi(PQgetvalue(r, i, 0)), PQgetvalue(r, i, 2));
                   }
                   PQclear(r);
                   std::vector<std::optional<std::string>> codes;
                   codes.reserve(list.size());
                   for (const auto& e : list) {
                       // Every code of the list is collected, changed or not, because the delete
                       // removes whatever is absent from it. With codes 1 to 5 000 on both sides
                       // it removes nothing.
                       codes.emplace_back(std::to_string(e->tii_cd_tribut_icms_inf_comp));
                       const auto it = stored.find(e->tii_cd_tribut_icms_inf_comp);
                       if (it != stored.end() && it->second != e->tii_ds_informacao_complementar) {
                           PQclear(runPrepared(
                               pg, "texts_update",
                               {codes.back(), std::to_string(e->tii_cd_produto_tribut_icms),
                                e->tii_ds_informacao_complementar}));
                       }
                   }
                   PQclear(runPrepared(pg, "texts_prune", codes));
                   r = PQexec(pg, "COMMIT");
                   check(r, "commit");
                   PQclear(r);
               }),
               kTextRows);
    }
    deallocate(pg, {"texts_read", "texts_prune", "texts_update"});
}

// UseManualTime makes the library report the seconds given to finish(), leaving out the list
// building inside the loop.
BENCHMARK(BM_NcmReplaceRaw)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NcmReplaceDao)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IcmsTextsNoChangeRaw)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IcmsTextsNoChangeDao)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace talvery::bench

BENCHMARK_MAIN();
