// The records that hang off one sale item (vouchers, variable items, preparation notes and the
// restaurant table) read by the item's local key against the tables the script lists build:
// which rows an item reads, what a read entity holds and writes for the upload, the voucher
// columns only some sites have, and the statements the reads log.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/aplicacao.hpp"
#include "formas_json.hpp"
#include "json/json.hpp"
#include "model/sales/venda_item_observacao_dao.hpp"
#include "model/sales/venda_item_restaurante_dao.hpp"
#include "model/sales/venda_item_variavel_dao.hpp"
#include "model/sales/venda_item_voucher_dao.hpp"
#include "sales_database.hpp"
#include "service/service_fixture.hpp"

namespace talvery::model::test {
namespace {

// Items 7 and 8 of one sale and 9 of another; 9 has no sub-records, 8 shares none of 7's.
constexpr const char* kItens =
    "insert into pedido (codi) values ('00000010'), ('00000011');"
    "insert into itemped (vei_cd_itemped, pedido, codpec) values (7, '00000010', '000001'),"
    " (8, '00000010', '000002'), (9, '00000011', '000003');"
    "insert into venda_item_voucher (viv_cd_venda_item_voucher, viv_cd_venda_item,"
    " viv_bl_finalizacao, viv_cd_integracao, viv_ds_tipo_voucher, viv_ds_voucher, viv_vl_voucher,"
    " viv_bl_rateio, viv_bl_cashback, viv_ds_codigo_fidelidade, viv_vl_taxa_total, viv_vl_taxa)"
    " values (101, 7, true, 5, ' TICKET ', ' V123 ', 12.5, false, true, ' FID9 ', 1.25, 0.5),"
    " (102, 7, null, null, null, null, null, null, false, null, null, null),"
    " (103, 8, false, 0, 'PIX', 'V8', 3, true, false, '', 0, 0);"
    "insert into venda_item_variavel (viv_cd_venda_item_variavel, viv_cd_venda_item,"
    " viv_cd_produto_variavel, viv_vl_quantidade, viv_vl_qtd_estoque, viv_vl_preco_unitario,"
    " viv_vl_total, viv_fl_estoque, viv_cd_complemento, viv_fl_tipo, viv_vl_preco_custo,"
    " viv_vl_custo_unitario, viv_vl_custo_medio)"
    " values (201, 7, 31, 2, 0.5, 4.25, 8.5, 'S', 4, 'C', 1.5, 1.125, 1.25),"
    " (202, 8, 32, 1, 1, 3, 3, 'N', null, 'V', null, null, null);"
    "insert into venda_item_observacao (vio_cd_venda_item_observacao, vio_cd_venda_item,"
    " vio_cd_observacao) values (301, 7, 11), (302, 7, 12), (303, 8, null)";

using Read = std::function<std::vector<std::string>(int)>;

// One read of one item by one of the four lookups. The expected forms are compared as a whole
// vector, so their number and order count as well as their text: voucher 101 has to be listed
// before 102.
struct ItemCase {
    std::string name;
    Read read;
    int item;
    std::vector<std::string> expected;  // sorted JSON forms
};

// GoogleTest finds this overload through the type's namespace and prints the case name in its
// messages; without it the raw bytes of the struct would be shown.
void PrintTo(const ItemCase& c, std::ostream* os) { *os << c.name; }

// The four lookups return lists of different entity types. Wrapping each one so that it takes the
// item's key and gives back JSON texts lets a single parameterized test run them all, and the log
// test below reuses the same wrappers.
const Read kVoucher = [](int i) { return formas(TVendaItemVoucherDao::getItens(i)); };
const Read kVariavel = [](int i) { return formas(TVendaItemVariavelDao::getItens(i)); };
const Read kObservacao = [](int i) { return formas(TVendaItemObservacaoDao::getItens(i)); };
const Read kRestaurante = [](int i) { return formas(TVendaItemRestauranteDao::getItens(i)); };

class ItemReadTest : public SalesDatabaseTest, public ::testing::WithParamInterface<ItemCase> {};

// One entity per row of the item, texts trimmed, nulls at their defaults, and never the key
// the cloud gives the item.
TEST_P(ItemReadTest, ReadsOnlyTheItemsRows) {
    // Every case loads the full set of rows, so the rows of the neighbouring items are present and
    // a lookup that ignored its key would return too many.
    conn_.exec(kItens);
    const auto& c = GetParam();
    EXPECT_EQ(c.read(c.item), c.expected);
    // The comparison above has already tied the output to the expected texts, so checking these is
    // enough to show that the cloud key is not written. It also stops the key from being added to
    // an expectation by mistake. For the cases with no rows the loop does nothing.
    for (const auto& forma : c.expected) {
        EXPECT_EQ(forma.find("IDVENDAITEM"), std::string::npos) << forma;
    }
}

// The expected texts show how empty values are written. Voucher 102 is almost all null: its
// amounts become 0 and its booleans false, while its texts and its integer code are left out.
// Voucher 103 stores 0 in viv_cd_integracao and an empty loyalty code, and both are left out too,
// whereas its fees of 0 are kept. ' V123 ' loses its outer spaces. VIV_VL_OUTROS_A and
// VIV_VL_OUTROS_B appear as 0 although the insert names no such columns. Items 9 and 99 give an
// empty list, whether the item exists without records or not at all.
INSTANTIATE_TEST_SUITE_P(
    Reads, ItemReadTest,
    ::testing::Values(
        ItemCase{"VoucherTwoRows",
                 kVoucher,
                 7,
                 {R"({"VIV_CD_VENDA_ITEM_VOUCHER":101,"VIV_CD_VENDA_ITEM":7,)"
                  R"("VIV_BL_FINALIZACAO":true,"VIV_CD_INTEGRACAO":5,"VIV_DS_TIPO_VOUCHER":"TICKET",)"
                  R"("VIV_DS_VOUCHER":"V123","VIV_VL_VOUCHER":12.5,"VIV_BL_RATEIO":false,)"
                  R"("VIV_BL_CASHBACK":true,"VIV_DS_CODIGO_FIDELIDADE":"FID9","VIV_VL_OUTROS_A":0,)"
                  R"("VIV_VL_OUTROS_B":0,"VIV_VL_TAXA_TOTAL":1.25,"VIV_VL_TAXA":0.5})",
                  R"({"VIV_CD_VENDA_ITEM_VOUCHER":102,"VIV_CD_VENDA_ITEM":7,)"
                  R"("VIV_BL_FINALIZACAO":false,"VIV_VL_VOUCHER":0,"VIV_BL_RATEIO":false,)"
                  R"("VIV_BL_CASHBACK":false,"VIV_VL_OUTROS_A":0,"VIV_VL_OUTROS_B":0,)"
                  R"("VIV_VL_TAXA_TOTAL":0,"VIV_VL_TAXA":0})"}},
        ItemCase{"VoucherOtherItem",
                 kVoucher,
                 8,
                 {R"({"VIV_CD_VENDA_ITEM_VOUCHER":103,"VIV_CD_VENDA_ITEM":8,)"
                  R"("VIV_BL_FINALIZACAO":false,"VIV_DS_TIPO_VOUCHER":"PIX","VIV_DS_VOUCHER":"V8",)"
                  R"("VIV_VL_VOUCHER":3,"VIV_BL_RATEIO":true,"VIV_BL_CASHBACK":false,)"
                  R"("VIV_VL_OUTROS_A":0,"VIV_VL_OUTROS_B":0,"VIV_VL_TAXA_TOTAL":0,"VIV_VL_TAXA":0})"}},
        ItemCase{"VoucherNone", kVoucher, 9, {}},
        ItemCase{"VoucherUnknownItem", kVoucher, 99, {}},
        ItemCase{"Variavel",
                 kVariavel,
                 7,
                 {R"({"VIV_CD_VENDA_ITEM_VARIAVEL":201,"VIV_CD_VENDA_ITEM":7,)"
                  R"("VIV_CD_PRODUTO_VARIAVEL":31,"VIV_VL_QUANTIDADE":2,"VIV_VL_QTD_ESTOQUE":0.5,)"
                  R"("VIV_VL_PRECO_UNITARIO":4.25,"VIV_VL_TOTAL":8.5,"VIV_FL_ESTOQUE":"S",)"
                  R"("VIV_CD_COMPLEMENTO":4,"VIV_FL_TIPO":"C","VIV_VL_PRECO_CUSTO":1.5,)"
                  R"("VIV_VL_CUSTO_UNITARIO":1.125,"VIV_VL_CUSTO_MEDIO":1.25})"}},
        ItemCase{"VariavelNulls",
                 kVariavel,
                 8,
                 {R"({"VIV_CD_VENDA_ITEM_VARIAVEL":202,"VIV_CD_VENDA_ITEM":8,)"
                  R"("VIV_CD_PRODUTO_VARIAVEL":32,"VIV_VL_QUANTIDADE":1,"VIV_VL_QTD_ESTOQUE":1,)"
                  R"("VIV_VL_PRECO_UNITARIO":3,"VIV_VL_TOTAL":3,"VIV_FL_ESTOQUE":"N",)"
                  R"("VIV_FL_TIPO":"V","VIV_VL_PRECO_CUSTO":0,"VIV_VL_CUSTO_UNITARIO":0,)"
                  R"("VIV_VL_CUSTO_MEDIO":0})"}},
        ItemCase{"VariavelNone", kVariavel, 9, {}},
        ItemCase{"Observacao",
                 kObservacao,
                 7,
                 {R"({"VIO_CD_VENDA_ITEM_OBSERVACAO":301,"VIO_CD_VENDA_ITEM":7,"VIO_CD_OBSERVACAO":11})",
                  R"({"VIO_CD_VENDA_ITEM_OBSERVACAO":302,"VIO_CD_VENDA_ITEM":7,"VIO_CD_OBSERVACAO":12})"}},
        ItemCase{"ObservacaoNullCode",
                 kObservacao,
                 8,
                 {R"({"VIO_CD_VENDA_ITEM_OBSERVACAO":303,"VIO_CD_VENDA_ITEM":8})"}},
        ItemCase{"ObservacaoUnknownItem", kObservacao, 99, {}},
        ItemCase{"RestauranteUnknownItem", kRestaurante, 99, {}}),
    [](const auto& info) { return info.param.name; });

struct MesaCase {
    std::string name;
    // Pasted into the statement as it stands, so "null" here is the SQL keyword and not a text.
    const char* mesa;  // the SQL value of vei_cd_mesa
    std::vector<int> expected;
};

void PrintTo(const MesaCase& c, std::ostream* os) { *os << c.name; }

class MesaTest : public SalesDatabaseTest, public ::testing::WithParamInterface<MesaCase> {};

// The record is taken from the item's own row, so an item gives one at most. Null, 0 and -3 all
// fail the lookup's condition vei_cd_mesa > 0, since a comparison with null is not true in SQL,
// and the list stays empty; 12 passes and gives {12}. Item 8 sits at table 5 in every case, so a
// read that mixed up items would return an extra 5.
TEST_P(MesaTest, OnlyATableAboveZeroGivesARecord) {
    const auto& c = GetParam();
    conn_.exec(std::string("insert into itemped (vei_cd_itemped, pedido, vei_cd_mesa) values"
                           " (7, '00000010', ") +
               c.mesa + "), (8, '00000010', 5)");
    std::vector<int> mesas;
    for (const auto& r : TVendaItemRestauranteDao::getItens(7)) mesas.push_back(r->vir_cd_mesa);
    EXPECT_EQ(mesas, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Tables, MesaTest,
                         ::testing::Values(MesaCase{"Null", "null", {}},
                                           MesaCase{"Zero", "0", {}},
                                           MesaCase{"Negative", "-3", {}},
                                           MesaCase{"Twelve", "12", {12}}),
                         [](const auto& info) { return info.param.name; });

// The three voucher columns no list creates: a site that has them fills them, one that has
// not reads them at their defaults (the reader passes over a column the result lacks).
TEST_F(SalesDatabaseTest, VoucherColumnsOnlySomeSitesHaveAreFilledWhereTheyExist) {
    conn_.exec(
        "insert into venda_item_voucher (viv_cd_venda_item, viv_ds_voucher) values (7, 'A')");
    // This read has to come before the alter table: it is the only one that sees the table without
    // the three columns. The entity must still be built, with 0 and an empty text in their place.
    auto semColunas = TVendaItemVoucherDao::getItens(7);
    ASSERT_EQ(semColunas.size(), 1u);
    EXPECT_EQ(semColunas[0]->viv_vl_outros_a, 0);
    EXPECT_EQ(semColunas[0]->viv_vl_outros_b, 0);
    EXPECT_EQ(semColunas[0]->viv_ds_codigo_externo, "");

    // The columns are added to the same table between two reads, so the second read must take up
    // the new shape of the result. The update needs no where clause because the test has inserted
    // a single voucher. The external code is stored with spaces around it to show that it is
    // trimmed like the other texts.
    conn_.exec(
        "alter table venda_item_voucher add column viv_vl_outros_a numeric(18,2),"
        " add column viv_vl_outros_b numeric(18,2), add column viv_ds_codigo_externo text;"
        "update venda_item_voucher set viv_vl_outros_a = 1.5, viv_vl_outros_b = 2.25,"
        " viv_ds_codigo_externo = ' EXT-1 '");
    auto comColunas = TVendaItemVoucherDao::getItens(7);
    ASSERT_EQ(comColunas.size(), 1u);
    EXPECT_EQ(comColunas[0]->viv_vl_outros_a, 1.5);
    EXPECT_EQ(comColunas[0]->viv_vl_outros_b, 2.25);
    EXPECT_EQ(comColunas[0]->viv_ds_codigo_externo, "EXT-1");
    EXPECT_EQ(comColunas[0]->IDVendaItem, 0);
    // The insert left the voucher's key to the table, so the key is taken from the entity and
    // spliced into the expected text. The external code comes last, after the fees; in the forms
    // above, where it is empty, it does not appear at all.
    EXPECT_EQ(json::write(comColunas[0]->AsJsonObject()),
              R"({"VIV_CD_VENDA_ITEM_VOUCHER":)" +
                  std::to_string(comColunas[0]->viv_cd_venda_item_voucher) +
                  R"(,"VIV_CD_VENDA_ITEM":7,"VIV_BL_FINALIZACAO":false,"VIV_DS_VOUCHER":"A",)"
                  R"("VIV_VL_VOUCHER":0,"VIV_BL_RATEIO":false,"VIV_BL_CASHBACK":false,)"
                  R"("VIV_VL_OUTROS_A":1.5,"VIV_VL_OUTROS_B":2.25,"VIV_VL_TAXA_TOTAL":0,)"
                  R"("VIV_VL_TAXA":0,"VIV_DS_CODIGO_EXTERNO":"EXT-1"})");
}

// Pairs a lookup with the fragment its log entry must contain. The runs of two and three spaces
// belong to the fragment, so a change in how the statement is put together shows up here even if
// the query means the same.
struct LogCase {
    std::string name;
    Read read;
    std::string statement;  // as logged, the item's key rendered in
};

void PrintTo(const LogCase& c, std::ostream* os) { *os << c.name; }

class ItemLogTest : public SalesDatabaseTest, public ::testing::WithParamInterface<LogCase> {};

TEST_P(ItemLogTest, LogsTheTranslatedStatement) {
    // The result is dropped and no rows are inserted: the statement is logged even when it matches
    // nothing, and the log is all this test looks at.
    GetParam().read(7);
    // Exactly one entry may match, so a lookup that sent its query twice would fail as surely as
    // one that sent none. The whole log is printed on failure to show what was sent instead.
    EXPECT_EQ(logged(GetParam().statement).size(), 1u) << ::testing::PrintToString(log_);
}

// The first three statements filter a table of their own by the item's key. The restaurant one
// reads itemped itself, renames vei_cd_mesa to the entity's vir_cd_mesa, and carries the condition
// above zero that MesaTest depends on.
INSTANTIATE_TEST_SUITE_P(
    Statements, ItemLogTest,
    ::testing::Values(
        LogCase{"Voucher", kVoucher,
                "from venda_item_voucher   where venda_item_voucher.viv_cd_venda_item  = 7"},
        LogCase{"Variavel", kVariavel,
                "from venda_item_variavel   where venda_item_variavel.viv_cd_venda_item  = 7"},
        LogCase{"Observacao", kObservacao,
                "from venda_item_observacao   where venda_item_observacao.vio_cd_venda_item  = 7"},
        LogCase{"Restaurante", kRestaurante,
                "select vei_cd_mesa as vir_cd_mesa from itemped where vei_cd_itemped = 7 and"
                " vei_cd_mesa > 0"}),
    [](const auto& info) { return info.param.name; });

class SubRegistrosNoInicio : public CompanyDatabaseTest {};

// The class words reach the server translated by the classes the program registers itself.
TEST_F(SubRegistrosNoInicio, AVoucherReadRunsAfterTheServicesOwnRegistration) {
    // Inserted through the fixture's connection, while the read below goes through the
    // application's own; both reach the same database through params_.
    conn_.exec("insert into venda_item_voucher (viv_cd_venda_item, viv_ds_voucher) values (7, 'A')");
    service::test::TempRoot raiz;
    // Building the application performs the registration that the other fixture does for the tests
    // above, so it has to stand before the read. The callback for ending the process does nothing,
    // which keeps such a request from stopping the test run.
    app::Aplicacao aplicacao(raiz.path(), service::ProcessEnd([](int) {}));
    aplicacao.dmp().Conect = db::Connection(params_);

    const auto vouchers = TVendaItemVoucherDao::getItens(7);
    ASSERT_EQ(vouchers.size(), 1u);
    EXPECT_EQ(vouchers[0]->viv_ds_voucher, "A");
    // The entity alone would not show which text was sent, so the log files below the temporary
    // root are searched for the statement with its real table and column names.
    EXPECT_NE(logsBelow(raiz.path())
                  .find("from venda_item_voucher   where venda_item_voucher.viv_cd_venda_item  = 7"),
              std::string::npos);
}

}  // namespace
}  // namespace talvery::model::test
