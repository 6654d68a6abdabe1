// The loyalty payment-term mapping, PrazoFidelidade, over 20 programmes of 50 items served by the
// cloud stand-in (the list, one GET per programme, the items loaded, mapped and written in one
// transaction with their log lines), against plain libcurl GETs of the same 21 replies plus raw
// libpq inserting the same 1 000 rows in one transaction, in the same run, on the tests' cluster.
#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <stdlib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "plain_curl.hpp"
#include "raw_libpq.hpp"
#include "service/dm_principal.hpp"
#include "service/integration/depara.hpp"
#include "site_database.hpp"
#include "standin/cloud_standin.hpp"
#include "sync/loyalty/prazo_fidelidade.hpp"

namespace talvery::bench {

namespace {

// Together these fix the size of the run: 20 programmes of 50 items make 1000 rows. The
// constructor of Sessao aborts when the step stores another number, and both cases compare their
// stored count with kLinhas.
constexpr int kProgramas = 20;
constexpr int kItens = 50;
constexpr int kLinhas = kProgramas * kItens;
constexpr int kPrazos = 60;
constexpr int kPrimeiroPrazo = 1000;
constexpr const char* kBanco = "prazo_fidelidade_bench";
constexpr const char* kColunas =
    "pfi_cd_prazo_fidelidade_item, inp_cd_integracao, inp_cd_tipo_fidelidade, "
    "inp_pra_ds_referencia, inp_pra_ds_tipo, inp_ds_tipo_pagamento, inp_ds_descricao, "
    "inp_ds_id_envio, inp_cd_id_envio, inp_ds_descricao_envio, inp_ds_ordem";

// The terms of item k of programme p: two or three cloud identifiers, so that most lists recur
// across programmes as a site's payment kinds do.
std::string prazosDoItem(int p, int k) {
    // The modulo keeps the identifiers within 1000 to 1059. Item 0 of programme 1 gets base 1007,
    // then 1000 + 1018 % 60 = 1058 and, as k % 3 is 0, 1000 + 1030 % 60 = 1010, giving
    // "1007,1058,1010". There are 60 bases and two lengths, so the 1000 items share at most 120
    // distinct lists.
    const int base = kPrimeiroPrazo + (p * 7 + k) % kPrazos;
    std::string ids =
        std::to_string(base) + "," + std::to_string(kPrimeiroPrazo + (base + 11) % kPrazos);
    if (k % 3 == 0) ids += "," + std::to_string(kPrimeiroPrazo + (base + 23) % kPrazos);
    return ids;
}

std::string programa(int p) {
    std::string itens;
    for (int k = 0; k < kItens; ++k) {
        if (k) itens += ",";
        // Item keys are p * 1000 + k + 1, from 1001 for the first item of programme 1 to 20050 for
        // the last of programme 20. They stay distinct while kItens is below 1000, and they are
        // positive, which the reference's delete and gravadas() rely on.
        itens += R"({"pfi_cd_prazo_fidelidade_item":)" + std::to_string(p * 1000 + k + 1) +
                 R"(,"pfi_cd_prazo_fidelidade":)" + std::to_string(p) + R"(,"pfi_cd_ordem":)" +
                 std::to_string(k + 1) + R"(,"pfi_ds_codigo_envio":")" + padded(k + 1, 3) +
                 R"(","pfi_ds_descricao_envio":"Forma )" + std::to_string(k) +
                 R"(","pfi_cd_tipo_transacao":")" + std::to_string(k % 6) +
                 R"(","item_prazos":"","pfi_cd_forma_recebimento":)" + std::to_string(k % 9) +
                 R"(,"ITEM_PRAZOS_ID":")" + prazosDoItem(p, k) + R"("})";
    }
    // The items sit in an envelope of their own, with a second RET and OBJ inside the programme's
    // reply.
    return R"({"RET":0,"OBJ":{"prf_cd_prazo_fidelidade":)" + std::to_string(p) +
           R"(,"prf_ds_descricao":"Programa )" + std::to_string(p) +
           R"("},"ITENS":{"RET":0,"OBJ":[)" + itens + "]}}";
}

