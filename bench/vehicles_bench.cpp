// Storing a fleet as the customer download does: 300 customers with 10 vehicles, 20 driver links
// and 20 product links each (3 000, 6 000 and 6 000), each customer in its own transaction,
// through the vehicle data-access classes; against the same statements as raw libpq prepared
// statements in the same run (the vehicle and driver lists as one multi-row INSERT each, every
// product link after its customer and product lookups). Runs on the tests' throw-away cluster;
// the goal is at least 0.7 of the raw rate.
#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench_size.hpp"
#include "framework/persistence/local_context.hpp"
#include "framework/persistence/registry.hpp"
#include "model/customers/cliente_veiculo_dao.hpp"
#include "model/customers/cliente_veiculo_motorista_dao.hpp"
#include "model/customers/cliente_veiculo_produto_dao.hpp"
#include "model/customers/registry.hpp"
#include "model/products/registry.hpp"
#include "raw_libpq.hpp"
#include "site_database.hpp"

namespace talvery::bench {

namespace {

using model::TClienteVeiculo;
using model::TClienteVeiculoDao;
using model::TClienteVeiculoMotorista;
using model::TClienteVeiculoMotoristaDao;
using model::TClienteVeiculoProduto;
using model::TClienteVeiculoProdutoDao;

const int kCustomers = sized(300, 10);
constexpr int kVehicles = 10;  // per customer
// Two links for each vehicle, as fleet() goes round the 10 vehicles twice.
constexpr int kLinks = 20;     // per customer, of each kind
constexpr int kProducts = 50;
// Must equal both the column list of raw_vehicles and the number of values appended per vehicle.
// With 10 vehicles a statement takes 240 parameters.
constexpr int kVehicleColumns = 24;

// Pads to the same six characters that lpad gives cli_cod_a in the seed: 7 becomes "000007". The
// number may have at most six digits, because the unsigned subtraction would wrap beyond that.
std::string code(int customer) {
    std::string t = std::to_string(customer);
    return std::string(6 - t.size(), '0') + t;
}

// Keeps the numeric part at four digits. Plates are distinct for the first 9 000 vehicles, and the
// full run uses 3 000: vehicle 2999 gets "abc3999", while 9000 would get "abc1000" again.
std::string plate(int vehicle) { return "abc" + std::to_string(1000 + vehicle % 9000); }

// The connection both benchmarks share. Customers and products are seeded once here and stay,
// while empty() clears the three tables the benchmarks write.
struct Session {
    Session() : conn(siteDatabase("vehicles_bench")) {
        conn.exec("insert into clientes (idt, cli_cod_a) select i, lpad(i::text, 6, '0') "
                  "from generate_series(1, " + std::to_string(kCustomers) + ") as i");
        conn.exec("insert into produtos (idt, codpro) select i, lpad(i::text, 5, '0') "
                  "from generate_series(1, " + std::to_string(kProducts) + ") as i");
        conn.exec("create index clientes_bench_idt on clientes (idt)");
        conn.exec("vacuum analyze clientes");
        conn.exec("vacuum analyze produtos");
        model::registerCustomerEntities(persistence::EntityRegistry::global());
        model::registerProductEntities(persistence::EntityRegistry::global());
    }
    // Called before each timed block. Both sides store the same identifiers, so without it one
    // run's rows would still be there when the next inserts them again.
    void empty() {
        conn.exec("truncate agregado, cliente_veiculo_motorista, cliente_veiculo_produto");
    }
    db::Connection conn;
};

Session& session() {
    // Seeded on the first call, which each benchmark makes before its loop.
    static Session s;
    return s;
}

// The customer's fleet as the cloud sends it.
struct Fleet {
    TClienteVeiculoDao::List vehicles;
    TClienteVeiculoMotoristaDao::List drivers;
    TClienteVeiculoProdutoDao::List products;
};

Fleet fleet(int customer) {
    Fleet f;
    // Zero-based number of the customer's first vehicle, so that no two customers share one.
    // Customer 3 starts at 20 and owns identifiers 21 to 30 with plates abc1020 to abc1029.
    const int first = (customer - 1) * kVehicles;
    for (int v = 0; v < kVehicles; ++v) {
        auto e = std::make_unique<TClienteVeiculo>();
        e->clv_cd_cliente_veiculo = first + v + 1;
        e->setClvDsPlaca(plate(first + v));
        e->clv_ds_cartao = "CARD" + std::to_string(first + v);
        e->cli_ds_referencia = code(customer);
        e->clv_fl_limite_litros = "S";
        e->clv_vl_limite_litros = 250.5;
        e->clv_vl_limite_reais = 1200;
        e->clv_ds_senha = "s" + std::to_string(first + v);
        e->clv_cd_km = 1000 + v;
        e->clv_ds_veiculo = "Caminhao";
        e->clv_fl_cartao_coringa = "N";
        e->clv_fl_validakm = "N";
        f.vehicles.push_back(std::move(e));
    }
    for (int l = 0; l < kLinks; ++l) {
        // For customer 3 and l = 13 this is vehicle 23, stored under identifier 24 with plate
        // abc1023. Both links get identifier 2 * 20 + 13 + 1 = 54, and the product is 14.
        const int vehicle = first + l % kVehicles;
        auto d = std::make_unique<TClienteVeiculoMotorista>();
        d->cvm_cd_cliente_veiculo_motorist = (customer - 1) * kLinks + l + 1;
        d->cvm_cd_cliente_veiculo = vehicle + 1;
        d->clv_ds_placa = plate(vehicle);
        d->cvm_cd_cliente_motorista = l + 1;
        f.drivers.push_back(std::move(d));
        auto p = std::make_unique<TClienteVeiculoProduto>();
        p->cpv_cd_cliente_veiculo_produto = (customer - 1) * kLinks + l + 1;
        p->cvp_cd_cliente_veiculo = vehicle + 1;
        p->clv_ds_placa = plate(vehicle);
        // The product link carries the cloud's customer and product numbers, not the local codes,
        // which is why storing it takes two lookups.
        p->cli_cd_cliente = customer;
        p->pro_cd_produto = l % kProducts + 1;
        f.products.push_back(std::move(p));
    }
    return f;
}

// Builds all customers' fleets up front, so that creating the objects stays outside the timed
// block. Customer c sits at index c - 1.
std::vector<Fleet> fleets() {
    std::vector<Fleet> all;
    for (int c = 1; c <= kCustomers; ++c) all.push_back(fleet(c));
    return all;
}

void finish(benchmark::State& state, double seconds) {
    state.SetIterationTime(seconds);
    // Counts vehicles and both kinds of link: 300 * (10 + 2 * 20) = 15 000 rows in the full run.
    state.counters["rows_per_s"] = kCustomers * (kVehicles + 2 * kLinks) / seconds;
}

void BM_Dao(benchmark::State& state) {
    auto& s = session();
    persistence::ScopedLocalContext context(s.conn, [](std::string_view) {});
    for (auto _ : state) {
        s.empty();
        // Needed anew in each iteration, because the driver and product lists are moved out of
        // their fleet below.
        auto all = fleets();
        const double seconds = timed([&] {
            for (int c = 1; c <= kCustomers; ++c) {
                Fleet& f = all[static_cast<std::size_t>(c - 1)];
                // One transaction per customer, so the measured time includes 300 commits in the
                // full run. The raw side sets the same boundaries.
                s.conn.exec("begin");
                TClienteVeiculoDao::incluir(f.vehicles, false);
                // The driver links hold no customer code of their own, so it is passed beside the
                // list. The raw side binds the same code(c) as the fourth value of each row.
                TClienteVeiculoMotoristaDao::incluirLista(std::move(f.drivers), code(c));
                TClienteVeiculoProdutoDao::incluirLista(std::move(f.products));
                s.conn.exec("commit");
            }
        });
        finish(state, seconds);
    }
}

// Sends the values as text parameters. The pointers refer into the caller's strings, which live
// until the call returns, and the vector's size must match the placeholders of the named
// statement.
void run(PGconn* pg, const char* name, const std::vector<std::string>& values) {
    std::vector<const char*> ptrs;
    ptrs.reserve(values.size());
    for (const auto& v : values) ptrs.push_back(v.c_str());
    PGresult* r = PQexecPrepared(pg, name, static_cast<int>(ptrs.size()), ptrs.data(), nullptr,
                                 nullptr, 0);
    check(r, name);
    PQclear(r);
}

// Gives six decimals, so 250.5 is sent as "250.500000" and the server converts it to the column's
// type.
std::string number(double v) { return std::to_string(v); }

void BM_RawLibpq(benchmark::State& state) {
    auto& s = session();
    PGconn* pg = s.conn.get();
    // The row count is fixed when the statement is prepared, so it accepts exactly kVehicles rows:
    // a fleet of another size would need a statement of its own.
    prepare(pg, "raw_vehicles",
            "INSERT INTO AGREGADO (clv_cd_cliente_veiculo,AGREGADO,cartao,codcf,"
            "clv_bl_dias_abastecimento,clv_cd_qtd_dias_abastecimento,"
            "clv_cd_inter_dias_abastecimento,cvc_cd_cliente_centro_custo,clv_fl_exige_motorista,"
            "clv_ds_dias_abastecimento,clv_fl_limite_litros,clv_fl_limite_reais,"
            "clv_vl_limite_gasto_litros,clv_vl_limite_litros,clv_vl_limite_gasto_reais,"
            "limitecredito,senha,km,nome,clv_ds_mensagem,clv_fl_cartao_coringa,clv_fl_validakm,"
            "MOTORISTA_VINCULADO,clv_cd_capacidade_tanque) VALUES " +
                rowPlaceholders(kVehicles, kVehicleColumns));
    // Takes 20 rows of 5 values, 100 parameters in one execution.
    prepare(pg, "raw_drivers",
            "INSERT INTO cliente_veiculo_motorista (cvm_cd_cliente_veiculo_motorist,"
            "cvm_cd_cliente_veiculo,cvm_ds_placa,cvm_ds_cliente_referencia,"
            "cvm_cd_cliente_motorista) VALUES " + rowPlaceholders(kLinks, 5));
    prepare(pg, "raw_customer", "SELECT * FROM CLIENTES WHERE IDT = $1");
    prepare(pg, "raw_product", "SELECT * FROM PRODUTOS WHERE IDT = $1");
    prepare(pg, "raw_product_link",
            "INSERT INTO cliente_veiculo_produto (cpv_cd_cliente_veiculo_produto,"
            "cvp_cd_cliente_veiculo,cvp_ds_placa,cvp_ds_cliente_referencia,"
            "cvp_ds_produto_referencia) VALUES ($1,$2,$3,$4,$5)");
    for (auto _ : state) {
        s.empty();
        auto all = fleets();
        const double seconds = timed([&] {
            for (int c = 1; c <= kCustomers; ++c) {
                const Fleet& f = all[static_cast<std::size_t>(c - 1)];
                PQclear(PQexec(pg, "begin"));
                std::vector<std::string> v;
                // Room for the 240 vehicle values. The clear() further down keeps that capacity,
                // so the 100 driver values need no new allocation of the vector.
                v.reserve(kVehicles * kVehicleColumns);
                for (const auto& e : f.vehicles) {
                    // Values bind by position and some columns bear other names than the fields:
                    // the plate goes to AGREGADO, clv_vl_limite_reais to limitecredito and
                    // clv_ds_veiculo to nome. Change this list and the INSERT's columns together.
                    v.insert(v.end(),
                             {std::to_string(e->clv_cd_cliente_veiculo), e->clv_ds_placa,
                              e->clv_ds_cartao, e->cli_ds_referencia,
                              e->clv_bl_dias_abastecimento ? "true" : "false",
                              std::to_string(e->clv_cd_qtd_dias_abastecimento),
                              std::to_string(e->clv_cd_inter_dias_abastecimento),
                              std::to_string(e->cvc_cd_cliente_centro_custo),
                              e->clv_fl_exige_motorista, e->clv_ds_dias_permitidos,
                              e->clv_fl_limite_litros, e->clv_fl_limite_reais,
                              number(e->clv_vl_limite_gasto_litros),
                              number(e->clv_vl_limite_litros),
                              number(e->clv_vl_limite_gasto_reais),
                              number(e->clv_vl_limite_reais), e->clv_ds_senha,
                              std::to_string(e->clv_cd_km), e->clv_ds_veiculo, e->clv_ds_mensagem,
                              e->clv_fl_cartao_coringa, e->clv_fl_validakm,
                              std::to_string(e->cvm_cd_cliente_motorista),
                              std::to_string(e->clv_cd_capacidade_tanque)});
                }
                run(pg, "raw_vehicles", v);
                v.clear();
                for (const auto& d : f.drivers) {
                    v.insert(v.end(), {std::to_string(d->cvm_cd_cliente_veiculo_motorist),
                                       std::to_string(d->cvm_cd_cliente_veiculo), d->clv_ds_placa,
                                       code(c), std::to_string(d->cvm_cd_cliente_motorista)});
                }
                run(pg, "raw_drivers", v);
                // Each link costs two lookups and one insert, with no caching of the customer
                // although it is the same for all 20. An empty code skips the link, which the seed
                // avoids by holding every customer and product used.
                for (const auto& p : f.products) {
                    const std::string customer =
                        lookup(pg, "raw_customer", std::to_string(p->cli_cd_cliente), "cli_cod_a");
                    if (customer.empty()) continue;
                    const std::string product =
                        lookup(pg, "raw_product", std::to_string(p->pro_cd_produto), "codpro");
                    if (product.empty()) continue;
                    run(pg, "raw_product_link",
                        {std::to_string(p->cpv_cd_cliente_veiculo_produto),
                         std::to_string(p->cvp_cd_cliente_veiculo), p->clv_ds_placa, customer,
                         product});
                }
                PQclear(PQexec(pg, "commit"));
            }
        });
        finish(state, seconds);
    }
    // The names would otherwise stay on the shared connection and make a later prepare under the
    // same name fail.
    for (const char* name :
         {"raw_vehicles", "raw_drivers", "raw_customer", "raw_product", "raw_product_link"}) {
        PQclear(PQexec(pg, (std::string("DEALLOCATE ") + name).c_str()));
    }
}

// One iteration stores the whole fleet, timed by hand so that truncating and building the objects
// are left out.
BENCHMARK(BM_RawLibpq)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Dao)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace talvery::bench

BENCHMARK_MAIN();
