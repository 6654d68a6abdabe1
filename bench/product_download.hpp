// What the benchmarks of the product download share: the cloud's reply for a product, with its
// barcodes, balances and effective rates; the rows a run of ours stored, read back; and the
// step's statements, in its order, as raw libpq prepared statements.
#pragma once

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/products/produto.hpp"
#include "plain_curl.hpp"
#include "platform/database/connection.hpp"
#include "raw_libpq.hpp"
#include "unsent_quantity.hpp"

namespace talvery::bench::produto {

using Valores = std::vector<std::optional<std::string>>;

// The row counts of one product's lists. They shape the reply, the placeholders of the prepared
// inserts and the totals in checkEndState, so those follow a change made here.
constexpr int kBarcodes = 10;
constexpr int kBalances = 3;
constexpr int kTaxRows = 5;
// The stock each balance and the product carry in the cloud.
constexpr double kCloudStock = 10;

// The padded form used for codproduto and codpro: product 7 is "00007". The balance and tax tables
// take the plain number instead.
inline std::string code(int product) { return padded(product, 5); }

// The product comes first, followed by three lists beside OBJ. The stock is written as a literal
// 10 in both the product and the balances, and has to equal kCloudStock for the end-state check to
// hold.
inline std::string reply(int p) {
    const std::string n = std::to_string(p);
    std::string r = R"({"RET":0,"OBJ":{"pro_cd_produto":)" + n + R"(,"pro_ds_referencia":"0)" +
                    code(p) + R"(","pro_ds_produto":"Produto )" + n +
                    R"(","pro_ds_resumido":"Produto )" + n +
                    R"(","pro_ds_unidade_medida_venda":"UN","pun_vl_preco_venda":12.5,)"
                    R"("pun_vl_quantidade":10,"pro_fl_tipo":"P","pro_fl_desconto":"S",)"
                    R"("pro_ds_ncm":"22021000","pro_ds_md5":"md5-)" +
                    n + R"("},"CODIGO_BARRAS":[)";
    for (int b = 1; b <= kBarcodes; ++b) {
        // Codes are "789", the product and the position, so product 1 has 7891 followed by 1 to
        // 10. They do not collide between products: a final 0 can come only from position 10. The
        // explicit std::string is needed because two character pointers cannot be added.
        r += (b > 1 ? "," : "") + std::string(R"({"pcb_ds_produto_codigo_barra":"789)") + n +
             std::to_string(b) + R"(","pcb_bl_principal":)" + (b == 1 ? "true" : "false") + "}";
    }
    r += R"(],"ESTOQUE":[)";
    for (int s = 1; s <= kBalances; ++s) {
        r += (s > 1 ? "," : "") + std::string(R"({"sle_cd_produto":)") + n +
             R"(,"sle_vl_padrao":1,"sle_vl_estoque":10,"sle_cd_estoque":)" + std::to_string(s) +
             "}";
    }
    r += R"(],"PRODUTO_ALIQ_EFETIVA":[)";
    for (int t = 1; t <= kTaxRows; ++t) {
        // Keys are p * 10 + t, so product 1 has 11 to 15 and product 2 has 21 to 25. They stay
        // distinct while kTaxRows is below 10.
        r += (t > 1 ? "," : "") + std::string(R"({"pae_cd_produto_aliq_efetiva":)") +
             std::to_string(p * 10 + t) + R"(,"pae_cd_produto":)" + n + R"(,"pae_ds_uf":"U)" +
             std::to_string(t) +
             R"(","pae_vl_pr_aliquota_efetiva":18,"pae_vl_pr_reducao_efetiva":0})";
    }
    return r + "]}";
}

