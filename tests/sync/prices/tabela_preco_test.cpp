// The price-table download and the business unit's clean-up against PostgreSQL and the
// stand-in: every child list rewritten, an absent list leaving none, and the clean-up keeping
// everything unless the cloud accepted a list without the table.
#include <gtest/gtest.h>

#include <iostream>
#include <string>

#include "service/integration/depara.hpp"
#include "sync/common/step_fixture.hpp"
#include "sync/prices/tabela_preco_consultar_item.hpp"
#include "sync/prices/verifica_tabela_preco_unidade_negocio.hpp"

namespace talvery::sync::test {
namespace {

using standin::Reply;

// Each routine is named twice in this file: joined by a slash here, for reading and counting
// requests, and as two separate arguments where routine() sets the reply. Both spellings have to
// change together, or the reply is set for one routine while the requests of another are counted.
constexpr const char* kConsulta = "PRODUTO_TABELA/CONSULTAR_VINTORA_V2";
constexpr const char* kLista = "TALVERY_PDV/TABELA_PRECO_CONSULTAR";

// Table `id` stored with one product, one customer and one term.
std::string tabelaGuardada(int id) {
    // The id goes into the key, the name and the hash, while the child values are the same for
    // each table. Id 5 gives name T5 and hash m5, and kConteudo reads it back as
    // 5:T5|17=1.000|30|4.
    const std::string n = std::to_string(id);
    // The table's own row is inserted ahead of the three child rows that carry its key.
    return "insert into tabela_preco (prt_cd_produto_tabela, prt_ds_produto_tabela, prt_ds_md5,"
           " prt_ds_dias_permitidos) values (" +
           n + ", 'T" + n + "', 'm" + n +
           "', '1234567');"
           "insert into tabela_preco_produto (ptp_cd_produto_tabela, ptp_cd_produto, ptp_vl_preco,"
           " ptp_fl_tipo) values (" +
           n +
           ", 17, 1, 'V');"
           "insert into tabela_preco_cliente (tpc_cd_produto_tabela, tpc_cd_cliente) values (" +
           n +
           ", 30);"
           "insert into tabela_preco_prazo (tpp_cd_produto_tabela, tpp_cd_prazo) values (" +
           n + ", 4);";
}

// What the site holds: each table with its products, customers and terms.
constexpr const char* kConteudo =
    "select coalesce(string_agg(t.prt_cd_produto_tabela || ':' || t.prt_ds_produto_tabela || '|'"
    " || (select coalesce(string_agg(ptp_cd_produto || '=' || ptp_vl_preco, ',' order by"
    " ptp_cd_produto), '') from tabela_preco_produto where ptp_cd_produto_tabela ="
    " t.prt_cd_produto_tabela) || '|' || (select coalesce(string_agg(tpc_cd_cliente::text, ','"
    " order by tpc_cd_cliente), '') from tabela_preco_cliente where tpc_cd_produto_tabela ="
    " t.prt_cd_produto_tabela) || '|' || (select coalesce(string_agg(tpp_cd_prazo::text, ','"
    " order by tpp_cd_prazo), '') from tabela_preco_prazo where tpp_cd_produto_tabela ="
    " t.prt_cd_produto_tabela), ' ' order by t.prt_cd_produto_tabela), '-') from tabela_preco t";
constexpr const char* kFilhos =
    "select (select count(*) from tabela_preco_produto) + (select count(*) from"
    " tabela_preco_cliente) + (select count(*) from tabela_preco_prazo)";

class TabelaPrecoTest : public StepTest {
  protected:
    // The log is printed before the base class tears down, while the fixture that holds the
    // messages is still whole.
    void TearDown() override {
        // What the step logged, to tell a failure's cause.
        if (HasFailure()) {
            // Taking at most 400 bytes from position 0 is valid for a shorter message too, which
            // is printed whole. The cut counts bytes, so it can split an accented letter.
            for (const auto& m : mensagens()) std::cerr << m.substr(0, 400) << "\n";
        }
        StepTest::TearDown();
    }
    // The step is built and called in one expression, so no step object lives on from one call to
    // the next. The result is true even where there was nothing to delete or no record in the
    // reply.
    bool baixar(int id, Tmd5 tipo) { return tabelaPreco_consultar_item(h_.dmp)(id, tipo); }
    void verificar() { VerificaTabelaPrecoUnidadeNegocio(h_.dmp, depara_.jcdsProdutoTabela)(); }