std::string lista() {
    std::string objs;
    // Programme numbers start at 1 and must match the PRAZO_FIDELIDADE/<p> routes that Sessao
    // registers, because the step asks for one programme at a time.
    for (int p = 1; p <= kProgramas; ++p) {
        if (p > 1) objs += ",";
        objs += R"({"prf_cd_prazo_fidelidade":)" + std::to_string(p) +
                R"(,"prf_ds_descricao":"Programa )" + std::to_string(p) +
                R"(","prf_cd_fidelidade":)" + std::to_string(10 + p) +
                R"(,"prf_cd_fidelidade_filial":)" + std::to_string(100 + p) +
                R"(,"prf_cd_unidade_negocio":1,"descricao_fidelidade":"Clube"})";
    }
    return R"({"RET":0,"OBJ":[)" + objs + "]}";
}

// The state both cases share. Building it runs the step once, untimed, and keeps the rows it
// stored and the paths it requested, so that the reference repeats the same work.
struct Sessao {
    Sessao() {
        conn = siteDatabase(kBanco);
        // Seeds idt 1000 to 1059 with codes counted from 1: g - 999 padded to three digits gives
        // '001' for 1000 and '060' for 1059.
        conn.exec("insert into prazos (idt, codpra) select g, lpad((g - " +
                  std::to_string(kPrimeiroPrazo - 1) + ")::text, 3, '0') from generate_series(" +
                  std::to_string(kPrimeiroPrazo) + ", " +
                  std::to_string(kPrimeiroPrazo + kPrazos - 1) + ") g");
        // VACUUM cannot run inside a transaction block, so this has to stay a statement on its
        // own.
        conn.exec("vacuum analyze prazos");
        standin.route("GET", "PRAZO_FIDELIDADE", standin::Reply::json(lista()));
        for (int p = 1; p <= kProgramas; ++p) {
            standin.route("GET", "PRAZO_FIDELIDADE/" + std::to_string(p),
                          standin::Reply::json(programa(p)));
            for (int k = 0; k < kItens; ++k) listas.insert(prazosDoItem(p, k));
        }

        std::string dir = "/tmp/talvery-prazo-fidelidade-bench-XXXXXX";
        // mkdtemp replaces the six X in place, hence the writable buffer, and returns null when
        // the directory cannot be made.
        if (!mkdtemp(dir.data())) std::abort();
        raiz = dir;
        dmp = std::make_unique<service::Tdmp>(service::Paths(raiz));
        // The step works on a connection of its own to the same database; conn stays free for the
        // reference and for the checks.
        dmp->Conect = db::Connection(test::PostgresCluster::instance().params(kBanco));
        dmp->isPostgresSql = true;
        auto& c = dmp->JsonConnection1;
        c.Local = standin.baseUrl();
        c.Servidor = standin.baseUrl();
        c.Servico = cloud::TServidor::servicoLocal;
        depara = std::make_unique<service::TwsTalvery::Tdm_depara>(&dmp->JsonConnection1);

        // The rows the reference writes: those of one run of the step.
        passo = sync::PrazoFidelidade(*dmp, *depara);
        // Needs the seeded terms, the routes and the connections above. The read-back and the
        // request list below both come from this one run.
        passo();
        const db::Result r =
            conn.exec(std::string("select ") + kColunas +
                      " from integracao_prazo order by pfi_cd_prazo_fidelidade_item");
        // Nulls become empty optionals, so they stay distinct from empty text when the reference
        // inserts the rows again.
        for (int i = 0; i < r.rows(); ++i) {
            std::vector<std::optional<std::string>> linha;
            for (int c = 0; c < r.columns(); ++c) {
                linha.push_back(r.isNull(i, c) ? std::nullopt
                                               : std::optional<std::string>(r.getText(i, c)));
            }
            linhas.push_back(std::move(linha));
        }
        if (linhas.size() != kLinhas) std::abort();
        for (const auto& req : standin.received())
            rotas.push_back(req.path + (req.query.empty() ? "" : "?" + req.query));
        if (rotas.size() != kProgramas + 1) std::abort();
    }
    ~Sessao() {
        std::error_code ignorado;
        // The error_code overload reports a failed removal through ignorado instead of throwing
        // out of the destructor.
        std::filesystem::remove_all(raiz, ignorado);
    }
    std::int64_t gravadas() {
        return conn
            .exec("select count(*) from integracao_prazo where pfi_cd_prazo_fidelidade_item > 0")
            .getInt64(0, 0);
    }

