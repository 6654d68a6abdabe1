// The product download against PostgreSQL and the stand-in: the local corrections of the record,
// the stock of a changed product, the child lists it replaces and keeps, the removal of every
// child kind, and what a failure leaves.
#include "sync/products/produto_consultar_item.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "json/json.hpp"
#include "service/process_end.hpp"
#include "sync/common/step_fixture.hpp"

namespace talvery::sync::test {
namespace {

using standin::Fault;
using standin::Reply;

// Products 1xx travel under the cloud reference "000" + id and are stored under "00" + id.
std::string referencia(int id) { return "000" + std::to_string(id); }
// Both helpers pad with a fixed prefix, so the lengths hold for three-digit ids: 101 gives the
// reference "000101" and the stored code "00101". An id of another length would give a code of
// another length.
std::string codigo(int id) { return "00" + std::to_string(id); }

// The product reply: the record under OBJ with `campos` added, the lists `membros` beside it.
std::string produto(int id, std::string_view campos = "", std::string_view membros = "") {
    // Both `campos` and `membros` are pasted in as raw JSON and must begin with a comma when not
    // empty: `campos` follows the digest inside OBJ, `membros` follows the closing brace of OBJ. A
    // field that the record already has, such as pro_ds_produto, then stands twice in the object,
    // the added one last.
    return R"({"RET":0,"OBJ":{"pro_cd_produto":)" + std::to_string(id) +
           R"(,"pro_ds_referencia":")" + referencia(id) + R"(","pro_ds_produto":"Produto )" +
           std::to_string(id) + R"(","pro_ds_md5":"m)" + std::to_string(id) + "\"" +
           std::string(campos) + "}" + std::string(membros) + "}";
}

// Every child list of product `id`, one row each (two states for the ICMS rule 55), the links
// numbered after the product.
std::string todasAsListas(int id) {
    // The id is appended to a digit of its own for each list, so product 101 gets the link keys
    // 5101, 6101, 7101, 8101 and 9101 and the barcode 789101, and product 102 never shares them.
    // The ICMS rule key 55 is the exception: it does not depend on the id, so two products stored
    // with this text share the rule.
    const std::string n = std::to_string(id);
    // INSUMOS comes here wrapped in its own RET and OBJ while the other lists are plain arrays.
    // The failing-insert test sends it as a plain array, so the two tests cover both shapes. The
    // last two members use the same pae_ fields, and both end up in produto_aliq_efetiva.
    return R"(,"CODIGO_BARRAS":[{"pcb_ds_produto_codigo_barra":"789)" + n +
           R"("}])"
           R"(,"CENTRO_CUSTO_PRODUTO":[{"ccp_cd_centro_custo_produto":5)" +
           n + R"(,"ccp_cd_produto":)" + n +
           R"(,"ccp_cd_centro_custo":9}])"
           R"(,"INSUMOS":{"RET":0,"OBJ":[{"prk_ds_produto_insumo_referencia":"000199",)"
           R"("prk_vl_quantidade":2}]})"
           R"(,"ESTOQUE":[{"sle_cd_produto":)" +
           n +
           R"(,"sle_vl_padrao":1,"sle_vl_estoque":10,"sle_cd_estoque":1}])"
           R"(,"COMPLEMENTOS":[{"pcm_cd_produto_complementos":6)" +
           n + R"(,"pcm_cd_produto":)" + n +
           R"(,"pcm_cd_complemento":3}])"
           R"(,"OBSERVACOES_PREPARO":[{"pop_cd_produto_observacoes":7)" +
           n + R"(,"pop_cd_produto":)" + n +
           R"(,"pop_cd_observacao":4}])"
           R"(,"TRIBUTACAO_ICMS_EFETIVA":[{"tia_cd_produto_tribut_icms":55,"tia_ds_uf":"SP",)"
           R"("tia_vl_pr_aliquota_efetiva":18},{"tia_cd_produto_tribut_icms":55,)"
           R"("tia_ds_uf":"RJ","tia_vl_pr_aliquota_efetiva":20}])"
           R"(,"PRODUTO_ALIQ_EFETIVA":[{"pae_cd_produto_aliq_efetiva":8)" +
           n + R"(,"pae_cd_produto":)" + n +
           R"(,"pae_ds_uf":"SP"}])"
           R"(,"PRODUTO_CBS_IBS_CLASSFICACAO_TRIBUTARIA":[{"pae_cd_produto_aliq_efetiva":9)" +
           n + R"(,"pae_cd_produto":)" + n + R"(,"pae_ds_uf":"RJ"}])";
}

// Ties the product's record to rule 55, the key that the TRIBUTACAO_ICMS_EFETIVA rows of
// todasAsListas carry. It goes in the `campos` argument of produto, hence the leading comma.
constexpr std::string_view kRegra = R"(,"pti_cd_produto_tribut_icms":55)";

// Common ground of the tests below: nuvem sets what the product request answers, baixar runs the
// step for one identifier, and linhas and produtoCampo read back what the database holds. The
// parameterised suites derive from it and add nothing but their case type.
class ProdutoDownload : public StepTest {
  protected:
    void SetUp() override {
        StepTest::SetUp();
        passo_ = produto_consultar_item(h_.dmp);
        // Entry 0 is the reply for every identifier without one of its own. It must be in place
        // before a request arrives, since the handler reads it with at(0), which throws when the
        // key is absent.
        nuvem(0, R"({"RET":0,"OBJ":[]})");
    }

