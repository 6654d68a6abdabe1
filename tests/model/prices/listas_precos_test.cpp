// The list loaders of price and payment-term records, over the reply members the downloads read:
// each loader on its member in both packet forms, then the rules that decide what a list holds.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

#include "core/datetime.hpp"
#include "framework/persistence/utils_list.hpp"
#include "model/prices/administradora_parcelamento.hpp"
#include "model/prices/administradora_programado.hpp"
#include "model/prices/cartao_preco.hpp"
#include "model/prices/prazo_administradora.hpp"
#include "model/prices/prazo_preco_especial.hpp"
#include "model/prices/prazo_programado.hpp"
#include "model/prices/prazo_tabela_preco_item.hpp"
#include "model/prices/preco_especial_individual.hpp"
#include "model/prices/produto_tabela.hpp"
#include "model/prices/tabela_preco_cliente.hpp"
#include "model/prices/tabela_preco_prazo.hpp"
#include "model/prices/tabela_preco_produto.hpp"
#include "model/prices/vinculo_prazo_produto_grupo.hpp"

namespace talvery::model::test {
namespace {

using persistence::TUtilsList;

// A loader as a download calls it, its entities shown one per element, joined by ",".
using Loader = std::function<std::string(const std::string& reply)>;

// Runs the JSON list loaders of the price and payment-term classes and compares what they read as
// short texts. A table gives each loader the same rows in two packet forms, "OBJ" objects and
// "CAM"/"DAD" columns, with one expected text for both. A loader is wrapped in a function from
// reply to text, so loaders of different classes fit one table and one parameterised suite. The
// tests after it pin down single rules: failures, decimal texts, objects without known properties
// and the order of members.
std::string num(double v) {
    std::ostringstream out;
    // The stream's default keeps six significant digits and drops trailing zeros: 1250.75 prints
    // whole and 3.0 prints as "3". An expected value with more digits would be compared rounded.
    out << v;
    return out.str();
}

// Joins the elements in list order with commas between them. An empty list gives an empty text,
// which the test for absent members relies on.
template <class T, class Show>
std::string mostrar(const persistence::TObjectList<T>& list, Show show) {
    std::string out;
    for (const auto& e : list) out += (out.empty() ? "" : ",") + show(*e);
    return out;
}

// The loader of T over member `tag` of an item reply.
template <class T, class Show>
Loader porMembro(const char* tag, Show show) {
    // The tag is captured as a pointer, not copied, so it has to outlive the loader; the string
    // literals passed in the table do.
    return [tag, show](const std::string& reply) {
        return mostrar(TUtilsList<T>::loadFromJsonByTag(reply, tag), show);
    };
}

// The loader of T over a whole reply.
template <class T, class Show>
Loader resposta(Show show) {
    // These classes arrive as the reply itself, so there is no tag to look up.
    return [show](const std::string& reply) {
        return mostrar(TUtilsList<T>::loadFromJson(reply), show);
    };
}

// The reply to an item query, `packet` under member `tag` beside the record itself.
std::string itemReply(const std::string& tag, const std::string& packet) {
    // The packet is inserted without quotes and must be valid JSON on its own. The record's own
    // "OBJ" stands beside the member, so a loader that read the outer object instead of its tag
    // would give a different result.
    return R"({"RET":"0","MES":"","OBJ":{"pra_cd_prazo":7,"pra_ds_referencia":"007"},")" + tag +
           R"(":)" + packet + "}";
}

// One loader with the same rows in both packet forms. The rows may spell a value differently in
// each form, as a number in one and text in the other, but both must end in the same expected
// text.
struct LoaderCase {
    const char* name;
    const char* tag;  // nullptr: the loader reads the whole reply
    Loader load;
    const char* obj;  // the rows as "OBJ" objects
    const char* cam;  // the same rows as "CAM"/"DAD", column names upper case
    const char* expected;
};

