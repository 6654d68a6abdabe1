// The item part of a sale document against a real server: the discount and surcharge rules, the
// tax keys dropped on an incomplete item (the one-statement check agreeing with the per-item
// one), the product, kit and employee identifiers, the voucher, variable and table texts, and
// the fueling with its identifiers and integrity test.
#include "sync/sales/itens_venda.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <vector>

#include "json/json.hpp"
#include "model/fuel/abastecimento_dao.hpp"
#include "model/sales/venda_dao.hpp"
#include "model/sales/venda_item_dao.hpp"
#include "sync/common/step_fixture.hpp"

namespace talvery::sync::test {
namespace {

using model::TVendaItem;

// ---- Discount and surcharge -------------------------------------------------------------

struct ItemCase {
    // GoogleTest also takes this as the suffix of the test's name, so it must be unique, not empty
    // and made of letters and digits, with no spaces or punctuation.
    const char* name;
    // Becomes the "S" or "N" flag of the item. With true, discount and surcharge are worked out
    // from prices; with false, the stored ones are used where positive.
    bool especial;
    // These feed the net pair. The reference is quantidade times precoBruto, unless itemBruto and
    // subtotalFiscal are both filled, when itemBruto replaces it.
    double quantidade, precoBruto, item, itemBruto, subtotalFiscal;
    // The first four are the values stored before the call, which the call may keep, replace or
    // zero. subtotalPrecoFinal is compared with itemBruto to get the gross pair.
    double desconto, acrescimo, descontoBruto, acrescimoBruto, subtotalPrecoFinal;
    // Expected: discount, surcharge, gross discount, gross surcharge.
    double eDesconto, eAcrescimo, eDescontoBruto, eAcrescimoBruto;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ItemCase. Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const ItemCase& c, std::ostream* os) { *os << c.name; }

// Derives straight from the GoogleTest base and not from StepTest, so these cases run on an item
// in memory and need no server.
class CalculaDescontoAcrescimoTest : public ::testing::TestWithParam<ItemCase> {};

// Inputs and results share the same four fields, so each case sets them first and reads them back
// after the call. For the net pair of a special item, quantity 2 at 5 gives 10: an item of 9 means
// a discount of 1, an item of 11 a surcharge of 1. With gross price 5.5, item 9.5 and gross item
// 10, the discount is 10 - 9.5 = 0.5 when the fiscal subtotal is filled, but 11 - 9.5 = 1.5 when
// it is zero.
TEST_P(CalculaDescontoAcrescimoTest, RecomputesTheFourValues) {
    const ItemCase& c = GetParam();
    TVendaItem i;
    i.setVeiFlPrecoEspecial(c.especial ? "S" : "N");
    i.vei_vl_quantidade = c.quantidade;
    i.setVeiVlPrecoBruto(c.precoBruto);
    i.vei_vl_item = c.item;
    i.vei_vl_item_bruto = c.itemBruto;
    i.vei_vl_subtotal_fiscal = c.subtotalFiscal;
    i.vei_vl_desconto = c.desconto;
    i.vei_vl_acrescimo = c.acrescimo;
    i.vei_vl_desconto_bruto = c.descontoBruto;
    i.vei_vl_acrescimo_bruto = c.acrescimoBruto;
    i.vei_vl_subtotal_preco_final = c.subtotalPrecoFinal;
    // The gross pair is kept only when both stored values are set, as with 0.2 and 0.1. Otherwise
    // it is the final subtotal against the gross item: 9.5 against 10 gives a discount of 0.5 even
    // though 0.2 was stored, and 10.4 against 10 a surcharge of 0.4. The last case has a gross
    // item of 0 and a final subtotal of 9, so its gross surcharge is 9 while its net discount
    // still comes from 2 times 5.
    CalculaDescontoAcrescimoItem(i);
    // Differences such as 10.4 - 10 are not exact in binary floating point, so an equality check
    // would fail on results that are right.
    constexpr double kTolerancia = 1e-9;
    EXPECT_NEAR(i.vei_vl_desconto, c.eDesconto, kTolerancia);
    EXPECT_NEAR(i.vei_vl_acrescimo, c.eAcrescimo, kTolerancia);
    EXPECT_NEAR(i.vei_vl_desconto_bruto, c.eDescontoBruto, kTolerancia);
    EXPECT_NEAR(i.vei_vl_acrescimo_bruto, c.eAcrescimoBruto, kTolerancia);
}

// Columns: special, qty, gross price, item, gross item, fiscal subtotal; stored discount,
// surcharge, gross discount, gross surcharge, final subtotal; then the four expected values.
INSTANTIATE_TEST_SUITE_P(
    Casos, CalculaDescontoAcrescimoTest,
    ::testing::Values(ItemCase{"SpecialBelowQuantityTimesPriceIsADiscount", true, 2, 5, 9, 0, 0, 0,
                               0, 0, 0, 0, 1, 0, 0, 0},
                      ItemCase{"SpecialAboveQuantityTimesPriceIsASurcharge", true, 2, 5, 11, 0, 0,
                               0, 0, 0, 0, 0, 0, 1, 0, 0},
                      ItemCase{"SpecialWithGrossValueAndFiscalSubtotalUsesTheGrossValue", true, 2,
                               5.5, 9.5, 10, 10, 0, 0, 0, 0, 10, 0.5, 0, 0, 0},
                      ItemCase{"SpecialWithoutFiscalSubtotalUsesQuantityTimesPrice", true, 2, 5.5,
                               9.5, 10, 0, 0, 0, 0, 0, 10, 1.5, 0, 0, 0},
                      ItemCase{"SpecialAtItsPriceKeepsTheStoredPositiveValues", true, 2, 5, 10, 0,
                               0, 0.4, 0.2, 0, 0, 0, 0.4, 0.2, 0, 0},
                      ItemCase{"NotSpecialSendsOnlyPositiveStoredValues", false, 1, 10, 10, 10, 10,
                               -0.5, 0.3, 0, 0, 10, 0, 0.3, 0, 0},
                      ItemCase{"BothGrossValuesSetAreKept", false, 1, 10, 10, 10, 10, 0, 0, 0.2,
                               0.1, 9.5, 0, 0, 0.2, 0.1},
                      ItemCase{"AGrossDiscountAloneIsRecomputed", false, 1, 10, 10, 10, 10, 0, 0,
                               0.2, 0, 9.5, 0, 0, 0.5, 0},
                      ItemCase{"AFinalSubtotalAboveTheGrossValueIsAGrossSurcharge", false, 1, 10,
                               10, 10, 10, 0, 0, 0, 0, 10.4, 0, 0, 0, 0.4},
                      ItemCase{"GrossValuesUseTheStoredGrossValueEvenWhenTheDiscountDidNot", true,
                               2, 5, 9, 0, 0, 0, 0, 0, 0, 9, 1, 0, 0, 9}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Items of a sale against the database ---------------------------------------------------

constexpr const char* kSalt = "sal-de-teste";

// Sale 00000301: item 7 with every lookup and sub-row, item 8 with one tax value missing and
// an unknown product, item 9 selling a fueling that has no row. Sale 00000302 mixes items each
// missing another tax value, and one with all eight at zero.
constexpr const char* kDados = R"(
insert into produtos (codpro, idt) values ('00001', 301), ('00002', 302);
insert into funcionarios (matr, idt) values ('00007', 607), ('00008', 608);
insert into bombas (codbom, idt) values ('01', 401);
insert into tanques (codtan, idt) values ('02', 402);
insert into pedido (codi, ven_ds_voucher_novenovepop) values ('00000301', 'NNP-9'),
  ('00000302', null);
insert into itemped (vei_cd_itemped, pedido, codpec, quant, preco, valitem, pespecial, idabast,
    vei_ds_referencia_kit, vei_ds_funcionario, vei_cd_mesa, vei_vl_base_calc_icms, vei_vl_icms,
    vei_vl_base_calc_pis, vei_vl_pr_pis, vei_vl_pis, vei_vl_base_calc_cofins, vei_vl_pr_cofins,
    vei_vl_cofins) values
  (7, '00000301', '00001', 2, 5, 9, 'S', 55, '00002', '00007', 4, 9, 1.62, 9, 1.65, 0.15, 9,
   7.6, 0.68),
  (8, '00000301', '99999', 1, 3, 3, 'N', null, null, null, null, 3, 0.54, 3, null, 0.05, 3, 7.6,
   0.23),
  (9, '00000301', '00001', 1, 4, 4, 'N', 56, null, null, null, 4, 0.72, 4, 1.65, 0.07, 4, 7.6,
   0.3);
-- A site whose voucher rows carry their own external code.
alter table venda_item_voucher add column viv_vl_outros_a numeric(18,2),
  add column viv_vl_outros_b numeric(18,2), add column viv_ds_codigo_externo text;
insert into venda_item_voucher (viv_cd_venda_item_voucher, viv_cd_venda_item, viv_ds_voucher,
    viv_vl_voucher, viv_ds_codigo_externo) values (71, 7, 'V-1', 2.5, 'EXT-1'),
  (81, 8000, 'OUTRO', 1, null);
insert into venda_item_variavel (viv_cd_venda_item_variavel, viv_cd_venda_item,
    viv_cd_produto_variavel, viv_vl_quantidade) values (72, 7, 12, 1.5);
insert into abastecimentos (controle, bomba, tanque, idfrentista, litros, total, pu, data, hora)
  values (55, '01', '02', '00008', 10.5, 60.8, 5.79, '2026-04-06', '10:20:30');
insert into cripto (cri_id_registro, cri_ds_md5) values (55, 'nao-confere');
)";

// GoogleTest builds a new fixture object for every test, so each one starts from the rows of
// kDados and may add its own without regard to the others.
class ItensVendaTest : public StepTest {
  protected:
    // The base goes first because conn_ belongs to it and is used below.
    void SetUp() override {
        StepTest::SetUp();
        // The salt is set through a static function, so it outlives the fixture object. It has to
        // be in place before a test builds an item with a fueling, whose integrity test depends on
        // it.
        model::TAbastecimentoDao::definirSalIntegridade([] { return std::string(kSalt); });
        // This runs before each test and includes plain inserts with fixed keys and "add column"
        // without "if not exists". It therefore needs tables that do not yet hold these rows and
        // columns, or the script fails.
        conn_.exec(kDados);
    }
    // Undoes SetUp in reverse order. The salt provider is static, so leaving it set would carry
    // this suite's salt into later tests of the same program.
    void TearDown() override {
        model::TAbastecimentoDao::definirSalIntegridade({});
        StepTest::TearDown();
    }

    // Follows the same path as a real document: the sale is read through its DAO and handed to the
    // array builder with the data module h_.dmp. The sale must exist, because the result of the
    // read is dereferenced at once; both codes used here come from kDados.
    json::Value itens(const char* codigo) {
        const auto venda = model::TVendaDao::Read(codigo);
        return getJsonArrayItens(h_.dmp, *venda);
    }

    // Returns a reference into the array it is given, so the caller must keep that array in a
    // named variable. Passing the result of itens() directly would leave the reference dangling
    // after the statement.
    static const json::Value& item(const json::Value& itens, std::int64_t chave) {
        for (const auto& i : itens.items()) {
            // Looks the item up by key, not by position, so the tests do not depend on the order
            // in which the items come back. Every item must carry VEI_CD_ITEMPED for this to work.
            if (i.find("VEI_CD_ITEMPED")->asInt64() == chave) return i;
        }
        // A fatal ASSERT cannot be used in a function that returns a value. The exception ends the
        // test as a failure instead.
        throw std::runtime_error("item ausente");
    }
};

// The item object's keys in the cloud's order; a key left out may be missing from it.
const std::vector<std::string> kOrdemChaves = {"VEI_CD_ITEMPED",
                                               "VEN_DS_REFERENCIA",
                                               "PRO_DS_REFERENCIA",
                                               "VEI_VL_QUANTIDADE",
                                               "VEI_VL_PRECO_UNITARIO",
                                               "VEI_VL_PRECO_BRUTO",
                                               "VEI_VL_ITEM",
                                               "VEI_VL_PRECO_CUSTO",
                                               "VEI_DS_CST",
                                               "VEI_VL_PR_ICMS",
                                               "VEI_CD_SEQUENCIA",
                                               "VEI_FL_PRECO_ESPECIAL",
                                               "VEI_CD_ABASTECIMENTO",
                                               "VEI_VL_DESCONTO",
                                               "VEI_DS_FUNCIONARIO",
                                               "VEI_DS_REFERENCIA_KIT",
                                               "VEI_CD_ESTOQUE",
                                               "VEI_DS_CFOP",
                                               "VEI_VL_ACRESCIMO",
                                               "VEI_CD_TABELA_PRECO",
                                               "VEI_CD_ZERBANTO_PROMO",
                                               "VEI_CD_CASHBACK_PREMIO",
                                               "VEI_VL_ITEM_BRUTO",
                                               "VEI_VL_SUBTOTAL_FISCAL",
                                               "VEI_DS_ID_KIT",
                                               "VEI_VL_BASE_CALC_ICMS",
                                               "VEI_VL_ICMS",
                                               "VEI_VL_BASE_CALC_PIS",
                                               "VEI_VL_PR_PIS",
                                               "VEI_VL_PIS",
                                               "VEI_VL_BASE_CALC_COFINS",
                                               "VEI_VL_PR_COFINS",
                                               "VEI_VL_COFINS",
                                               "VEI_DS_CST_PIS",
                                               "VEI_DS_CST_COFINS",
                                               "VEI_VL_PR_MONO_ICMS_RET",
                                               "VEI_VL_MONO_ICMS_RET",
                                               "VEI_CD_PRODUTO",
                                               "VEI_CD_FUNCIONARIO",
                                               "VEI_BL_PRECO_ESPECIAL",
                                               "VEI_CD_PRODUTO_KIT",
                                               "VEI_VL_PR_ISS",
                                               "VEI_VL_ISS",
                                               "VEI_FL_TABELA_PRECO",
                                               "VEI_VL_PRECO_VENDA_A",
                                               "VEI_VL_PRECO_VENDA_B",
                                               "VEI_VL_PRECO_VENDA_C",
                                               "VEI_VL_DESCONTO_BRUTO",
                                               "VEI_VL_ACRESCIMO_BRUTO",
                                               "VEI_VL_SUBTOTAL_PRECO_FINAL",
                                               "VIV_DS_TIPO_VOUCHER",
                                               "VIV_DS_VOUCHER",
                                               "VEI_CD_PROMOCAO",
                                               "VEI_VL_PR_RED_BC_ICMS_EFET",
                                               "VEI_VL_BC_ICMS_EFET",
                                               "VEI_VL_PR_ICMS_EFET",
                                               "VEI_VL_ICMS_EFET",
                                               "VEI_DS_CODIGO_BENEF",
                                               "VEI_CD_MOTIVO_DESONERACAO",
                                               "VEI_VL_ICMS_DESONERADO",
                                               "VEI_VL_BASE_CALC_FCP",
                                               "VEI_VL_PR_FCP",
                                               "VEI_VL_FCP",
                                               "VEI_CD_BICO",
                                               "VEI_CD_TANQUE",
                                               "VEI_VL_PRECO_UNITARIO_BRUTO",
                                               "VEI_VL_CUSTO_UNITARIO",
                                               "VEI_VL_CUSTO_MEDIO",
                                               "VEI_DS_RESGATE_BENEFICIO_PREMMIA",
                                               "VEI_DS_CODIGO_PREMMIA",
                                               "VEI_DS_TIPO_BENEFICIO_PREMMIA",
                                               "VEI_CD_TIPO_PREMMIA",
                                               "VEI_CD_CBS_IBS",
                                               "VEI_CD_CBS_IBS_CLASSI_TRIB",
                                               "VEI_DS_CBS_CST",
                                               "VEI_DS_CBS_CLASSI_TRIB",
                                               "VEI_VL_BC_CBS",
                                               "VEI_VL_ALIQUOTA_EFETIVA_CBS",
                                               "VEI_VL_CBS",
                                               "VEI_DS_IBS_CST",
                                               "VEI_DS_IBS_CLASSI_TRIB",
                                               "VEI_VL_BC_IBS",
                                               "VEI_VL_ALIQUOTA_EFETIVA_IBS",
                                               "VEI_VL_IBS",
                                               "VEI_VL_PR_AD_REM_CBS",
                                               "VEI_VL_AD_REM_CBS",
                                               "VEI_VL_PR_AD_REM_IBS",
                                               "VEI_VL_AD_REM_IBS",
                                               "VEI_VL_ALIQUOTA_CBS",
                                               "VEI_VL_ALIQUOTA_IBS",
                                               "VEI_VL_REDUCAO_ALIQUOTA",
                                               "VEI_VL_REDUCAO_ALIQUOTA_IBS",
                                               "ITEM_VOUCHER",
                                               "ITEM_VARIAVEL",
                                               "ITEM_RESTAURANTE",
                                               "ABASTECIMENTO"};

// These keys stand or fall together: one null among their columns removes all eight from the item.
// VEI_VL_PR_ICMS is not in the group and stays.
const std::vector<std::string> kChavesImpostos = {
    "VEI_VL_BASE_CALC_ICMS", "VEI_VL_ICMS",  "VEI_VL_BASE_CALC_PIS",
    "VEI_VL_PR_PIS",         "VEI_VL_PIS",   "VEI_VL_BASE_CALC_COFINS",
    "VEI_VL_PR_COFINS",      "VEI_VL_COFINS"};

// True when every key is one of kOrdemChaves and they come in its order.
bool emOrdem(const std::vector<std::string>& presentes) {
    // Marks the first position where the next key may still be found. It only moves forward, which
    // is what turns a membership search into an order check.
    auto proxima = kOrdemChaves.begin();
    for (const auto& k : presentes) {
        // The search starts at the mark and not at the beginning, so an unknown key and a key that
        // comes too late both end at end(). For example, VEI_VL_ITEM followed by
        // VEI_VL_PRECO_BRUTO fails, since the second stands earlier in the list.
        proxima = std::find(proxima, kOrdemChaves.end(), k);
        if (proxima == kOrdemChaves.end()) return false;
        // Stepping past the match makes a repeated key fail too, because its only place is already
        // behind the mark.
        ++proxima;
    }
    // Left-out keys are skipped without complaint and an empty list passes, so a test that needs a
    // certain key must check for it separately.
    return true;
}

// Keeps the order of the members and any repeated name, both of which emOrdem needs to see.
std::vector<std::string> chaves(const json::Value& o) {
    std::vector<std::string> out;
    for (const auto& m : o.members()) out.push_back(m.name);
    return out;
}

TEST_F(ItensVendaTest, AFullItemCarriesItsIdentifiersAndSubRowsInOrder) {
    const json::Value lista = itens("00000301");
    // Stops the test here if the sale did not give its three items, before the lookups below rely
    // on them.
    ASSERT_EQ(lista.size(), 3u);
    const json::Value& i = item(lista, 7);
    const auto presentes = chaves(i);
    EXPECT_TRUE(emOrdem(presentes)) << json::write(i);
    // ABASTECIMENTO closes kOrdemChaves, so on an item with a fueling it has to be the last key.
    EXPECT_EQ(presentes.back(), "ABASTECIMENTO");
    // The item stores product code '00001', and the document carries the idt of that row in
    // produtos, 301. The kit code '00002' becomes 302 in the same way, and employee '00007'
    // becomes 607.
    EXPECT_EQ(json::write(*i.find("VEI_CD_PRODUTO")), "301");
    EXPECT_EQ(json::write(*i.find("VEI_CD_PRODUTO_KIT")), "302");
    EXPECT_EQ(json::write(*i.find("VEI_CD_FUNCIONARIO")), "607");
    // The row stores no discount. Item 7 is special, so it is worked out as 2 times 5 less 9,
    // which gives 1, written without decimals.
    EXPECT_EQ(json::write(*i.find("VEI_VL_DESCONTO")), "1");
    for (const auto& k : kChavesImpostos) EXPECT_NE(i.find(k), nullptr) << k;
    EXPECT_EQ(json::write(*i.find("VEI_VL_PR_COFINS")), "7.6");

    // The sub-rows travel as texts holding arrays.
    const json::Value* voucher = i.find("ITEM_VOUCHER");
    // The pointer is dereferenced below, so a missing key has to end the test here.
    ASSERT_NE(voucher, nullptr);
    ASSERT_TRUE(voucher->isString());
    // raw() gives the content of the string without its quotes, so it can be parsed as a document
    // of its own.
    const json::Value vouchers = json::parse(voucher->raw());
    ASSERT_TRUE(vouchers.isArray());
    // Only voucher row 71 belongs to item 7. Row 81 hangs on item 8000 and would raise the count
    // if the filter by item were lost.
    ASSERT_EQ(vouchers.size(), 1u);
    const json::Value& v = vouchers.at(0);
    EXPECT_EQ(json::write(*v.find("VIV_CD_VENDA_ITEM")), "7");
    const auto& membros = v.members();
    // size() is unsigned, so with fewer than two members the index size() - 2 would wrap round to
    // a huge number.
    ASSERT_GE(membros.size(), 2u);
    // The same name comes twice at the end: first the row's own column, EXT-1, then the voucher
    // text of the sale, NNP-9. A lookup by name could show only one of them, so both are checked
    // by position. The order matters, since many JSON readers keep the last of two equal keys.
    EXPECT_EQ(membros[membros.size() - 2].name, "VIV_DS_CODIGO_EXTERNO");
    EXPECT_EQ(membros[membros.size() - 2].value.raw(), "EXT-1");
    EXPECT_EQ(membros.back().name, "VIV_DS_CODIGO_EXTERNO");
    EXPECT_EQ(membros.back().value.raw(), "NNP-9");
    // The log must hold the very text that travels in the item, and just once.
    EXPECT_EQ(contaLog("ITEM_VOUCHER:" + voucher->raw()), 1u);

    ASSERT_TRUE(i.find("ITEM_VARIAVEL")->isString());
    const json::Value variaveis = json::parse(i.find("ITEM_VARIAVEL")->raw());
    ASSERT_EQ(variaveis.size(), 1u);
    EXPECT_EQ(json::write(*variaveis.at(0).find("VIV_CD_PRODUTO_VARIAVEL")), "12");
    // Compared as a whole text, so an added key or space would fail. The 4 is the vei_cd_mesa of
    // the item's own row.
    EXPECT_EQ(i.find("ITEM_RESTAURANTE")->raw(), R"([{"VIR_CD_MESA":4}])");

    const json::Value* abastecimento = i.find("ABASTECIMENTO");
    ASSERT_NE(abastecimento, nullptr);
    // Unlike the sub-rows above, the fueling is a nested object and not a text, so it is read
    // without a second parse.
    ASSERT_TRUE(abastecimento->isObject());
    EXPECT_EQ(json::write(*abastecimento->find("ABT_CD_REFERENCIA")), "55");
    // The fueling row holds the codes '01', '02' and '00008', and the object carries the idt found
    // for each: 401, 402 and 608. The employee differs on purpose from the item's 607, so mixing
    // up the two sources would show.
    EXPECT_EQ(json::write(*abastecimento->find("ABT_CD_BICO")), "401");
    EXPECT_EQ(json::write(*abastecimento->find("ABT_CD_TANQUE")), "402");
    EXPECT_EQ(json::write(*abastecimento->find("ABT_CD_FUNCIONARIO")), "608");
    // The stored check value 'nao-confere' is not an MD5 digest, so it cannot equal one computed
    // from the row, and the fueling is marked as violated.
    EXPECT_TRUE(abastecimento->find("ABT_BL_VIOLADO")->asBool());
    EXPECT_EQ(abastecimento->members().back().name, "ABT_BL_VIOLADO");
}

TEST_F(ItensVendaTest, AnIncompleteItemLosesTheTaxKeysAndAPlainOneGetsNoSubRows) {
    const json::Value lista = itens("00000301");
    // Item 8 has only vei_vl_pr_pis null. The seven filled tax values must disappear along with
    // it.
    const json::Value& i = item(lista, 8);
    for (const auto& k : kChavesImpostos) EXPECT_EQ(i.find(k), nullptr) << k;
    // The unknown product gives no identifier; the other tax values stay.
    EXPECT_EQ(i.find("VEI_CD_PRODUTO"), nullptr);
    EXPECT_NE(i.find("VEI_VL_PR_ICMS"), nullptr);
    // The item's fueling and table columns are null and no voucher or variable row points to key
    // 8. The keys must then be absent, not present with an empty text.
    for (const char* k : {"ITEM_VOUCHER", "ITEM_VARIAVEL", "ITEM_RESTAURANTE", "ABASTECIMENTO"}) {
        EXPECT_EQ(i.find(k), nullptr) << k;
    }
}

TEST_F(ItensVendaTest, AnItemsPreparationNotesComeBackAsTextAndTheItemIsLeftAsItWas) {
    // Two rows for item 7 show that all of its notes are gathered, and the one for item 8 shows
    // that another item's notes stay out.
    conn_.exec(
        "insert into venda_item_observacao (vio_cd_venda_item_observacao, vio_cd_venda_item,"
        " vio_cd_observacao) values (91, 7, 3), (92, 7, 5), (93, 8, 4)");
    json::Value item = json::parse(R"({"VEI_CD_ITEMPED":7})");
    // Starts with other text to show that the call replaces the content and does not append to it.
    std::string texto = "anterior";

    addJsonArrayItemObservacoes(item, 7, texto);
    EXPECT_EQ(texto,
              R"([{"VIO_CD_VENDA_ITEM_OBSERVACAO":91,"VIO_CD_VENDA_ITEM":7,"VIO_CD_OBSERVACAO":3},)"
              R"({"VIO_CD_VENDA_ITEM_OBSERVACAO":92,"VIO_CD_VENDA_ITEM":7,"VIO_CD_OBSERVACAO":5}])");
    // The notes come back only through texto; the item passed in must gain no key.
    EXPECT_EQ(json::write(item), R"({"VEI_CD_ITEMPED":7})");

    // Item 9 has no notes. The text still holds the result of the call for item 7, so this proves
    // that it is cleared and not left over from the previous item.
    addJsonArrayItemObservacoes(item, 9, texto);
    EXPECT_EQ(texto, "");
    EXPECT_EQ(json::write(item), R"({"VEI_CD_ITEMPED":7})");
}

TEST_F(ItensVendaTest, AFuelingKeyWithoutItsRowGivesNoFuelingObject) {
    const json::Value lista = itens("00000301");
    const json::Value& i = item(lista, 9);
    EXPECT_EQ(i.find("ABASTECIMENTO"), nullptr);
    // The item still sends its fueling key, 56, even though no row in abastecimentos has it; only
    // the nested object is left out.
    EXPECT_EQ(json::write(*i.find("VEI_CD_ABASTECIMENTO")), "56");
    // The miss is reported once and does not stop the item from being built. The text is matched
    // here, so a change of wording in the log must be made here too.
    EXPECT_EQ(contaLog("IncluiVenda - ABASTECIMENTO: 56 não localizado no banco local"), 1u);
}

TEST_F(ItensVendaTest, ASaleWithoutItemsHasAnEmptyArray) {
    // kDados gives this sale no items, and it must still yield an array of size zero rather than a
    // null value.
    const json::Value lista = itens("00000302");
    EXPECT_TRUE(lista.isArray());
    EXPECT_EQ(lista.size(), 0u);
}

// Each of the eight columns null in turn on an item of its own, beside one item with all eight
// at zero: the sale's one statement answers as the per-item check does for every item.
TEST_F(ItensVendaTest, TheSaleWideTaxCheckAgreesWithThePerItemOne) {
    const std::vector<std::string> colunas = {
        "vei_vl_base_calc_icms", "vei_vl_icms",  "vei_vl_base_calc_pis",
        "vei_vl_pr_pis",         "vei_vl_pis",   "vei_vl_base_calc_cofins",
        "vei_vl_pr_cofins",      "vei_vl_cofins"};
    std::string todas;
    // The separator goes before every name but the first, and the order is that of colunas, which
    // the values below must follow.
    for (const auto& c : colunas) todas += (todas.empty() ? "" : ", ") + c;
    // Runs one step past the last column. With n from 0 to 7 the column n is null; with n equal to
    // 8 no column matches, which gives the item with all zeros.
    for (std::size_t n = 0; n <= colunas.size(); ++n) {
        std::string valores;
        for (std::size_t c = 0; c < colunas.size(); ++c) {
            // For n = 3 this builds "0, 0, 0, null, 0, 0, 0, 0", so item 103 lacks only
            // vei_vl_pr_pis.
            valores += std::string(c ? ", " : "") + (c == n ? "null" : "0");
        }
        conn_.exec("insert into itemped (vei_cd_itemped, pedido, " + todas + ") values (" +
                   std::to_string(100 + n) + ", '00000302', " + valores + ")");
    }
    // Given a sale code, this overload returns the set of item keys whose eight values are all
    // filled. Given an integer key, as in the loop below, the other overload answers yes or no for
    // a single item.
    const auto preenchidos = model::TVendaItemDao::valoresImpostosPreenchidos("00000302");
    // Zero counts as filled and only null as missing, so 108 alone is in the set.
    EXPECT_EQ(preenchidos, (std::unordered_set<std::int32_t>{108}));
    for (std::int32_t chave = 100; chave <= 108; ++chave) {
        // Both answers are compared item by item, so a column forgotten in just one of the two
        // checks shows up under the key of its item.
        EXPECT_EQ(preenchidos.contains(chave),
                  model::TVendaItemDao::valoresImpostosPreenchidos(chave))
            << chave;
    }
    // The documents drop the keys exactly where the check says.
    const json::Value lista = itens("00000302");
    // Without the size check, a short or empty list would let the loop below pass with items left
    // untested.
    ASSERT_EQ(lista.size(), 9u);
    for (const auto& i : lista.items()) {
        const bool completo = i.find("VEI_CD_ITEMPED")->asInt64() == 108;
        // Comparing presence with completo tests both directions: item 108 must have every one of
        // the keys, and items 100 to 107 must have none, including those whose own column was
        // filled.
        for (const auto& k : kChavesImpostos) EXPECT_EQ(i.find(k) != nullptr, completo) << k;
    }
}

}  // namespace
}  // namespace talvery::sync::test