// The site schema's indexes of the per-product reads: the group, the unsent-quantity sum, and
// the child lists read and deleted by product.
inline const std::initializer_list<std::string_view> kIndexes = {
    "idx_produtos_codpro",
    "idx_itemped_codpec",
    "idx_pedido_codi",
    "idx_grupos_idt",
    "idx_produto_cbarra_codproduto",
    "idx_produtos_insumos_codpro_composto",
    "idx_produto_complementos_pcm_cd_produto",
    "idx_produto_observacoes_preparo_pop_cd_produto",
    "idx_produto_aliq_efetiva_pae_cd_produto",
    "idx_tribut_icms_aliq_efetiva_tia_cd_produto_tribut_icms",
};

// The tables the download writes, children first.
inline const std::initializer_list<const char*> kDownloadTables = {
    "produto_cbarra",   "saldo_estoque",        "produto_aliq_efetiva",
    "produtos_insumos", "produto_complementos", "produto_observacoes_preparo",
    "produtos"};

// Products 1 to `products` and their lists as the cloud sent them, the stock corrected by
// `unsent` items of each product on an update; a difference stops the run.
inline void checkEndState(db::Connection& conn, int products, bool update, int unsent) {
    const db::Result r = conn.exec(
        "select (select count(*) from produtos), (select count(*) from produto_cbarra),"
        " (select count(*) from saldo_estoque), (select count(*) from produto_aliq_efetiva),"
        " (select sum(qtdeat) from produtos), (select sum(sle_vl_estoque) from saldo_estoque)");
    // On an update the unsent items come off the product's stock once, and once off its balances
    // taken together. With 2 unsent, a product ends at 8 and its three balances at 28 in total;
    // 100 products then sum to 800 and 2800.
    const double stock = update ? kCloudStock - unsent : kCloudStock;
    const double balances = update ? kBalances * kCloudStock - unsent : kBalances * kCloudStock;
    const double n = products;
    // Same order as the columns of the query above.
    const double expected[] = {n,         n * kBarcodes, n * kBalances, n * kTaxRows,
                               n * stock, n * balances};
    for (int c = 0; c < 6; ++c) {
        // Exact comparison works because the expected counts and stocks are whole numbers, which a
        // double holds exactly.
        if (r.getDouble(0, c) != expected[c]) {
            std::fprintf(stderr, "column %d: %f, expected %f\n", c, r.getDouble(0, c), expected[c]);
            std::abort();
        }
    }
}

// The product request by hand: one easy handle, the headers the client sends, the reply kept.
class ProductFetch {
  public:
    // The path is appended as it is, so baseUrl has to end with its separator.
    explicit ProductFetch(const std::string& baseUrl) : url_(baseUrl + "PRODUTO/CONSULTAR_PDV") {}

    // The returned reference is to the handle's own reply buffer, which the next fetch clears and
    // refills.
    const std::string& fetch(int product) {
        // libcurl keeps a pointer to the posted text rather than a copy, so the text has to live
        // through the transfer; as a member it does.
        request_ = R"({"pro_cd_produto":)" + std::to_string(product) + "}";
        if (!curl_.post(url_, request_) || curl_.reply().empty()) {
            std::fprintf(stderr, "curl failed for product %d\n", product);
            std::abort();
        }
        return curl_.reply();
    }

  private:
    // "Expect:" with no value stops libcurl from sending that header, and with it the wait for a
    // 100 Continue before a larger body.
    PlainCurl curl_{{"Accept: application/json", "Content-Type: application/json",
                     "Authorization: Bearer t", "Expect:"}};
    std::string url_;
    std::string request_;
};

// One product's rows as the reference side writes them, taken from a run of ours.
struct Rows {
    Valores produto;  // every mapped PRODUTOS column, in the descriptor's order
    // Values sit in the column order of the selects in storedRows, which is also that of the
    // inserts. reference() relies on positions: row[2] of a balance is its stock, row[3] its
    // location, and row[0] of a tax row its key.
    std::vector<Valores> barcodes, balances, taxes;
};

// The descriptor's order is the contract here: storedRows reads the columns in it and
// prepareReference numbers the parameters in it, so value i belongs to parameter i + 1.
inline std::string columnList(const std::string& sep) {
    std::string out;
    for (const auto& c : model::TProduto::staticClass().mappedColumns()) {
        if (!out.empty()) out += sep;
        out += c.column;
    }
    return out;
}