// Each expected text lists the properties in the order its show function joins them, with "/"
// between properties and "," between rows. A change to a show function therefore needs its
// expected text changed too.
const LoaderCase kLoaders[] = {
    {"TermSchedule", "PROGRAMADO",
     porMembro<TPrazoProgramado>("PROGRAMADO", [](const TPrazoProgramado& e) {
         // The extended-due flag is normalised on loading: "S" is read back as "1" and "N" as "0".
         return e.prp_ds_referencia + "/" + e.prp_cd_vence + "/" + e.prp_fl_venc_estendido + "/" +
                std::to_string(e.prp_cd_prazo_programado);
     }),
     R"({"OBJ":[{"prp_ds_referencia":"001","prp_cd_vence":"10","prp_fl_venc_estendido":"S",)"
     R"("prp_cd_prazo_programado":1},{"prp_ds_referencia":"001","prp_cd_vence":"20",)"
     R"("prp_fl_venc_estendido":"N","prp_cd_prazo_programado":2}]})",
     R"({"CAM":["PRP_DS_REFERENCIA","PRP_CD_VENCE","PRP_FL_VENC_ESTENDIDO",)"
     R"("PRP_CD_PRAZO_PROGRAMADO"],"DAD":[["001","10","S","1"],["001","20","N","2"]]})",
     "001/10/1/1,001/20/0/2"},
    {"TermSpecialPrices", "PRECO_ESPECIAL",
     porMembro<TPrazoPrecoEspecial>("PRECO_ESPECIAL", [](const TPrazoPrecoEspecial& e) {
         // The second row has no product. Left out of the object form and sent as empty texts in
         // the column form, the reference reads as "" and the code as 0, giving "007//A/3/0".
         return e.pra_ds_referencia + "/" + e.pro_ds_referencia + "/" + e.ppe_fl_tipo + "/" +
                num(e.ppe_vl_desconto_acrescimo) + "/" + std::to_string(e.ppe_cd_produto);
     }),
     R"({"OBJ":[{"pra_ds_referencia":"007","pro_ds_referencia":"000012","ppe_fl_tipo":"D",)"
     R"("ppe_vl_desconto_acrescimo":"1,5","ppe_cd_produto":12},{"pra_ds_referencia":"007",)"
     R"("ppe_fl_tipo":"A","ppe_vl_desconto_acrescimo":3}]})",
     R"({"CAM":["PRA_DS_REFERENCIA","PRO_DS_REFERENCIA","PPE_FL_TIPO",)"
     R"("PPE_VL_DESCONTO_ACRESCIMO","PPE_CD_PRODUTO"],"DAD":[["007","000012","D","1,5",12],)"
     R"(["007","","A",3,""]]})",
     "007/000012/D/1.5/12,007//A/3/0"},
    {"TermPriceTableItems", "PRECO_ESPECIAL_TABELA_PRECO",
     porMembro<TPrazoTabelaPrecoItem>("PRECO_ESPECIAL_TABELA_PRECO",
                                      [](const TPrazoTabelaPrecoItem& e) {
                                          // The same amount comes as the number 4.25 and as the
                                          // text "4,25", and the term as 7 and "7".
                                          return e.pra_ds_referencia + "/" + e.ppi_fl_tipo + "/" +
                                                 num(e.ppi_vl_desconto_acrescimo) + "/" +
                                                 std::to_string(e.ppi_cd_prazo);
                                      }),
     R"({"OBJ":[{"pra_ds_referencia":"007","ppi_fl_tipo":"P","ppi_vl_desconto_acrescimo":)"
     R"(4.25,"ppi_cd_prazo":7}]})",
     R"({"CAM":["PRA_DS_REFERENCIA","PPI_FL_TIPO","PPI_VL_DESCONTO_ACRESCIMO","PPI_CD_PRAZO"],)"
     R"("DAD":[["007","P","4,25","7"]]})",
     "007/P/4.25/7"},
    {"TermProductGroupLinks", "VINCULO_PRAZO_PRODUTO_GRUPO",
     porMembro<TVinculoPrazoProdutoGrupo>("VINCULO_PRAZO_PRODUTO_GRUPO",
                                          [](const TVinculoPrazoProdutoGrupo& e) {
                                              // The second row's integers are sent as texts in the
                                              // column form and must still load as 32, 5 and 7.
                                              return std::to_string(e.vpg_cd_vinculo_produto_grupo) +
                                                     "/" + std::to_string(e.vpg_cd_produto_grupo) +
                                                     "/" + std::to_string(e.vpg_cd_prazo);
                                          }),
     R"({"OBJ":[{"vpg_cd_vinculo_produto_grupo":31,"vpg_cd_produto_grupo":4,"vpg_cd_prazo":7},)"
     R"({"vpg_cd_vinculo_produto_grupo":32,"vpg_cd_produto_grupo":5,"vpg_cd_prazo":7}]})",
     R"({"CAM":["VPG_CD_VINCULO_PRODUTO_GRUPO","VPG_CD_PRODUTO_GRUPO","VPG_CD_PRAZO"],)"
     R"("DAD":[[31,4,7],["32","5","7"]]})",
     "31/4/7,32/5/7"},
    {"TermAdministratorLinks", "PDV_PRAZO_ADM",
     porMembro<TPrazoAdministradora>("PDV_PRAZO_ADM", [](const TPrazoAdministradora& e) {
         // Only a JSON true sets the selection. The texts "true" and "S" both leave it false, so
         // the second row shows F in either form.
         return e.pad_cd_prazo + "/" + e.pad_cd_administradora + "/" + (e.selecao ? "T" : "F");
     }),
     R"({"OBJ":[{"pad_cd_prazo":"007","pad_cd_administradora":"12","selecao":true},)"
     R"({"pad_cd_prazo":"007","pad_cd_administradora":"13","selecao":"true"}]})",
     R"({"CAM":["PAD_CD_PRAZO","PAD_CD_ADMINISTRADORA","SELECAO"],)"
     R"("DAD":[["007","12",true],["007","13","S"]]})",
     "007/12/T,007/13/F"},
    {"AdministratorSchedule", "PROGRAMADO",
     porMembro<TAdministradoraProgramado>("PROGRAMADO", [](const TAdministradoraProgramado& e) {
         // The last property's name ends in "programad", and packets must spell it the same way to
         // match. Here the flag is sent as "1" and stays "1".
         return e.adp_ds_referencia + "/" + e.adp_cd_vence + "/" + e.adp_fl_venc_estendido + "/" +
                std::to_string(e.adp_cd_administradora_programad);
     }),
     R"({"OBJ":[{"adp_ds_referencia":"012","adp_cd_vence":"30","adp_fl_venc_estendido":"1",)"
     R"("adp_cd_administradora_programad":1}]})",
     R"({"CAM":["ADP_DS_REFERENCIA","ADP_CD_VENCE","ADP_FL_VENC_ESTENDIDO",)"
     R"("ADP_CD_ADMINISTRADORA_PROGRAMAD"],"DAD":[["012","30","1",1]]})",
     "012/30/1/1"},
    {"AdministratorInstalments", "PARCELAMENTO",
     porMembro<TAdministradoraParcelamento>("PARCELAMENTO",
                                            [](const TAdministradoraParcelamento& e) {
                                                // The instalment record's own code is sent but not
                                                // shown, so this case says nothing about how it is
                                                // read.
                                                return std::to_string(e.apa_cd_parcela) + "/" +
                                                       num(e.apa_vl_pr_taxa) + "/" +
                                                       std::to_string(e.apa_cd_qtd_dias);
                                            }),
     R"({"OBJ":[{"apa_cd_adm_parcelamento":41,"apa_cd_parcela":1,"apa_vl_pr_taxa":2.5,)"
     R"("apa_cd_qtd_dias":30},{"apa_cd_adm_parcelamento":42,"apa_cd_parcela":2,)"
     R"("apa_vl_pr_taxa":"3,1","apa_cd_qtd_dias":"60"}]})",
     R"({"CAM":["APA_CD_ADM_PARCELAMENTO","APA_CD_PARCELA","APA_VL_PR_TAXA","APA_CD_QTD_DIAS"],)"
     R"("DAD":[[41,1,2.5,30],[42,2,"3,1","60"]]})",
     "1/2.5/30,2/3.1/60"},
    {"CustomerSpecialPrices", "PRECO_ESPECIAL",
     porMembro<TPrecoEspecialIndividual>("PRECO_ESPECIAL", [](const TPrecoEspecialIndividual& e) {
         // The code width is the first member in both forms, so the customer code is cut from
         // "000042" to "00042". The product code also loses its leading zero.
         return e.cli_ds_referencia + "/" + e.pro_ds_referencia + "/" + e.pra_ds_referencia + "/" +
                num(e.ptp_vl_preco);
     }),
     R"({"OBJ":[{"tamanho_codigo_cliente":5,"cli_ds_referencia":"000042",)"
     R"("pro_ds_referencia":"000007","pra_ds_referencia":"007","ptp_vl_preco":5.19}]})",
     R"({"CAM":["TAMANHO_CODIGO_CLIENTE","CLI_DS_REFERENCIA","PRO_DS_REFERENCIA",)"
     R"("PRA_DS_REFERENCIA","PTP_VL_PRECO"],"DAD":[[5,"000042","000007","007","5,19"]]})",
     "00042/00007/007/5.19"},
    {"PriceTableProducts", "PRODUTOS",
     porMembro<TTabelaPrecoProduto>("PRODUTOS", [](const TTabelaPrecoProduto& e) {
         // In the text "1.250,75" the dot separates thousands and the comma decimals, so it equals
         // the number 1250.75 of the other form.
         return std::to_string(e.ptp_cd_produto_tabela) + "/" + std::to_string(e.ptp_cd_produto) +
                "/" + e.ptp_fl_tipo + "/" + num(e.ptp_vl_preco);
     }),
     R"({"OBJ":[{"ptp_cd_produto_tabela":3,"ptp_cd_produto":12,"ptp_fl_tipo":"V",)"
     R"("ptp_vl_preco":"1.250,75"}]})",
     R"({"CAM":["PTP_CD_PRODUTO_TABELA","PTP_CD_PRODUTO","PTP_FL_TIPO","PTP_VL_PRECO"],)"
     R"("DAD":[[3,12,"V",1250.75]]})",
     "3/12/V/1250.75"},
    {"PriceTableCustomers", "CLIENTES",
     porMembro<TTabelaPrecoCliente>("CLIENTES", [](const TTabelaPrecoCliente& e) {
         return std::to_string(e.tpc_cd_produto_tabela) + "/" + std::to_string(e.tpc_cd_cliente);
     }),
     R"({"OBJ":[{"tpc_cd_produto_tabela":3,"tpc_cd_cliente":42},)"
     R"({"tpc_cd_produto_tabela":3,"tpc_cd_cliente":43}]})",
     R"({"CAM":["TPC_CD_PRODUTO_TABELA","TPC_CD_CLIENTE"],"DAD":[[3,42],[3,43]]})",
     "3/42,3/43"},
    {"PriceTableTerms", "PRAZOS",
     porMembro<TTabelaPrecoPrazo>("PRAZOS", [](const TTabelaPrecoPrazo& e) {
         // Here "OBJ" is a single object rather than an array, and it still gives one row.
         return std::to_string(e.tpp_cd_produto_tabela) + "/" + std::to_string(e.tpp_cd_prazo);
     }),
     R"({"OBJ":{"tpp_cd_produto_tabela":3,"tpp_cd_prazo":7}})",
     R"({"CAM":["TPP_CD_PRODUTO_TABELA","TPP_CD_PRAZO"],"DAD":[[3,7]]})", "3/7"},
    {"CardPrices", nullptr,
     resposta<TCartaoPreco>([](const TCartaoPreco& e) {
         // "RET" and "MES" stand beside the rows at the top level and do not disturb the load.
         return e.crp_ds_produto_referencia + "/" + e.crp_ds_cartao + "/" + num(e.crp_vl_preco) +
                "/" + std::to_string(e.crp_cd_produto);
     }),
     R"({"RET":"0","MES":"","OBJ":[{"crp_ds_produto_referencia":"000007","crp_ds_cartao":)"
     R"("FROTA","crp_vl_preco":5.09,"crp_cd_produto":7},{"crp_ds_produto_referencia":"000008",)"
     R"("crp_ds_cartao":"FROTA","crp_vl_preco":"4,99","crp_cd_produto":"8"}]})",
     R"({"RET":"0","CAM":["CRP_DS_PRODUTO_REFERENCIA","CRP_DS_CARTAO","CRP_VL_PRECO",)"
     R"("CRP_CD_PRODUTO"],"DAD":[["000007","FROTA",5.09,7],["000008","FROTA","4,99","8"]]})",
     "000007/FROTA/5.09/7,000008/FROTA/4.99/8"},
    {"PriceTables", nullptr,
     resposta<TProdutoTabela>([](const TProdutoTabela& e) {
         // As with the administrator links, a text does not count as true: FROTAS shows F both for
         // "true" and for "S".
         return std::to_string(e.prt_cd_produto_tabela) + "/" + e.prt_ds_produto_tabela + "/" +
                e.prt_ds_md5 + "/" + (e.prt_bl_ativo ? "T" : "F");
     }),
     R"({"RET":"0","OBJ":[{"prt_cd_produto_tabela":3,"prt_ds_produto_tabela":"ATACADO",)"
     R"("prt_ds_md5":"9f2c","prt_bl_ativo":true},{"prt_cd_produto_tabela":4,)"
     R"("prt_ds_produto_tabela":"FROTAS","prt_ds_md5":"77aa","prt_bl_ativo":"true"}]})",
     R"({"RET":"0","CAM":["PRT_CD_PRODUTO_TABELA","PRT_DS_PRODUTO_TABELA","PRT_DS_MD5",)"
     R"("PRT_BL_ATIVO"],"DAD":[[3,"ATACADO","9f2c",true],[4,"FROTAS","77aa","S"]]})",
     "3/ATACADO/9f2c/T,4/FROTAS/77aa/F"},
};

