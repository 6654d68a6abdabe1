// A product's barcodes and kit components as the product download replaces them under the
// product's local code: exactly the downloaded lists afterwards, other products untouched, the
// component code formed as a product's local code is.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/persistence/utils_list.hpp"
#include "model/products/produto_codigo_barra_dao.hpp"
#include "model/products/produto_kit_dao.hpp"
#include "platform/database/connection.hpp"
#include "products_database.hpp"
#include "table_rows.hpp"

namespace talvery::model::test {
namespace {

using persistence::TUtilsList;

// A product reply whose CODIGO_BARRAS and INSUMOS members hold these records (empty: no member).
std::string produtoReply(const std::string& barras, const std::string& insumos) {
    // This object stays open after OBJ, so the optional members land beside OBJ and not inside it;
    // the return adds the last brace.
    std::string reply = R"({"RET":"0","OBJ":{"pro_cd_produto":41})";
    // Each list is a reply of its own, with RET and an OBJ array. The argument holds
    // comma-separated records without the brackets.
    if (!barras.empty()) reply += R"(,"CODIGO_BARRAS":{"RET":"0","OBJ":[)" + barras + "]}";
    if (!insumos.empty()) reply += R"(,"INSUMOS":{"RET":"0","OBJ":[)" + insumos + "]}";
    return reply + "}";
}

// The code is pasted in unescaped, so it must hold no double quote or backslash.
std::string barra(const std::string& codigo, bool principal) {
    // The cloud's own product code is never the one stored.
    return R"({"pcb_ds_produto_referencia":"99999","pcb_ds_produto_codigo_barra":")" + codigo +
           R"(","pcb_bl_principal":)" + (principal ? "true" : "false") + "}";
}

// std::to_string writes six decimals, so 0.5 goes out as 0.500000, which is still a plain JSON
// number.
std::string insumo(const std::string& codigo, double quantidade) {
    return R"({"prk_ds_produto_insumo_referencia":")" + codigo +
           R"(","prk_vl_quantidade":)" + std::to_string(quantidade) + "}";
}

// What the product download writes for the child lists of one reply.
void gravarListas(const std::string& codigo, const std::string& reply, bool inclusao) {
    // An update clears the product's old barcodes before the new ones go in; otherwise they would
    // stay beside the downloaded ones. A new product has nothing to clear.
    if (!inclusao) TProdutoCodigoBarraDao::excluirListaPorProduto(codigo);
    TProdutoCodigoBarraDao::incluirListaEmProduto(
        codigo, TUtilsList<TProdutoCodigoBarra>::loadFromJsonByTag(reply, "CODIGO_BARRAS"));
    // The same order holds for the components: old rows out first, then the list of the reply. A
    // missing INSUMOS member adds nothing, so an update then leaves the product without
    // components.
    if (!inclusao) TProdutoKitDao::excluirListaPorProduto(codigo);
    TProdutoKitDao::incluirListaEmProduto(
        codigo, TUtilsList<TProdutoKit>::loadFromJsonByTag(reply, "INSUMOS"));
}

class CodigoBarraKitTest : public ProductsDatabaseTest {
  protected:
    // Each row comes back as one text with its columns joined by "|" and a boolean as t or f. The
    // sort makes the result comparable as a whole list.
    std::vector<std::string> barras() {
        return tableRows(conn_,
                         "select codproduto, cbarra, pcb_bl_principal from produto_cbarra "
                         "order by 1, 2");
    }
    // The cast to float8 keeps the expected text free of the column's decimal places: a quantity
    // of 3 reads as "3".
    std::vector<std::string> insumos() {
        return tableRows(conn_,
                         "select codpro_composto, codpro_insumo, quantidade::float8, variavel "
                         "from produtos_insumos order by 1, 2");
    }
};

// Product 00001 goes from three barcodes and two components to one of each, then to none. Product
// d'Agu is there to show that each step deletes by product code and leaves other rows alone.
TEST_F(CodigoBarraKitTest, AnUpdateLeavesExactlyTheDownloadedListsOfThatProduct) {
    gravarListas("00001",
                 produtoReply(barra("7891000100103", true) + "," + barra("7891000100110", false) +
                                  "," + barra("7891000100127", false),
                              insumo("X00042", 2) + "," + insumo("X00043", 0.5)),
                 true);
    // The quote in this code would end an SQL literal early if it were pasted into a statement as
    // it is.
    gravarListas("d'Agu", produtoReply(barra("7890000000001", true), insumo("X00042", 1)), true);
    const std::vector<std::string> outroBarras{"d'Agu|7890000000001|t"};
    const std::vector<std::string> outroInsumos{"d'Agu|00042|1|f"};

    gravarListas("00001", produtoReply(barra("7891000100134", true), insumo("X00044", 3)),
                 false);
    // Only the second download's rows remain for 00001, and X00044 is stored as 00044, without its
    // first character.
    EXPECT_EQ(barras(), (std::vector<std::string>{"00001|7891000100134|t", outroBarras[0]}));
    EXPECT_EQ(insumos(), (std::vector<std::string>{"00001|00044|3|f", outroInsumos[0]}));

    // A reply without the members leaves the product without rows.
    gravarListas("00001", produtoReply("", ""), false);
    EXPECT_EQ(barras(), outroBarras);
    EXPECT_EQ(insumos(), outroInsumos);

    // The code with a quote reads back and goes like any other.
    const auto kit = TProdutoKitDao::getKitPorProduto("d'Agu");
    ASSERT_EQ(kit.size(), 1u);
    EXPECT_EQ(kit[0]->prk_ds_produto_composto_referencia, "d'Agu");
    EXPECT_EQ(TProdutoCodigoBarraDao::getCodigoDeBarraPorProduto("d'Agu").size(), 1u);
    // These are the last rows left, so both tables must end up empty.
    gravarListas("d'Agu", produtoReply("", ""), false);
    EXPECT_TRUE(barras().empty());
    EXPECT_TRUE(insumos().empty());
}

