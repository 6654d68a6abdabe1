// The records exchanged with outside partners: a product's partner rows by its cloud
// identifier, a sale's fuel-app payment read by the sale's reference and its JSON form, and the
// Ticketlog codes and Scanntech settings of the company packet, which live in memory only.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "json/json.hpp"
#include "model/products/produto_integracao_dao.hpp"
#include "model/products/scanntech.hpp"
#include "model/products/ticketlog_produto.hpp"
#include "model/products/venda_abasteceai_dao.hpp"
#include "products_database.hpp"
#include "support/case_name.hpp"

namespace talvery::model::test {
namespace {

// The text of one member of a JSON form; "<none>" when it has no such member.
std::string memberText(const json::Value& form, std::string_view name) {
    // The marker keeps a missing member apart from one whose text is empty.
    const json::Value* member = form.find(name);
    return member ? member->text() : std::string("<none>");
}

class PartnerRecordsTest : public ProductsDatabaseTest {
  protected:
    // The base set-up has to run first, since the insert needs its connection and tables.
    void SetUp() override {
        ProductsDatabaseTest::SetUp();
        // Keys 0 and -3 are real rows, so a lookup that took zero or a negative number for "no
        // product" would fail the cases below.
        conn_.exec(
            "insert into produto_integracao (pin_cd_produto, pin_vl_preco_postoaki, "
            "pin_cd_codigo_ticketlog) values (41, 5.899, 7001), (0, 1.5, null), (-3, 2.25, null)");
    }
};

struct ByProductCase {
    int produto;
    // 1 can serve as the mark for "no row" because no seeded row has that key, while 0 could not:
    // it is a key here.
    int found;  // the row's key, or no row when 1
    double preco;
};

class GetRegistroPorProduto : public PartnerRecordsTest,
                              public ::testing::WithParamInterface<ByProductCase> {};

// The cases try -41 as well as 41: the first must find nothing, so the sign counts in the
// comparison.
TEST_P(GetRegistroPorProduto, FindsTheRowWithThatKeyOnly) {
    const auto lista = TProdutoIntegracaoDao::getRegistroPorProduto(GetParam().produto);
    if (GetParam().found == 1) {
        EXPECT_TRUE(lista.empty());
        return;
    }
    ASSERT_EQ(lista.size(), 1u);
    EXPECT_EQ(lista.front()->pin_cd_produto, GetParam().found);
    EXPECT_DOUBLE_EQ(lista.front()->pin_vl_preco_postoaki, GetParam().preco);
}

INSTANTIATE_TEST_SUITE_P(Cases, GetRegistroPorProduto,
                         ::testing::Values(ByProductCase{41, 41, 5.899}, ByProductCase{0, 0, 1.5},
                                           ByProductCase{-3, -3, 2.25}, ByProductCase{-41, 1, 0},
                                           ByProductCase{42, 1, 0}),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in a
                             // parameter's name, and "-3" has a minus sign, so the number is not
                             // used directly.
                             return talvery::test::indexedName(
                                 info.index, std::to_string(info.param.produto));
                         });

// Product 42 has no row, and the log shows that no DELETE is sent for it. That first check also
// makes the count of one after product 41 belong to the second call alone.
TEST_F(PartnerRecordsTest, ExcluirListaPorProdutoDeletesThatProductsRowOnly) {
    TProdutoIntegracaoDao::excluirListaPorProduto(42);
    EXPECT_TRUE(logged("DELETE  FROM produto_integracao").empty());
    EXPECT_EQ(count("produto_integracao", "true"), 3);

    TProdutoIntegracaoDao::excluirListaPorProduto(41);
    EXPECT_EQ(logged("DELETE  FROM produto_integracao").size(), 1u);
    EXPECT_EQ(count("produto_integracao", "pin_cd_produto = 41"), 0);
    EXPECT_EQ(count("produto_integracao", "true"), 2);
}

TEST_F(PartnerRecordsTest, IncluirProdutoIntegracaoWritesBothMappedColumns) {
    TProdutoIntegracaoDao::incluirProdutoIntegracao(43, 6.125);
    // In SQL, joining text with NULL gives NULL, so without the coalesce an empty Ticketlog code
    // would hide the price too.
    EXPECT_EQ(scalar("select pin_vl_preco_postoaki || '|' || coalesce(pin_cd_codigo_ticketlog::text, "
                     "'<null>') from produto_integracao where pin_cd_produto = 43"),
              "6.125|<null>");
}

class VendaAbasteceaiTest : public ProductsDatabaseTest {
  protected:
    void SetUp() override {
        ProductsDatabaseTest::SetUp();
        // The column vab_nsu is read into the property vab_ds_nsu; the tests below rely on the two
        // names being different.
        conn_.exec(
            "insert into venda_abasteceai (vab_fl_tipo, vab_ds_venda_referencia, vab_ts_evento, "
            "vab_ds_id_pedido, vab_ds_id_transacao, vab_ds_qr_code, vab_vl_transacao, "
            "vab_vl_dinheiro, vab_vl_saldo, vab_vl_kmv_acumulado, vab_tx_retorno, vab_nsu) values "
            "('P', 'A0000123', '2026-03-04 05:06:07', 'PED-9', 'TRX-9', 'QR9', 120.50, 20.50, "
            "100.00, 12, '{\"ok\":true}', '000777')");
    }
};

// Read returns an object even when no row matches, so callers recognise a missing sale by its
// empty reference.
TEST_F(VendaAbasteceaiTest, AMissingSaleReferenceGivesAnEmptyReference) {
    const auto lida = TVendaAbasteceaiDao::Read("A0000999");
    EXPECT_EQ(lida->vab_ds_venda_referencia, "");
    EXPECT_EQ(lida->vab_ds_nsu, "");
    EXPECT_EQ(lida->vab_vl_transacao, 0);
}

TEST_F(VendaAbasteceaiTest, AFoundSalesJsonFormCarriesItsColumnsInDeclarationOrder) {
    const auto lida = TVendaAbasteceaiDao::Read("A0000123");
    ASSERT_EQ(lida->vab_ds_venda_referencia, "A0000123");
    EXPECT_EQ(lida->vab_fl_tipo, "P");
    EXPECT_EQ(lida->vab_ds_nsu, "000777");
    EXPECT_EQ(lida->vab_vl_kmv_acumulado, 12);

    const json::Value form = lida->AsJsonObject(false, false);
    EXPECT_EQ(memberText(form, "VAB_FL_TIPO"), "P");
    // The form writes the day first: the stored 2026-03-04 becomes 04/03/2026.
    EXPECT_EQ(memberText(form, "VAB_TS_EVENTO"), "04/03/2026 05:06:07");
    EXPECT_EQ(memberText(form, "VAB_DS_NSU"), "000777");
    const std::string text = json::write(form);
    // Order is checked by position in the written text. A missing left-hand name gives npos, the
    // largest value, and fails; the last two right-hand names, VAB_TS_EVENTO and VAB_DS_NSU, were
    // already read by value above.
    const auto at = [&](const std::string& member) { return text.find(member); };
    EXPECT_LT(at("\"VAB_FL_TIPO\""), at("\"VAB_DS_VENDA_REFERENCIA\""));
    EXPECT_LT(at("\"VAB_DS_VENDA_REFERENCIA\""), at("\"VAB_TS_EVENTO\""));
    EXPECT_LT(at("\"VAB_TX_RETORNO\""), at("\"VAB_DS_NSU\""));
    // The form uses the property's name, so the column's name must not appear. The quotes in the
    // search make it match a whole name.
    EXPECT_EQ(at("\"VAB_NSU\""), std::string::npos);
}

// The company reply as the login hands it to the partner steps: each partner member carries a
// reply of its own.
constexpr const char* kCompanyReply = R"({"RET":"0","OBJ":{"emp_cd_empresa":1},
  "SCANNTECH":{"OBJ":{"scn_cd_unidade_negocio":3,"scn_cd_id_filial":17,"scn_cd_id_empresa":900,
    "scn_tm_hora_envio":"22:30:00","scn_ts_ultimo_envio":"01/03/2026 22:30:05",
    "scn_ts_evento":"28/02/2026 10:00:00"}},
  "TICKETLOG_PRODUTO":{"OBJ":[
    {"tlp_cd_ticketlog_produto":1,"tlp_cd_produto_unidade_negocio":11,
     "tlp_cd_codigo_ticketlog":301,"pro_cd_produto":41},
    {"tlp_cd_ticketlog_produto":2,"tlp_cd_produto_unidade_negocio":12,
     "tlp_cd_codigo_ticketlog":302,"pro_cd_produto":42}]}})";