    // The product request answers identifier `id` with `resposta`; any other gets no record.
    void nuvem(int id, std::string resposta) {
        // Replaces an earlier reply for the same identifier and keeps those of the others. A test
        // can therefore store a product with one reply and then set another for its update.
        respostas_[id] = std::move(resposta);
        // The handler captures a copy of the map, so it is registered anew on each call; changing
        // respostas_ alone would not reach the requests.
        standin_.routine(
            "PRODUTO", "CONSULTAR_PDV", [r = respostas_](const standin::ReceivedRequest& req) {
                const json::Value pedido = json::parse(req.body);
                const json::Value* id = pedido.find("pro_cd_produto");
                // A request without pro_cd_produto, or with a value that is not an integer, is
                // looked up as 0 and so gets the reply without a record.
                const auto it = r.find(id ? static_cast<int>(id->asInt64().value_or(0)) : 0);
                return Reply::json(it != r.end() ? it->second : r.at(0));
            });
    }

    // True does not prove that a product was stored: a reply without a product and a failed
    // commission lookup return true as well. That is why the tests also read the tables.
    bool baixar(int id, Tmd5 tipo) { return passo_(id, tipo); }

    // A product already stored, as an earlier download left it.
    void guardado(int id, std::string_view membros = "") {
        // The reply stays registered afterwards, so a later baixar of the same id without another
        // nuvem receives the same product again. The record carries rule 55 in every case.
        nuvem(id, produto(id, kRegra, membros));
        // A fatal assertion in a helper leaves only the helper; the test that called it goes on,
        // with the failure recorded.
        ASSERT_TRUE(baixar(id, Tmd5::_INSERT));
    }

    // The rows of `tabela` matching `onde`, as "a:b" texts of `colunas`, ordered by them.
    std::string linhas(const std::string& tabela, const std::string& colunas,
                       const std::string& onde = "true") {
        // The same text serves as the arguments of concat_ws and as the sort order, so
        // "codproduto, cbarra" yields "00101:9101,00102:1102" whatever order the rows were written
        // in. concat_ws skips nulls, so a null column vanishes together with its separator. With
        // no matching row string_agg is null, which valor shows as "<null>".
        return valor("select string_agg(concat_ws(':', " + colunas + "), ',' order by " + colunas +
                     ") from " + tabela + " where " + onde);
    }

    // `coluna` may be any SQL expression over the row, not just a column name. The tests use this
    // to cast numbers to float8 and then text, so that the comparison does not depend on the scale
    // of the stored value.
    std::string produtoCampo(int id, const std::string& coluna) {
        return valor("select " + coluna + " from produtos where idt = " + std::to_string(id));
    }

  private:
    DownloadStep passo_;
    std::map<int, std::string> respostas_;
};

// One commission lookup: the record's fields, the replies of the progressive table and the
// commission expected in percom as text.
struct CasoComissao {
    // Used as the suffix of the test's name, so it must be unique within its suite and hold only
    // letters, digits and underscores. The same goes for the other case types.
    const char* nome;
    const char* campos;
    std::vector<Reply> itens;  // the commission table's replies; none: no request expected
    const char* percom;
    bool respondida = true;  // a reply came, and was logged
};

// GoogleTest finds this overload through the namespace of the argument, so it must stay beside the
// type. Without it a failing case would be shown as a dump of the struct's bytes.
void PrintTo(const CasoComissao& c, std::ostream* os) { *os << c.nome; }

class Comissao : public ProdutoDownload, public ::testing::WithParamInterface<CasoComissao> {};

// The lookup's failures, refusals included, leave the commission and never reach the error log.
TEST_P(Comissao, TakesTheGroupsOrTheLowestProgressiveOrKeepsItsOwn) {
    const CasoComissao& c = GetParam();
    // The cases that expect no request leave the routine unregistered; the check on the received
    // requests below then shows that none was made.
    if (!c.itens.empty())
        standin_.routine("TABELA_PROGRESSIVA_COMISSAO", "CONSULTAR_ITENS", c.itens);
    nuvem(101, produto(101, c.campos));

    // Holds for the failing lookups too: the product is stored with the commission it came with,
    // and the step still succeeds.
    EXPECT_TRUE(baixar(101, Tmd5::_INSERT));

    EXPECT_EQ(produtoCampo(101, "percom::float8::text"), c.percom);
    EXPECT_EQ(relatosDeErro(), 0u);
    EXPECT_FALSE(h_.endedWith.has_value());
    const auto pedidos = standin_.received("POST", "TABELA_PROGRESSIVA_COMISSAO/CONSULTAR_ITENS");
    if (c.itens.empty()) {
        EXPECT_TRUE(pedidos.empty());
    } else {
        // Stops here when there is no request, because the next line reads the first one. The
        // number of requests is left open, so a lookup that is repeated after a closed connection
        // passes too.
        ASSERT_FALSE(pedidos.empty());
        EXPECT_EQ(pedidos[0].body, R"({"TPC_CD_TABELA_PROG_COMISSAO":7})");
        EXPECT_EQ(contaLog("TABELA_PROGRESSIVA_COMISSAO.CONSULTAR_PDV: "), c.respondida ? 1u : 0u);
    }
}

