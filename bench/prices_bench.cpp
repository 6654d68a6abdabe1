// The price-table product list (incluirListaEmTabelaPreco, 20 000 rows) and a card-price refill
// (5 000 single-row inserts) against raw libpq prepared statements of the same sizes, in the
// same run, on the tests' throw-away cluster with the site schema. Goal: at least 0.7 of raw.
#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <memory>
#include <string>
#include <vector>

#include "bench_size.hpp"
#include "framework/persistence/local_context.hpp"
#include "framework/persistence/registry.hpp"
#include "model/prices/cartao_preco_dao.hpp"
#include "model/prices/registry.hpp"
#include "model/prices/tabela_preco_produto_dao.hpp"
#include "raw_libpq.hpp"
#include "service/schema/script_lists.hpp"
#include "support/postgres_cluster.hpp"

namespace talvery::bench {

namespace {

const int kProdutos = sized(20'000, 200);
// The raw and the data-access case of each pair share their row count, so their rates compare
// equal work.
const int kCartoes = sized(5'000, 50);
constexpr int kLargura = 6;  // mapped columns of a price-table product
// The rows one multi-row insert can carry without exceeding the parameter limit, rounded down. A
// limit of 65535 would give 10922 rows, using 65532 parameters.
constexpr int kLinhasPorComando = static_cast<int>(db::kMaxParameters / kLargura);

// One connection serves the four cases. It is made on the first call and lives until the program
// ends, so the tables and the prepared statements persist from one case to the next.
db::Connection& session() {
    static db::Connection conn = [] {
        // Done inside the static initialiser, hence once, and before a data-access case can touch
        // these entities.
        model::registerPricesEntities(persistence::EntityRegistry::global());
        auto& cluster = test::PostgresCluster::instance();
        db::Connection c(cluster.createDatabase("prices_bench"));
        c.exec("set client_min_messages = warning");
        c.exec(std::string(schema::baseSiteSchema()));
        for (auto* list : {schema::list1, schema::list2, schema::list3}) {
            // Entries run one by one outside a transaction, so a failing one leaves the earlier
            // ones in place. Within one transaction the first failure would make PostgreSQL refuse
            // the rest.
            for (const auto& entry : list()) {
                try {
                    c.exec(entry);
                } catch (const std::exception&) {
                    // Firebird forms fail here as on a site.
                }
            }
        }
        // The parent row: products in both cases carry price table 1.
        c.exec("insert into tabela_preco (prt_cd_produto_tabela, prt_ds_produto_tabela, "
               "prt_ds_md5) values (1, 'BENCH', 'x')");
        return c;
    }();
    return conn;
}

void exec(PGconn* pg, const char* sql) {
    PGresult* r = PQexec(pg, sql);
    check(r, sql);
    PQclear(r);
}

// The values of product i, as text, in column order.
std::vector<std::string> produto(int i) {
    // The order must match the column list in insertProdutos. Product 4 gives "1", "5", "V",
    // "5.001000", "1", "P", since to_string writes six decimals.
    return {"1", std::to_string(i + 1), "V", std::to_string(1.001 + i), std::to_string(i % 3), "P"};
}

// Takes at least one row, as VALUES with nothing after it is not valid SQL; the caller therefore
// skips an empty remainder.
std::string insertProdutos(int linhas) {
    std::string sql =
        "insert into tabela_preco_produto (ptp_cd_produto_tabela, ptp_cd_produto, ptp_fl_tipo, "
        "ptp_vl_preco, transacao, ptp_fl_bc_preco_venda) values ";
    for (int r = 0; r < linhas; ++r) {
        sql += r ? ",(" : "(";
        for (int c = 0; c < kLargura; ++c) {
            // Parameters are numbered straight through the rows: row 0 has $1 to $6 and row 1 has
            // $7 to $12, the same layout as the flat value list that is bound to them.
            sql += (c ? ",$" : "$") + std::to_string(r * kLargura + c + 1);
        }
        sql += ")";
    }
    return sql;
}

// The raw rates, left here for the data-access cases. Zero means that the raw case has not run,
// for instance under a filter, and vs_raw is then left out.
double rawProdutos = 0;
double rawCartoes = 0;

void BM_RawProdutos(benchmark::State& state) {
    PGconn* pg = session().get();
    // Full commands and the rows left over. With 10922 rows per command, 20000 products would make
    // one full command and a remainder of 9078.
    const int cheios = kProdutos / kLinhasPorComando;
    const int resto = kProdutos % kLinhasPorComando;
    // The statements belong to the shared connection, and preparing a name that already exists
    // fails there, so a repeat of this function must not do it again.
    static const bool preparado = [&] {  // once per connection, as the data access does
        check(PQprepare(pg, "cheio", insertProdutos(kLinhasPorComando).c_str(), 0, nullptr),
              "prep");
        if (resto) check(PQprepare(pg, "resto", insertProdutos(resto).c_str(), 0, nullptr), "prep");
        return true;
    }();
    (void)preparado;
    std::vector<std::string> valores;
    for (int i = 0; i < kProdutos; ++i) {
        for (auto& v : produto(i)) valores.push_back(std::move(v));
    }
    std::vector<const char*> ptrs;
    // Pointers are taken once valores is complete: growing the vector moves its strings, and short
    // ones keep their text inside the object, so earlier pointers would dangle.
    for (const auto& v : valores) ptrs.push_back(v.c_str());
    for (auto _ : state) {
        // Outside the timed part, as in BM_DaoProdutos, so both measure the inserts into an
        // emptied table and the commit.
        exec(pg, "delete from tabela_preco_produto");
        const double s = timed([&] {
            exec(pg, "begin");
            int linha = 0;
            for (int k = 0; k < cheios + (resto ? 1 : 0); ++k) {
                const int n = k < cheios ? kLinhasPorComando : resto;
                // Row `linha` starts at pointer linha * 6. The null arrays leave the types to the
                // server and mark the values as null-terminated text.
                PGresult* r = PQexecPrepared(pg, k < cheios ? "cheio" : "resto", n * kLargura,
                                             ptrs.data() + static_cast<std::size_t>(linha) * kLargura,
                                             nullptr, nullptr, 0);
                check(r, "insert");
                PQclear(r);
                linha += n;
            }
            exec(pg, "commit");
        });
        state.SetIterationTime(s);
        rawProdutos = kProdutos / s;
        state.counters["rows_per_s"] = rawProdutos;
    }
}

void BM_DaoProdutos(benchmark::State& state) {
    std::size_t logged = 0;
    // The data-access calls below take no connection, so this scope has to enclose them. The log
    // sink just adds up lengths, so no time goes into writing log text out.
    persistence::ScopedLocalContext context(session(),
                                            [&](std::string_view t) { logged += t.size(); });
    for (auto _ : state) {
        session().exec("delete from tabela_preco_produto");
        // Rebuilt in each iteration because the call takes the list by move, and built before the
        // clock starts. The values are those of produto(i).
        model::TTabelaPrecoProdutoDao::List lista;
        for (int i = 0; i < kProdutos; ++i) {
            auto p = std::make_unique<model::TTabelaPrecoProduto>();
            p->ptp_cd_produto_tabela = 1;
            p->ptp_cd_produto = i + 1;
            p->ptp_fl_tipo = "V";
            p->ptp_vl_preco = 1.001 + i;
            p->ptp_cd_tipo_transacao = i % 3;
            p->ptp_fl_bc_preco_venda = "P";
            lista.push_back(std::move(p));
        }
        const double s = timed([&] {
            db::Transaction tx(session());
            model::TTabelaPrecoProdutoDao::incluirListaEmTabelaPreco(std::move(lista));
            tx.commit();
        });
        state.SetIterationTime(s);
        const double rate = kProdutos / s;
        state.counters["rows_per_s"] = rate;
        // A ratio of rates: 80000 rows per second against a raw 100000 gives 0.8.
        if (rawProdutos > 0) state.counters["vs_raw"] = rate / rawProdutos;
    }
}

// Card names are unique while product references repeat after 50 and prices after 7. Card 57 gets
// "P7", 6.5 and "C57".
model::TCartaoPreco cartao(int i) {
    model::TCartaoPreco c;
    c.crp_ds_produto_referencia = "P" + std::to_string(i % 50);
    c.crp_vl_preco = 5.5 + i % 7;
    c.crp_ds_cartao = "C" + std::to_string(i);
    c.crp_fl_tipo_preco = "V";
    c.crp_fl_tipo_transacao = "T";
    c.crp_ds_prazo_referencia = "001";
    c.cpp_fl_bc_preco_venda = "P";
    return c;
}

void BM_RawCartoes(benchmark::State& state) {
    PGconn* pg = session().get();
    // The comma expression runs the check and then yields true, so the static initialiser prepares
    // the statement a single time on the shared connection.
    static const bool preparado = (check(PQprepare(pg, "cartao",
                    "insert into cartao_preco (crp_ds_produto_referencia, crp_vl_preco, "
                    "crp_ds_cartao, crp_fl_tipo_preco, crp_fl_tipo_transacao, "
                    "crp_ds_prazo_referencia, cpp_fl_bc_preco_venda) values ($1,$2,$3,$4,$5,$6,$7)",
                    0, nullptr),
          "prep"), true);
    (void)preparado;
    // Converted to text ahead of the loop, so the timed part holds no formatting.
    std::vector<std::vector<std::string>> linhas;
    for (int i = 0; i < kCartoes; ++i) {
        const auto c = cartao(i);
        linhas.push_back({c.crp_ds_produto_referencia, std::to_string(c.crp_vl_preco),
                          c.crp_ds_cartao, c.crp_fl_tipo_preco, c.crp_fl_tipo_transacao,
                          c.crp_ds_prazo_referencia, c.cpp_fl_bc_preco_venda});
    }
    for (auto _ : state) {
        const double s = timed([&] {
            exec(pg, "begin");
            // Here the clearing is inside the transaction and the timing, because BM_DaoCartoes
            // clears the table there too; the two must change together.
            exec(pg, "delete from cartao_preco");
            for (const auto& l : linhas) {
                // These point into linhas, which does not change while the statement runs.
                const char* v[7];
                for (int k = 0; k < 7; ++k) v[k] = l[static_cast<std::size_t>(k)].c_str();
                // One round trip per card on purpose: this is the counterpart of single-row
                // inserts, unlike the multi-row commands of the products.
                PGresult* r = PQexecPrepared(pg, "cartao", 7, v, nullptr, nullptr, 0);
                check(r, "insert");
                PQclear(r);
            }
            exec(pg, "commit");
        });
        state.SetIterationTime(s);
        rawCartoes = kCartoes / s;
        state.counters["rows_per_s"] = rawCartoes;
    }
}

void BM_DaoCartoes(benchmark::State& state) {
    std::size_t logged = 0;
    persistence::ScopedLocalContext context(session(),
                                            [&](std::string_view t) { logged += t.size(); });
    // Built once and reused, since the cards are passed without being moved from.
    std::vector<model::TCartaoPreco> cartoes;
    for (int i = 0; i < kCartoes; ++i) cartoes.push_back(cartao(i));
    for (auto _ : state) {
        const double s = timed([&] {
            db::Transaction tx(session());
            model::TCartaoPrecoDao::LimpaTabela();
            for (const auto& c : cartoes) model::TCartaoPrecoDao::incluir(c, false);
            tx.commit();
        });
        state.SetIterationTime(s);
        const double rate = kCartoes / s;
        state.counters["rows_per_s"] = rate;
        if (rawCartoes > 0) state.counters["vs_raw"] = rate / rawCartoes;
    }
}

// Order matters: each data-access case compares with the raw case run just before it.
BENCHMARK(BM_RawProdutos)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
// Manual time keeps the delete and the building of the list, which happen outside timed, out of
// the result.
BENCHMARK(BM_DaoProdutos)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawCartoes)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DaoCartoes)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace talvery::bench

BENCHMARK_MAIN();