// Feeds each table entry to its loader, wrapping the packet in an item reply when the entry names
// a member.
class PriceLoader : public ::testing::TestWithParam<LoaderCase> {
  protected:
    // Format settings are applied before each case, so its decimal-comma texts do not depend on
    // what an earlier test left behind.
    void SetUp() override { applyCycleFormatSettings(); }

    // Without a tag the packet is already the full reply; with one it goes under that member.
    std::string reply(const std::string& packet) const {
        return GetParam().tag == nullptr ? packet : itemReply(GetParam().tag, packet);
    }
};

TEST_P(PriceLoader, ReadsItsMemberInBothPacketForms) {
    const LoaderCase& c = GetParam();
    // Both forms are held to one expected text, so they must agree on row order, conversions and
    // defaults as well as on the number of rows.
    EXPECT_EQ(c.load(reply(c.obj)), c.expected);
    EXPECT_EQ(c.load(reply(c.cam)), c.expected);
}

TEST_P(PriceLoader, AnAbsentMemberOrAPacketWithoutRowsGivesAnEmptyList) {
    const LoaderCase& c = GetParam();
    // A loader of the whole reply has no member that could be absent, so only the second check
    // applies to it.
    if (c.tag != nullptr) {
        // The reply still has an "OBJ" of its own; an absent member must give no rows rather than
        // fall back to that object.
        EXPECT_EQ(c.load(R"({"RET":"0","OBJ":{"pra_cd_prazo":7}})"), "");
    }
    // This packet reports success and a message but has neither "OBJ" nor "CAM"/"DAD", which means
    // no rows and not an error.
    EXPECT_EQ(c.load(reply(R"({"RET":"0","MES":"Nenhum registro encontrado."})")), "");
}