    // The base class is constructed first and destroyed last, so the connection inside h_ exists
    // for as long as this member points at it.
    service::TwsTalvery::Tdm_depara depara_{&h_.dmp.JsonConnection1};
};

// The record of table 5, renamed "NOVO", with the members given.
std::string registro(const std::string& membros) {
    // The lists stand beside OBJ, not inside it. With empty membros no comma is added, so the
    // reply stays valid JSON and simply lacks the three lists.
    return R"({"RET":0,"OBJ":{"prt_cd_produto_tabela":5,"prt_ds_produto_tabela":"NOVO",)"
           R"("prt_ds_md5":"m5b","prt_bl_ativo":true,"prt_ds_dias_permitidos":"1234567"})" +
           (membros.empty() ? std::string() : "," + membros) + "}";
}

// Products 18 and 19 differ from the stored 17, so an old row left behind would show up next to
// them. The prices 2.5 and 3 are read back as 2.500 and 3.000.
constexpr const char* kProdutos =
    R"("PRODUTOS":[{"ptp_cd_produto_tabela":5,"ptp_cd_produto":18,"ptp_vl_preco":2.5,)"
    R"("ptp_fl_tipo":"V"},{"ptp_cd_produto_tabela":5,"ptp_cd_produto":19,"ptp_vl_preco":3,)"
    R"("ptp_fl_tipo":"V"}])";
// Customer 31 here and term 6 below also differ from the stored 30 and 4, so replacing a list can
// be told from adding to it.
constexpr const char* kClientes = R"("CLIENTES":[{"tpc_cd_produto_tabela":5,"tpc_cd_cliente":31}])";
constexpr const char* kPrazos = R"("PRAZOS":[{"tpp_cd_produto_tabela":5,"tpp_cd_prazo":6}])";

struct BaixaCase {
    // Becomes the last part of the test's name, so it has to be unique in the suite and hold only
    // letters, digits or underscores.
    const char* nome;
    Tmd5 tipo;
    bool guardada;  // table 5 already stored, with its old lists
    std::string membros;
    const char* esperado;
};

class PriceTableDownload : public TabelaPrecoTest,
                           public ::testing::WithParamInterface<BaixaCase> {};

TEST_P(PriceTableDownload, WritesTheTableAndReplacesEveryList) {
    // Without this the tables start empty, which is the state an insert meets.
    if (GetParam().guardada) conn_.exec(tabelaGuardada(5));
    standin_.routine("PRODUTO_TABELA", "CONSULTAR_VINTORA_V2",
                     Reply::json(registro(GetParam().membros)));
    EXPECT_TRUE(baixar(5, GetParam().tipo));
    const auto pedidos = standin_.received("POST", kConsulta);
    // An assertion that stops the test, because the next line reads the first element.
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].body, R"({"PRT_CD_PRODUTO_TABELA":5})");
    // The text is id:name|products|customers|terms. A list without rows leaves nothing between its
    // bars, so a table with no children reads 5:NOVO|||.
    EXPECT_EQ(valor(kConteudo), GetParam().esperado);
    // No key is needed, as table 5 is the only one here. A stored table had m5, so m5b proves that
    // the hash came from the reply.
    EXPECT_EQ(valor("select prt_ds_md5 from tabela_preco"), "m5b");
    EXPECT_EQ(relatosDeErro(), 0u);
}

// In NoCustomersMember the stored customer 30 must go although the reply says nothing of
// customers, which gives two bars in a row before term 6. NoMembersAtAll does the same to all
// three lists at once.
INSTANTIATE_TEST_SUITE_P(
    Casos, PriceTableDownload,
    ::testing::Values(
        BaixaCase{"NewTable", Tmd5::_INSERT, false,
                  std::string(kProdutos) + "," + kClientes + "," + kPrazos,
                  "5:NOVO|18=2.500,19=3.000|31|6"},
        // Only the name changed in the cloud's eyes: the lists are rewritten all the same.
        BaixaCase{"NameOnlyChange", Tmd5::_UPDATE, true,
                  std::string(kProdutos) + "," + kClientes + "," + kPrazos,
                  "5:NOVO|18=2.500,19=3.000|31|6"},
        BaixaCase{"NoCustomersMember", Tmd5::_UPDATE, true, std::string(kProdutos) + "," + kPrazos,
                  "5:NOVO|18=2.500,19=3.000||6"},
        BaixaCase{"NoMembersAtAll", Tmd5::_UPDATE, true, "", "5:NOVO|||"}),
    [](const auto& info) { return std::string(info.param.nome); });

