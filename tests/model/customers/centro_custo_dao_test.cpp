// The site's cost centres and their customer and product links through their data-access
// classes on the site schema, in the order the cost-centre, customer and product downloads use
// them: one record at a time, link lists replaced whole per owner, a refused link rolling its
// owner back.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "customers_database.hpp"
#include "framework/persistence/utils_list.hpp"
#include "model/customers/centro_custo.hpp"
#include "model/customers/centro_custo_cliente_dao.hpp"
#include "model/customers/centro_custo_produto_dao.hpp"
#include "model/customers/cliente.hpp"
#include "model/customers/cliente_centro_custo_dao.hpp"
#include "platform/database/connection.hpp"
#include "platform/database/errors.hpp"

namespace talvery::model::test {
namespace {

using persistence::TUtilsList;

// Replays the customer, product and cost-centre downloads against seeded rows and compares the
// tables before and after. For a customer or product, a helper opens one transaction, deletes the
// owner's rows, inserts those parsed from the reply and commits. The parameterised cases supply
// the replies and the rows expected afterwards, written as colon-joined text. Customer 20 and
// product 04712 are bystanders whose rows must stay the same in the replacement tests. In the
// refused cases an exception skips the commit, and the earlier rows must be back.
constexpr const char* kMembroVinculos = "CENTRO_CUSTO_CLIENTE";
// Both customer tables use the ccc_ prefix. Their keys differ only in word order:
// ccc_cd_cliente_centro_custo here, ccc_cd_centro_custo_cliente for the links.
constexpr const char* kMembroProprios = "CLIENTE_CENTRO_CUSTO";
// Also searched for in the raw reply text by gravarProduto, to tell a reply that names the list
// from one that doesn't.
constexpr const char* kMembroProduto = "CENTRO_CUSTO_PRODUTO";

// A customer reply for customer `idt` with the given members (their text, "" for none).
std::string respostaCliente(int idt, const std::string& vinculos, const std::string& proprios) {
    // The brace added here closes OBJ and the final one closes the reply, so the lists sit beside
    // OBJ. For customer 10 without members the result is {"RET":"0","OBJ":{"CLI_CD_CLIENTE":10}}.
    std::string reply = R"({"RET":"0","OBJ":{"CLI_CD_CLIENTE":)" + std::to_string(idt) + "}";
    if (!vinculos.empty()) reply += std::string(",\"") + kMembroVinculos + "\":" + vinculos;
    if (!proprios.empty()) reply += std::string(",\"") + kMembroProprios + "\":" + proprios;
    return reply + "}";
}

class CentroCustoDaoTest : public CustomersDatabaseTest {
  protected:
    void SetUp() override {
        CustomersDatabaseTest::SetUp();
        // Customer 10 owns links 501 and 502, which the cases replace; 503 belongs to the
        // bystander, customer 20. The values follow the table's column order.
        conn_.exec(
            "insert into centro_custo_cliente values (501, 10, 5, 'CC05'), (502, 10, 6, 'CC06'),"
            " (503, 20, 5, 'CC05')");
        conn_.exec(
            "insert into cliente_centro_custo values (601, 10, 'Obra leste', true),"
            " (602, 10, 'Obra oeste', false), (603, 20, 'Matriz', true)");
        // Product 04711 has two links to replace and 04712 has one that must stay. The doubled
        // quote in row 705 stores the code A'B.
        conn_.exec(
            "insert into centro_custo_produto values (701, 1401, 5, '04711'),"
            " (702, 1401, 6, '04711'), (703, 1402, 5, '04712'), (705, 1405, 5, 'A''B')");
    }

    // The customer download's cost-centre part for one reply, in its own transaction.
    void gravarCliente(const std::string& reply) {
        // When a statement below throws, commit is never reached and the transaction is rolled
        // back as tx leaves scope, so both lists change together or not at all.
        db::Transaction tx(conn_);
        const std::int32_t n = TCliente(reply).cli_cd_cliente;
        // The delete comes first because a reply may reuse a key: link 502 returns in BothMembers
        // with a new code. It also runs when the member is missing, so a customer reply without
        // lists empties both.
        TCentroCustoClienteDao::excluirListaPorCliente(n);
        TCentroCustoClienteDao::incluir(
            TUtilsList<TCentroCustoCliente>::loadFromJsonByTag(reply, kMembroVinculos), false);
        TClienteCentroCustoDao::excluirListaPorCliente(n);
        auto proprios = TUtilsList<TClienteCentroCusto>::loadFromJsonByTag(reply, kMembroProprios);
        // Own cost centres are stamped with the reply's customer, whatever their record says: 611
        // arrives with customer 99 and is stored under 10. The links above are not stamped.
        for (auto& c : proprios) c->ccc_cd_cliente = n;
        TClienteCentroCustoDao::incluir(proprios, false);
        tx.commit();
    }

