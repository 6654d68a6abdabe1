// Price tables written as the download runs them, one local transaction per table: the header,
// then the customers, terms and products deleted and the three lists inserted from the reply.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <memory>
#include <string>

#include "framework/persistence/generic_dao.hpp"
#include "framework/persistence/utils_list.hpp"
#include "model/prices/produto_tabela_dao.hpp"
#include "model/prices/tabela_preco_cliente_dao.hpp"
#include "model/prices/tabela_preco_prazo_dao.hpp"
#include "model/prices/tabela_preco_produto_dao.hpp"
#include "prices_database.hpp"
#include "support/case_name.hpp"

namespace talvery::model::test {
namespace {

using persistence::TUtilsList;

// Selects the branch in gravar(): the first two take the table from the reply, while Excluir
// ignores the reply and uses the number passed as tabela.
enum class Operacao { Incluir, Alterar, Excluir };

// One table's download: the record and its lists, all or nothing.
void gravar(db::Connection& conn, const std::string& reply, Operacao op, int tabela = 0) {
    // Whatever throws before commit() leaves this scope with the transaction open, and its
    // destructor then undoes the header and the lists together.
    db::Transaction tx(conn);
    if (op == Operacao::Excluir) {
        // A number that is not stored still yields a record, with identifier 0. The deletes below
        // then run for table 0 instead of failing on a null pointer.
        const auto lida = TProdutoTabelaDao::Read(std::to_string(tabela));
        // The lists go before the header, so no step leaves customers, terms or products whose
        // table is already gone.
        TTabelaPrecoClienteDao::excluirListaPorTabelaPreco(lida->prt_cd_produto_tabela);
        TTabelaPrecoPrazoDao::excluirListaPorTabelaPreco(lida->prt_cd_produto_tabela);
        TTabelaPrecoProdutoDao::excluirListaPorTabelaPreco(lida->prt_cd_produto_tabela);
        TProdutoTabelaDao::excluir(*lida);
    } else {
        // Only the header fields are taken from the reply here; the three lists are parsed from
        // the same text further down, each by its own tag.
        const TProdutoTabela cabecalho(reply);
        if (op == Operacao::Incluir) {
            TProdutoTabelaDao::incluir(cabecalho, false);
        } else {
            TProdutoTabelaDao::alterar(cabecalho, false);
        }
        const auto id = cabecalho.prt_cd_produto_tabela;
        // The deletes run for an insert as well as an update. On an update they are what makes the
        // lists a replacement: without them the new rows would be added to the old ones.
        TTabelaPrecoClienteDao::excluirListaPorTabelaPreco(id);
        TTabelaPrecoPrazoDao::excluirListaPorTabelaPreco(id);
        TTabelaPrecoProdutoDao::excluirListaPorTabelaPreco(id);
        // The rows carry their own table number from the reply, not the id used for the deletes,
        // so both must agree. A tag that the reply lacks gives an empty list, which leaves that
        // list deleted and not refilled.
        TTabelaPrecoProdutoDao::incluirListaEmTabelaPreco(
            TUtilsList<TTabelaPrecoProduto>::loadFromJsonByTag(reply, "PRODUTOS"));
        TTabelaPrecoClienteDao::incluirListaEmTabelaPreco(
            TUtilsList<TTabelaPrecoCliente>::loadFromJsonByTag(reply, "CLIENTES"));
        TTabelaPrecoPrazoDao::incluirListaEmTabelaPreco(
            TUtilsList<TTabelaPrecoPrazo>::loadFromJsonByTag(reply, "PRAZOS"));
    }
    tx.commit();
}

// Returns the reply with its outer object still open, so the caller appends either the lists or a
// plain "}". The name is inserted without escaping and must not contain quotes.
std::string cabecalho(int id, const std::string& nome) {
    return R"({"RET":"0","OBJ":{"PRT_CD_PRODUTO_TABELA":)" + std::to_string(id) +
           R"(,"PRT_DS_PRODUTO_TABELA":")" + nome +
           R"(","PRT_DS_MD5":"0cc175b9c0f1b6a831c399e269772661","PRT_BL_ATIVO":true,)"
           R"("PRT_DS_DIAS_PERMITIDOS":"12345"})";
}

