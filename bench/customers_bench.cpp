// The customer lookups that the vehicle links and the uploads run once per row:
// RetornaClienteIdt and readReferencia, 100 000 each on a 50 000-customer table, against the
// same queries as raw libpq prepared statements read into the same record. Runs on the tests'
// throw-away PostgreSQL cluster; the goal is at least 0.7 of raw throughput.
#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "bench_size.hpp"
#include "framework/persistence/registry.hpp"
#include "model/customers/cliente_bean_dao.hpp"
#include "model/customers/registry.hpp"
#include "raw_libpq.hpp"
#include "service/schema/script_lists.hpp"
#include "site_database.hpp"
#include "support/postgres_cluster.hpp"

namespace talvery::bench {

namespace {

using model::TClienteBean;
using model::TClienteBeanDao;

// In both pairs of sizes the lookups are twice the customers, which is what lets customer() ask
// for each row exactly twice.
const int kCustomers = sized(50'000, 500);
const int kLookups = sized(100'000, 1'000);
// Shared by filler(), which pads the stored codes, and code(), which pads the keys looked up: if
// the two widths differed, the searches by code would find no row. It must hold the digits of the
// largest customer number, 50000 at full size.
constexpr int kCodeWidth = 6;

// Every stored column in the record's order, with the member a hand-written reader fills.
struct RawColumn {
    const char* name;
    // One alternative per member type, so that rawRead() can pick the conversion at compile time
    // from the pointer it visits. A column of a new type needs an alternative here and a matching
    // branch there.
    std::variant<std::string TClienteBean::*, std::int32_t TClienteBean::*,
                 double TClienteBean::*, bool TClienteBean::*, TDate TClienteBean::*,
                 TDateTime TClienteBean::*>
        member;
};

// The position in this table is the column's position in the result: columnList() writes the names
// in this order and rawRead() counts through the same array. Entries can therefore move freely,
// but a name paired with the wrong member of the same type still compiles.
const RawColumn kColumns[] = {
    {"cli_cod_a", &TClienteBean::cli_codigo},
    {"idt", &TClienteBean::cli_cd_cliente},
    {"bairro", &TClienteBean::cli_ds_bairro},
    {"celular", &TClienteBean::cli_ds_celular},
    {"cep", &TClienteBean::cli_ds_cep},
    {"cgc", &TClienteBean::cli_ds_cnpj},
    {"cpf", &TClienteBean::cli_ds_cpf},
    {"email", &TClienteBean::cli_ds_email},
    {"cli_nome_a", &TClienteBean::cli_ds_fantasia},
    {"fax", &TClienteBean::cli_ds_fax},
    {"inscest", &TClienteBean::cli_ds_inscricao_estadual},
    {"endereco", &TClienteBean::cli_ds_logradouro},
    {"cli_rsocial_a", &TClienteBean::cli_ds_razao_social},
    {"telefone", &TClienteBean::cli_ds_telefone},
    {"cidade", &TClienteBean::cli_ds_cidade},
    {"cod_cidade", &TClienteBean::cli_cd_cidade},
    {"cli_ds_complemento", &TClienteBean::cli_ds_complemento},
    {"numero_endereco", &TClienteBean::cli_cd_numero},
    {"estado", &TClienteBean::cli_ds_uf},
    {"identidade", &TClienteBean::cli_ds_rg},
    {"cli_vl_limite_disponivel", &TClienteBean::cli_vl_limite_disponivel},
    {"cgccpf", &TClienteBean::cli_ds_cnpj_cpf},
    {"codpra", &TClienteBean::pra_ds_referencia},
    {"ativo", &TClienteBean::cli_ds_ativo},
    {"cli_vl_limite_disponivel_litro", &TClienteBean::cli_vl_limite_disponivel_litro},
    {"dtsuspen", &TClienteBean::cli_dt_suspensao},
    {"motsuspen", &TClienteBean::cli_ds_movito_suspensao},
    {"cli_fl_exige_centro_custo", &TClienteBean::cli_fl_exige_centro_custo},
    {"ccfcodigo", &TClienteBean::ccf_cd_codigo},
    {"avisofrentista", &TClienteBean::cli_ds_aviso_frentista},
    {"cun_vl_saldo_pre_pago", &TClienteBean::cun_vl_saldo_pre_pago},
    {"cli_fl_cliente_identificado", &TClienteBean::cli_fl_cliente_identificado},
    {"vallimc", &TClienteBean::cli_vl_limite},
    {"vallimc_litros", &TClienteBean::cli_vl_limite_litro},
    {"exigeplaca", &TClienteBean::cli_fl_exige_placa},
    {"exigekm", &TClienteBean::cli_fl_exige_km},
    {"exigeordem", &TClienteBean::cli_fl_exige_ordem},
    {"senha_obrigatoria", &TClienteBean::cli_fl_senha_obrigatoria},
    {"cli_cd_documento_emissao", &TClienteBean::cli_cd_documento_emissao},
    {"requercartao", &TClienteBean::cli_fl_exige_cartao},
    {"cli_fl_venda_como_despesa", &TClienteBean::cli_fl_venda_como_despesa},
    {"cli_fl_pontuar_motoristas", &TClienteBean::cli_fl_pontuar_motoristas},
    {"pontuacao_acumulada", &TClienteBean::cli_vl_pontuacao_acumulada},
    {"permitecarrosforafrota", &TClienteBean::permitecarrosforafrota},
    {"cli_bl_emite_nfce_identif", &TClienteBean::cli_bl_emite_nfce_identif},
    {"cli_cd_documentos_reinicio", &TClienteBean::cli_cd_documentos_reinicio},
    {"codgrucli", &TClienteBean::CodGrupoCliente},
    {"cli_fl_empenho_obrigatorio", &TClienteBean::cli_fl_empenho_obrigatorio},
    {"contato", &TClienteBean::cli_ds_contato},
    {"cli_bl_vei_exige_qrcode", &TClienteBean::cli_bl_vei_exige_qrcode},
    {"cli_cd_quant_prod_distintos", &TClienteBean::cli_cd_quant_prod_distintos},
    {"cli_bl_exibir_saldo_pre_pago", &TClienteBean::cli_bl_exibir_saldo_pre_pago},
    {"exigeassinatura", &TClienteBean::cli_bl_vei_exige_assdigital},
    {"dtnasc", &TClienteBean::cli_dt_nascimento},
    {"dtinclu", &TClienteBean::cli_dt_inclusao},
    {"emitenota", &TClienteBean::cli_ds_emite_nota},
    {"permite_emprestimo", &TClienteBean::cli_fl_permite_emprestimo},
    {"participa_premiacao", &TClienteBean::cli_fl_participa_premiacao},
    {"acumulado", &TClienteBean::cli_cd_acumulado},
    {"usacreditoicms", &TClienteBean::cli_fl_usacreditoicms},
    {"rec_inf_email", &TClienteBean::cli_fl_rec_inf_email},
    {"codigopais", &TClienteBean::cli_cd_codigopais},
    {"cli_ds_md5", &TClienteBean::cli_ds_md5},
    {"cli_fl_nota_simples_fatu_auto", &TClienteBean::cli_fl_nota_simples_fatu_auto},
    {"cli_fl_segunda_via_promissoria", &TClienteBean::cli_fl_segunda_via_promissoria},
    {"diasuspen", &TClienteBean::cli_cd_dia_suspen},
    {"diasbloqautomatico", &TClienteBean::cli_cd_dias_bloqautomatico},
    {"cli_pessoa_a", &TClienteBean::cli_ds_pessoa_a},
    {"cli_fl_agrupar_itens_nfe", &TClienteBean::cli_fl_agrupar_itens_nfe},
    {"cli_fl_destaca_acresc_desconto", &TClienteBean::cli_fl_destaca_acresc_desconto},
    {"cli_ds_obs_promissoria", &TClienteBean::cli_ds_obs_promissoria},
    {"cli_cd_plano_conta_gerencial", &TClienteBean::cli_cd_plano_conta_gerencial},
    {"cli_bl_vende_abaixo_custo", &TClienteBean::cli_bl_vende_abaixo_custo},
    {"cli_bl_nfe_preco_custo", &TClienteBean::cli_bl_nfe_preco_custo},
    {"cli_bl_carta_frete_fin_venda", &TClienteBean::cli_bl_carta_frete_fin_venda},
    {"cli_bl_descontar_irrf_nfe_saida", &TClienteBean::cli_bl_descontar_irrf_nfe_saida},
    {"cli_cd_regra_preco", &TClienteBean::cli_cd_regra_preco},
    {"cli_bl_mot_exige_motorista", &TClienteBean::cli_bl_mot_exige_motorista},
    {"cli_bl_emite_nfe_op_externa", &TClienteBean::cli_bl_emite_nfe_op_externa},
    {"cun_vl_limite_reais", &TClienteBean::cun_vl_limite_reais},
    {"cun_vl_limite_reais_disponivel", &TClienteBean::cun_vl_limite_reais_disponivel},
    {"cli_bl_limite_filial", &TClienteBean::cli_bl_limite_filial},
    {"cli_bl_vei_exige_foto", &TClienteBean::cli_bl_vei_exige_foto},
    {"cli_bl_exige_ordem", &TClienteBean::cli_bl_exige_ordem},
    {"cli_fl_usa_frota", &TClienteBean::cli_fl_usa_frota},
};

// Joins the names with commas and no trailing one, giving "cli_cod_a,idt,bairro,..." for the
// SELECT of rawLookups().
std::string columnList() {
    std::string list;
    for (const auto& c : kColumns) {
        if (!list.empty()) list += ",";
        list += c.name;
    }
    return list;
}

// A value of the column's type for customer `i`: every column filled, codes of the site width.
std::string filler(const std::string& column, const std::string& type, int width) {
    // The result is an SQL expression over i, the alias of generate_series in the insert, not a
    // finished value. Columns with a special rule are tested by name first, since the type tests
    // below would otherwise catch them.
    if (column == "idt") return "i";
    // Gives the same text as code(): customer 42 is stored as '000042'.
    if (column == "cli_cod_a") return "lpad(i::text, " + std::to_string(kCodeWidth) + ", '0')";
    // Refers to the chart of accounts, which the bench leaves empty.
    if (column == "cli_cd_plano_conta_gerencial") return "null";
    // The remainder keeps the value within smallint, whose maximum of 32767 is below the 50000
    // that i reaches.
    if (type == "integer" || type == "smallint") return "i % 1000";
    if (type == "numeric") return "i * 1.25";
    if (type == "boolean") return "i % 2 = 0";
    // Adding an integer to a date adds days, so the values run from 2000-01-01 to 2008-03-18 and
    // then repeat.
    if (type == "date") return "date '2000-01-01' + i % 3000";
    // Matched by prefix because information_schema spells the type out, as in "timestamp without
    // time zone". Customer 25 gets 1980-01-02 01:00.
    if (type.starts_with("timestamp")) return "timestamp '1980-01-01' + i * interval '1 hour'";
    // An md5 text has 32 characters, so a narrower column gets its first characters and a wider
    // one gets all 32. Width 0 stands for a column without a declared length and falls through to
    // the whole text.
    if (width > 0) return "left(md5(i::text), " + std::to_string(width) + ")";
    return "md5(i::text)";
}

// The site schema the service builds, 50 000 customers, and the indexes a lookup per row needs
// (both sides read through the same ones).
struct Session {
    Session() {
        conn = siteDatabase("customers_bench");
        // The columns come from the catalogue rather than from kColumns, so that those the record
        // does not read are filled too. The coalesce turns the null length of non-character types
        // into the 0 that filler() expects.
        const auto shape = conn.exec(
            "select column_name, data_type, coalesce(character_maximum_length, 0) "
            "from information_schema.columns where table_name = 'clientes'");
        std::string names;
        std::string values;
        for (int r = 0; r < shape.rows(); ++r) {
            // The comma operator puts both appends under the one condition, which keeps the names
            // and the values in step.
            if (!names.empty()) names += ",", values += ",";
            names += shape.getText(r, 0);
            values += filler(shape.getText(r, 0), shape.getText(r, 1), shape.getInt32(r, 2));
        }
        // A single INSERT ... SELECT creates the rows on the server, with idt running from 1 to
        // kCustomers without gaps, the range customer() draws from.
        conn.exec("insert into clientes (" + names + ") select " + values +
                  " from generate_series(1, " + std::to_string(kCustomers) + ") as i");
        conn.exec("create index clientes_bench_idt on clientes (idt)");
        conn.exec("create index clientes_bench_cod on clientes (cli_cod_a)");
        // Gives the planner current statistics after the bulk insert, so that its plans rest on
        // the real size of the table. VACUUM cannot run inside a transaction block, so the
        // connection must not have one open here.
        conn.exec("vacuum analyze clientes");
        model::registerCustomerEntities(persistence::EntityRegistry::global());
    }
    // Both sides use this one connection: rawLookups() through its PGconn, daoLookups() as the
    // connection of its local context.
    db::Connection conn;
};

// The database is built on the first call and reused by the later benchmarks. Callers fetch the
// session before their timed section, so the set-up never counts as lookup time.
Session& session() {
    static Session s;
    return s;
}

// Expects the year first, as in "2000-01-02 03:04:05". For a plain date sscanf stops after three
// fields and the time parts keep the values DateTimeParts starts with; fractions of a second are
// not read.
double when(const char* text) {
    DateTimeParts parts;
    std::sscanf(text, "%d-%d-%d %d:%d:%d", &parts.year, &parts.month, &parts.day, &parts.hour,
                &parts.minute, &parts.second);
    return encodeDateTime(parts);
}

// What a hand-written reader does with the row: each column into its member, the two flags
// through their setters.
void rawRead(PGresult* r, TClienteBean& c) {
    int col = 0;
    for (const auto& column : kColumns) {
        const bool null = PQgetisnull(r, 0, col);
        const char* v = PQgetvalue(r, 0, col);
        const int n = PQgetlength(r, 0, col);
        // The visit calls the lambda with the member pointer held by the entry, and the if
        // constexpr chain compiles just the conversion that fits that member's type.
        std::visit(
            [&](auto member) {
                using M = std::remove_reference_t<decltype(c.*member)>;
                // Leaves only the lambda, so the member keeps its initial value and the column
                // counter below still advances.
                if (null) return;
                if constexpr (std::is_same_v<M, std::string>) {
                    // Copies the bytes, because the pointer from PQgetvalue belongs to the result,
                    // which rawLookups() clears right after the read.
                    c.*member = std::string(v, n);
                } else if constexpr (std::is_same_v<M, bool>) {
                    // In text format PostgreSQL sends a boolean as "t" or "f".
                    c.*member = v[0] == 't';
                } else if constexpr (std::is_same_v<M, TDate> || std::is_same_v<M, TDateTime>) {
                    c.*member = M(when(v));
                } else {
                    // Handles the integer and double members alike, reading the text in place
                    // without a locale or a temporary string.
                    std::from_chars(v, v + n, c.*member);
                }
            },
            column.member);
        ++col;
    }
    // Must follow the loop, since the setters are handed the values it has just stored. They also
    // run when the column was null, then with the member's initial value.
    c.setCliFlClienteIdentificado(std::move(c.cli_fl_cliente_identificado));
    c.setPermitecarrosforafrota(std::move(c.permitecarrosforafrota));
}

// The customer each lookup asks for: every customer twice.
int customer(int lookup) { return lookup % kCustomers + 1; }

// Pads with zeros on the left: 42 becomes "000042". The id may have at most kCodeWidth digits,
// because the subtraction is unsigned and would wrap round for a longer one.
std::string code(int id) {
    std::string t = std::to_string(id);
    return std::string(kCodeWidth - t.size(), '0') + t;
}

// Filled by the log callback of daoLookups(), which adds up the text lengths, and set back to zero
// after each iteration so that one benchmark's bytes do not reach the next.
std::size_t loggedBytes = 0;

// The checksum uses the rows read, so the work cannot be optimised away, and lets the two sides be
// compared. With 50000 customers each read twice it is 50000 * 50001 = 2500050000, which is too
// large for 32 bits, hence the 64-bit sum.
void finish(benchmark::State& state, double seconds, std::int64_t checksum) {
    state.SetIterationTime(seconds);
    state.counters["ops_per_s"] = kLookups / seconds;
    state.counters["checksum"] = static_cast<double>(checksum);
}

// The parameter where is just a column name, to which " = $1" is added. The key is the zero-padded
// code when byCode is set and the plain number otherwise, and it has to suit that column.
void rawLookups(benchmark::State& state, const char* name, const std::string& where,
                bool byCode) {
    auto& s = session();
    PGconn* pg = s.conn.get();
    const std::string sql = "SELECT " + columnList() + " FROM CLIENTES WHERE " + where + " = $1";
    // Prepared once, outside the timing. With no parameter types given, the server infers the type
    // of $1 from the column it is compared with, so both kinds of key can be sent as text.
    PGresult* p = PQprepare(pg, name, sql.c_str(), 1, nullptr);
    check(p, "prepare");
    PQclear(p);
    for (auto _ : state) {
        std::int64_t sum = 0;
        const double seconds = timed([&] {
            for (int i = 0; i < kLookups; ++i) {
                const int id = customer(i);
                // Built inside the timed section, as the data access side also makes its key
                // there. The string must outlive the call below, which receives only a pointer to
                // its characters.
                const std::string key = byCode ? code(id) : std::to_string(id);
                const char* values[] = {key.c_str()};
                // The null lengths and formats mean a zero-terminated text parameter, and the
                // final 0 asks for text results, the form rawRead() parses.
                PGresult* r = PQexecPrepared(pg, name, 1, values, nullptr, nullptr, 0);
                check(r, "select");
                // A fresh record for each lookup, because rawRead() skips null columns and a
                // reused one would keep the previous customer's values there.
                TClienteBean c;
                if (PQntuples(r) > 0) rawRead(r, c);
                sum += c.cli_cd_cliente;
                PQclear(r);
            }
        });
        finish(state, seconds, sum);
    }
    // Statement names last as long as the connection, which the session keeps open, so without
    // this a second run of the same benchmark would fail to prepare.
    p = PQexec(pg, (std::string("DEALLOCATE ") + name).c_str());
    PQclear(p);
}

// Lookup takes a customer number and returns something pointer-like to the record. The result is
// dereferenced without a test, so each number asked for must exist in the table.
template <class Lookup>
void daoLookups(benchmark::State& state, Lookup lookup) {
    auto& s = session();
    // Makes the session's connection the local context for the calls below and must live until the
    // loop ends. The callback only counts the logged text and writes it nowhere.
    persistence::ScopedLocalContext context(
        s.conn, [](std::string_view text) { loggedBytes += text.size(); });
    for (auto _ : state) {
        std::int64_t sum = 0;
        const double seconds = timed([&] {
            for (int i = 0; i < kLookups; ++i) sum += lookup(customer(i))->cli_cd_cliente;
        });
        finish(state, seconds, sum);
        // Read before the reset below, this gives the average length of log text per lookup.
        state.counters["log_bytes_per_op"] = static_cast<double>(loggedBytes) / kLookups;
        loggedBytes = 0;
    }
}

void BM_RawIdt(benchmark::State& state) { rawLookups(state, "raw_idt", "IDT", false); }

void BM_RetornaClienteIdt(benchmark::State& state) {
    daoLookups(state, [](int id) { return TClienteBeanDao::RetornaClienteIdt(id); });
}

void BM_RawReferencia(benchmark::State& state) {
    rawLookups(state, "raw_referencia", "cli_cod_a", true);
}

// The code is built in the lambda, so its cost falls within the timing, as on the raw side.
void BM_ReadReferencia(benchmark::State& state) {
    daoLookups(state, [](int id) { return TClienteBeanDao::readReferencia(code(id)); });
}

// One iteration is enough because it already performs kLookups lookups. Manual time makes the
// report use the seconds passed to finish(), leaving out the preparation of the statement.
BENCHMARK(BM_RawIdt)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RetornaClienteIdt)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawReferencia)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadReferencia)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace talvery::bench

BENCHMARK_MAIN();