// The rows of products 1 to `products` as the database holds them.
inline std::vector<Rows> storedRows(PGconn* pg, int products) {
    std::vector<Rows> all(static_cast<std::size_t>(products));
    const std::string produto = "select " + columnList(",") + " from produtos where idt = $1";
    for (int p = 1; p <= products; ++p) {
        // Products count from 1 and the vector from 0.
        Rows& r = all[static_cast<std::size_t>(p - 1)];
        const std::string id = std::to_string(p);
        // Runs one query for the current product and stores its rows in `many`, or its row in
        // `one`. The calls below pass one target and null for the other; with both set, the second
        // would receive a row already moved from. If no row is found the target stays empty.
        const auto fill = [&](const std::string& sql, std::vector<Valores>* many, Valores* one) {
            const char* values[] = {id.c_str()};
            // The number is bound as text with no type given, so the server infers the type from
            // the statement; that is why some of the queries cast $1.
            PGresult* res = PQexecParams(pg, sql.c_str(), 1, nullptr, values, nullptr, nullptr, 0);
            check(res, sql.c_str());
            for (int i = 0; i < PQntuples(res); ++i) {
                Valores v;
                for (int c = 0; c < PQnfields(res); ++c) {
                    // PQgetvalue returns an empty string for a null, so without this test nulls
                    // would be written back as empty text.
                    if (PQgetisnull(res, i, c)) {
                        v.emplace_back();
                    } else {
                        // The optional's string copies the text, which PQclear frees below.
                        v.emplace_back(PQgetvalue(res, i, c));
                    }
                }
                if (one) *one = std::move(v);
                if (many) many->push_back(std::move(v));
            }
            PQclear(res);
        };
        fill(produto, nullptr, &r.produto);
        // A text operand would compare the char(5) column as text, past its index: one scan
        // of every barcode per product.
        fill(
            "select codproduto, cbarra, pcb_bl_principal from produto_cbarra where codproduto"
            " = lpad($1, 5, '0')::bpchar order by cbarra",
            &r.barcodes, nullptr);
        // The ordering makes the rows follow the locations, 1 to 3 as in the reply.
        fill(
            "select sle_cd_produto, sle_vl_padrao, sle_vl_estoque, sle_cd_estoque from"
            " saldo_estoque where sle_cd_produto = $1::int order by sle_cd_estoque",
            &r.balances, nullptr);
        fill(
            "select pae_cd_produto_aliq_efetiva, pae_cd_produto, pae_ds_uf,"
            " pae_vl_pr_aliquota_efetiva, pae_vl_pr_reducao_efetiva from produto_aliq_efetiva"
            " where pae_cd_produto = $1::int order by 1",
            &r.taxes, nullptr);
    }
    return all;
}

// The same names, in the same order, as the prepare calls in prepareReference; a statement added
// there needs its name here.
inline const std::initializer_list<const char*> kStatements = {
    "ref_group",          "ref_sum",      "ref_sum_at",      "ref_insert_product",
    "ref_update_product", "ref_barcodes", "ref_barcode_del", "ref_barcode_ins",
    "ref_kit_del",        "ref_balances", "ref_balance_del", "ref_balance_ins",
    "ref_complements",    "ref_notes",    "ref_icms",        "ref_taxes",
    "ref_tax_del",        "ref_tax_ins"};