    // The product download's links for one reply (a removal when `reply` is absent).
    void gravarProduto(const std::string& codigo, const std::optional<std::string>& reply) {
        db::Transaction tx(conn_);
        // There are three outcomes. No reply at all deletes the product's links, a reply with the
        // member replaces them, and a reply without it leaves them as they are, unlike the
        // customer download.
        if (!reply) {
            TCentroCustoProdutoDao::excluirListaPorProduto(codigo);
        } else if (reply->find(kMembroProduto) != std::string::npos) {
            TCentroCustoProdutoDao::excluirListaPorProduto(codigo);
            // The product code is passed beside the list and is stored in place of the one in the
            // records, so a record with "X" or with no code ends up under codigo.
            TCentroCustoProdutoDao::incluirListaEmProduto(
                codigo, TUtilsList<TCentroCustoProduto>::loadFromJsonByTag(*reply, kMembroProduto));
        }
        tx.commit();
    }

    // Customer links as "key:customer:cost centre:code", `where` choosing them.
    std::vector<std::string> vinculos(const std::string& where) {
        // Each row comes back as one text, such as "501:10:5:CC05". Ordering is by that whole
        // text, so expected lists must be written in text order.
        return rows(
            "select ccc_cd_centro_custo_cliente || ':' || ccc_cd_cliente || ':' || "
            "ccc_cd_centro_custo || ':' || ccc_ds_referencia from centro_custo_cliente where " +
            where + " order by 1");
    }
    // Every link but the other customer's: a link keeps the customer its record names.
    std::vector<std::string> vinculos() { return vinculos("ccc_cd_cliente <> 20"); }
    std::vector<std::string> proprios(int cliente) {
        return rows(
            "select ccc_cd_cliente_centro_custo || ':' || ccc_cd_cliente || ':' || "
            "ccc_ds_descricao || ':' || ccc_bl_ativo from cliente_centro_custo where "
            "ccc_cd_cliente = " + std::to_string(cliente) + " order by 1");
    }
    // The code goes between quotes as it stands, so the caller must double any quote in it: A'B is
    // passed as A''B.
    std::vector<std::string> produtoLinks(const std::string& codigo) {
        return rows(
            "select ccp_cd_centro_custo_produto || ':' || ccp_cd_produto || ':' || "
            "ccp_cd_centro_custo || ':' || pro_ds_referencia from centro_custo_produto where "
            "pro_ds_referencia = '" + codigo + "' order by 1");
    }
    // Everything of the other owners, which no case may touch.
    std::vector<std::string> outros() {
        // With the seeded rows this gives 503:20:5:CC05, 603:20:Matriz:true and 703:1402:5:04712.
        // Tests take it before and after a download and compare.
        auto out = vinculos("ccc_cd_cliente = 20");
        for (const auto& r : proprios(20)) out.push_back(r);
        for (const auto& r : produtoLinks("04712")) out.push_back(r);
        return out;
    }
};

TEST_F(CentroCustoDaoTest, OneCostCentreInsertedChangedAndRemoved) {
    // Reads the row anew at each call. The coalesce is needed because joining a null digest would
    // turn the whole text null; it shows as "-" instead.
    const auto linha = [&] {
        return value(
            "select idt || ':' || codcc || ':' || centcu || ':' || coalesce(ccu_ds_md5, '-')"
            " from centrocusto where idt = 5");
    };
    TCentroCustoDao::incluir(
        TCentroCusto(R"({"RET":"0","OBJ":{"CCU_CD_CENTRO_CUSTO":5,"CCU_DS_REFERENCIA":"CC05",)"
                     R"("CCU_DS_CENTRO_CUSTO":"Frota leve","CCU_DS_MD5":"d41d8cd98f00b204"}})"),
        false);
    EXPECT_EQ(linha(), "5:CC05:Frota leve:d41d8cd98f00b204");

    // This reply has no CCU_DS_MD5. Because alterar writes every column, the digest stored by the
    // insert is cleared and not kept.
    TCentroCustoDao::alterar(
        TCentroCusto(R"({"RET":"0","OBJ":{"CCU_CD_CENTRO_CUSTO":5,"CCU_DS_REFERENCIA":"CC5",)"
                     R"("CCU_DS_CENTRO_CUSTO":"Frota pesada"}})"),
        false);
    EXPECT_EQ(linha(), "5:CC5:Frota pesada:-") << "every column written, the digest now empty";

    // One character over the limit. The refused update must leave the row as the previous one
    // wrote it, which the next check confirms.
    const std::string longo(61, 'N');
    EXPECT_THROW(TCentroCustoDao::alterar(
                     TCentroCusto(R"({"OBJ":{"CCU_CD_CENTRO_CUSTO":5,"CCU_DS_CENTRO_CUSTO":")" +
                                  longo + "\"}}"),
                     false),
                 db::DataException)
        << "a name over 60 characters";
    EXPECT_EQ(linha(), "5:CC5:Frota pesada:-");