// Puts the list under ITEM and leaves OBJ empty. ITEM may also be an object with its own RET and
// OBJ, which is the shape LowestOfFourTwo passes in.
Reply itens(const char* lista) {
    return Reply::json(std::string(R"({"RET":0,"OBJ":[],"ITEM":)") + lista + "}");
}

// A zero commission of the product's own, no group commission, and a progressive table to ask. The
// 7 is the number expected back in the body of the lookup request.
constexpr const char* kProgressiva = R"(,"prc_vl_comissao":0,"prc_cd_tabela_prog_comissao":7)";

// Zero counts as no commission at each stage. An own 0 gives way to the group's 2.5 while an own 1
// stays, and of 5, 0 and 3 the result is 3, not 0. RefusedReply carries an item of 4 on purpose:
// the expected 0 shows that a reply with RET 1 is not used even when it holds items.
INSTANTIATE_TEST_SUITE_P(
    Casos, Comissao,
    ::testing::Values(
        CasoComissao{
            "GroupsWhenOwnIsZero", R"(,"prc_vl_comissao":0,"pgc_vl_comissao":2.5)", {}, "2.5"},
        CasoComissao{"OwnWhenSet", R"(,"prc_vl_comissao":1,"pgc_vl_comissao":2.5)", {}, "1"},
        CasoComissao{"LowestOfFiveZeroThree",
                     kProgressiva,
                     {itens(R"([{"tpi_vl_comissao":5},{"tpi_vl_comissao":0},)"
                            R"({"tpi_vl_comissao":3}])")},
                     "3"},
        CasoComissao{"LowestOfFourTwo",
                     kProgressiva,
                     {itens(R"({"RET":0,"OBJ":[{"tpi_vl_comissao":4},{"tpi_vl_comissao":2}]})")},
                     "2"},
        CasoComissao{"EmptyItems", kProgressiva, {itens("[]")}, "0"},
        CasoComissao{"RefusedReply",
                     kProgressiva,
                     {Reply::json(R"({"RET":1,"DET":"tabela inexistente",)"
                                  R"("ITEM":[{"tpi_vl_comissao":4}]})")},
                     "0"},
        CasoComissao{"ServerError", kProgressiva, {Reply::text("falhou", 500)}, "0"},
        CasoComissao{"ConnectionClosed",
                     kProgressiva,
                     {Reply::json("").failing(Fault::CloseWithoutReply)},
                     "0",
                     false}),
    [](const auto& info) { return std::string(info.param.nome); });

// Expected values of the stored product as text. `grupo` is empty when no group was found, because
// the test turns a null codgru into an empty string.
struct CasoCorrecao {
    const char* nome;
    const char* campos;
    const char* desconto;
    const char* vias;
    const char* grupo;
    const char* flags;  // pun_fl_tabela_preco, pro_fl_envia_gtin, pro_fl_desc_simplificada
};

void PrintTo(const CasoCorrecao& c, std::ostream* os) { *os << c.nome; }

class Correcoes : public ProdutoDownload, public ::testing::WithParamInterface<CasoCorrecao> {};

TEST_P(Correcoes, AreAppliedToTheStoredProduct) {
    const CasoCorrecao& c = GetParam();
    // The reply names a group by idt, the product stores its codi: pro_cd_produto_grupo 12 must
    // become codgru 34. The two numbers differ so that storing the wrong one would show. Group 99
    // does not exist and leaves codgru without a value.
    conn_.exec("insert into grupos (idt, codi, grupo) values (12, 34, 'Bebidas')");
    nuvem(101, produto(101, c.campos));

    ASSERT_TRUE(baixar(101, Tmd5::_INSERT));

    EXPECT_EQ(produtoCampo(101, "desconto"), c.desconto);
    EXPECT_EQ(produtoCampo(101, "prs_cd_quant_vias_cupom_sorteio::text"), c.vias);
    EXPECT_EQ(produtoCampo(101, "coalesce(codgru, '')"), c.grupo);
    EXPECT_EQ(produtoCampo(101,
                           "concat_ws(',', pun_fl_tabela_preco, pro_fl_envia_gtin, "
                           "pro_fl_desc_simplificada)"),
              c.flags);
    // Checked in every case, whatever other fields were sent: the reference "000101" of the reply
    // is stored as the five-character "00101".
    EXPECT_EQ(produtoCampo(101, "codpro"), codigo(101));
}

// The discount stays S only for S; N, X and an empty text all end as N. The number of copies is 1
// when the field is absent or 0, and a sent 3 is kept. The three boolean fields become S when true
// and N when absent.
INSTANTIATE_TEST_SUITE_P(
    Casos, Correcoes,
    ::testing::Values(
        CasoCorrecao{"DiscountS", R"(,"pro_fl_desconto":"S","pro_cd_produto_grupo":12)", "S", "1",
                     "34", "N,N,N"},
        CasoCorrecao{"DiscountN", R"(,"pro_fl_desconto":"N","prs_cd_quant_vias_cupom_sorteio":3)",
                     "N", "3", "", "N,N,N"},
        CasoCorrecao{"DiscountX", R"(,"pro_fl_desconto":"X","pro_cd_produto_grupo":99)", "N", "1",
                     "", "N,N,N"},
        CasoCorrecao{"DiscountEmpty",
                     R"(,"pro_fl_desconto":"","prs_cd_quant_vias_cupom_sorteio":0,)"
                     R"("pun_bl_tabela_preco":true,"pro_bl_enviar_gtin":true,)"
                     R"("pro_bl_desc_simplificada":true)",
                     "N", "1", "", "S,S,S"}),
    [](const auto& info) { return std::string(info.param.nome); });

