// The sale documents of 1 000 pending sales (5 items, one of them a fueling, and a cash, a card
// and a note payment each) built by MontaDocumentoVenda and written as JSON text, against raw
// libpq prepared statements fetching the same rows, one statement per lookup, in the same run,
// on the tests' throw-away cluster with the site schema and 20 000 sent sales beside them.
// Each case runs without and with indexes on the reads by sale code (formaspagrecebida.pedido,
// cartes.docu) and by product code (produtos.codpro), which the site schema lacks
// (financeiro.docu is indexed by the base schema); a third level adds one on
// formaspagrecebida.id, which the card rows join on, to show where the rest of the time goes.
// The data access's figure includes the class-word translation, the log of every statement and
// the JSON. Counters: documents per second and statements per sale (ours counted by the server,
// the reference by its loop). Goal: at least 0.5 of the reference rate.
#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench_size.hpp"
#include "app/aplicacao.hpp"
#include "framework/persistence/local_context.hpp"
#include "framework/persistence/registry.hpp"
#include "json/json.hpp"
#include "model/fuel/abastecimento_dao.hpp"
#include "model/sales/venda_dao.hpp"
#include "raw_libpq.hpp"
#include "service/dm_principal.hpp"
#include "service/empresa/empresa.hpp"
#include "service/schema/script_lists.hpp"
#include "site_database.hpp"
#include "sync/sales/documento_venda.hpp"

