// The records that hang off one sale (discount coupons, values and kits) read by the sale's code
// against the tables the script lists build: which rows a sale reads, how nulls read and write
// for the upload, how kits are summed from the item rows, the statements the reads log, and the
// rows the corrected tables refuse.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formas_json.hpp"
#include "json/json.hpp"
#include "model/sales/venda_cupom_dao.hpp"
#include "model/sales/venda_kit_dao.hpp"
#include "model/sales/venda_valor_dao.hpp"
#include "sales_database.hpp"

namespace talvery::model::test {
namespace {

// Inserts rows for several sales, reads one sale's through the three data-access classes and
// compares the whole JSON form of the records, so a field that is added, missing or changed fails
// the test. Coupons and values are stored rows, whereas kits are sums over itemped. The last two
// tests check the logged statements and the tables' own constraints. These sales go in before
// coupons and values, which refuse an unknown sale; 'O' and '1' are the pieces of O'1, there to
// catch a code broken at its quote.
constexpr const char* kPedidos =
    "insert into pedido (codi) values ('00000010'), ('00000011'), ('O''1'), ('O'), ('1')";

// Only the sale's own rows, a quote in the code compared as a character; a null code or
// integration code reads 0 and stays out of the object, a null amount reads 0 and goes as 0.
TEST_F(SalesDatabaseTest, CouponsAreTheSalesOwnRows) {
    conn_.exec(kPedidos);
    // The keys are given rather than left to the database, because the expected JSON contains
    // them.
    conn_.exec(
        "insert into venda_cupom (vdc_cd_venda_cupom, vdc_ds_pedido, vdc_fl_tipo,"
        " vdc_cd_cupom_desconto, vdc_vl_valor) values (1, '00000010', 'C', 44, 2.5),"
        " (2, '00000010', 'O', null, null), (3, '00000011', 'C', 45, 1),"
        " (4, 'O''1', 'C', 46, 3), (5, 'O', 'C', 47, 4), (6, '1', 'C', 48, 5)");
    EXPECT_EQ(formas(TVendaCupomDao::getItens("00000010")),
              (std::vector<std::string>{
                  R"({"VDC_CD_VENDA_CUPOM":1,"VDC_DS_PEDIDO":"00000010","VDC_FL_TIPO":"C",)"
                  R"("VDC_CD_CUPOM_DESCONTO":44,"VDC_VL_VALOR":2.5})",
                  R"({"VDC_CD_VENDA_CUPOM":2,"VDC_DS_PEDIDO":"00000010","VDC_FL_TIPO":"O",)"
                  R"("VDC_VL_VALOR":0})"}));
    const auto aspas = TVendaCupomDao::getItens("O'1");
    // Stops the test before aspas[0] is used on an empty list.
    ASSERT_EQ(aspas.size(), 1u);
    // 46 belongs to O'1 itself; 47 or 48 would mean that the read matched sale O or sale 1.
    EXPECT_EQ(aspas[0]->vdc_cd_cupom_desconto, 46);
    // Pasted unescaped into the where clause, this text would be true for every row; compared as
    // one value, it matches none.
    EXPECT_TRUE(TVendaCupomDao::getItens("O' or '1'='1").empty());
    EXPECT_TRUE(TVendaCupomDao::getItens("00000099").empty());
}

// The same for values; a null loyalty flag reads false and goes as false.
TEST_F(SalesDatabaseTest, ValuesAreTheSalesOwnRows) {
    conn_.exec(kPedidos);
    conn_.exec(
        "insert into venda_valor (vvl_cd_venda_valor, vvl_ds_pedido, vvl_fl_tipo, vvl_bl_desconto,"
        " vvl_vl_valor, vvl_ds_voucher, vvl_ds_tipo_voucher, vvl_cd_integracao, vvl_bl_fidelidade,"
        " vvl_ds_codigo_fidelidade) values"
        " (1, '00000010', 'F', true, 3.75, ' V1 ', ' APP ', 9, true, ' FID '),"
        " (2, '00000010', 'P', null, null, null, null, null, null, null),"
        " (3, '00000011', 'D', true, 1, null, null, null, false, null),"
        " (4, 'O''1', 'B', false, 2, null, null, 3, false, null), (5, 'O', 'C', false, 1, null,"
        " null, null, false, null)");
    // The voucher and loyalty texts lose their outer blanks, ' V1 ' giving V1. In the second row
    // the null texts and the null integration code drop out of the object, while both null flags
    // stay in as false.
    EXPECT_EQ(formas(TVendaValorDao::getItens("00000010")),
              (std::vector<std::string>{
                  R"({"VVL_CD_VENDA_VALOR":1,"VVL_DS_PEDIDO":"00000010","VVL_FL_TIPO":"F",)"
                  R"("VVL_BL_DESCONTO":true,"VVL_VL_VALOR":3.75,"VVL_DS_VOUCHER":"V1",)"
                  R"("VVL_DS_TIPO_VOUCHER":"APP","VVL_CD_INTEGRACAO":9,"VVL_BL_FIDELIDADE":true,)"
                  R"("VVL_DS_CODIGO_FIDELIDADE":"FID"})",
                  R"({"VVL_CD_VENDA_VALOR":2,"VVL_DS_PEDIDO":"00000010","VVL_FL_TIPO":"P",)"
                  R"("VVL_BL_DESCONTO":false,"VVL_VL_VALOR":0,"VVL_BL_FIDELIDADE":false})"}));
    const auto aspas = TVendaValorDao::getItens("O'1");
    ASSERT_EQ(aspas.size(), 1u);
    // Type B marks the row of O'1; the row of sale O has type C.
    EXPECT_EQ(aspas[0]->vvl_fl_tipo, "B");
    EXPECT_TRUE(TVendaValorDao::getItens("O' or '1'='1").empty());
    EXPECT_TRUE(TVendaValorDao::getItens("00000099").empty());
}

// One set of item rows and the kits expected from it for sale 00000010, the code the test reads in
// each case.
struct KitCase {
    std::string name;
    const char* linhas;  // (pedido, vei_ds_id_kit, vei_cd_produto_info, vei_vl_quantidade_info)
    std::vector<std::string> expected;  // sorted JSON forms
};

// GoogleTest finds this overload by the parameter's type and prints the case name instead of the
// bytes of the struct.
void PrintTo(const KitCase& c, std::ostream* os) { *os << c.name; }

class KitTest : public SalesDatabaseTest, public ::testing::WithParamInterface<KitCase> {};

TEST_P(KitTest, KitsAreSummedFromTheSalesItemRows) {
    // No sale is inserted first: itemped takes these rows without one, unlike the coupon and value
    // tables.
    conn_.exec(std::string("insert into itemped (pedido, vei_ds_id_kit, vei_cd_produto_info,"
                           " vei_vl_quantidade_info) values ") +
               GetParam().linhas);
    EXPECT_EQ(formas(TVendaKitDao::getItens("00000010")), GetParam().expected);
}

// Rows are grouped by kit and product. In OneKitOneProduct 1.5 + 1 gives 2.5, and the 9 without a
// kit id stays out. A group needs a sum above 0, so 1 and -1 give no kit. The sum skips nulls:
// null and 3 give 3, but nulls alone give null, which is not above 0. Rows without a product code
// form a group whose form lacks that field.
INSTANTIATE_TEST_SUITE_P(
    Groups, KitTest,
    ::testing::Values(
        KitCase{"NoKitIdNeverCounts",
                "('00000010', null, 5, 2), ('00000010', null, null, 1)",
                {}},
        KitCase{"OneKitOneProduct",
                "('00000010', 'K1', 5, 1.5), ('00000010', 'K1', 5, 1), ('00000010', null, 5, 9)",
                {R"({"VDK_DS_ID_KIT":"K1","VDK_CD_PRODUTO":5,"VDK_VL_QUANTIDADE":2.5})"}},
        KitCase{"OneKitTwoProducts",
                "('00000010', 'K1', 5, 1), ('00000010', 'K1', 6, 2)",
                {R"({"VDK_DS_ID_KIT":"K1","VDK_CD_PRODUTO":5,"VDK_VL_QUANTIDADE":1})",
                 R"({"VDK_DS_ID_KIT":"K1","VDK_CD_PRODUTO":6,"VDK_VL_QUANTIDADE":2})"}},
        KitCase{"OtherSalesRowsNeverCount",
                "('00000010', 'K1', 5, 1), ('00000011', 'K1', 5, 4), ('00000011', 'K2', 7, 1)",
                {R"({"VDK_DS_ID_KIT":"K1","VDK_CD_PRODUTO":5,"VDK_VL_QUANTIDADE":1})"}},
        KitCase{"SumOfZeroGivesNone", "('00000010', 'K1', 5, 1), ('00000010', 'K1', 5, -1)", {}},
        KitCase{"NegativeSumGivesNone", "('00000010', 'K1', 5, -2)", {}},
        KitCase{"AllQuantitiesNullGiveNone",
                "('00000010', 'K1', 5, null), ('00000010', 'K1', 5, null)",
                {}},
        KitCase{"NullQuantityAmongOthersIsPassedOver",
                "('00000010', 'K1', 5, null), ('00000010', 'K1', 5, 3)",
                {R"({"VDK_DS_ID_KIT":"K1","VDK_CD_PRODUTO":5,"VDK_VL_QUANTIDADE":3})"}},
        KitCase{"NoProductCode",
                "('00000010', 'K2', null, 1.25)",
                {R"({"VDK_DS_ID_KIT":"K2","VDK_VL_QUANTIDADE":1.25})"}}),
    [](const auto& info) { return info.param.name; });

TEST_F(SalesDatabaseTest, TheSaleReadsLogTheirTranslatedStatements) {
    TVendaCupomDao::getItens("00000010");
    TVendaValorDao::getItens("00000010");
    TVendaKitDao::getItens("00000010");
    // The tables are empty here, yet each read must log its statement exactly once. The text is
    // matched with its runs of spaces, so a change of spacing in the statement fails the test too.
    EXPECT_EQ(logged("from venda_cupom   where venda_cupom.vdc_ds_pedido  = '00000010'").size(),
              1u)
        << ::testing::PrintToString(log_);
    EXPECT_EQ(logged("from venda_valor   where venda_valor.vvl_ds_pedido  = '00000010'").size(),
              1u);
    // Rows without a kit id go before the grouping, while the having clause works on the finished
    // sums and drops those that are zero, negative or null.
    EXPECT_EQ(logged("from ITEMPED  where ITEMPED.PEDIDO  = '00000010'   and"
                     " ITEMPED.vei_ds_id_kit  is not null group by vei_ds_id_kit,"
                     " vei_cd_produto_info having sum(vei_vl_quantidade_info) > 0")
                  .size(),
              1u);
}

// The corrected tables: a sub-record needs its item or its sale, a voucher's cashback flag is
// false unless set, and the amounts keep the scale the other programs write.
TEST_F(SalesDatabaseTest, TheSubRecordTablesRefuseRowsWithoutTheirOwner) {
    conn_.exec(kPedidos);
    // This insert and the next two leave out the item the sub-record belongs to.
    EXPECT_THROW(conn_.exec("insert into venda_item_voucher (viv_ds_voucher) values ('A')"),
                 std::exception);
    EXPECT_THROW(conn_.exec("insert into venda_item_variavel (viv_cd_produto_variavel)"
                            " values (1)"),
                 std::exception);
    EXPECT_THROW(conn_.exec("insert into venda_item_observacao (vio_cd_observacao) values (1)"),
                 std::exception);
    // Two separate rules are checked for coupons, and again for values below: the sale code may
    // not be left out, and a code that is given must be that of a stored sale.
    EXPECT_THROW(conn_.exec("insert into venda_cupom (vdc_fl_tipo) values ('C')"),
                 std::exception);
    EXPECT_THROW(conn_.exec("insert into venda_cupom (vdc_ds_pedido, vdc_fl_tipo)"
                            " values ('00000099', 'C')"),
                 std::exception);
    EXPECT_THROW(conn_.exec("insert into venda_valor (vvl_fl_tipo) values ('D')"),
                 std::exception);
    EXPECT_THROW(conn_.exec("insert into venda_valor (vvl_ds_pedido, vvl_fl_tipo)"
                            " values ('00000099', 'D')"),
                 std::exception);

    // The same amount, 1.125, goes into both tables to show their different scales. Flags are left
    // out so that their defaults apply.
    conn_.exec(
        "insert into venda_item_voucher (viv_cd_venda_item, viv_vl_voucher) values (7, 1.125);"
        "insert into venda_valor (vvl_ds_pedido, vvl_fl_tipo, vvl_vl_valor)"
        " values ('00000010', 'D', 1.125)");
    // The voucher keeps all three decimals. The select has no where clause, so it counts on the
    // refused insert above having left no row.
    EXPECT_EQ(scalar("select viv_bl_cashback::text || ' ' || viv_vl_voucher from"
                     " venda_item_voucher"),
              "false 1.125");
    // The value table keeps two decimals, so 1.125 is rounded to 1.13. Joining a null with ||
    // gives null, so this text also proves that neither flag is null.
    EXPECT_EQ(scalar("select vvl_bl_desconto::text || ' ' || vvl_bl_fidelidade::text || ' ' ||"
                     " vvl_vl_valor from venda_valor"),
              "false false 1.13");
    // Each sequence must end at 2147483647, the largest 4-byte integer. A sequence that does not
    // exist would be absent from the joined text and fail the comparison; the order by keeps that
    // text stable.
    EXPECT_EQ(scalar("select string_agg(sequencename || ':' || max_value, ',' order by"
                     " sequencename) from pg_sequences where sequencename in"
                     " ('venda_item_obervacao_seq', 'venda_item_variavel_seq',"
                     " 'venda_item_voucher_seq')"),
              "venda_item_obervacao_seq:2147483647,venda_item_variavel_seq:2147483647,"
              "venda_item_voucher_seq:2147483647");
}

}  // namespace
}  // namespace talvery::model::test