// `venda` is pasted into an insert as SQL, so it must give exactly four values in the order of
// that statement's last four columns: situ, ven_cd_venda, ven_fl_pedido_finalizado, ven_ds_modelo.
struct CasoEstoque {
    const char* nome;
    const char* venda;  // pedido: situ, ven_cd_venda, ven_ds_modelo; nfce status or null
    const char* nfce;
    Tmd5 tipo;
    const char* estoque;  // the product's quantity and its balance at location 1
};

void PrintTo(const CasoEstoque& c, std::ostream* os) { *os << c.nome; }

class EstoqueNaoEnviado : public ProdutoDownload,
                          public ::testing::WithParamInterface<CasoEstoque> {};

// The cloud sends 10; the unsent local sale of 2 units of the product is taken off (a live sale)
// or put back (a cancelled one) on an update, and only when the cloud has not received it.
TEST_P(EstoqueNaoEnviado, CorrectsAChangedProductsStock) {
    const CasoEstoque& c = GetParam();
    // An update needs the product's row to be there already. The insert case goes without it but
    // keeps the same sale, which shows that the sale is ignored for a new product.
    if (c.tipo == Tmd5::_UPDATE) {
        conn_.exec("insert into produtos (idt, codpro) values (101, '00101')");
    }
    conn_.exec(std::string("insert into pedido (codi, situ, ven_cd_venda, "
                           "ven_fl_pedido_finalizado, ven_ds_modelo) values ('1', ") +
               c.venda + ")");
    // The item names location 1, the location of the balance in the reply below, so one sale of 2
    // has to correct both the product's quantity and that balance.
    conn_.exec(
        "insert into itemped (pedido, codpec, quant, vei_cd_estoque) "
        "values ('1', '00101', 2, 1)");
    if (c.nfce) {
        conn_.exec(std::string("insert into nfce (nfc_cd_pedido, nfc_fl_status) values ('1', '") +
                   c.nfce + "')");
    }
    // The quantity of the record and the balance of the location are both sent as 10, so the two
    // halves of the expected text move together: 10 - 2 gives "8/8" and 10 + 2 gives "12/12".
    nuvem(101, produto(101, R"(,"pun_vl_quantidade":10)",
                       R"(,"ESTOQUE":[{"sle_cd_produto":101,"sle_vl_padrao":1,)"
                       R"("sle_vl_estoque":10,"sle_cd_estoque":1}])"));

    ASSERT_TRUE(baixar(101, c.tipo));

    EXPECT_EQ(produtoCampo(101, "qtdeat::float8::text") + "/" +
                  linhas("saldo_estoque", "sle_vl_estoque::float8::text", "sle_cd_produto = 101"),
              c.estoque);
}

// Each case differs from UnsentSaleTakesOff in a single value: the situation, the cloud's sale
// number, the model, the nfce row or the kind of change. A wrong result therefore points at the
// one condition that was missed. A null model is treated like 55, not like 65.
INSTANTIATE_TEST_SUITE_P(
    Vendas, EstoqueNaoEnviado,
    ::testing::Values(
        CasoEstoque{"UnsentSaleTakesOff", "null, null, 'S', '65'", nullptr, Tmd5::_UPDATE, "8/8"},
        CasoEstoque{"UnsentCancelledSalePutsBack", "'X', null, 'S', '65'", nullptr, Tmd5::_UPDATE,
                    "12/12"},
        CasoEstoque{"SaleTheCloudHasCountsNothing", "null, 77, 'S', '65'", nullptr, Tmd5::_UPDATE,
                    "10/10"},
        CasoEstoque{"Model55CountsNothing", "null, null, 'S', '55'", nullptr, Tmd5::_UPDATE,
                    "10/10"},
        CasoEstoque{"NoModelCountsNothing", "null, null, 'S', null", nullptr, Tmd5::_UPDATE,
                    "10/10"},
        CasoEstoque{"NfceStatusICountsNothing", "null, null, 'S', '65'", "I", Tmd5::_UPDATE,
                    "10/10"},
        CasoEstoque{"NewProductAsSent", "null, null, 'S', '65'", nullptr, Tmd5::_INSERT, "10/10"}),
    [](const auto& info) { return std::string(info.param.nome); });

// `campos` goes inside the record and `membros` beside it, which lets a case put the member's name
// into a mere text value.
struct CasoCentroCusto {
    const char* nome;
    Tmd5 tipo;
    const char* campos;
    const char* membros;
    const char* links;
};

void PrintTo(const CasoCentroCusto& c, std::ostream* os) { *os << c.nome; }

