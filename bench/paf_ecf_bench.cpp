// The product walk of the record signing (both digests of every active product) over 10 000
// products on the tests' throw-away cluster, against raw libpq prepared statements running the
// same four statements per product with a plain EVP digest of the row; each without and with
// an index on PRODUTOS.CODPRO, which the walk reads and updates by and no site index covers.
#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <openssl/evp.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_size.hpp"
#include "framework/persistence/local_context.hpp"
#include "model/fiscal/paf_ecf.hpp"
#include "raw_libpq.hpp"
#include "site_database.hpp"

namespace talvery::bench {

namespace {

const int kProducts = sized(10'000, 50);

// A NULL in ATIVO also fails this comparison, so such products are left out along with those
// marked 'N'.
constexpr const char* kRawCodes = "SELECT CODPRO FROM PRODUTOS WHERE PRODUTOS.ATIVO <> 'N' ";
// ON TRUE pairs the product with every company row, and the left join still returns the product
// when there is no company. One company row therefore means one result row per product.
constexpr const char* kRawProduct =
    "SELECT EMPRESA.CNPJ, PRODUTOS.CODPRO, PRODUTOS.NOMPRO, PRODUTOS.UNI, PRODUTOS.PRO_IAT,"
    " PRODUTOS.PRO_IPPT, PRODUTOS.CSTSAI, PRODUTOS.PERICMSE, PRODUTOS.VALVENDA, PRODUTOS.MD5"
    " FROM PRODUTOS LEFT JOIN EMPRESA ON TRUE WHERE PRODUTOS.CODPRO = $1";
// ESTOQUE_INICIODIA is selected twice, so its text enters the digest twice.
constexpr const char* kRawStock =
    "SELECT EMPRESA.CNPJ, PRODUTOS.CODPRO, PRODUTOS.NOMPRO, PRODUTOS.UNI,"
    " PRODUTOS.ESTOQUE_INICIODIA, PRODUTOS.ESTOQUE_INICIODIA, PRODUTOS.MD5E2"
    " FROM PRODUTOS LEFT JOIN EMPRESA ON TRUE WHERE PRODUTOS.CODPRO = $1";
constexpr const char* kRawSignProduct = "UPDATE PRODUTOS SET MD5 = $1 WHERE CODPRO = $2 ";
constexpr const char* kRawSignStock = "UPDATE PRODUTOS SET MD5E2 = $1 WHERE CODPRO =$2 ";

struct Session {
    Session() : conn(siteDatabase("paf_ecf_bench")) {
        // Leaves exactly one company, which keeps the joins above at one row per product.
        conn.exec("delete from empresa; insert into empresa (cnpj) values ('12.345.678/0001-90')");
        // Product 42 gets code 00042, price 10 + 42 % 7 = 10 and stock 42 % 11 - 5 = 4; stocks run
        // from -5 to 5. lpad cuts text longer than five characters, so codes stay distinct up to
        // 99 999 products.
        conn.exec(
            "insert into produtos (idt, codpro, nompro, uni, cstsai, pericmse, valvenda,"
            " estoque_iniciodia, ativo) select i, lpad(i::text, 5, '0'),"
            " 'Produto numero ' || i, 'UN', '060', 17, 10 + i % 7, i % 11 - 5, 'S'"
            " from generate_series(1, " +
            std::to_string(kProducts) + ") as i");
        conn.exec("vacuum analyze produtos");
    }
    db::Connection conn;
};

Session& session() {
    static Session s;
    return s;
}

// range(0): 1 with the index on CODPRO, 0 without; set outside the timed part.
void useIndex(benchmark::State& state, db::Connection& conn) {
    // The "if not exists" and "if exists" forms make this work whichever state the previous case
    // left.
    conn.exec(state.range(0) ? "create index if not exists produtos_codpro on produtos (codpro)"
                             : "drop index if exists produtos_codpro");
    // Both digests go back to NULL, so each case signs from the same start and the digest column
    // read with the row adds nothing to the raw side's text.
    conn.exec("update produtos set md5 = null, md5e2 = null");
    // Clears the row versions the update left dead and refreshes the planner's statistics, also
    // after the index has come or gone. It must run outside a transaction block.
    conn.exec("vacuum analyze produtos");
}

// Turns the time of one whole walk into per-product figures: 10 000 products in 5 s give 2 000 per
// second and 500 microseconds each.
void finish(benchmark::State& state, double seconds) {
    state.SetIterationTime(seconds);
    state.counters["products_per_s"] = kProducts / seconds;
    state.counters["us_per_product"] = seconds * 1e6 / kProducts;
}

void BM_EncriptaMd5TodosProdutos(benchmark::State& state) {
    auto& s = session();
    persistence::ScopedLocalContext context(s.conn, [](std::string_view) {});
    model::TPAFECF paf;
    for (auto _ : state) {
        state.PauseTiming();
        useIndex(state, s.conn);
        state.ResumeTiming();
        finish(state, timed([&] { paf.EncriptaMd5TodosProdutos(); }));
        // Outside the timed part, checks the stock digest of the last product seeded; a walk that
        // did not sign it stops the program.
        if (!paf.VerificaHashE2(padded(kProducts, 5))) std::abort();
    }
}

// Joins the text of the first row's columns in select order, NULL counting as empty, and returns
// the MD5 as 32 uppercase hex digits. at(0) throws if the code matched no row. The result stays
// the caller's to clear.
std::string rawDigest(PGresult* r) {
    const std::vector<RawRow> rows = rawRows(r);
    std::string text;
    for (const RawValue& v : rows.at(0)) text += v.null ? "" : v.text;
    std::array<unsigned char, EVP_MAX_MD_SIZE> md{};
    unsigned int size = 0;
    EVP_Digest(text.data(), text.size(), md.data(), &size, EVP_md5(), nullptr);
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string hex;
    for (unsigned int i = 0; i < size; ++i) {
        // High half of the byte first: 0xAF becomes "AF".
        hex += kHex[md[i] >> 4];
        hex += kHex[md[i] & 0x0F];
    }
    return hex;
}

void BM_Raw(benchmark::State& state) {
    auto& s = session();
    PGconn* pg = s.conn.get();
    prepare(pg, "raw_product", kRawProduct);
    prepare(pg, "raw_stock", kRawStock);
    prepare(pg, "raw_sign_product", kRawSignProduct);
    prepare(pg, "raw_sign_stock", kRawSignStock);
    for (auto _ : state) {
        state.PauseTiming();
        useIndex(state, s.conn);
        state.ResumeTiming();
        const double seconds = timed([&] {
            // The whole list of codes is held on the client before the first update, so the
            // updates cannot change what the loop visits.
            PGresult* codes = PQexec(pg, kRawCodes);
            check(codes, "raw_codes");
            for (int i = 0; i < PQntuples(codes); ++i) {
                const std::string code = PQgetvalue(codes, i, 0);
                // Each pair names a read and the update that stores its digest, which makes four
                // statements per product, with the product digest stored before the stock row is
                // read.
                for (const auto& [read, sign] : {std::pair{"raw_product", "raw_sign_product"},
                                                 std::pair{"raw_stock", "raw_sign_stock"}}) {
                    PGresult* row = runPrepared(pg, read, {code});
                    const std::string digest = rawDigest(row);
                    PQclear(row);
                    // The order of the values follows the statements: $1 is the digest, $2 the
                    // code.
                    PQclear(runPrepared(pg, sign, {digest, code}));
                }
            }
            PQclear(codes);
        });
        finish(state, seconds);
    }
    // The session's connection serves both index cases, and preparing a name that still exists
    // would fail in the second.
    deallocate(pg, {"raw_product", "raw_stock", "raw_sign_product", "raw_sign_stock"});
}

}  // namespace

// Case 0 drops the index and case 1 creates it. One iteration is already a walk over all the
// products.
BENCHMARK(BM_EncriptaMd5TodosProdutos)
    ->ArgName("index")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Raw)->ArgName("index")->Arg(0)->Arg(1)->Iterations(1)->UseManualTime()->Unit(
    benchmark::kMillisecond);

}  // namespace talvery::bench

BENCHMARK_MAIN();