INSTANTIATE_TEST_SUITE_P(Loaders, PriceLoader, ::testing::ValuesIn(kLoaders),
                         [](const auto& info) { return std::string(info.param.name); });

// A member that is a bare array of rows instead of a packet is JSON but no packet object: the
// call fails as any non-object packet does, and returns no list. A value that cannot be
// assigned names the loader.
TEST(PriceLoaderRules, ABareArrayMemberOrABadValueFails) {
    // Turns the outcome into text: the exception's message, or "loaded" if nothing was thrown, so
    // an unexpected success fails the comparisons below.
    const auto falha = [](const std::string& packet) {
        try {
            TUtilsList<TPrazoProgramado>::loadFromJsonByTag(itemReply("PROGRAMADO", packet),
                                                            "PROGRAMADO");
        } catch (const std::exception& e) {
            return std::string(e.what());
        }
        return std::string("loaded");
    };
    EXPECT_EQ(falha(R"([{"prp_ds_referencia":"001","prp_cd_vence":"10"}])"),
              "Invalid class typecast");
    // The packet's shape is right this time, but "um" cannot become the integer the property
    // needs.
    const std::string valor = falha(R"({"OBJ":[{"prp_cd_prazo_programado":"um"}]})");
    // The message is searched for, not compared whole, so text around it may vary. It must name
    // the list with its unit and class, and the property that failed.
    EXPECT_NE(valor.find("Erro ao carregar JSON Não foi possivel carregar o objeto "
                         "TUtilsList<ucPrazoProgramado.TPrazoProgramado> Erro ao preencher "
                         "atributo \"prp_cd_prazo_programado\"."),
              std::string::npos)
        << valor;
}