namespace talvery::bench {

namespace {

// Both counts must stay defined above kSeed, because the globals of one source file are
// initialized in order of definition and kSeed pastes these numbers into its SQL text.
const int kSales = sized(1'000, 20);
const int kSentSales = sized(20'000, 200);
// The seed's SQL also writes this 5 by hand: (1 + (g - 1) / 5) puts items 6 to 10 under sale 2,
// and g % 5 = 0 gives the fueling to the last item of each sale. Changing the constant alone would
// spread the items wrongly.
constexpr int kItemsPerSale = 5;
constexpr const char* kDatabase = "sale_document_bench";
// Handed to the data access by Session and to the raw "violated" statement as its second
// parameter, so both sides hash the same text.
constexpr const char* kSalt = "sal-do-bench";

// Pending sales are codes 1..kSales; sent ones follow. Half the pending sales are NFC-e sales.
const std::string kSeed = R"(
insert into empresa (idt) values (1);
insert into ecf (idecf, ecfordem, ecfserie, ecfmarca, ecfmodelo, idt) values
  (3, '001', 'ECF-1', 'M', 'M', 703), (10, 'NFC', 'NFCE', 'NFCE', 'NFCE', 765);
insert into fechacaixa (cai_cd_caixa, dtmov, turno, codpdv, idt) values
  (1, '2026-04-06', '1', '001', 801);
insert into clientes (cli_cod_a, idt, cgccpf) select lpad(g::text, 5, '0'), 500 + g, g::text
  from generate_series(1, 200) g;
insert into funcionarios (matr, idt) select lpad(g::text, 5, '0'), 600 + g
  from generate_series(1, 20) g;
insert into produtos (codpro, idt) select lpad(g::text, 5, '0'), 3000 + g
  from generate_series(1, 2000) g;
insert into bombas (codbom, idt) select lpad(g::text, 2, '0'), 400 + g from generate_series(1, 12) g;
insert into tanques (codtan, idt) select lpad(g::text, 2, '0'), 450 + g from generate_series(1, 4) g;
insert into prazos (codpra, idt, tpprazo) values ('001', 901, 'DINHEIRO'),
  ('002', 902, 'CARTÃO CREDITO'), ('003', 903, 'NOTAS');
insert into administradora (codadm, idt) values ('01', 611);
insert into pedido (codi, ven_ds_modelo, idecf, cupom, dtem, turno, pdv, clie, vendedor,
                    valortotal, formapg, integracaoweb, ven_fl_pedido_finalizado, hsmov,
                    ven_ts_venda)
  select lpad(g::text, 8, '0'), case when g % 2 = 0 then '65' else '02' end, 3, g::text,
         '2026-04-06', '1', '001', lpad((1 + g % 200)::text, 5, '0'),
         lpad((1 + g % 20)::text, 5, '0'), 100, '001',
         case when g <= )" +
                          std::to_string(kSales) +
                          R"( then 'N' else 'S' end, 'S', '10:00:00', '2026-04-06 10:00:00'
  from generate_series(1, )" +
                          std::to_string(kSales + kSentSales) + R"() g;
insert into abastecimentos (controle, bomba, tanque, idfrentista, litros, total, pu, data, hora)
  select g, lpad((1 + g % 12)::text, 2, '0'), lpad((1 + g % 4)::text, 2, '0'),
         lpad((1 + g % 20)::text, 5, '0'), 10, 57.9, 5.79, '2026-04-06', '10:00:00'
  from generate_series(1, )" +
                          std::to_string(kSales) + R"() g;
insert into cripto (cri_id_registro, cri_ds_md5) select g, md5(g::text)
  from generate_series(1, )" +
                          std::to_string(kSales) + R"() g;
-- Item 5 of each sale sells its fueling; every 5th item lacks its PIS value.
insert into itemped (vei_cd_itemped, pedido, codpec, quant, preco, valitem, pespecial, idabast,
    vei_vl_base_calc_icms, vei_vl_icms, vei_vl_base_calc_pis, vei_vl_pr_pis, vei_vl_pis,
    vei_vl_base_calc_cofins, vei_vl_pr_cofins, vei_vl_cofins)
  select g, lpad((1 + (g - 1) / 5)::text, 8, '0'), lpad((1 + g % 2000)::text, 5, '0'), 1, 4.5,
         4.5, 'N', case when g % 5 = 0 then 1 + (g - 1) / 5 end, 4.5, 0.81, 4.5, 1.65,
         case when g % 7 <> 0 then 0.07 end, 4.5, 7.6, 0.34
  from generate_series(1, )" +
                          std::to_string(kSales * kItemsPerSale) + R"() g;
-- Cash and card rows of every sale, pending and sent; a note of 30 each.
insert into formaspagrecebida (id, nomeforma, valor, pedido, codpra, codadm)
  select 2 * g - 1, 'DINHEIRO', 50, lpad(g::text, 8, '0'), '001', null
  from generate_series(1, )" +
                          std::to_string(kSales + kSentSales) + R"() g
  union all
  select 2 * g, 'CARTAO CREDITO', 20, lpad(g::text, 8, '0'), '002', '01'
  from generate_series(1, )" +
                          std::to_string(kSales + kSentSales) + R"() g;
insert into cartes (controle, docu, valor, bompa, codadm, car_cd_venda_prazo)
  select g, lpad(g::text, 8, '0'), 20, '2026-05-06', '01', 2 * g
  from generate_series(1, )" +
                          std::to_string(kSales + kSentSales) + R"() g;
insert into financeiro (codi, docu, clie, prazo, valor, dtvc)
  select g, lpad(g::text, 8, '0'), lpad((1 + g % 200)::text, 5, '0'), '003', 30, '2026-05-06'
  from generate_series(1, )" +
                          std::to_string(kSales + kSentSales) + R"() g;
)";

// Each index name here must also stand in kDropIndexes. A name missing there would survive into a
// later run at level 0.
constexpr const char* kIndexes[] = {
    "create index if not exists bench_formaspagrecebida_pedido on formaspagrecebida (pedido)",
    "create index if not exists bench_cartes_docu on cartes (docu)",
    "create index if not exists bench_produtos_codpro on produtos (codpro)"};
// Beyond them: the card rows' join on their payment row's id, which has no key either.
constexpr const char* kIndexPaymentRowId =
    "create index if not exists bench_formaspagrecebida_id on formaspagrecebida (id)";
// Names the indexes of all levels, and "if exists" lets it run on a database that has none of them
// yet.
constexpr const char* kDropIndexes =
    "drop index if exists bench_formaspagrecebida_pedido, bench_cartes_docu,"
    " bench_produtos_codpro, bench_formaspagrecebida_id";

// The key format the seed gives pedido.codi and the columns that refer to it: sale 7 becomes
// "00000007".
std::string code(int sale) { return padded(sale, 8); }

// The state both sides share: one seeded database reached over two connections. `conn` does the
// setup, the index changes, the counter reads and the raw case, while dmp->Conect carries the data
// access. Keeping them apart lets the commit counter be read without sending extra queries over
// the connection being measured.
struct Session {
    Session() {
        conn = siteDatabase(kDatabase);
        conn.exec(std::string(schema::siteAdditions()));
        conn.exec(kSeed);
        // Sent by itself because PostgreSQL refuses VACUUM inside a transaction block, and several
        // commands in one string count as one. Running it after the seed gives the planner
        // statistics on the loaded rows.
        conn.exec("vacuum analyze");
        // Done before the first read, since the data access queries name classes such as TVenda
        // instead of tables.
        app::registrarEntidades(persistence::EntityRegistry::global());
        model::TAbastecimentoDao::definirSalIntegridade([] { return std::string(kSalt); });
        // mkdtemp overwrites the trailing XXXXXX in place with a unique suffix, so it needs a
        // writable buffer and not a literal. It returns null on failure, which stops the run.
        std::string dir = "/tmp/talvery-sale-document-bench-XXXXXX";
        if (!mkdtemp(dir.data())) std::abort();
        root = dir;
        dmp = std::make_unique<service::Tdmp>(service::Paths(root));
        dmp->Conect = db::Connection(test::PostgresCluster::instance().params(kDatabase));
        dmp->isPostgresSql = true;
    }
    ~Session() {
        // The service object was given paths under `root`, so it goes first and the directory is
        // removed after it. The error_code overload keeps a failed removal from throwing out of
        // the destructor.
        dmp.reset();
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    // 0: the site schema as it is; 1: with the three indexes; 2: also the payment row's id.
    void indexes(std::int64_t level) {
        // Starting from no bench index makes the result independent of the level before: going
        // from 2 back to 0 leaves none of the four in place.
        conn.exec(kDropIndexes);
        // The levels add up: level 2 passes this test as well and so gets all four indexes.
        if (level >= 1) {
            for (const char* sql : kIndexes) conn.exec(sql);
        }
        if (level >= 2) conn.exec(kIndexPaymentRowId);
        // The three tables whose indexes change are analyzed again at each level, before either
        // side prepares or runs a query on them.
        conn.exec("analyze formaspagrecebida; analyze cartes; analyze produtos");
    }
    // The statements the server has committed in this database (each of ours runs alone).
    long long committed() {
        // Drops statistics values this session may have cached, so the select below reads the
        // current counter. The counter holds transactions, not statements: two statements inside
        // one explicit transaction would add just 1.
        conn.exec("select pg_stat_clear_snapshot()");
        return conn
            .exec(
                "select xact_commit from pg_stat_database"
                " where datname = current_database()")
            .getInt64(0, 0);
    }

    db::Connection conn;
    std::filesystem::path root;
    // Held by pointer so that the destructor can end it before the directory goes, ahead of the
    // normal order of member destruction.
    std::unique_ptr<service::Tdmp> dmp;
};

// Built on the first call, which both cases make before their timed part, so creating and seeding
// the database stays out of the figures. Later calls return the same object, and it is destroyed
// at program exit.
Session& session() {
    static Session s;
    return s;
}

// Both sides count the items, payment objects and cash rows they met; the counts must agree.
struct Counts {
    std::size_t items = 0;
    std::size_t payments = 0;
    // Compares both members, so equal items with differing payments still count as a disagreement.
    bool operator==(const Counts&) const = default;
};
// Written by each side at the end of its pass and compared in BM_Agree. Zero items means that the
// side has not run.
Counts daoCounts;
Counts rawCounts;

// Turns one pass over kSales sales into the reported figures. With 1,000 sales, 2 seconds and
// 56,000 statements it reports 500 documents per second and 56 statements per sale.
// SetIterationTime is required because the cases are registered with UseManualTime.
void finish(benchmark::State& state, double seconds, double statements) {
    state.SetIterationTime(seconds);
    state.counters["documents_per_s"] = kSales / seconds;
    state.counters["statements_per_sale"] = statements / kSales;
}

// Loads the pending sales first, then times only building and writing their documents. The raw
// case likewise starts from known sale codes, so reading the list of sales is charged to neither
// side.
void BM_Dao(benchmark::State& state) {
    auto& s = session();
    s.indexes(state.range(0));
    service::Tdmp& dmp = *s.dmp;
    // Readers such as readList take no connection argument; they work under this context, which
    // must therefore live through the whole loop. The callback passes the log text on to dmp.
    persistence::ScopedLocalContext context(dmp.Conect,
                                            [&dmp](std::string_view t) { dmp.logRetorno(t); });
    const service::TEmpresa empresa;
    for (auto _ : state) {
        auto vendas = model::TVendaDao::readList(
            "select * from TVenda where TVenda.ven_fl_tipo = 'N' order by "
            "TVenda.ven_ds_referencia");
        // The rates divide by kSales, so a list of another length would give false figures without
        // any other sign.
        if (vendas.size() != static_cast<std::size_t>(kSales)) std::abort();
        // Ours alone on the database while it runs; the flush makes the server count it now.
        dmp.Conect.exec("select pg_stat_force_next_flush()");
        // The flush statement just above has already been counted in this reading, so it does not
        // enter the difference taken after the run.
        const long long before = s.committed();
        Counts counts;
        std::size_t bytes = 0;
        const double seconds = timed([&] {
            for (auto& venda : vendas) {
                const json::Value documento = sync::MontaDocumentoVenda(dmp, *venda, empresa);
                // Taking the size of the written text puts the JSON serialization inside the timed
                // part and feeds the kb_per_document counter.
                bytes += json::write(documento).size();
                // The results of find are dereferenced directly, so each document has to contain
                // ITENS, PAG and VEP, even if they are empty.
                counts.items += documento.find("ITENS")->size();
                // The raw side adds up note, card and cash rows instead, so the two arrays
                // together must hold one entry for each of those. The seed gives three per sale.
                counts.payments += documento.find("PAG")->size() + documento.find("VEP")->size();
            }
        });
        dmp.Conect.exec("select pg_stat_force_next_flush()");
        // The second flush is itself one committed statement, hence the 1 taken off. If the run
        // sends 56,000 statements, the counter grows by 56,001.
        const long long statements = s.committed() - before - 1;
        daoCounts = counts;
        finish(state, seconds, static_cast<double>(statements));
        state.counters["kb_per_document"] = bytes / 1024.0 / kSales;
    }
}

// One prepared statement per lookup of the document, with the values the rows give.
struct Raw {
    // Prepares the statements once, outside the timed part. The names belong to the connection and
    // not to this object, so a second Raw on the same connection fails until they are deallocated.
    // The benchmark loop refers to them by these strings, and a misspelt one stops the run in
    // check.
    explicit Raw(PGconn* pg) : pg(pg) {
        const auto add = [&](const char* name, const char* sql) { prepare(pg, name, sql); };
        add("ecf_key", "select * from ecf where idecf = $1");
        add("ecf_series", "select * from ecf where ecfserie = $1");
        add("till", "select * from fechacaixa where turno = $1 and codpdv = $2 and dtmov = $3");
        add("customer", "select * from clientes where cli_cod_a = $1");
        add("employee", "select * from funcionarios where matr = $1");
        add("items", "select * from itemped where pedido = $1");
        // Returns the items whose tax values are all present, since one null makes bool_and false
        // and the group is dropped. The seed leaves vei_vl_pis null where the item code divides by
        // 7, so sale 2 with items 6 to 10 gets 6, 8, 9 and 10 back.
        add("taxes",
            "select i.vei_cd_itemped from itemped i where i.vei_cd_itemped in"
            " (select vei_cd_itemped from itemped where pedido = $1) group by i.vei_cd_itemped"
            " having bool_and(vei_vl_base_calc_icms is not null and vei_vl_icms is not null"
            " and vei_vl_base_calc_pis is not null and vei_vl_pr_pis is not null"
            " and vei_vl_pis is not null and vei_vl_base_calc_cofins is not null"
            " and vei_vl_pr_cofins is not null and vei_vl_cofins is not null)");
        add("product", "select * from produtos where codpro = $1");
        add("vouchers", "select * from venda_item_voucher where viv_cd_venda_item = $1");
        add("variables", "select * from venda_item_variavel where viv_cd_venda_item = $1");
        // A null table number fails the comparison just as 0 does, so an item without a table
        // gives no row.
        add("table",
            "select vei_cd_mesa from itemped where vei_cd_itemped = $1 and vei_cd_mesa > 0");
        add("fueling", "select * from abastecimentos where controle = $1");
        add("nozzle", "select * from bombas where codbom = $1");
        add("tank", "select * from tanques where codtan = $1");
        // Hashes the row's JSON without its null columns, followed by the salt in $2, and compares
        // that with the stored hash. Dropping the nulls means that a column holding null does not
        // influence the hash.
        add("violated",
            "select (c.cri_ds_md5 <> md5(json_strip_nulls(to_json(a))::text || $2)) as violado"
            " from cripto c inner join abastecimentos a on c.cri_id_registro = a.controle"
            " where a.controle = $1");
        // Folds financeiro rows that agree in all grouping columns into one note, with their sum,
        // earliest due date and row count. Two such rows of 15 would give one note of 30 with
        // parcelas 2; the seed's single row gives 30 and 1.
        add("notes",
            "select f.clie, f.prazo, min(f.dtvc) as dtvc, min(f.codi) as codi,"
            " cast(sum(f.valor) as numeric(18,2)) as valor, count(*) as parcelas, c.idt"
            " from financeiro f left join clientes c on c.cli_cod_a = f.clie where f.docu = $1"
            " group by f.clie, f.cupom, f.docu, f.matricula, f.movto, f.numdocto, f.pdv,"
            " f.prazo, f.turno, f.tipo, f.idcfrota, f.filial, f.fin_cd_tipocf, f.nota_base64,"
            " f.not_ds_assinatura_base64, f.ncf_ds_numero_documento,"
            " f.not_cd_cliente_embarcacao, f.not_ds_rod_sindicato, f.not_ds_rod_seap, c.idt"
            " order by min(f.codi)");
        add("pre_paid_term", "select count(*) from prazos where codpra = $1 and tpprazo = 'PRE'");
        add("term_idt", "select idt from prazos t where t.idt is not null and t.codpra = $1");
        // "is distinct from" keeps terms whose tpprazo is null, which a plain <> would drop. The
        // coalesce does the same for notes with a null boat code.
        add("instalments",
            "select count(*) from financeiro f inner join prazos p on p.codpra = f.prazo"
            " where f.docu = $1 and p.tpprazo is distinct from 'PRE'"
            " and coalesce(f.not_cd_cliente_embarcacao, 0) = 0");
        // The left join keeps a card row that has no payment row. Below level 2 the bench adds no
        // index for f.id, and with 21,000 sales the seed puts 42,000 rows in that table.
        add("cards",
            "select c.*, f.vep_cd_parcelas, f.codpra from cartes c left join formaspagrecebida f"
            " on f.id = c.car_cd_venda_prazo where c.docu = $1 order by c.controle");
        add("administrator_idt",
            "select idt from administradora t where t.idt is not null and t.codadm = $1");
        add("cheques", "select * from cheques where docu = $1 order by controle");
        // Here docu is compared as an integer, so the loop sends the plain number and not the
        // padded code. The coalesce covers a letter whose customer is not found.
        add("letters",
            "select c.*, coalesce(cl.idt, 0) from carta c left join clientes cl"
            " on cl.cli_cod_a = c.clie where c.docu = cast($1 as integer) order by c.codi");
        add("vouchers_used", "select * from creditoscliente where pedidousado = $1");
        add("pre_paid",
            "select f.data, p.idt, sum(f.valor) from formaspagrecebida f inner join prazos p"
            " on p.codpra = f.codpra where f.pedido = $1 and p.tpprazo = 'PRE'"
            " group by f.data, p.idt");
        add("change_cheques", "select * from chequesd where docu = $1 order by controle");
        add("transfers", "select * from transferencia_bancaria where ven_ds_referencia = $1");
        // The seeded card payment, 'CARTAO CREDITO', matches neither name test, so each sale
        // yields just its cash row.
        add("cash_rows",
            "select * from formaspagrecebida where pedido = $1 and nomeforma <> 'TROCO'"
            " and (nomeforma = 'DINHEIRO' or nomeforma like '%PONTOS%') order by id");
        add("term", "select * from prazos where codpra = $1");
        add("commitment",
            "select pde_cd_nota_empenho from pedido_empenho where pde_codi_pedido = $1"
            " order by pde_cd_pedido_empenho limit 1");
        add("cost_centre", "select * from venda_centro_custo where vcc_ds_pedido = $1");
        add("driver", "select * from venda_motorista where vmo_ds_pedido = $1");
        // Gives a row only if the address has a non-empty document number that differs from the
        // customer's. A null on either side also drops the row.
        add("address",
            "select e.* from pedido_endereco e inner join pedido p on p.codi = e.pee_ds_pedido"
            " inner join clientes c on p.clie = c.cli_cod_a where e.pee_ds_pedido = $1"
            " and e.pee_ds_cnpj_cpf <> '' and e.pee_ds_cnpj_cpf <> c.cgccpf");
        add("registration",
            "select sre_ds_app, sre_ds_versao from sistema_registro"
            " where sre_cd_registro = $1");
        add("values", "select * from venda_valor where vvl_ds_pedido = $1");
        add("coupons", "select * from venda_cupom where vdc_ds_pedido = $1");
        add("kits",
            "select vei_ds_id_kit, vei_cd_produto_info, sum(vei_vl_quantidade_info) from itemped"
            " where pedido = $1 and vei_ds_id_kit is not null"
            " group by vei_ds_id_kit, vei_cd_produto_info having sum(vei_vl_quantidade_info) > 0");
        add("fuel_app", "select * from venda_abasteceai where vab_ds_venda_referencia = $1");
        add("boat",
            "select not_cd_cliente_embarcacao, not_ds_rod_sindicato, not_ds_rod_seap,"
            " not_vl_litragem, not_vl_valor_litro, valor from financeiro where docu = $1"
            " and coalesce(not_cd_cliente_embarcacao, 0) > 0 order by codi limit 1");
    }

