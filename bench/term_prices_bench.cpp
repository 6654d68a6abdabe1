// A payment term's 2 000 price-table items loaded as the term download loads them (the company
// record read once, then per item the product, customer and group looked up by the cloud's
// identifiers and one insert), through TPrazoTabelaPrecoItemDao, against the same statements as
// raw libpq prepared statements in the same run. Runs on the tests' throw-away cluster; the goal
// is at least 0.7 of the raw rate.
#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <memory>
#include <string>
#include <vector>

#include "bench_size.hpp"
#include "framework/persistence/local_context.hpp"
#include "framework/persistence/registry.hpp"
#include "model/customers/cliente_bean.hpp"
#include "model/customers/registry.hpp"
#include "model/prices/prazo_tabela_preco_item_dao.hpp"
#include "model/prices/registry.hpp"
#include "model/products/registry.hpp"
#include "raw_libpq.hpp"
#include "site_database.hpp"

namespace talvery::bench {

namespace {

using model::TPrazoTabelaPrecoItem;
using model::TPrazoTabelaPrecoItemDao;

const int kItens = sized(2'000, 100);
// Sizes of the seeded tables, and the moduli itens() cycles through: i % k + 1 stays within 1..k,
// the range generate_series fills, so the identifiers it gives resolve to a row. Item 499 takes
// product 500 and item 500 takes product 1 again.
constexpr int kProdutos = 500;
constexpr int kGrupos = 100;
constexpr int kClientes = 300;
// The idt of the one empresa row and the unit put on each item. The raw loop skips items whose
// unit differs from the row it read, so the two uses must stay equal.
constexpr int kUnidade = 5;
// Must equal the placeholders of raw_insert and the number of strings put in v: the pointer array
// is sized by it and the filling loop indexes v up to it.
constexpr int kColunas = 14;
constexpr int kLargura = 6;  // the site's customer-code width

// Holds the one connection both benchmarks run on, with the lookup tables filled and the entity
// classes registered before either of them starts timing.
struct Session {
    Session() : conn(siteDatabase("term_prices_bench")) {
        conn.exec("insert into empresa (idt) values (" + std::to_string(kUnidade) + ")");
        conn.exec("insert into produtos (idt, codpro) select i, lpad(i::text, 5, '0') "
                  "from generate_series(1, " + std::to_string(kProdutos) + ") as i");
        conn.exec("insert into grupos (idt, codi) select i, i "
                  "from generate_series(1, " + std::to_string(kGrupos) + ") as i");
        conn.exec("insert into clientes (idt, cli_cod_a) select i, lpad(i::text, 6, '0') "
                  "from generate_series(1, " + std::to_string(kClientes) + ") as i");
        // Customers and groups are looked up by idt once per item, so the index gives the planner
        // a way to reach the row without reading the table.
        for (const char* t : {"clientes", "grupos"}) {
            conn.exec(std::string("create index ") + t + "_bench_idt on " + t + " (idt)");
        }
        // Gives the planner statistics for the rows just inserted. PostgreSQL refuses VACUUM
        // inside a transaction block, so the constructor has to run outside one.
        for (const char* t : {"clientes", "grupos", "produtos"}) {
            conn.exec(std::string("vacuum analyze ") + t);
        }
        // A variable shared by the whole process, set before any benchmark body runs. It has to
        // agree with the width of 6 that lpad gives cli_cod_a above.
        model::TamanhoCodigoCliente = kLargura;
        model::registerCustomerEntities(persistence::EntityRegistry::global());
        model::registerProductEntities(persistence::EntityRegistry::global());
        model::registerPricesEntities(persistence::EntityRegistry::global());
    }
    db::Connection conn;
};

Session& session() {
    // Built on the first call and kept until the program ends. Both benchmarks call this before
    // their loops, so the seeding never falls inside a timed region.
    static Session s;
    return s;
}

// The items as the cloud sends them: every customer without reference, so each is looked up.
TPrazoTabelaPrecoItemDao::List itens() {
    TPrazoTabelaPrecoItemDao::List lista;
    for (int i = 0; i < kItens; ++i) {
        auto e = std::make_unique<TPrazoTabelaPrecoItem>();
        e->ppi_fl_tipo = "D";
        // The values follow from the index alone, so both sides store the same rows. Item 1234
        // gets 1.5 + 4 = 5.5 here, then product 235, group 35 and customer 35.
        e->ppi_vl_desconto_acrescimo = 1.5 + i % 10;
        e->ppi_fl_tipo_transacao = "V";
        e->ppi_fl_usa_intervalo = "N";
        e->ppi_cd_produto_sub_grupo = i;  // keeps every row apart under the unique index
        e->ppi_fl_bc_preco_venda = "P";
        e->ppi_cd_unidade_negocio = kUnidade;
        e->ppi_cd_produto = i % kProdutos + 1;
        e->ppi_cd_produto_grupo = i % kGrupos + 1;
        e->ppi_cd_cliente = i % kClientes + 1;
        lista.push_back(std::move(e));
    }
    return lista;
}

// Reports the measured seconds as the iteration's time, which UseManualTime requires, and derives
// the rate from the full list length. The counter is already a rate, so it carries no rate flag.
void finish(benchmark::State& state, double seconds) {
    state.SetIterationTime(seconds);
    state.counters["rows_per_s"] = kItens / seconds;
}

void BM_Dao(benchmark::State& state) {
    auto& s = session();
    // The data-access call below is static and is given no connection. The context is built around
    // s.conn and has to outlive the loop that makes those calls.
    persistence::ScopedLocalContext context(s.conn, [](std::string_view) {});
    for (auto _ : state) {
        // Removes the rows of the previous iteration or of the other benchmark. The same items are
        // inserted each time, so leftovers would collide under the unique index.
        s.conn.exec("truncate descontos");
        // Built afresh in each iteration because the call below moves the list away, and built
        // before the clock starts so that the allocations are not measured.
        auto lista = itens();
        const double seconds = timed([&] {
            // Opening and committing the transaction are part of the measured time, matching the
            // begin and commit the raw side sends inside its own timed block.
            db::Transaction tx(s.conn);
            TPrazoTabelaPrecoItemDao::inclurListaEmPrazo("001", std::move(lista));
            tx.commit();
        });
        finish(state, seconds);
    }
}

void BM_RawLibpq(benchmark::State& state) {
    auto& s = session();
    // Borrowed from the session's connection, which keeps ownership: it must not be closed here.
    // Prepared names belong to this server session, hence the DEALLOCATE loop at the end.
    PGconn* pg = s.conn.get();
    prepare(pg, "raw_empresa", "SELECT idt FROM EMPRESA");
    prepare(pg, "raw_produto", "SELECT * FROM PRODUTOS WHERE IDT = $1");
    prepare(pg, "raw_cliente", "SELECT * FROM CLIENTES WHERE IDT = $1");
    prepare(pg, "raw_grupo", "SELECT * FROM GRUPOS WHERE IDT = $1");
    prepare(pg, "raw_insert",
            "INSERT INTO DESCONTOS (CODPRA,CODCLI,CODGRU,CODPRO,TIPO,PERCENTUAL,"
            "ppe_fl_tipo_transacao,ppe_fl_usa_intervalo,ppe_vl_de,ppe_vl_ate,ppe_cd_cliente_grupo,"
            "ppe_cd_produto_sub_grupo,ppe_fl_bc_preco_venda,ppe_cd_tipo_intervalo) "
            "VALUES ($1,$2,$3,$4,$5,$6,$7,$8,$9,$10,$11,$12,$13,$14)");
    for (auto _ : state) {
        s.conn.exec("truncate descontos");
        const auto lista = itens();
        const double seconds = timed([&] {
            PQclear(PQexec(pg, "begin"));
            PGresult* e = PQexecPrepared(pg, "raw_empresa", 0, nullptr, nullptr, nullptr, 0);
            check(e, "raw_empresa");
            // Read before PQclear, since PQgetvalue points into the result. With no empresa row
            // the unit becomes 0 and the loop below skips the items, whose unit is kUnidade.
            const int unidade = PQntuples(e) > 0 ? std::stoi(PQgetvalue(e, 0, 0)) : 0;
            PQclear(e);
            for (const auto& i : lista) {
                if (i->ppi_cd_unidade_negocio != unidade) continue;
                const std::string produto =
                    lookup(pg, "raw_produto", std::to_string(i->ppi_cd_produto), "codpro");
                std::string cliente =
                    lookup(pg, "raw_cliente", std::to_string(i->ppi_cd_cliente), "cli_cod_a");
                // The two lookups treat an empty code differently: a customer falls back to the
                // formatted code for "0" and the item is still inserted, while an empty group code
                // drops the item.
                if (cliente.empty()) cliente = model::FormataCodigoCliente("0");
                const std::string grupo =
                    lookup(pg, "raw_grupo", std::to_string(i->ppi_cd_produto_grupo), "codi");
                if (grupo.empty()) continue;
                // The order must follow the column list of raw_insert, as parameters bind by
                // position. Numbers travel as text: std::to_string turns 5.5 into "5.500000". The
                // vector owns the strings and must outlive the execute call that reads them
                // through ptrs.
                const std::vector<std::string> v{"001",
                                                 cliente,
                                                 grupo,
                                                 produto,
                                                 i->ppi_fl_tipo,
                                                 std::to_string(i->ppi_vl_desconto_acrescimo),
                                                 i->ppi_fl_tipo_transacao,
                                                 i->ppi_fl_usa_intervalo,
                                                 std::to_string(i->ppi_vl_de),
                                                 std::to_string(i->ppi_vl_ate),
                                                 std::to_string(i->ppi_cd_cliente_grupo),
                                                 std::to_string(i->ppi_cd_produto_sub_grupo),
                                                 i->ppi_fl_bc_preco_venda,
                                                 std::to_string(i->ppi_cd_tipo_intervalo)};
                const char* ptrs[kColunas];
                for (int k = 0; k < kColunas; ++k) ptrs[k] = v[static_cast<std::size_t>(k)].c_str();
                // Null types, lengths and formats tell libpq to let the server infer the types and
                // to read each value as a zero-terminated text.
                PGresult* r = PQexecPrepared(pg, "raw_insert", kColunas, ptrs, nullptr, nullptr, 0);
                check(r, "raw_insert");
                PQclear(r);
            }
            PQclear(PQexec(pg, "commit"));
        });
        finish(state, seconds);
    }
    // Frees the names on the shared connection, so that another call of this function can prepare
    // them again without a duplicate-name error.
    for (const char* name : {"raw_empresa", "raw_produto", "raw_cliente", "raw_grupo", "raw_insert"}) {
        PQclear(PQexec(pg, (std::string("DEALLOCATE ") + name).c_str()));
    }
}

// One iteration loads the whole list. The time comes from finish(), so truncating the table and
// building the items stay out of the figure.
BENCHMARK(BM_RawLibpq)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Dao)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace talvery::bench

BENCHMARK_MAIN();