inline void prepareReference(PGconn* pg) {
    const std::string columns = columnList(",");
    std::string placeholders, assignments;
    const auto& mapped = model::TProduto::staticClass().mappedColumns();
    for (std::size_t i = 0; i < mapped.size(); ++i) {
        // For two columns A and B this builds "$1,$2" for the insert and "A=$1,B=$2" for the
        // update, so both accept the same value list.
        placeholders += (i ? ",$" : "$") + std::to_string(i + 1);
        assignments += (i ? "," : "") + mapped[i].column + "=$" + std::to_string(i + 1);
    }
    prepare(pg, "ref_group", "select * from grupos where grupos.idt = $1");
    prepare(pg, "ref_sum", kRawUnsentQuantity);
    // The sum narrowed to one location: reference() binds the product code first and the location
    // second.
    prepare(pg, "ref_sum_at", std::string(kRawUnsentQuantity) + kRawUnsentQuantityAtLocation);
    prepare(pg, "ref_insert_product",
            "INSERT INTO PRODUTOS (" + columns + ") VALUES (" + placeholders + ")");
    // The key takes the parameter after the last column, which is why reference() appends the id
    // to the values.
    prepare(pg, "ref_update_product",
            "UPDATE PRODUTOS SET " + assignments + " WHERE IDT = $" +
                std::to_string(mapped.size() + 1));
    prepare(pg, "ref_barcodes", "select * from produto_cbarra where codproduto = $1");
    prepare(pg, "ref_barcode_del", "DELETE FROM PRODUTO_CBARRA WHERE CODPRODUTO = $1");
    // Fixed at ten rows of three values, 30 parameters, so it fits a product with exactly
    // kBarcodes barcodes. The balance and tax inserts are tied to their counts in the same way.
    prepare(pg, "ref_barcode_ins",
            "INSERT INTO PRODUTO_CBARRA (CODPRODUTO,CBARRA,pcb_bl_principal) VALUES " +
                rowPlaceholders(kBarcodes, 3));
    prepare(pg, "ref_kit_del", "delete from produtos_insumos where codpro_composto = $1");
    prepare(pg, "ref_balances", "select * from saldo_estoque where sle_cd_produto = $1");
    prepare(pg, "ref_balance_del",
            "DELETE FROM SALDO_ESTOQUE WHERE sle_cd_estoque = $1 AND sle_cd_produto = $2");
    prepare(pg, "ref_balance_ins",
            "INSERT INTO SALDO_ESTOQUE (sle_cd_produto,sle_vl_padrao,sle_vl_estoque,"
            "sle_cd_estoque) VALUES " +
                rowPlaceholders(kBalances, 4));
    prepare(pg, "ref_complements", "select * from produto_complementos where pcm_cd_produto = $1");
    prepare(pg, "ref_notes", "select * from produto_observacoes_preparo where pop_cd_produto = $1");
    prepare(pg, "ref_icms",
            "select * from tribut_icms_aliq_efetiva where tia_cd_produto_tribut_icms = $1");
    prepare(pg, "ref_taxes", "select * from produto_aliq_efetiva where pae_cd_produto = $1");
    // One row of five placeholders has the parenthesised form ($1,...,$5) that an IN list needs.
    prepare(pg, "ref_tax_del",
            "DELETE FROM produto_aliq_efetiva WHERE pae_cd_produto_aliq_efetiva IN " +
                rowPlaceholders(1, kTaxRows));
    prepare(pg, "ref_tax_ins",
            "INSERT INTO produto_aliq_efetiva (pae_cd_produto_aliq_efetiva,pae_cd_produto,"
            "pae_ds_uf,pae_vl_pr_aliquota_efetiva,pae_vl_pr_reducao_efetiva) VALUES " +
                rowPlaceholders(kTaxRows, 5));
}

inline void run(PGconn* pg, const char* name, const Valores& values) {
    PQclear(runPrepared(pg, name, values));
}

// Counts the rows that rawRows makes of the result, rather than asking libpq for the number, and
// does so before the result is released.
inline int selectCount(PGconn* pg, const char* name, const Valores& values) {
    PGresult* r = runPrepared(pg, name, values);
    const auto rows = rawRows(r);
    PQclear(r);
    return static_cast<int>(rows.size());
}

inline double sum(PGconn* pg, const char* name, const Valores& values) {
    PGresult* r = runPrepared(pg, name, values);
    double out = 0;
    // An SQL sum over no rows is null, which counts here as 0: nothing unsent.
    if (PQntuples(r) > 0 && !PQgetisnull(r, 0, 0)) out = std::strtod(PQgetvalue(r, 0, 0), nullptr);
    PQclear(r);
    return out;
}