TEST_F(ProductsDatabaseTest, ScanntechSettingsComeFromTheCompanyReplyAndGoBackAsJson) {
    const auto reply = json::parse(kCompanyReply);
    // The constructor takes a reply as text, with the settings under its OBJ, so the member is cut
    // out of the company reply and written back to text first.
    const TScanntech s(json::write(*reply.find("SCANNTECH")));
    EXPECT_EQ(s.scn_cd_unidade_negocio, 3);
    EXPECT_EQ(s.scn_cd_id_filial, 17);
    EXPECT_EQ(s.scn_cd_id_empresa, 900);
    const json::Value form = s.AsJsonObject(false, false);
    EXPECT_EQ(memberText(form, "SCN_TM_HORA_ENVIO"), "22:30:00");
    EXPECT_EQ(memberText(form, "SCN_TS_ULTIMO_ENVIO"), "01/03/2026 22:30:05");
    EXPECT_EQ(memberText(form, "SCN_TS_EVENTO"), "28/02/2026 10:00:00");

    // The list loader differs: it takes the whole company reply and finds the member by its tag.
    // The records keep their order, so index 1 is the one with code 302.
    const auto lista = TTicketlogProdutoList::loadFromJsonByTag(kCompanyReply, "TICKETLOG_PRODUTO");
    ASSERT_EQ(lista.size(), 2u);
    EXPECT_EQ(lista[1]->tlp_cd_codigo_ticketlog, 302);
    EXPECT_EQ(lista[1]->pro_cd_produto, 42);
    EXPECT_EQ(lista[0]->tlp_cd_produto_unidade_negocio, 11);

    // Neither name may appear in the statement log, which shows that loading both touched no
    // table.
    EXPECT_TRUE(logged("ticketlog_produto").empty());
    EXPECT_TRUE(logged("Scanntech").empty());
}

}  // namespace
}  // namespace talvery::model::test
