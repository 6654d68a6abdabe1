// The items of a sale (TVendaItemDao) against ITEMPED as the base and the script lists build it:
// which rows a sale reads, the setter rules of the derived properties, the tax-values check,
// the item's object for the upload, and the lookup after the program's own start-up
// registration.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/aplicacao.hpp"
#include "json/json.hpp"
#include "model/sales/venda_item_dao.hpp"
#include "sales_database.hpp"
#include "service/service_fixture.hpp"
#include "support/case_name.hpp"

namespace talvery::model::test {
namespace {

// The index into this array is shared: itemComImpostos walks it to build its insert, and
// ImpostosTest uses the same number as its parameter and for the case name. The loop bound of 8
// and the Range(-1, 8) below are written out by hand, so a column added here must be counted in
// both places.
constexpr const char* kTaxColumns[] = {
    "vei_vl_base_calc_icms", "vei_vl_icms",        "vei_vl_base_calc_pis",
    "vei_vl_pr_pis",         "vei_vl_pis",         "vei_vl_base_calc_cofins",
    "vei_vl_pr_cofins",      "vei_vl_cofins"};

// Sorts the product references so that the comparisons do not depend on the order in which the
// rows come back. Repeated products are kept, so a row read twice would still show.
std::vector<std::string> produtos(const TVendaItemDao::List& list) {
    std::vector<std::string> out;
    for (const auto& i : list) out.push_back(i->pro_ds_referencia);
    std::sort(out.begin(), out.end());
    return out;
}

TEST_F(SalesDatabaseTest, ASaleReadsOnlyItsOwnItems) {
    // The other sales have codes close to the one read: '00000011' differs in the last digit only,
    // and '0000001' is the start of '00000010', so a prefix match would bring in product 000004.
    conn_.exec(
        "insert into itemped (pedido, codpec, quant, preco) values "
        "('00000010', '000001', 1, 5), ('00000010', '000002', 2, 6), ('00000011', '000003', 1, 7),"
        "('0000001', '000004', 1, 1)");
    EXPECT_EQ(produtos(TVendaItemDao::getItens("00000010")),
              (std::vector<std::string>{"000001", "000002"}));
    EXPECT_TRUE(TVendaItemDao::getItens("00000012").empty());
    // If the quote ended the literal, the condition would hold for all four rows; an empty list
    // shows that the whole text was compared as one code.
    EXPECT_TRUE(TVendaItemDao::getItens("00000010' or '1'='1").empty());
}

class GetItensCodigoTest : public SalesDatabaseTest,
                           public ::testing::WithParamInterface<const char*> {};

// The code is one value: its quote or backslash neither ends nor escapes anything.
TEST_P(GetItensCodigoTest, ACodeMatchesOnlyItsOwnRows) {
    // After C++ unescaping the stored codes are O'1, B\1 and B\\1. The rows 'O' and '1' are the
    // pieces a broken quote would leave, and the two backslash codes tell apart a read that
    // doubles or swallows a backslash: B\1 must give 'b' and not 'c'.
    conn_.exec(
        "insert into itemped (pedido, codpec) values ('O''1', 'a'), ('B\\1', 'b'), "
        "('B\\\\1', 'c'), ('O', 'd'), ('1', 'e')");
    const auto itens = TVendaItemDao::getItens(GetParam());
    ASSERT_EQ(itens.size(), 1u);
    EXPECT_EQ(itens[0]->ven_ds_referencia, GetParam());
    EXPECT_EQ(count("itemped"), 5);
}

INSTANTIATE_TEST_SUITE_P(Codes, GetItensCodigoTest,
                         ::testing::Values("O'1", "B\\1", "B\\\\1"),
                         [](const auto& info) {
                             // GoogleTest names may not hold quotes or backslashes, so the cases
                             // are named by position instead of by code.
                             return talvery::test::indexedName(info.index, "Code");
                         });

TEST_F(SalesDatabaseTest, AReadItemIsTrimmedWithoutCloudIdentifiers) {
    conn_.exec(
        "insert into itemped (pedido, codpec, quant, preco, cstsai, vei_ds_funcionario,"
        " vei_ds_referencia_kit, idabast) values ('00000010', ' 000001 ', 2.5, 12.5, ' 060',"
        " '  7', 'KIT1  ', 44)");
    const auto itens = TVendaItemDao::getItens("00000010");
    ASSERT_EQ(itens.size(), 1u);
    const TVendaItem& i = *itens[0];
    EXPECT_EQ(i.pro_ds_referencia, "000001");
    EXPECT_EQ(i.vei_ds_cst, "060");
    EXPECT_EQ(i.vei_ds_funcionario, "7");
    EXPECT_EQ(i.vei_ds_referencia_kit, "KIT1");
    EXPECT_EQ(i.vei_vl_quantidade, 2.5);
    EXPECT_EQ(i.vei_cd_abastecimento, 44);
    // The insert gives no key, so the table supplies it and only its sign can be checked.
    EXPECT_GT(i.vei_cd_itemped, 0);
    // The employee and kit references are filled in this row, yet their numeric counterparts stay
    // 0: the read does not resolve a reference to an identifier.
    EXPECT_EQ(i.vei_cd_produto, 0);
    EXPECT_EQ(i.vei_cd_funcionario, 0);
    EXPECT_EQ(i.vei_cd_produto_kit, 0);
}

// The derived properties follow the stored ones on a read; in a packet the last of the pair
// decides.
struct SetterCase {
    std::string name;
    // The optional keeps SQL null apart from the empty text; both must end as false, but they
    // reach the reader as different values.
    std::optional<std::string> pespecial;  // nullopt: SQL null
    bool especial;
};

void PrintTo(const SetterCase& c, std::ostream* os) { *os << c.name; }

class SetterRuleTest : public SalesDatabaseTest,
                       public ::testing::WithParamInterface<SetterCase> {};

TEST_P(SetterRuleTest, TheFlagAndThePriceFollowTheRow) {
    const auto& c = GetParam();
    // The value is put between quotes without escaping, which holds only while no case contains a
    // quote.
    const std::string flag = c.pespecial ? "'" + *c.pespecial + "'" : "null";
    // Only preco is stored, and both gross price properties must come out as 12.5. The flag
    // compares exactly: 'S' gives true, while 's' gives false.
    conn_.exec("insert into itemped (pedido, pespecial, preco) values ('00000010', " + flag +
               ", 12.5)");
    const auto itens = TVendaItemDao::getItens("00000010");
    ASSERT_EQ(itens.size(), 1u);
    EXPECT_EQ(itens[0]->vei_bl_preco_especial, c.especial);
    EXPECT_EQ(itens[0]->vei_vl_preco_bruto, 12.5);
    EXPECT_EQ(itens[0]->vei_vl_preco_unitario_bruto, 12.5);
}

INSTANTIATE_TEST_SUITE_P(Flags, SetterRuleTest,
                         ::testing::Values(SetterCase{"S", "S", true},
                                           SetterCase{"SmallS", "s", false},
                                           SetterCase{"N", "N", false},
                                           SetterCase{"Empty", "", false},
                                           SetterCase{"Null", std::nullopt, false}),
                         [](const auto& info) { return info.param.name; });

struct PacketCase {
    const char* name;
    const char* obj;  // members of the item's object, in packet order
    // A pair the packet does not mention keeps its default, which is why the flag cases expect a
    // price of 0 and the price cases expect false.
    bool especial;
    double unitarioBruto;
};

class PacketOrderTest : public ::testing::TestWithParam<PacketCase> {};

// Needs no database, since the item is loaded straight from text. With the gross price 12.5 first
// and the unit price 3 second, the first assignment sets the unit price to 12.5 and the second
// replaces it with 3; in the opposite order 12.5 remains.
TEST_P(PacketOrderTest, TheLastAssignmentWins) {
    TVendaItem item;
    item.loadJSONString(std::string(R"({"OBJ":{)") + GetParam().obj + "}}");
    EXPECT_EQ(item.vei_bl_preco_especial, GetParam().especial);
    EXPECT_EQ(item.vei_vl_preco_unitario_bruto, GetParam().unitarioBruto);
}

INSTANTIATE_TEST_SUITE_P(
    Orders, PacketOrderTest,
    ::testing::Values(
        PacketCase{"FlagLast", R"("VEI_BL_PRECO_ESPECIAL":false,"VEI_FL_PRECO_ESPECIAL":"S")",
                   true, 0},
        PacketCase{"BooleanLast", R"("VEI_FL_PRECO_ESPECIAL":"S","VEI_BL_PRECO_ESPECIAL":false)",
                   false, 0},
        PacketCase{"PriceLast", R"("VEI_VL_PRECO_UNITARIO_BRUTO":3,"VEI_VL_PRECO_BRUTO":12.5)",
                   false, 12.5},
        PacketCase{"UnitLast", R"("VEI_VL_PRECO_BRUTO":12.5,"VEI_VL_PRECO_UNITARIO_BRUTO":3)",
                   false, 3}),
    [](const auto& info) { return std::string(info.param.name); });

// Inserts one item with the tax column at index nulo set to null and the other seven to 0, and
// returns its key. With nulo 2 the values read ", 0, 0, null, 0, 0, 0, 0, 0"; an index that
// matches no column, such as -1, leaves all eight filled.
int itemComImpostos(db::Connection& conn, int nulo) {
    std::string cols, vals;
    for (int k = 0; k < 8; ++k) {
        cols += std::string(", ") + kTaxColumns[k];
        vals += k == nulo ? ", null" : ", 0";
    }
    // The key comes back from the insert itself through the returning clause, so no second query
    // has to find the row.
    const auto r = conn.exec("insert into itemped (pedido" + cols + ") values ('00000010'" +
                             vals + ") returning vei_cd_itemped");
    return r.getInt32(0, 0);
}

class ImpostosTest : public SalesDatabaseTest, public ::testing::WithParamInterface<int> {};

// -1: every value filled, zeros included; otherwise the column left null.
TEST_P(ImpostosTest, EveryOneOfTheEightMustBeFilled) {
    const int id = itemComImpostos(conn_, GetParam());
    EXPECT_EQ(TVendaItemDao::valoresImpostosPreenchidos(id), GetParam() < 0);
}

// The upper end of Range is exclusive, so the parameters run from -1 to 7. The name generator must
// test for -1 before it indexes the array.
INSTANTIATE_TEST_SUITE_P(Columns, ImpostosTest, ::testing::Range(-1, 8),
                         [](const auto& info) {
                             return info.param < 0 ? std::string("AllFilled")
                                                   : std::string(kTaxColumns[info.param]);
                         });

TEST_F(SalesDatabaseTest, AnUnknownItemHasNoTaxValues) {
    // A completely filled item is present, so the false below comes from the key that matches
    // nothing and not from a null column.
    const int id = itemComImpostos(conn_, -1);
    EXPECT_FALSE(TVendaItemDao::valoresImpostosPreenchidos(id + 1000));
}

// Opened in binary so that the bytes are compared as stored. A file that cannot be opened yields
// an empty string, which then shows up as a failed comparison and not as a file error.
std::string readGolden(const std::string& name) {
    std::ifstream in(std::string(TALVERY_SALES_FIXTURES) + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // Line ends at the close of the file are dropped, so a final newline there does not count as a
    // difference; those inside the text stay.
    std::string s = text.str();
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    return s;
}

// Every property is a key in declaration order; the premium type goes as text and a null
// tax column as 0.
TEST_F(SalesDatabaseTest, AReadItemWritesTheUploadsObject) {
    // The key is set to 7 because it is part of the expected text. The unit value, price and total
    // differ (6.25, 6.5 and 12.5), so two swapped columns would be noticed.
    conn_.exec(
        "insert into itemped (vei_cd_itemped, pedido, codpec, quant, valunit, preco, valitem,"
        " pespecial, vei_vl_icms, vei_pr_mono_icms_ret, vei_vl_aliquota_ibs)"
        " values (7, '00000010', '000001', 2, 6.25, 6.5, 12.5, 'S', null, 1.5, 0.25)");
    const auto itens = TVendaItemDao::getItens("00000010");
    ASSERT_EQ(itens.size(), 1u);
    EXPECT_EQ(json::write(itens[0]->AsJsonObject()), readGolden("venda_item.json"));
}

class GetItensNoInicio : public CompanyDatabaseTest {};

TEST_F(GetItensNoInicio, RunsAfterTheServicesOwnRegistration) {
    conn_.exec("insert into itemped (pedido, codpec) values ('00000010', '000001')");
    service::test::TempRoot raiz;
    app::Aplicacao aplicacao(raiz.path(), service::ProcessEnd([](int) {}));
    // getItens takes no connection, so the application's data module must be pointed at the test
    // database before the read. The row was inserted through conn_, a separate connection to the
    // same database.
    aplicacao.dmp().Conect = db::Connection(params_);

    EXPECT_EQ(produtos(TVendaItemDao::getItens("00000010")), std::vector<std::string>{"000001"});
    // The statement is looked up in the log files under the temporary root, with the table and
    // column names already in place of the class words.
    EXPECT_NE(logsBelow(raiz.path()).find("from ITEMPED   where ITEMPED.PEDIDO  = '00000010'"),
              std::string::npos);
}

}  // namespace
}  // namespace talvery::model::test