class CentrosDeCusto : public ProdutoDownload,
                       public ::testing::WithParamInterface<CasoCentroCusto> {};

// The product's stored link (500) follows the reply only when the reply carries the member.
TEST_P(CentrosDeCusto, AreReplacedOnlyByTheirMember) {
    const CasoCentroCusto& c = GetParam();
    // Runs before link 500 is inserted, so that the download under test is the only one that can
    // touch the link. In the insert case the link is there before its product.
    if (c.tipo == Tmd5::_UPDATE) guardado(101);
    conn_.exec(
        "insert into centro_custo_produto (ccp_cd_centro_custo_produto, ccp_cd_produto, "
        "ccp_cd_centro_custo, pro_ds_referencia) values (500, 101, 8, '00101')");
    nuvem(101, produto(101, c.campos, c.membros));

    ASSERT_TRUE(baixar(101, c.tipo));

    EXPECT_EQ(linhas("centro_custo_produto", "ccp_cd_centro_custo_produto, pro_ds_referencia"),
              c.links);
}

// An absent member and an empty one mean different things: absent keeps link 500, empty removes it
// and leaves no rows, shown as "<null>". The name inside a product description does not count as
// the member. TheMember also sends the reference 99999, yet the link is stored under the product's
// own code 00101.
INSTANTIATE_TEST_SUITE_P(
    Casos, CentrosDeCusto,
    ::testing::Values(
        CasoCentroCusto{"InsertWithoutTheMember", Tmd5::_INSERT, "", "", "500:00101"},
        CasoCentroCusto{"UpdateWithoutTheMember", Tmd5::_UPDATE, "", "", "500:00101"},
        CasoCentroCusto{"DescriptionHoldingTheWord", Tmd5::_UPDATE,
                        R"(,"pro_ds_produto":"Kit CENTRO_CUSTO_PRODUTO")", "", "500:00101"},
        CasoCentroCusto{"TheMember", Tmd5::_UPDATE, "",
                        R"(,"CENTRO_CUSTO_PRODUTO":[{"ccp_cd_centro_custo_produto":501,)"
                        R"("ccp_cd_produto":101,"ccp_cd_centro_custo":9,)"
                        R"("pro_ds_referencia":"99999"}])",
                        "501:00101"},
        CasoCentroCusto{"TheMemberEmpty", Tmd5::_UPDATE, "", R"(,"CENTRO_CUSTO_PRODUTO":[])",
                        "<null>"}),
    [](const auto& info) { return std::string(info.param.nome); });

struct CasoImagem {
    const char* nome;
    int imagem;          // pro_cd_imagem of the reply
    const char* corpo;   // the image resource's body
    const char* chaves;  // the stored image keys afterwards
};

void PrintTo(const CasoImagem& c, std::ostream* os) { *os << c.nome; }

class Imagem : public ProdutoDownload, public ::testing::WithParamInterface<CasoImagem> {};

TEST_P(Imagem, IsReplacedOnlyByAKeyOfTheReply) {
    const CasoImagem& c = GetParam();
    guardado(101);
    // Inserted by hand after the first download, whose reply names no image; the update is then
    // the only step that could replace it.
    conn_.exec(
        "insert into produto_imagem (pdi_cd_produto, pdi_ds_chave_imagem) "
        "values (101, 'antiga.png')");
    // Registered even for the case without an image, so that the zero count below comes from the
    // step not asking.
    standin_.route("GET", "TALVERY_PDV/IMAGEM_PRODUTO/{produto}", Reply::json(c.corpo));
    nuvem(101, produto(101, ",\"pro_cd_imagem\":" + std::to_string(c.imagem)));

    ASSERT_TRUE(baixar(101, Tmd5::_UPDATE));

    EXPECT_EQ(linhas("produto_imagem", "pdi_cd_produto, pdi_ds_chave_imagem"), c.chaves);
    const auto pedidos = standin_.received("GET", "TALVERY_PDV/IMAGEM_PRODUTO/101");
    EXPECT_EQ(pedidos.size(), c.imagem > 0 ? 1u : 0u);
    EXPECT_EQ(contaLog("IMAGEM_PRODUTO: "), c.imagem > 0 ? 1u : 0u);
}

// The stored key is replaced only when ARQ_DS_CHAVE is found under OBJ; the same field at the top
// level of the reply is not taken. With pro_cd_imagem 0 no request is made, and the old key stays.
INSTANTIATE_TEST_SUITE_P(
    Casos, Imagem,
    ::testing::Values(
        CasoImagem{"TheKey", 3, R"({"RET":0,"OBJ":{"ARQ_DS_CHAVE":"nova.png"}})", "101:nova.png"},
        CasoImagem{"NoKeyKeepsTheStoredOne", 3, R"({"RET":0,"OBJ":{}})", "101:antiga.png"},
        CasoImagem{"NoObjKeepsTheStoredOne", 3, R"({"ARQ_DS_CHAVE":"solta.png"})",
                   "101:antiga.png"},
        CasoImagem{"NoImageNoRequest", 0, "{}", "101:antiga.png"}),
    [](const auto& info) { return std::string(info.param.nome); });