// Joins the rows end to end, matching the running numbers of a multi-row VALUES; the second
// barcode row thus starts at $4.
inline Valores flat(const std::vector<Valores>& rows) {
    Valores v;
    for (const auto& r : rows) v.insert(v.end(), r.begin(), r.end());
    return v;
}

// The statements of the step, in its order, for one product.
inline void reference(PGconn* pg, ProductFetch& curl, const Rows& r, int p, bool update) {
    const std::string c = code(p), id = std::to_string(p);
    PQclear(PQexec(pg, "BEGIN ISOLATION LEVEL READ COMMITTED"));
    // The reply is fetched but not parsed, since the rows to write come from `r`. DoNotOptimize
    // keeps the compiler from treating the result as unused.
    benchmark::DoNotOptimize(curl.fetch(p));
    selectCount(pg, "ref_group", {"0"});
    if (update) {
        const double naoEnviada = sum(pg, "ref_sum", {c});
        // A copy, so the correction does not reach the Rows that later calls read again.
        Valores produto = r.produto;
        const auto& mapped = model::TProduto::staticClass().mappedColumns();
        for (std::size_t i = 0; i < mapped.size(); ++i) {
            // The sum is added, so it has to come back negative to reach the stock checkEndState
            // expects: with 2 unsent, 10 + (-2) gives "8.000000". The column is found by name
            // because its position depends on the descriptor.
            if (mapped[i].column == "QTDEAT") produto[i] = std::to_string(kCloudStock + naoEnviada);
        }
        produto.emplace_back(id);
        run(pg, "ref_update_product", produto);
        const int barcodes = selectCount(pg, "ref_barcodes", {c});
        // Ten barcodes cause ten deletes, though the first already removes them, as the condition
        // is the product alone. The repeats belong to the sequence being reproduced, and folding
        // them into one would make the reference cheaper.
        for (int b = 0; b < barcodes; ++b) run(pg, "ref_barcode_del", {c});
        run(pg, "ref_barcode_ins", flat(r.barcodes));
        run(pg, "ref_kit_del", {c});
        const int balances = selectCount(pg, "ref_balances", {id});
        // Deletes by location number, which works because the reply numbers the locations from 1
        // without gaps.
        for (int b = 1; b <= balances; ++b) run(pg, "ref_balance_del", {std::to_string(b), id});
        std::vector<Valores> corrected = r.balances;
        for (auto& row : corrected) {
            // Each location gets its own sum, so unsent items reduce just the balance they belong
            // to. The location is dereferenced and must not be null.
            const double at = sum(pg, "ref_sum_at", {c, *row[3]});
            row[2] = std::to_string(kCloudStock + at);
        }
        run(pg, "ref_balance_ins", flat(corrected));
        selectCount(pg, "ref_complements", {id});
        selectCount(pg, "ref_notes", {id});
        selectCount(pg, "ref_icms", {"0"});
        selectCount(pg, "ref_taxes", {id});
        Valores keys;
        // The keys of the stored tax rows, kTaxRows of them, to fill the fixed IN list.
        for (const auto& row : r.taxes) keys.push_back(row[0]);
        run(pg, "ref_tax_del", keys);
    } else {
        // A new product has nothing to sum or delete, so the stored values go in without a
        // correction.
        run(pg, "ref_insert_product", r.produto);
        run(pg, "ref_barcode_ins", flat(r.barcodes));
        run(pg, "ref_balance_ins", flat(r.balances));
        selectCount(pg, "ref_complements", {id});
        selectCount(pg, "ref_notes", {id});
    }
    // On an update this has to follow ref_tax_del, since it writes the same keys again.
    run(pg, "ref_tax_ins", flat(r.taxes));
    PQclear(PQexec(pg, "COMMIT"));
}

}  // namespace talvery::bench::produto