    const auto lido = TCentroCustoDao::Read(5);
    EXPECT_EQ(lido->ccu_ds_centro_custo, "Frota pesada");
    EXPECT_TRUE(TCentroCustoDao::excluir(*lido));
    EXPECT_EQ(count("centrocusto"), 0);
}

// The two expected lists differ in reach: vinculosDepois holds every link except customer 20's, so
// one stored under customer 77 shows up, while propriosDepois holds only customer 10's own cost
// centres.
struct ClienteCase {
    const char* name;
    std::string vinculos;  // the CENTRO_CUSTO_CLIENTE member, "" for none
    std::string proprios;  // the CLIENTE_CENTRO_CUSTO member, "" for none
    std::vector<std::string> vinculosDepois;
    std::vector<std::string> propriosDepois;
};

class ClienteCentroCusto : public CentroCustoDaoTest,
                           public ::testing::WithParamInterface<ClienteCase> {};

TEST_P(ClienteCentroCusto, ReplacesTheCustomersListsWhole) {
    // Taken before the download so that the last check can show customer 20 and product 04712
    // unchanged.
    const auto antes = outros();
    gravarCliente(respostaCliente(10, GetParam().vinculos, GetParam().proprios));
    EXPECT_EQ(vinculos(), GetParam().vinculosDepois);
    EXPECT_EQ(proprios(10), GetParam().propriosDepois);
    EXPECT_EQ(outros(), antes);
}

// In BothMembers, 501 and 502 are deleted, 502 returns with code A1, and 504 is stored under
// customer 77 as its record says. EmptyLists and NoMembers expect the same result, since the
// delete doesn't depend on the members being present.
INSTANTIATE_TEST_SUITE_P(
    Replies, ClienteCentroCusto,
    ::testing::Values(
        // Links keep the customer their records carry; own cost centres take the customer's. A
        // cost centre without its active flag takes the column's default (true), as the cloud
        // sent no false.
        ClienteCase{"BothMembers",
                    R"({"OBJ":[{"CCC_CD_CENTRO_CUSTO_CLIENTE":502,"CCC_CD_CLIENTE":10,)"
                    R"("CCC_CD_CENTRO_CUSTO":6,"CCU_DS_REFERENCIA":"A1"},)"
                    R"({"CCC_CD_CENTRO_CUSTO_CLIENTE":504,"CCC_CD_CLIENTE":77,)"
                    R"("CCC_CD_CENTRO_CUSTO":7,"CCU_DS_REFERENCIA":"CC000007"}]})",
                    R"({"OBJ":[{"CCC_CD_CLIENTE_CENTRO_CUSTO":611,"CCC_CD_CLIENTE":99,)"
                    R"("CCC_DS_DESCRICAO":"Obra norte","CCC_BL_ATIVO":true},)"
                    R"({"CCC_CD_CLIENTE_CENTRO_CUSTO":602,"CCC_DS_DESCRICAO":"Obra sul"}]})",
                    {"502:10:6:A1", "504:77:7:CC000007"},
                    {"602:10:Obra sul:true", "611:10:Obra norte:true"}},
        ClienteCase{"NoOwnCostCentres",
                    R"({"OBJ":[{"CCC_CD_CENTRO_CUSTO_CLIENTE":501,"CCC_CD_CLIENTE":10,)"
                    R"("CCC_CD_CENTRO_CUSTO":5,"CCU_DS_REFERENCIA":"CC05"}]})",
                    "", {"501:10:5:CC05"}, {}},
        ClienteCase{"EmptyLists", R"({"OBJ":[]})", R"({"OBJ":[]})", {}, {}},
        // A required text the cloud left empty is stored as the empty text.
        ClienteCase{"LinkWithoutCode",
                    R"({"OBJ":[{"CCC_CD_CENTRO_CUSTO_CLIENTE":504,"CCC_CD_CLIENTE":10,)"
                    R"("CCC_CD_CENTRO_CUSTO":7}]})",
                    "", {"504:10:7:"}, {}},
        ClienteCase{"EmptyDescription",
                    R"({"OBJ":[{"CCC_CD_CENTRO_CUSTO_CLIENTE":504,"CCC_CD_CLIENTE":10,)"
                    R"("CCC_CD_CENTRO_CUSTO":7,"CCU_DS_REFERENCIA":"CC07"}]})",
                    R"({"OBJ":[{"CCC_CD_CLIENTE_CENTRO_CUSTO":611,"CCC_DS_DESCRICAO":""}]})",
                    {"504:10:7:CC07"}, {"611:10::true"}},
        // A link listed twice is written once: the first stands.
        ClienteCase{"LinkKeyTwice",
                    R"({"OBJ":[{"CCC_CD_CENTRO_CUSTO_CLIENTE":504,"CCC_CD_CLIENTE":10,)"
                    R"("CCC_CD_CENTRO_CUSTO":7,"CCU_DS_REFERENCIA":"CC07"},)"
                    R"({"CCC_CD_CENTRO_CUSTO_CLIENTE":504,"CCC_CD_CLIENTE":10,)"
                    R"("CCC_CD_CENTRO_CUSTO":8,"CCU_DS_REFERENCIA":"CC08"}]})",
                    "", {"504:10:7:CC07"}, {}},
        ClienteCase{"NoMembers", "", "", {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The code is given unescaped, as the download would pass it; the test doubles its quotes only for
// its own query.
struct ProdutoCase {
    const char* name;
    std::string codigo;
    std::optional<std::string> reply;  // absent: the product's removal
    std::vector<std::string> depois;
};

class ProdutoCentroCusto : public CentroCustoDaoTest,
                           public ::testing::WithParamInterface<ProdutoCase> {};

TEST_P(ProdutoCentroCusto, ReplacesTheProductsLinksOnlyWhenTheReplyNamesThem) {
    const auto antes = outros();
    gravarProduto(GetParam().codigo, GetParam().reply);
    std::string codigo = GetParam().codigo;
    // Doubles each quote for the SQL literal. In A'B the quote is at 1; after the insert the text
    // is A''B and the search resumes at 3, past both quotes. Resuming at 2 would find the second
    // quote again and the loop would never end.
    for (std::size_t at = codigo.find('\''); at != std::string::npos; at = codigo.find('\'', at + 2))
        codigo.insert(at, "'");
    EXPECT_EQ(produtoLinks(codigo), GetParam().depois);
    EXPECT_EQ(outros(), antes);
}

// NewLinks drops 701, moves 702 to cost centre 8 and adds 704 with 0. EmptyList and NoMember are
// the pair to keep apart: a present but empty list deletes both links, while a missing member
// keeps both.
INSTANTIATE_TEST_SUITE_P(
    Replies, ProdutoCentroCusto,
    ::testing::Values(
        // The given code over whatever the records carry; a missing cost centre is 0.
        ProdutoCase{"NewLinks", "04711",
                    R"({"OBJ":{"PRO_CD_PRODUTO":1401},"CENTRO_CUSTO_PRODUTO":{"OBJ":[)"
                    R"({"CCP_CD_CENTRO_CUSTO_PRODUTO":702,"CCP_CD_PRODUTO":1401,)"
                    R"("CCP_CD_CENTRO_CUSTO":8,"PRO_DS_REFERENCIA":"X"},)"
                    R"({"CCP_CD_CENTRO_CUSTO_PRODUTO":704,"CCP_CD_PRODUTO":1401}]}})",
                    {"702:1401:8:04711", "704:1401:0:04711"}},
        ProdutoCase{"EmptyList", "04711",
                    R"({"OBJ":{"PRO_CD_PRODUTO":1401},"CENTRO_CUSTO_PRODUTO":{"OBJ":[]}})", {}},
        ProdutoCase{"NoMember", "04711", R"({"OBJ":{"PRO_CD_PRODUTO":1401}})",
                    {"701:1401:5:04711", "702:1401:6:04711"}},
        ProdutoCase{"CodeWithAQuote", "A'B",
                    R"({"OBJ":{"PRO_CD_PRODUTO":1405},"CENTRO_CUSTO_PRODUTO":{"OBJ":[)"
                    R"({"CCP_CD_CENTRO_CUSTO_PRODUTO":706,"CCP_CD_PRODUTO":1405,)"
                    R"("CCP_CD_CENTRO_CUSTO":5}]}})",
                    {"706:1405:5:A'B"}},
        ProdutoCase{"Removal", "04711", std::nullopt, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A download the database refuses: the exception reaches the caller and the owner's earlier rows
// are back after the rollback.
struct RecusaCase {
    const char* name;
    std::string vinculos;             // customer 10's CENTRO_CUSTO_CLIENTE member
    std::string proprios;             // its CLIENTE_CENTRO_CUSTO member
    std::optional<std::string> produto;  // else: product 04711's reply
    // Read only when produto is set; the customer cases leave it empty.
    std::string produtoCodigo;
    // The five-character SQLSTATE: 22001 is a text too long for its column and 23505 is a unique
    // violation.
    const char* sqlState;
};

class Recusa : public CentroCustoDaoTest, public ::testing::WithParamInterface<RecusaCase> {};

TEST_P(Recusa, RollsTheOwnerBack) {
    // All three lists are taken whichever download the case runs, so a refusal must leave the
    // customer's and the product's rows alike unchanged.
    const auto antes = vinculos();
    const auto propriosAntes = proprios(10);
    const auto produtoAntes = produtoLinks("04711");
    // A try block is used instead of EXPECT_THROW so that the SQLSTATE of the caught exception can
    // be compared.
    try {
        if (GetParam().produto) {
            gravarProduto(GetParam().produtoCodigo, GetParam().produto);
        } else {
            gravarCliente(respostaCliente(10, GetParam().vinculos, GetParam().proprios));
        }
        // Reached only when nothing was thrown; without it an accepted download could pass
        // unnoticed.
        ADD_FAILURE() << "the download was accepted";
    } catch (const db::DatabaseError& e) {
        EXPECT_EQ(e.sqlState(), GetParam().sqlState) << e.what();
    }
    // The helper's transaction has ended during unwinding, so the reads below see committed rows
    // and not its half-done work.
    EXPECT_FALSE(conn_.inTransaction());
    EXPECT_EQ(vinculos(), antes);
    EXPECT_EQ(proprios(10), propriosAntes);
    EXPECT_EQ(produtoLinks("04711"), produtoAntes);
}

// A link the database accepts. In DescriptionOver255 it is written before the second list fails,
// so the rollback has to undo a replacement that had already succeeded.
const std::string kUmVinculo =
    R"({"OBJ":[{"CCC_CD_CENTRO_CUSTO_CLIENTE":504,"CCC_CD_CLIENTE":10,)"
    R"("CCC_CD_CENTRO_CUSTO":7,"CCU_DS_REFERENCIA":"CC07"}]})";

// Each text is one character over its limit: CC0000007 has 9 against 8, the description 256
// against 255, and 004711 has 6 against 5. In the last case key 703 belongs to product 04712, so
// deleting the links of 04711 doesn't free it and the insert collides.
INSTANTIATE_TEST_SUITE_P(
    Refused, Recusa,
    ::testing::Values(
        RecusaCase{"LinkCodeOverEight",
                   R"({"OBJ":[{"CCC_CD_CENTRO_CUSTO_CLIENTE":504,"CCC_CD_CLIENTE":10,)"
                   R"("CCC_CD_CENTRO_CUSTO":7,"CCU_DS_REFERENCIA":"CC0000007"}]})",
                   "", std::nullopt, "", "22001"},
        RecusaCase{"DescriptionOver255", kUmVinculo,
                   R"({"OBJ":[{"CCC_CD_CLIENTE_CENTRO_CUSTO":611,"CCC_DS_DESCRICAO":")" +
                       std::string(256, 'D') + "\"}]}",
                   std::nullopt, "", "22001"},
        RecusaCase{"ProductCodeOverFive", "", "",
                   R"({"CENTRO_CUSTO_PRODUTO":{"OBJ":[{"CCP_CD_CENTRO_CUSTO_PRODUTO":709,)"
                   R"("CCP_CD_PRODUTO":1401,"CCP_CD_CENTRO_CUSTO":5}]}})",
                   "004711", "22001"},
        RecusaCase{"ProductLinkKeyOfAnotherProduct", "", "",
                   R"({"CENTRO_CUSTO_PRODUTO":{"OBJ":[{"CCP_CD_CENTRO_CUSTO_PRODUTO":703,)"
                   R"("CCP_CD_PRODUTO":1401,"CCP_CD_CENTRO_CUSTO":5}]}})",
                   "04711", "23505"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace talvery::model::test