// An insert adds the rule's rows without clearing those already there, so two products with the
// states RJ and SP leave four rows. The update clears the rows of rule 55, whichever product
// brought them, and writes its own two.
TEST_F(ProdutoDownload, TwoProductsOfOneRuleLeaveItsRowsTwiceUntilEitherChanges) {
    guardado(101, todasAsListas(101));
    guardado(102, todasAsListas(102));
    EXPECT_EQ(linhas("tribut_icms_aliq_efetiva", "tia_cd_produto_tribut_icms, tia_ds_uf"),
              "55:RJ,55:RJ,55:SP,55:SP");

    // Uses the reply that guardado left registered for 102, so the product's lists are the same as
    // before and the row count changes only through the clearing.
    ASSERT_TRUE(baixar(102, Tmd5::_UPDATE));

    EXPECT_EQ(linhas("tribut_icms_aliq_efetiva", "tia_cd_produto_tribut_icms, tia_ds_uf"),
              "55:RJ,55:SP");
    // The rates belong to a product and not to the rule, so the update of 102 leaves 8101 and 9101
    // of product 101 alone.
    EXPECT_EQ(linhas("produto_aliq_efetiva", "pae_cd_produto_aliq_efetiva, pae_cd_produto"),
              "8101:101,8102:102,9101:101,9102:102");
}

// A changed product's barcodes, balances and rates as its reply holds them, another product's
// rows where they were, less a rate key the reply takes from it.
struct CasoSubstituicao {
    const char* nome;
    const char* membros;  // the lists of product 101's update
    const char* barras;   // produto_cbarra after it, "code:barcode"
    const char* saldos;   // saldo_estoque, "product:location:balance"
    const char* taxas;    // produto_aliq_efetiva, "key:product:state"
};

void PrintTo(const CasoSubstituicao& c, std::ostream* os) { *os << c.nome; }

class Substituicao : public ProdutoDownload,
                     public ::testing::WithParamInterface<CasoSubstituicao> {};

// Both products start with two rows in each table. For 101 these are the barcodes 1101 and 2101,
// the balances 3 at location 1 and 4 at location 2, and the rates 1101 for SP and 2101 for RJ; 102
// has the same with keys ending in 102. Barcodes and rate keys look alike but have nothing to do
// with each other.
TEST_P(Substituicao, LeavesTheReplysListsAndTheOtherProductsRows) {
    const CasoSubstituicao& c = GetParam();
    for (const int id : {101, 102}) {
        const std::string n = std::to_string(id);
        guardado(id, R"(,"CODIGO_BARRAS":[{"pcb_ds_produto_codigo_barra":"1)" + n +
                         R"("},{"pcb_ds_produto_codigo_barra":"2)" + n +
                         R"("}])"
                         R"(,"ESTOQUE":[{"sle_cd_produto":)" +
                         n + R"(,"sle_vl_estoque":3,"sle_cd_estoque":1},{"sle_cd_produto":)" + n +
                         R"(,"sle_vl_estoque":4,"sle_cd_estoque":2}])"
                         R"(,"PRODUTO_ALIQ_EFETIVA":[{"pae_cd_produto_aliq_efetiva":1)" +
                         n + R"(,"pae_cd_produto":)" + n +
                         R"(,"pae_ds_uf":"SP"},)"
                         R"({"pae_cd_produto_aliq_efetiva":2)" +
                         n + R"(,"pae_cd_produto":)" + n + R"(,"pae_ds_uf":"RJ"}])");
    }
    nuvem(101, produto(101, kRegra, c.membros));

    ASSERT_TRUE(baixar(101, Tmd5::_UPDATE));

    EXPECT_EQ(linhas("produto_cbarra", "codproduto, cbarra"), c.barras);
    EXPECT_EQ(linhas("saldo_estoque", "sle_cd_produto, sle_cd_estoque, sle_vl_estoque::float8"),
              c.saldos);
    EXPECT_EQ(
        linhas("produto_aliq_efetiva", "pae_cd_produto_aliq_efetiva, pae_cd_produto, pae_ds_uf"),
        c.taxas);
}

// Unlike the cost centre links, these lists are cleared when the reply lacks them. In the last
// case the reply for 101 brings the keys 2102 and 1102, held by product 102 until then, one in
// each of the two rate members. Both move to 101, product 102 is left without rates, and 1101 and
// 2101 go because the reply no longer has them.
INSTANTIATE_TEST_SUITE_P(
    Casos, Substituicao,
    ::testing::Values(
        CasoSubstituicao{"NoListsLeaveNone", "", "00102:1102,00102:2102", "102:1:3,102:2:4",
                         "1102:102:SP,2102:102:RJ"},
        CasoSubstituicao{
            "TheSameKeysWithNewValues",
            R"(,"CODIGO_BARRAS":[{"pcb_ds_produto_codigo_barra":"9101"}])"
            R"(,"ESTOQUE":[{"sle_cd_produto":101,"sle_vl_estoque":7,"sle_cd_estoque":2}])"
            R"(,"PRODUTO_ALIQ_EFETIVA":[{"pae_cd_produto_aliq_efetiva":1101,)"
            R"("pae_cd_produto":101,"pae_ds_uf":"MG"},{"pae_cd_produto_aliq_efetiva":2101,)"
            R"("pae_cd_produto":101,"pae_ds_uf":"BA"}])",
            "00101:9101,00102:1102,00102:2102", "101:2:7,102:1:3,102:2:4",
            "1101:101:MG,1102:102:SP,2101:101:BA,2102:102:RJ"},
        CasoSubstituicao{
            "AKeyOfTheOtherProductAndANewOne",
            R"(,"PRODUTO_ALIQ_EFETIVA":[{"pae_cd_produto_aliq_efetiva":2102,)"
            R"("pae_cd_produto":101,"pae_ds_uf":"RJ"},{"pae_cd_produto_aliq_efetiva":3101,)"
            R"("pae_cd_produto":101,"pae_ds_uf":"PR"}])"
            R"(,"PRODUTO_CBS_IBS_CLASSFICACAO_TRIBUTARIA":[{"pae_cd_produto_aliq_efetiva":1102,)"
            R"("pae_cd_produto":101,"pae_ds_uf":"SP"}])",
            "00102:1102,00102:2102", "102:1:3,102:2:4", "1102:101:SP,2102:101:RJ,3101:101:PR"}),
    [](const auto& info) { return std::string(info.param.nome); });