// The value is pasted into the packet as it is, so quotes are part of it: "2,5" with quotes is a
// JSON text, while 2.5 without them is a number.
struct TaxaCase {
    const char* name;
    const char* value;  // as it stands in the packet
    double expected;
};

// Needs the same format settings as the loader suite, since most of its cases are decimal texts.
class InstalmentRate : public ::testing::TestWithParam<TaxaCase> {
  protected:
    void SetUp() override { applyCycleFormatSettings(); }
};

TEST_P(InstalmentRate, ReadsNumbersAndDecimalCommaTexts) {
    const auto list = TUtilsList<TAdministradoraParcelamento>::loadFromJsonByTag(
        itemReply("PARCELAMENTO",
                  std::string(R"({"OBJ":[{"apa_cd_parcela":1,"apa_vl_pr_taxa":)") +
                      GetParam().value + "}]}"),
        "PARCELAMENTO");
    // Stops the test here if the row is missing, because the next line indexes the list.
    ASSERT_EQ(list.size(), 1u);
    EXPECT_DOUBLE_EQ(list[0]->apa_vl_pr_taxa, GetParam().expected);
}

// An empty text counts as 0 and raises nothing, unlike the word "um" given to an integer property
// above.
INSTANTIATE_TEST_SUITE_P(Rates, InstalmentRate,
                         ::testing::Values(TaxaCase{"CommaText", R"("2,5")", 2.5},
                                           TaxaCase{"Number", "2.5", 2.5},
                                           TaxaCase{"ThousandsText", R"("1.250,75")", 1250.75},
                                           TaxaCase{"EmptyText", R"("")", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// A lone "OBJ" object that names no property is no row; inside an array it is one.
TEST(PriceLoaderRules, AnObjectNamingNoPropertyCountsOnlyInsideAnArray) {
    // The only member sent, pro_ds_referencia, is not a property of this class, so nothing in the
    // object can be assigned.
    const auto sozinho = TUtilsList<TTabelaPrecoProduto>::loadFromJsonByTag(
        itemReply("PRODUTOS", R"({"OBJ":{"pro_ds_referencia":"000007"}})"), "PRODUTOS");
    EXPECT_TRUE(sozinho.empty());
    // The same object inside an array is counted by its position, whatever its members match.
    const auto emLista = TUtilsList<TTabelaPrecoProduto>::loadFromJsonByTag(
        itemReply("PRODUTOS", R"({"OBJ":[{"pro_ds_referencia":"000007"}]})"), "PRODUTOS");
    ASSERT_EQ(emLista.size(), 1u);
    // Nothing was assigned to the row, so its fields keep their defaults of 0 and empty text.
    EXPECT_EQ(emLista[0]->ptp_cd_produto, 0);
    EXPECT_EQ(emLista[0]->ptp_fl_tipo, "");
    EXPECT_EQ(emLista[0]->ptp_vl_preco, 0);
}

// The customer code keeps its last five characters only when the code width came first.
TEST(PriceLoaderRules, TheCustomerCodeDependsOnWhereTheCodeWidthStands) {
    // Shows the two codes of the single row, or "?" if the load gave any other number of rows, so
    // a wrong count cannot pass as a code.
    const auto carregar = [](const std::string& obj) {
        const auto list = TUtilsList<TPrecoEspecialIndividual>::loadFromJsonByTag(
            itemReply("PRECO_ESPECIAL", R"({"OBJ":[)" + obj + "]}"), "PRECO_ESPECIAL");
        return list.size() == 1 ? list[0]->cli_ds_referencia + "/" + list[0]->pro_ds_referencia
                                : std::string("?");
    };
    // Members are applied in the order they stand in the packet: the width 5 is already known when
    // "000042" arrives, which leaves "00042".
    EXPECT_EQ(carregar(R"({"tamanho_codigo_cliente":5,"cli_ds_referencia":"000042",)"
                       R"("pro_ds_referencia":"000007"})"),
              "00042/00007");
    // Now the customer code is assigned first and stays whole, and the width that follows does not
    // go back to shorten it. The product code is cut to "00007" all the same, as it does not
    // depend on the width.
    EXPECT_EQ(carregar(R"({"cli_ds_referencia":"000042","tamanho_codigo_cliente":5,)"
                       R"("pro_ds_referencia":"000007"})"),
              "000042/00007");
    // With no width at all the customer code also stays whole, so a packet that leaves it out
    // behaves like one that sends it late.
    EXPECT_EQ(carregar(R"({"cli_ds_referencia":"000042","pro_ds_referencia":"000007"})"),
              "000042/00007");
}

}  // namespace
}  // namespace talvery::model::test
