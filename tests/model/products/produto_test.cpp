// The product record without a database: both packet forms fill it alike, and its converting
// writes run in the packet's key order.
#include "model/products/produto.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/products/codigo_produto.hpp"

namespace talvery::model {
namespace {

using persistence::Property;
using persistence::PropertyType;
using persistence::PropertyValue;

// A JSON value of the property's type, different for every property, the way the cloud
// writes it (dates as day-first text, numbers bare).
std::string packetValue(const Property& p, int i) {
    // The value depends only on the type and the position i, which starts at 1. The literal checks
    // in the test below are worked out from these formulas.
    switch (p.type()) {
        case PropertyType::Integer:
        case PropertyType::Int64:
            return std::to_string(i * 7);
        case PropertyType::Double:
        case PropertyType::Extended:
        case PropertyType::Currency:
            // A quarter is exact in binary floating point, so the two forms can be compared for
            // plain equality. Position 9 gives 9.25.
            return std::to_string(i) + ".25";
        case PropertyType::Boolean:
            return i % 2 == 0 ? "true" : "false";
        case PropertyType::Date:
            // The remainder keeps the day between 1 and 28, valid in any month: position 27 gives
            // day 28 and position 28 starts again at day 1.
            return "\"" + std::to_string(1 + i % 28) + "/03/2026\"";
        default:
            // The accented letters make each text longer in bytes than in characters, so the
            // parsing of both forms is tried with UTF-8.
            return "\"v" + std::to_string(i) + " ação\"";
    }
}

TEST(ProdutoPacket, TheObjAndTheColumnAndRowFormsBuildTheSameProduct) {
    // The packets are built from the class's own property list, so a property added to the class
    // joins the comparison by itself.
    const auto& props = TProduto::staticClass().properties();
    // The same values go into two layouts: OBJ pairs each key with its value, while CAM lists the
    // column names once and DAD holds rows of values matched to them by position.
    std::string obj = R"({"OBJ":{)";
    std::string cam = R"({"CAM":[)";
    std::string dad = R"(,"DAD":[[)";
    for (std::size_t i = 0; i < props.size(); ++i) {
        const std::string sep = i == 0 ? "" : ",";
        // The reference keeps its six characters, so both forms go through the code rule.
        const std::string value = props[i].name() == "pro_ds_referencia"
                                      ? std::string(R"("012345")")
                                      : packetValue(props[i], static_cast<int>(i) + 1);
        // All three strings grow in the same pass, which keeps the n-th name in CAM level with the
        // n-th value in the DAD row. OBJ takes its keys from upperName() and CAM from name(), so
        // both spellings have to find the property.
        obj += sep + "\"" + props[i].upperName() + "\":" + value;
        cam += sep + "\"" + props[i].name() + "\"";
        dad += sep + value;
    }
    // Here "}}" closes OBJ and the packet. On the next line "]" ends the column list, and "]]}"
    // ends the single row, the list of rows and the packet.
    const TProduto fromObj(obj + "}}");
    const TProduto fromRows(cam + "]" + dad + "]]}");

    for (const Property& p : props) {
        EXPECT_EQ(p.get(fromRows), p.get(fromObj)) << p.name();
    }
    // The equality loop would also pass if both forms were wrong in the same way, so these checks
    // pin actual values. "012345" has six characters and loses its first.
    EXPECT_EQ(fromObj.pro_ds_referencia, "12345");
    // The packet's own pro_ds_referencia_web comes later and replaces the derived one.
    EXPECT_EQ(fromObj.pro_ds_referencia_web, "v3 ação");
    // These literals follow from the declaration order: the first property gives 1 * 7 = 7, the
    // ninth gives 9.25, and an even position gives true. Inserting a property ahead of them shifts
    // the numbers.
    EXPECT_EQ(fromObj.pro_cd_produto, 7);
    EXPECT_DOUBLE_EQ(fromObj.pun_vl_quantidade, 9.25);
    EXPECT_TRUE(fromObj.pun_bl_vende_bomba);
}

// One case: packets loaded one after the other into a new product, and what it then holds.
struct WriteCase {
    // The name becomes part of the test's name, so it may hold only letters, digits and
    // underscores and must be unique in the suite.
    const char* name;
    std::vector<const char*> packets;  // members of an "OBJ" object each
    // Pairs of property name and expected value. The value must have the property's own type,
    // which is why the integer case spells out std::int32_t.
    std::vector<std::pair<const char*, PropertyValue>> expected;
};

// GoogleTest finds this by argument lookup and prints the case's name in place of the raw bytes of
// the struct.
void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }

// The explicit std::string makes the property value hold text and not a character pointer.
PropertyValue text(const char* s) { return PropertyValue(std::string(s)); }
PropertyValue real(double d) { return PropertyValue(d); }

class ProdutoWrites : public ::testing::TestWithParam<WriteCase> {};

TEST_P(ProdutoWrites, ConvertAsTheyAreWritten) {
    // One product takes all the packets of a case, so a later packet meets the state the earlier
    // ones left. The lower-case type code relies on this: "C" sets COMBUSTIVEL, then "c" leaves
    // that word but turns the LMC flag to N.
    TProduto p;
    for (const char* packet : GetParam().packets) {
        p.loadJSONString(std::string(R"({"OBJ":{)") + packet + "}}");
    }
    for (const auto& [name, value] : GetParam().expected) {
        const Property* prop = TProduto::staticClass().findProperty(name);
        // A misspelt property name in the table stops the case here, before the null pointer would
        // be used.
        ASSERT_NE(prop, nullptr) << name;
        EXPECT_EQ(prop->get(p), value) << name;
    }
}

// Several cases come in pairs that differ only in key order, because a converting write also sets
// a second field. With the type "C" first and the flag "N" after it, the flag ends as N; in the
// reverse order the type's write comes last and leaves S. Reordering keys inside a packet
// therefore changes what a case tests.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProdutoWrites,
    ::testing::Values(
        WriteCase{"SixCharacterReferenceDropsTheFirst",
                  {R"("pro_ds_referencia":"ABCDEF")"},
                  {{"pro_ds_referencia", text("BCDEF")},
                   {"pro_ds_referencia_web", text("ABCDEF")}}},
        WriteCase{"FiveCharacterReferenceStays",
                  {R"("pro_ds_referencia":"BCDEF")"},
                  {{"pro_ds_referencia", text("BCDEF")},
                   {"pro_ds_referencia_web", text("BCDEF")}}},
        WriteCase{"SevenCharacterReferenceStays",
                  {R"("pro_ds_referencia":"ABCDEFG")"},
                  {{"pro_ds_referencia", text("ABCDEFG")},
                   {"pro_ds_referencia_web", text("ABCDEFG")}}},
        // Six characters in seven bytes: the cut keeps the accented letter whole.
        WriteCase{"AccentedSixCharacterReferenceKeepsItsLastFive",
                  {R"("pro_ds_referencia":"1CAFÉ2")"},
                  {{"pro_ds_referencia", text("CAFÉ2")},
                   {"pro_ds_referencia_web", text("1CAFÉ2")}}},
        WriteCase{"AccentedFiveCharacterReferenceInSixBytesStays",
                  {R"("pro_ds_referencia":"CAFÉ1")"},
                  {{"pro_ds_referencia", text("CAFÉ1")}}},
        WriteCase{"ShortNameCutToTwentyCharacters",
                  {R"("pro_ds_resumido":"Pão de queijo mineiro")"},
                  {{"pro_ds_resumido", text("Pão de queijo mineir")}}},
        WriteCase{"ShortNameOfTwentyCharactersStaysWhole",
                  {R"("pro_ds_resumido":"Pão de queijo minei")"},
                  {{"pro_ds_resumido", text("Pão de queijo minei")}}},
        WriteCase{"FuelTypeHasLmc",
                  {R"("pro_fl_tipo":"C")"},
                  {{"pro_fl_tipo", text("COMBUSTIVEL")}, {"pro_fl_possui_lmc", text("S")}}},
        WriteCase{"KitTypeHasNoLmc",
                  {R"("pro_fl_tipo":"K")"},
                  {{"pro_fl_tipo", text("KIT")}, {"pro_fl_possui_lmc", text("N")}}},
        WriteCase{"EveryOtherLetterCode",
                  {R"("pro_fl_tipo":"P")"},
                  {{"pro_fl_tipo", text("PRODUTO")}, {"pro_fl_possui_lmc", text("N")}}},
        WriteCase{"ServiceCode",
                  {R"("pro_fl_tipo":"S")"},
                  {{"pro_fl_tipo", text("SERVICO")}}},
        WriteCase{"UseAndConsumptionCode",
                  {R"("pro_fl_tipo":"U")"},
                  {{"pro_fl_tipo", text("USO CONSUMO")}}},
        WriteCase{"LowerCaseCodeKeepsThePreviousType",
                  {R"("pro_fl_tipo":"C")", R"("pro_fl_tipo":"c")"},
                  {{"pro_fl_tipo", text("COMBUSTIVEL")}, {"pro_fl_possui_lmc", text("N")}}},
        WriteCase{"AWordIsNoCode",
                  {R"("pro_fl_tipo":"PRODUTO")"},
                  {{"pro_fl_tipo", text("")}, {"pro_fl_possui_lmc", text("N")}}},
        WriteCase{"LmcFlagAfterTheTypeIsKept",
                  {R"("pro_fl_tipo":"C","pro_fl_possui_lmc":"N")"},
                  {{"pro_fl_possui_lmc", text("N")}}},
        WriteCase{"TypeAfterTheLmcFlagReplacesIt",
                  {R"("pro_fl_possui_lmc":"N","pro_fl_tipo":"C")"},
                  {{"pro_fl_possui_lmc", text("S")}}},
        WriteCase{"NoDiscountAtZero",
                  {R"("pds_vl_pr_desconto":0)"},
                  {{"pro_fl_desconto", text("N")}}},
        WriteCase{"DiscountAboveZero",
                  {R"("pds_vl_pr_desconto":0.01)"},
                  {{"pro_fl_desconto", text("S")}, {"pds_vl_pr_desconto", real(0.01)}}},
        WriteCase{"NoDiscountBelowZero",
                  {R"("pro_fl_desconto":"S","pds_vl_pr_desconto":-1)"},
                  {{"pro_fl_desconto", text("N")}}},
        WriteCase{"DiscountFlagAfterThePercentageIsKept",
                  {R"("pds_vl_pr_desconto":5,"pro_fl_desconto":"N")"},
                  {{"pro_fl_desconto", text("N")}}},
        WriteCase{"LmcCodeZero",
                  {R"("pro_cd_produto_lmc":0)"},
                  {{"pro_ds_cod_lmc", text("0")}}},
        WriteCase{"LmcCode",
                  {R"("pro_cd_produto_lmc":482)"},
                  {{"pro_ds_cod_lmc", text("482")},
                   {"pro_cd_produto_lmc", PropertyValue(std::int32_t{482})}}},
        WriteCase{"NegativeLmcCode",
                  {R"("pro_cd_produto_lmc":-7)"},
                  {{"pro_ds_cod_lmc", text("-7")}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Tests the code rule by itself, without a packet around it. Only a length of exactly six shortens
// the text, so applying the rule again to its five-character result changes nothing.
TEST(CodigoLocalProduto, IsTheReferenceWithoutItsFirstCharacterOnlyAtSixCharacters) {
    EXPECT_EQ(codigoLocalProduto("ABCDEF"), "BCDEF");
    // The accented first letter takes two bytes in UTF-8, so this text has seven bytes but six
    // characters. Counting bytes would leave it uncut, and cutting one byte would leave half a
    // letter.
    EXPECT_EQ(codigoLocalProduto("ÁBCDEF"), "BCDEF");
    EXPECT_EQ(codigoLocalProduto("ABCDE"), "ABCDE");
    EXPECT_EQ(codigoLocalProduto(""), "");
}

}  // namespace
}  // namespace talvery::model