// What a product's removal leaves of its own rows and of another product's, keyed by table.
TEST_F(ProdutoDownload, DeletionRemovesEveryChildKindPictureFirst) {
    guardado(101, todasAsListas(101));
    guardado(102, todasAsListas(102));
    // These four tables are not filled by the lists of todasAsListas, so their rows are written
    // here. Both products get them, to show that the removal takes those of 101 and leaves those
    // of 102.
    for (int id : {101, 102}) {
        const std::string n = std::to_string(id), c = "'" + codigo(id) + "'";
        conn_.exec("insert into produto_imagem (pdi_cd_produto, pdi_ds_chave_imagem) values (" + n +
                   ", 'foto.png')");
        conn_.exec(
            "insert into preco_especial_individual (codcli, codpro, prazo, "
            "prt_ds_dias_permitidos, preco) values ('00001', " +
            c + ", '001', '1234567', 2)");
        conn_.exec("insert into clientes_produtos (codpro, cliente) values (" + c + ", '00001')");
        conn_.exec(
            "insert into produto_integracao (pin_cd_produto, pin_vl_preco_postoaki) "
            "values (" +
            n + ", 5)");
    }
    // Maps each table to the text expression that names the product in it. The cast is more than
    // formatting: the loop below takes "::" as the sign that the table is keyed by the id and not
    // by the code, so a new entry has to follow the same form.
    const std::map<std::string, std::string> porProduto{
        {"produtos", "idt::text"},
        {"produto_cbarra", "codproduto"},
        {"centro_custo_produto", "pro_ds_referencia"},
        {"produtos_insumos", "codpro_composto"},
        {"saldo_estoque", "sle_cd_produto::text"},
        {"produto_complementos", "pcm_cd_produto::text"},
        {"produto_observacoes_preparo", "pop_cd_produto::text"},
        {"produto_aliq_efetiva", "pae_cd_produto::text"},
        {"produto_imagem", "pdi_cd_produto::text"},
        {"preco_especial_individual", "codpro"},
        {"clientes_produtos", "codpro"},
        {"produto_integracao", "pin_cd_produto::text"},
    };

    ASSERT_TRUE(baixar(101, Tmd5::_DELETE));

    for (const auto& [tabela, coluna] : porProduto) {
        const bool porId = coluna.find("::") != std::string::npos;
        // Distinct folds several rows of one product into one text: 102 has two rates, 8102 and
        // 9102, and still reads "102". The comparison fails both when a row of 101 remains and
        // when 102 has lost its rows, since the aggregate would then be null.
        EXPECT_EQ(valor("select string_agg(distinct " + coluna + ", ',') from " + tabela),
                  porId ? "102" : codigo(102))
            << tabela;
    }
    // The rule's rows are shared: the other product of the rule loses them too.
    EXPECT_EQ(count("tribut_icms_aliq_efetiva"), 0);
    // The two requests are those of the two guardado calls, so the deletion asked the cloud for
    // nothing. This has to be read before the next download, which makes a request of its own.
    EXPECT_EQ(standin_.count("POST", "PRODUTO/CONSULTAR_PDV"), 2u);
    // Listed again, the product comes back with its balances: none of the old ones is in the way.
    EXPECT_TRUE(baixar(101, Tmd5::_INSERT));
    EXPECT_EQ(count("saldo_estoque", "sle_cd_produto = 101"), 1);
    EXPECT_EQ(relatosDeErro(), 0u);
}

// Links a product removed elsewhere left behind carry the ids the cloud sends again.
TEST_F(ProdutoDownload, InsertOverLeftoverRestaurantLinksOfTheSameIds) {
    // The keys are those todasAsListas builds for product 101, 6101 here and 7101 below. The
    // linked ids are 1 in the old rows and 3 and 4 in the reply, so the checks can tell a replaced
    // row from one left in place.
    conn_.exec(
        "insert into produto_complementos (pcm_cd_produto_complementos, pcm_cd_produto, "
        "pcm_cd_complemento) values (6101, 101, 1)");
    conn_.exec(
        "insert into produto_observacoes_preparo (pop_cd_produto_observacoes, "
        "pop_cd_produto, pop_cd_observacao) values (7101, 101, 1)");
    nuvem(101, produto(101, kRegra, todasAsListas(101)));

    EXPECT_TRUE(baixar(101, Tmd5::_INSERT));

    EXPECT_EQ(linhas("produto_complementos", "pcm_cd_produto_complementos, pcm_cd_complemento"),
              "6101:3");
    EXPECT_EQ(
        linhas("produto_observacoes_preparo", "pop_cd_produto_observacoes, pop_cd_observacao"),
        "7101:4");
    EXPECT_EQ(relatosDeErro(), 0u);
}