// Table 5 in the object-array form: a product without flag or transaction, two customers, a term.
const std::string kPrimeira =
    cabecalho(5, "ATACADO") +
    R"(,"PRODUTOS":{"RET":"0","OBJ":[)"
    R"({"PTP_CD_PRODUTO_TABELA":5,"PTP_CD_PRODUTO":101,"PTP_FL_TIPO":"V","PTP_VL_PRECO":5.999},)"
    R"({"PTP_CD_PRODUTO_TABELA":5,"PTP_CD_PRODUTO":102,"PTP_FL_TIPO":"D","PTP_VL_PRECO":0.5,)"
    R"("PTP_CD_TIPO_TRANSACAO":2,"PTP_FL_BC_PRECO_VENDA":"C"}]},)"
    R"("CLIENTES":{"RET":"0","OBJ":[{"TPC_CD_PRODUTO_TABELA":5,"TPC_CD_CLIENTE":900},)"
    R"({"TPC_CD_PRODUTO_TABELA":5,"TPC_CD_CLIENTE":901}]},)"
    R"("PRAZOS":{"RET":"0","OBJ":[{"TPP_CD_PRODUTO_TABELA":5,"TPP_CD_PRAZO":30}]}})";

// The same table in the column-and-rows form, without "CLIENTES".
const std::string kSegunda =
    cabecalho(5, "VAREJO") +
    R"(,"PRODUTOS":{"RET":"0","CAM":["PTP_CD_PRODUTO_TABELA","PTP_CD_PRODUTO","PTP_FL_TIPO",)"
    R"("PTP_VL_PRECO","PTP_CD_TIPO_TRANSACAO"],"DAD":[[5,103,"V",7.25,1]]},)"
    R"("PRAZOS":{"RET":"0","CAM":["TPP_CD_PRODUTO_TABELA","TPP_CD_PRAZO"],"DAD":[[5,31],[5,32]]}})";

// Lets a test compare the stored tables before and after a write as one string instead of checking
// table by table.
class PriceTable : public PricesDatabaseTest {
  protected:
    // Every stored table with its lists, in one text.
    std::string estado() {
        // Each part that may be missing is wrapped in coalesce, because one null would turn the
        // whole concatenation null. An empty list shows as "-", and so does a database without
        // tables. Tables are ordered by their text, so a table 10 would come before table 5.
        return valor(
            "select coalesce(string_agg(t, ' | ' order by t), '-') from ("
            "select prt_cd_produto_tabela || ':' || prt_ds_produto_tabela || ':' || "
            "prt_ds_dias_permitidos || ' prod=' || coalesce((select string_agg(ptp_cd_produto || "
            "'/' || ptp_fl_tipo || '/' || ptp_vl_preco || '/' || transacao || '/' || "
            "coalesce(ptp_fl_bc_preco_venda, 'null'), ',' order by ptp_cd_produto) from "
            "tabela_preco_produto p where p.ptp_cd_produto_tabela = t.prt_cd_produto_tabela), "
            "'-') || ' cli=' || coalesce((select string_agg(tpc_cd_cliente::text, ',' order by "
            "1) from tabela_preco_cliente c where c.tpc_cd_produto_tabela = "
            "t.prt_cd_produto_tabela), '-') || ' prz=' || coalesce((select "
            "string_agg(tpp_cd_prazo::text, ',' order by 1) from tabela_preco_prazo z where "
            "z.tpp_cd_produto_tabela = t.prt_cd_produto_tabela), '-') as t from tabela_preco t) x");
    }
};