    // The rows of one statement, converted as a hand-written reader would.
    std::vector<RawRow> rows(const char* name, const std::vector<std::optional<std::string>>& v) {
        // Converts all columns even where the caller ignores the result, so the reference pays for
        // reading the values as well as for the query.
        PGresult* r = runPrepared(pg, name, v);
        auto out = rawRows(r);
        lastColumns.clear();
        // The names are copied into strings before PQclear, which frees the memory PQfname points
        // to.
        for (int c = 0; c < PQnfields(r); ++c) lastColumns.emplace_back(PQfname(r, c));
        PQclear(r);
        ++statements;
        return out;
    }
    // Looks the name up in the result of the latest rows() call, so positions must be taken before
    // the next statement runs. An absent name stops the run.
    std::size_t column(const char* name) const {
        for (std::size_t c = 0; c < lastColumns.size(); ++c) {
            if (lastColumns[c] == name) return c;
        }
        std::abort();
    }

    // Borrowed from the session's connection and not closed here.
    PGconn* pg;
    std::vector<std::string> lastColumns;
    long long statements = 0;
};

// Replays the lookups of the documents one statement at a time. With the seeded data that is 56
// per sale: 6 for the sale, its items and taxes, 20 for the five items, 5 for the fueling, 14
// around the payments, 1 for the cash term and 10 at the end.
void BM_RawLibpq(benchmark::State& state) {
    auto& s = session();
    s.indexes(state.range(0));
    PGconn* pg = s.conn.get();
    // Made after the index change and before the loop, so the preparation is neither timed nor
    // counted.
    Raw raw(pg);
    for (auto _ : state) {
        raw.statements = 0;
        Counts counts;
        const double seconds = timed([&] {
            // Codes 1 to kSales are the sales the seed marks as pending.
            for (int n = 1; n <= kSales; ++n) {
                const std::string sale = code(n);
                // Repeats the seed's formulas for clie and vendedor: sale 200 gives 1 + 0,
                // customer "00001".
                const std::string customer = padded(1 + n % 200, 5);
                const std::string employee = padded(1 + n % 20, 5);
                // The seed gives even sales model '65' and odd ones '02', so half the sales look
                // the ecf row up by series and the other half by key.
                if (n % 2 == 0) {
                    raw.rows("ecf_series", {"NFCE"});
                } else {
                    raw.rows("ecf_key", {"3"});
                }
                raw.rows("till", {"1", "001", "2026-04-06"});
                raw.rows("customer", {customer});
                raw.rows("employee", {employee});

                const auto items = raw.rows("items", {sale});
                // The three positions are taken here because the "taxes" call below replaces the
                // column names that column() searches.
                const std::size_t key = raw.column("vei_cd_itemped");
                const std::size_t product = raw.column("codpec");
                const std::size_t fueling = raw.column("idabast");
                raw.rows("taxes", {sale});
                for (const RawRow& item : items) {
                    // Numbers are kept as double; the cast makes the text "7" instead of
                    // "7.000000", which the server would not accept as an integer.
                    const std::string itemKey = std::to_string(static_cast<int>(item[key].number));
                    raw.rows("product", {item[product].text});
                    raw.rows("vouchers", {itemKey});
                    raw.rows("variables", {itemKey});
                    raw.rows("table", {itemKey});
                    // In the seed four of five items have no idabast and skip the fueling lookups.
                    if (item[fueling].null) continue;
                    const std::string fuelingKey =
                        std::to_string(static_cast<int>(item[fueling].number));
                    const auto f = raw.rows("fueling", {fuelingKey});
                    // The reference points into `f`, which outlives the calls below. at() throws
                    // if the fueling is absent; the seed creates one for each pending sale.
                    const RawRow& row = f.at(0);
                    // The three values are read before the next rows() call, which would change
                    // the names column() looks up.
                    const std::string attendant = row[raw.column("idfrentista")].text;
                    const std::string nozzle = row[raw.column("bomba")].text;
                    const std::string tank = row[raw.column("tanque")].text;
                    raw.rows("employee", {attendant});
                    raw.rows("nozzle", {nozzle});
                    raw.rows("tank", {tank});
                    raw.rows("violated", {fuelingKey, std::string(kSalt)});
                }
                counts.items += items.size();

                const auto notes = raw.rows("notes", {sale});
                // One round of lookups per note, with the term code '003' that the seed gives to
                // every note.
                for (std::size_t i = 0; i < notes.size(); ++i) {
                    raw.rows("pre_paid_term", {"003"});
                    raw.rows("term_idt", {"003"});
                    raw.rows("instalments", {sale});
                }
                const auto cards = raw.rows("cards", {sale});
                for (std::size_t i = 0; i < cards.size(); ++i) {
                    // '002' and '01' are the term and administrator the seed writes on the card
                    // payments.
                    raw.rows("term_idt", {"002"});
                    raw.rows("administrator_idt", {"01"});
                }
                raw.rows("cheques", {sale});
                raw.rows("letters", {std::to_string(n)});
                raw.rows("vouchers_used", {sale});
                raw.rows("pre_paid", {sale});
                raw.rows("change_cheques", {sale});
                raw.rows("transfers", {sale});
                const auto cash = raw.rows("cash_rows", {sale});
                for (std::size_t i = 0; i < cash.size(); ++i) raw.rows("term", {"001"});
                // With the seed this adds 1 + 1 + 1 for each sale, or 3,000 over 1,000 sales.
                counts.payments += notes.size() + cards.size() + cash.size();

                raw.rows("commitment", {sale});
                raw.rows("cost_centre", {sale});
                raw.rows("driver", {sale});
                raw.rows("address", {sale});
                raw.rows("registration", {"0"});
                raw.rows("values", {sale});
                raw.rows("coupons", {sale});
                raw.rows("kits", {sale});
                raw.rows("fuel_app", {sale});
                raw.rows("boat", {sale});
            }
        });
        rawCounts = counts;
        finish(state, seconds, static_cast<double>(raw.statements));
    }
    // The next index level prepares the same names on this connection, and PostgreSQL rejects a
    // name that is already taken.
    PQclear(PQexec(pg, "DEALLOCATE ALL"));
}

// Does no timed work of its own: it compares the counts left by the latest pass of each side and
// stops the run if they differ. A full seed of 1,000 sales gives 5,000 items and 3,000 payments.
void BM_Agree(benchmark::State& state) {
    for (auto _ : state) {
        // With interleaved repetitions one side may not have run yet.
        if (daoCounts.items != 0 && rawCounts.items != 0 && !(daoCounts == rawCounts)) {
            std::fprintf(stderr, "reads differ: %zu/%zu against %zu/%zu\n", daoCounts.items,
                         daoCounts.payments, rawCounts.items, rawCounts.payments);
            std::abort();
        }
    }
    state.counters["items"] = static_cast<double>(daoCounts.items);
    state.counters["payments"] = static_cast<double>(daoCounts.payments);
}

// Argument: the index level of Session::indexes.
BENCHMARK(BM_RawLibpq)->Arg(0)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
// At each level the raw case is registered ahead of this one. One iteration is one pass over all
// pending sales, and the manual time leaves out the index building and the list read.
BENCHMARK(BM_Dao)->Arg(0)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawLibpq)->Arg(1)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Dao)->Arg(1)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawLibpq)->Arg(2)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Dao)->Arg(2)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
// Registered last, because it needs the counts the other cases leave behind.
BENCHMARK(BM_Agree)->Iterations(1);

}  // namespace

}  // namespace talvery::bench

// Expands to main, so it has to stand outside the namespaces.
BENCHMARK_MAIN();