// One component record (its members in this order) and what the table holds for it.
struct InsumoCase {
    const char* name;
    // Raw JSON members without braces, placed after prk_vl_quantidade. Their order matters: with
    // X00042 first and the reference Y00077 after it, 00077 is stored; the other way round it is
    // 00042.
    const char* members;
    const char* codproInsumo;  // as stored; nullptr: the table refuses the row
    // Not read when the row is refused. "<null>" is the text tableRows gives for an SQL NULL.
    const char* itensVariavel;
};

// GoogleTest calls this to show the parameter in its messages, in place of a dump of the struct's
// bytes.
void PrintTo(const InsumoCase& c, std::ostream* os) { *os << c.name; }

class InsumoTest : public CodigoBarraKitTest, public ::testing::WithParamInterface<InsumoCase> {};

TEST_P(InsumoTest, StoresTheComponentUnderItsLocalCode) {
    const auto& c = GetParam();
    const std::string reply = produtoReply(
        "", std::string(R"({"prk_vl_quantidade":1,)") + c.members + "}");
    // The transaction is never committed here. The queries below run on the same connection, so
    // they still see the new rows.
    db::Transaction tx(conn_);
    if (c.codproInsumo == nullptr) {
        // After a refused insert PostgreSQL rejects further statements in the same transaction, so
        // this case ends without reading the table.
        EXPECT_ANY_THROW(gravarListas("00001", reply, true));
        return;
    }
    gravarListas("00001", reply, true);
    EXPECT_EQ(tableRows(conn_, "select codpro_composto, codpro_insumo, itens_variavel "
                               "from produtos_insumos"),
              (std::vector<std::string>{std::string("00001|") + c.codproInsumo + "|" +
                                        c.itensVariavel}));
    // The lookup goes by the composite product's code, so it finds the row even in the case where
    // the component's code is NULL.
    const auto kit = TProdutoKitDao::getKitPorProduto("00001");
    ASSERT_EQ(kit.size(), 1u);
    EXPECT_EQ(kit[0]->prk_ds_produto_composto_referencia, "00001");
}

INSTANTIATE_TEST_SUITE_P(
    Codes, InsumoTest,
    ::testing::Values(
        InsumoCase{"SixCharactersLoseTheFirst", R"("prk_ds_produto_insumo_referencia":"X00042")",
                   "00042", "<null>"},
        InsumoCase{"FiveCharactersAsSent", R"("prk_ds_produto_insumo_referencia":"00042")",
                   "00042", "<null>"},
        // Kept as sent, which the five-character column refuses.
        InsumoCase{"SevenCharactersRefused", R"("prk_ds_produto_insumo_referencia":"X000420")",
                   nullptr, ""},
        InsumoCase{"EmptyIsNull", R"("prk_ds_produto_insumo_referencia":"")", "<null>",
                   "<null>"},
        InsumoCase{"FromTheReferenceAlone", R"("pro_ds_referencia":"Y00077")", "00077", "<null>"},
        InsumoCase{"ReferenceLastDecides",
                   R"("prk_ds_produto_insumo_referencia":"X00042","pro_ds_referencia":"Y00077")",
                   "00077", "<null>"},
        InsumoCase{"CodeLastDecides",
                   R"("pro_ds_referencia":"Y00077","prk_ds_produto_insumo_referencia":"X00042")",
                   "00042", "<null>"},
        InsumoCase{"VariableItemsAsAString",
                   R"("prk_ds_produto_insumo_referencia":"00042",)"
                   R"("json_produto_kit_variavel":"[{\"idt\":1}]")",
                   "00042", R"([{"idt":1}])"},
        InsumoCase{"VariableItemsAsAnArray",
                   R"("prk_ds_produto_insumo_referencia":"00042",)"
                   R"("json_produto_kit_variavel":[{"idt":1}])",
                   "00042", "<null>"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace talvery::model::test