    // Members are destroyed in reverse order, so passo goes before depara and dmp, which it was
    // built from, and depara before the dmp whose JsonConnection1 it was given a pointer to.
    db::Connection conn;
    standin::CloudStandin standin;
    std::filesystem::path raiz;
    std::unique_ptr<service::Tdmp> dmp;
    std::unique_ptr<service::TwsTalvery::Tdm_depara> depara;
    sync::Step passo;
    // Its size enters statements_per_item: 120 lists would give (1000 + 3 * 120 + 3) / 1000 =
    // 1.363.
    std::set<std::string> listas;  // the distinct term lists of the items
    std::vector<std::vector<std::optional<std::string>>> linhas;
    std::vector<std::string> rotas;
};

Sessao& sessao() {
    // Built on the first call, by whichever case runs first and before its timed loop, so the
    // set-up is in neither measurement.
    static Sessao s;
    return s;
}

void exec(PGconn* pg, const char* sql) {
    PGresult* r = PQexec(pg, sql);
    check(r, sql);
    PQclear(r);
}

void BM_Referencia_CurlELibpq(benchmark::State& state) {
    Sessao& s = sessao();
    PGconn* pg = s.conn.get();
    // Prepared before the loop and released after it, which leaves the name free on the shared
    // connection should the case run again.
    prepare(pg, "insere",
            std::string("insert into integracao_prazo (") + kColunas +
                ") values ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11)");
    PlainCurl curl({"servidorPerfil: 0", "Accept: application/json"});
    for (auto _ : state) {
        const auto inicio = std::chrono::steady_clock::now();
        for (const std::string& rota : s.rotas) {
            const std::string url = s.standin.baseUrl() + rota;
            if (!curl.get(url) || curl.reply().empty()) {
                state.SkipWithError("curl failed");
                break;
            }
        }
        exec(pg, "begin");
        // The rows of the previous run are still there. Without this delete the count below would
        // come to 2000 instead of 1000.
        exec(pg, "delete from integracao_prazo where pfi_cd_prazo_fidelidade_item > 0");
        for (const auto& linha : s.linhas) PQclear(runPrepared(pg, "insere", linha));
        exec(pg, "commit");
        // The clock stops after the commit and before the count, so the commit is paid for and the
        // check is not.
        const double segundos =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
        state.SetIterationTime(segundos);
        // Overwritten in each iteration, so the reported figure is that of the last one; half a
        // second would show as 2000 items per second.
        state.counters["items_per_s"] = kLinhas / segundos;
        if (s.gravadas() != kLinhas) state.SkipWithError("not every row written");
    }
    deallocate(pg, {"insere"});
}

void BM_PrazoFidelidade(benchmark::State& state) {
    Sessao& s = sessao();
    for (auto _ : state) {
        const auto inicio = std::chrono::steady_clock::now();
        // The same callable that the constructor ran, so it replaces the rows already stored and
        // must leave 1000 again.
        s.passo();
        const double segundos =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
        state.SetIterationTime(segundos);
        state.counters["items_per_s"] = kLinhas / segundos;
        // One insert per item; three statements (savepoint, query, release) per distinct term
        // list; the delete, begin and commit once.
        state.counters["statements_per_item"] =
            (kLinhas + 3.0 * static_cast<double>(s.listas.size()) + 3) / kLinhas;
        if (s.gravadas() != kLinhas) state.SkipWithError("not every row written");
    }
}

// With manual time, what SetIterationTime receives is what counts; the row count made after it
// stays out of the result.
BENCHMARK(BM_Referencia_CurlELibpq)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrazoFidelidade)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace talvery::bench

BENCHMARK_MAIN();