TEST_F(ProdutoDownload, InsertStoresEveryListUnderTheProduct) {
    nuvem(101, produto(101, kRegra, todasAsListas(101)));

    ASSERT_TRUE(baixar(101, Tmd5::_INSERT));

    EXPECT_EQ(produtoCampo(101, "pro_ds_md5"), "m101");
    EXPECT_EQ(linhas("produto_cbarra", "codproduto, cbarra"), "00101:789101");
    EXPECT_EQ(linhas("centro_custo_produto", "ccp_cd_centro_custo_produto, pro_ds_referencia"),
              "5101:00101");
    // The component's reference is shortened like the product's own: "000199" in the reply is
    // stored as "00199".
    EXPECT_EQ(linhas("produtos_insumos", "codpro_composto, codpro_insumo"), "00101:00199");
    EXPECT_EQ(linhas("saldo_estoque", "sle_cd_produto, sle_cd_estoque"), "101:1");
    EXPECT_EQ(count("produto_complementos", "pcm_cd_produto = 101"), 1);
    EXPECT_EQ(count("produto_observacoes_preparo", "pop_cd_produto = 101"), 1);
    // One row for each of the states SP and RJ under the same rule.
    EXPECT_EQ(count("tribut_icms_aliq_efetiva", "tia_cd_produto_tribut_icms = 55"), 2);
    // Two members of the reply feed this table: key 8101 comes from PRODUTO_ALIQ_EFETIVA and 9101
    // from PRODUTO_CBS_IBS_CLASSFICACAO_TRIBUTARIA.
    EXPECT_EQ(count("produto_aliq_efetiva", "pae_cd_produto = 101"), 2);
    const auto pedidos = standin_.received("POST", "PRODUTO/CONSULTAR_PDV");
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].body, R"({"pro_cd_produto":101})");
}

// A component code of seven characters does not fit PRODUTOS_INSUMOS: the update stops there.
TEST_F(ProdutoDownload, AFailingChildInsertLeavesTheProductAndItsListsAsTheyWere) {
    guardado(101, todasAsListas(101));
    // The balances are part of the snapshot although the next reply has no ESTOQUE: an update that
    // went through would have cleared them, so their survival shows that the whole update was
    // undone.
    const std::string antes = linhas("produto_cbarra", "codproduto, cbarra") + "|" +
                              linhas("saldo_estoque", "sle_cd_produto, sle_vl_estoque") + "|" +
                              produtoCampo(101, "nompro");
    // Name, barcode and component all differ from what is stored, so any part of the update that
    // stayed behind would change one of the texts compared below.
    nuvem(101, produto(101, R"(,"pro_ds_produto":"Outro nome")",
                       R"(,"CODIGO_BARRAS":[{"pcb_ds_produto_codigo_barra":"111"}])"
                       R"(,"INSUMOS":[{"prk_ds_produto_insumo_referencia":"1234567"}])"));

    // The refusal by the database must not leave the step as an exception. What it returns is not
    // checked; the log, the tables and the error report are.
    EXPECT_NO_THROW(baixar(101, Tmd5::_UPDATE));
    EXPECT_EQ(recusasLogadas(), 1u);

    EXPECT_EQ(linhas("produto_cbarra", "codproduto, cbarra") + "|" +
                  linhas("saldo_estoque", "sle_cd_produto, sle_vl_estoque") + "|" +
                  produtoCampo(101, "nompro"),
              antes);
    EXPECT_EQ(linhas("produtos_insumos", "codpro_composto, codpro_insumo"), "00101:00199");
    // Reported once, unlike a failed commission lookup, which never gets this far.
    EXPECT_EQ(relatosDeErro(), 1u);
    // An open transaction would carry over to whatever uses this connection next.
    EXPECT_FALSE(h_.dmp.Conect.inTransaction());
}

TEST_F(ProdutoDownload, AReplyWithoutAProductWritesNothing) {
    // The record is missing but the child lists are all filled, so the empty tables below show
    // that the lists are not stored on their own.
    nuvem(101, std::string(R"({"RET":0,"OBJ":[])") + todasAsListas(101) + "}");

    // A missing record is logged and still counts as a finished step, not as a failure.
    EXPECT_TRUE(baixar(101, Tmd5::_INSERT));

    for (const char* tabela : {"produtos", "produto_cbarra", "saldo_estoque",
                               "tribut_icms_aliq_efetiva", "produto_complementos"}) {
        EXPECT_EQ(count(tabela), 0) << tabela;
    }
    EXPECT_EQ(contaLog("Registro não encontrado na resposta da nuvem. Tabela: PRODUTOS id: 101"),
              1u);
}

}  // namespace
}  // namespace talvery::sync::test