TEST_F(PriceTable, AnInsertAndAnUpdateReplaceEveryList) {
    // Product 101 comes without transaction type and flag, and is stored with 0 and null. The
    // price 0.5 reads back as 0.500 because the column keeps three decimals.
    gravar(conn_, kPrimeira, Operacao::Incluir);
    EXPECT_EQ(estado(),
              "5:ATACADO:12345 prod=101/V/5.999/0/null,102/D/0.500/2/C cli=900,901 prz=30");

    // Drops the first write's statements, which did insert customers and would fail the loop
    // below.
    log_.clear();
    gravar(conn_, kSegunda, Operacao::Alterar);
    EXPECT_EQ(estado(), "5:VAREJO:12345 prod=103/V/7.250/1/null cli=- prz=31,32");
    // Each line is copied because it is lowered in place. Lowering makes the search independent of
    // the case in which the statement was logged, and the cast to unsigned char keeps std::tolower
    // defined for bytes above 127.
    for (std::string linha : log_) {  // the customers were deleted; none were inserted
        std::transform(linha.begin(), linha.end(), linha.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        EXPECT_FALSE(linha.find("insert") != std::string::npos &&
                     linha.find("tabela_preco_cliente") != std::string::npos)
            << linha;
    }
}

TEST_F(PriceTable, TheListsReadBackByTable) {
    gravar(conn_, kPrimeira, Operacao::Incluir);
    // Table 6 has a header and no lists, so the reads for table 5 also show that the filter by
    // table works.
    gravar(conn_, cabecalho(6, "OUTRA") + "}", Operacao::Incluir);

    const auto produtos = TTabelaPrecoProdutoDao::getProdutoTabelaPrecoPorTabela(5);
    ASSERT_EQ(produtos.size(), 2u);
    // The sum, 6.499, is compared so that the test does not depend on the order in which the two
    // products come back.
    EXPECT_DOUBLE_EQ(produtos[0]->ptp_vl_preco + produtos[1]->ptp_vl_preco, 5.999 + 0.5);
    EXPECT_EQ(TTabelaPrecoClienteDao::getProdutoTabelaPrecoPorTabela(5).size(), 2u);
    EXPECT_EQ(TTabelaPrecoPrazoDao::getProdutoTabelaPrecoPorTabela(5).size(), 1u);
    EXPECT_TRUE(TTabelaPrecoProdutoDao::getProdutoTabelaPrecoPorTabela(6).empty());
    EXPECT_EQ(TProdutoTabelaDao::Read("5")->prt_ds_md5, "0cc175b9c0f1b6a831c399e269772661");
}

TEST_F(PriceTable, OneCustomerMayBelongToTwoTables) {
    gravar(conn_, kPrimeira, Operacao::Incluir);
    std::string outra = kPrimeira;
    // Moves the whole reply to table 7. The pattern ":5," hits only the table numbers: the price
    // 5.999 has a point after the 5, and in 0.5 the 5 follows a point. The replacement no longer
    // matches, so searching again from the same position moves on.
    for (auto pos = outra.find(":5,"); pos != std::string::npos; pos = outra.find(":5,", pos))
        outra.replace(pos, 3, ":7,");
    gravar(conn_, outra, Operacao::Incluir);
    // One row per table: the customer alone is not unique in this list.
    EXPECT_EQ(count("tabela_preco_cliente", "tpc_cd_cliente = 900"), 2);
}

// A product the list names twice on the table's unique index is written once.
TEST_F(PriceTable, AProductListedTwiceIsWrittenOnce) {
    gravar(conn_, kPrimeira, Operacao::Incluir);
    const std::string duplicado =
        cabecalho(5, "DUPLICADA") +
        R"(,"PRODUTOS":{"RET":"0","OBJ":[)"
        R"({"PTP_CD_PRODUTO_TABELA":5,"PTP_CD_PRODUTO":104,"PTP_FL_TIPO":"V","PTP_VL_PRECO":1},)"
        R"({"PTP_CD_PRODUTO_TABELA":5,"PTP_CD_PRODUTO":104,"PTP_FL_TIPO":"V","PTP_VL_PRECO":1}]}})";

    gravar(conn_, duplicado, Operacao::Alterar);
    // The first count shows that products 101 and 102 were removed and one row took their place;
    // the second shows that this row is 104.
    EXPECT_EQ(count("tabela_preco_produto", "ptp_cd_produto_tabela = 5"), 1);
    EXPECT_EQ(count("tabela_preco_produto", "ptp_cd_produto_tabela = 5 and ptp_cd_produto = 104"),
              1);
}

TEST_F(PriceTable, AFailedListLeavesThePreviousTable) {
    gravar(conn_, kPrimeira, Operacao::Incluir);
    const std::string antes = estado();
    // The second product's type holds one character: the table refuses the list.
    const std::string recusado =
        cabecalho(5, "RECUSADA") +
        R"(,"PRODUTOS":{"RET":"0","OBJ":[)"
        R"({"PTP_CD_PRODUTO_TABELA":5,"PTP_CD_PRODUTO":104,"PTP_FL_TIPO":"V","PTP_VL_PRECO":1},)"
        R"({"PTP_CD_PRODUTO_TABELA":5,"PTP_CD_PRODUTO":105,"PTP_FL_TIPO":"VV","PTP_VL_PRECO":1}]}})";

    // By the time the products are refused, the header has been renamed and the old lists deleted
    // inside the transaction. The equal state below therefore proves that the rollback restored
    // them.
    EXPECT_ANY_THROW(gravar(conn_, recusado, Operacao::Alterar));
    // The exception must also leave the connection free, or the next write on it would start
    // inside a dead transaction.
    EXPECT_FALSE(conn_.inTransaction());
    EXPECT_EQ(estado(), antes);
}

TEST_F(PriceTable, ADeleteRemovesOnlyItsTable) {
    gravar(conn_, kPrimeira, Operacao::Incluir);
    gravar(conn_, cabecalho(6, "OUTRA") + "}", Operacao::Incluir);
    const std::string sexta = "6:OUTRA:12345 prod=- cli=- prz=-";

    // Deleting an unknown table succeeds without an error, and both stored tables must stay as
    // they are.
    gravar(conn_, "", Operacao::Excluir, 42);  // not stored: reads identifier 0
    EXPECT_EQ(estado(),
              "5:ATACADO:12345 prod=101/V/5.999/0/null,102/D/0.500/2/C cli=900,901 prz=30 | " +
                  sexta);

    gravar(conn_, "", Operacao::Excluir, 5);
    EXPECT_EQ(estado(), sexta);
}

TEST_F(PriceTable, TwentyThousandProductsGoInOneCall) {
    gravar(conn_, cabecalho(8, "GRANDE") + "}", Operacao::Incluir);
    // With six values each, this makes 120000 values. PostgreSQL accepts at most 65535 parameters
    // in one statement, so a single insert with one parameter per value could not carry the list.
    constexpr int kProdutos = 20000;
    TTabelaPrecoProdutoDao::List lista;
    for (int i = 0; i < kProdutos; ++i) {
        auto p = std::make_unique<TTabelaPrecoProduto>();
        p->ptp_cd_produto_tabela = 8;
        p->ptp_cd_produto = i + 1;
        p->ptp_fl_tipo = "V";
        p->ptp_vl_preco = 1.001 + i;
        p->ptp_cd_tipo_transacao = i % 3;
        p->ptp_fl_bc_preco_venda = "P";
        lista.push_back(std::move(p));
    }
    {
        db::Transaction tx(conn_);
        // The list owns its records and is handed over here, so the checks below read the rows
        // back from the database instead of using it.
        TTabelaPrecoProdutoDao::incluirListaEmTabelaPreco(std::move(lista));
        tx.commit();
    }
    const auto lidos = TTabelaPrecoProdutoDao::getProdutoTabelaPrecoPorTabela(8);
    ASSERT_EQ(lidos.size(), static_cast<std::size_t>(kProdutos));
    // The prices add up to 20000 x 1.001 + (0 + 1 + ... + 19999) = 20020 + 199990000 = 200010020.
    // The types repeat 0, 1, 2: 6666 full rounds give 19998, and the last two rows add 0 and 1,
    // which makes 19999.
    EXPECT_EQ(valor("select count(distinct ptp_cd_produto) || '/' || sum(transacao) || '/' || "
                    "sum(ptp_vl_preco) from tabela_preco_produto where ptp_cd_produto_tabela = 8"),
              "20000/19999/200010020.000");
}

// The keyless child classes have no one-object update or delete: refused before any statement.
struct Keyless {
    const char* name;
    // Stored as a function so that the call runs inside the test body, once the database is ready,
    // and not while the table of cases is built.
    std::function<void()> call;
};

// The records are default-constructed: the refusal is expected because the class has no key,
// whatever the fields hold.
const Keyless kKeyless[] = {
    {"ProductAlterar", [] { TTabelaPrecoProdutoDao::alterar(TTabelaPrecoProduto{}); }},
    {"ProductExcluir", [] { TTabelaPrecoProdutoDao::excluir(TTabelaPrecoProduto{}); }},
    {"TermAlterar", [] { TTabelaPrecoPrazoDao::alterar(TTabelaPrecoPrazo{}); }},
    {"TermExcluir", [] { TTabelaPrecoPrazoDao::excluir(TTabelaPrecoPrazo{}); }},
    {"CustomerAlterar", [] { TTabelaPrecoClienteDao::alterar(TTabelaPrecoCliente{}); }},
    {"CustomerExcluir", [] { TTabelaPrecoClienteDao::excluir(TTabelaPrecoCliente{}); }},
};

class KeylessChild : public PriceTable, public ::testing::WithParamInterface<Keyless> {};

TEST_P(KeylessChild, IsRefusedAndTouchesNothing) {
    gravar(conn_, kPrimeira, Operacao::Incluir);
    const std::string antes = estado();
    // Cleared after the table is written, so an empty log afterwards means that the refused call
    // sent no statement at all.
    log_.clear();
    // The exact exception type matters: a server error would also throw, but only after a
    // statement had been sent.
    EXPECT_THROW(GetParam().call(), persistence::UnsafeStatementError);
    EXPECT_TRUE(log_.empty());
    EXPECT_EQ(estado(), antes);
}

INSTANTIATE_TEST_SUITE_P(PriceTableLists, KeylessChild, ::testing::ValuesIn(kKeyless),
                         [](const auto& info) {
                             return talvery::test::indexedName(info.index, info.param.name);
                         });

}  // namespace
}  // namespace talvery::model::test