// Table 6 has the same product, customer and term codes as table 5, so a delete by those codes
// instead of the table's key would damage it and change the expected text.
TEST_F(TabelaPrecoTest, DeleteRemovesTheTableWithItsListsAndLeavesTheOthers) {
    conn_.exec(tabelaGuardada(5));
    conn_.exec(tabelaGuardada(6));
    EXPECT_TRUE(baixar(5, Tmd5::_DELETE));
    EXPECT_TRUE(baixar(9, Tmd5::_DELETE));  // not stored: nothing
    EXPECT_EQ(valor(kConteudo), "6:T6|17=1.000|30|4");
    EXPECT_EQ(standin_.count("POST", kConsulta), 0u);
}

TEST_F(TabelaPrecoTest, AReplyWithoutATableWritesNothing) {
    conn_.exec(tabelaGuardada(5));
    EXPECT_TRUE(baixar(5, Tmd5::_UPDATE));  // the stand-in's default: an empty list
    EXPECT_EQ(valor(kConteudo), "5:T5|17=1.000|30|4");
    // The step still returns true, so this line is what tells a missing record from a stored one.
    EXPECT_EQ(contaLog("Registro não encontrado na resposta da nuvem. Tabela: TABELA_PRECO id: 5"),
              1u);
}

TEST_F(TabelaPrecoTest, CleanUpWithoutLocalTablesAsksNothing) {
    verificar();
    EXPECT_EQ(standin_.count("POST", kLista), 0u);
}

struct VerificaCase {
    const char* nome;
    Reply resposta;
    const char* esperado;
    std::size_t removidas;  // log lines of removed tables, each of table 3
};

class PriceTableCleanUp : public TabelaPrecoTest,
                          public ::testing::WithParamInterface<VerificaCase> {};

TEST_P(PriceTableCleanUp, RemovesOnlyWhatAnAcceptedListLacks) {
    // Three tables with equal children: the clean-up can tell them apart only by their key.
    for (int id : {1, 2, 3}) conn_.exec(tabelaGuardada(id));
    standin_.routine("TALVERY_PDV", "TABELA_PRECO_CONSULTAR", GetParam().resposta);
    verificar();
    const auto pedidos = standin_.received("POST", kLista);
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].body, R"({"REGISTROS":0})");
    EXPECT_EQ(valor(kConteudo), GetParam().esperado);
    // The shorter text counts removals of whichever table, the longer one those of table 3. Equal
    // counts rule out a removal line for another table.
    EXPECT_EQ(contaLog("TabelaPrecoVerificacao - remover tabela de preço: "), GetParam().removidas);
    EXPECT_EQ(contaLog("TabelaPrecoVerificacao - remover tabela de preço: 3"),
              GetParam().removidas);
    // The reply is logged once in each case, also when it is refused or is not JSON.
    EXPECT_EQ(contaLog("TabelaPrecoVerificacao - retorno: "), 1u);
    EXPECT_EQ(relatosDeErro(), 0u);
}

// What kConteudo gives when nothing was removed.
constexpr const char* kTodas = "1:T1|17=1.000|30|4 2:T2|17=1.000|30|4 3:T3|17=1.000|30|4";

// RefusedList names table 1 but carries RET 2; taken at its word it would cost tables 2 and 3.
// ProxyErrorPage arrives with status 200, so the status alone does not make a list accepted.
// EmptyList has RET 0 and still removes nothing.
INSTANTIATE_TEST_SUITE_P(
    Casos, PriceTableCleanUp,
    ::testing::Values(
        VerificaCase{"CloudListsOneAndTwo",
                     Reply::json(R"({"RET":0,"OBJ":[{"prt_cd_produto_tabela":1},)"
                                 R"({"prt_cd_produto_tabela":2}]})"),
                     "1:T1|17=1.000|30|4 2:T2|17=1.000|30|4", 1},
        VerificaCase{"EmptyList", Reply::json(R"({"RET":0,"OBJ":[]})"), kTodas, 0},
        VerificaCase{"RefusedList", Reply::json(R"({"RET":2,"OBJ":[{"prt_cd_produto_tabela":1}]})"),
                     kTodas, 0},
        VerificaCase{"ProxyErrorPage", Reply::text("<html>erro</html>", 200), kTodas, 0}),
    [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
}  // namespace talvery::sync::test
