// Individual special prices: the customer and product code rules on every assignment (packet,
// row read, code), the rows the customer download writes, and the deletes by customer and by
// product.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "framework/persistence/utils_list.hpp"
#include "model/prices/preco_especial_individual_dao.hpp"
#include "prices_database.hpp"
#include "support/case_name.hpp"

namespace talvery::model::test {
namespace {

using persistence::TUtilsList;

// How a value reaches the property.
enum class Via { Pacote, Codigo };

// Shared by the customer and product tables. The product rule ignores the width, so most product
// cases leave it at 0.
struct CodigoCase {
    const char* name;
    int largura;  // tamanho_codigo_cliente at the moment of the assignment
    const char* referencia;
    const char* esperado;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in
// failure messages instead of the raw bytes of the struct.
void PrintTo(const CodigoCase& c, std::ostream* os) { *os << c.name; }

// The cut needs both conditions: width 5 and exactly six characters. C12345 becomes 12345 at width
// 5 but stays whole at widths 6 and 0, and C123456 is never cut. The accented case shows that
// characters are counted, not bytes: Ç takes two bytes in UTF-8, so Ç12345 is seven bytes long yet
// still loses its first character.
const CodigoCase kClientes[] = {
    {"width5_five", 5, "12345", "12345"},          {"width5_six", 5, "C12345", "12345"},
    {"width5_six_accented", 5, "Ç12345", "12345"}, {"width5_seven", 5, "C123456", "C123456"},
    {"width6_five", 6, "12345", "12345"},          {"width6_six", 6, "C12345", "C12345"},
    {"width6_seven", 6, "C123456", "C123456"},     {"width0_five", 0, "12345", "12345"},
    {"width0_six", 0, "C12345", "C12345"},         {"width0_seven", 0, "C123456", "C123456"},
};

// Length alone decides here: six characters lose the first, five or seven stay as they are. The
// last case repeats P12345 at width 5 and expects the same result as at width 0.
const CodigoCase kProdutos[] = {
    {"five", 0, "12345", "12345"},           {"six", 0, "P12345", "12345"},
    {"six_accented", 0, "Ç12345", "12345"},  {"seven", 0, "P123456", "P123456"},
    {"six_at_width5", 5, "P12345", "12345"},
};

std::string pacote(const std::string& membros) { return R"({"RET":"0","OBJ":{)" + membros + "}}"; }

// Each reference is tried through both routes, so the ten customer cases make twenty tests and a
// rule applied only in the JSON loader or only in the setter would fail half of them.
class CodigoCliente : public ::testing::TestWithParam<std::tuple<CodigoCase, Via>> {};

TEST_P(CodigoCliente, KeepsCharactersTwoToSixOfASixCharacterReferenceOnlyAtWidthFive) {
    const auto& [c, via] = GetParam();
    TPrecoEspecialIndividual preco;
    if (via == Via::Pacote) {
        // The width travels ahead of the reference, so it is in force when the reference lands.
        preco = TPrecoEspecialIndividual(pacote(R"("TAMANHO_CODIGO_CLIENTE":)" +
                                                std::to_string(c.largura) +
                                                R"(,"CLI_DS_REFERENCIA":")" + c.referencia + "\""));
    } else {
        // The setter reads the width at the moment of the call, so it has to be set first; the
        // other way round C12345 would be kept whole.
        preco.tamanho_codigo_cliente = c.largura;
        preco.setCliDsReferencia(c.referencia);
    }
    EXPECT_EQ(preco.cli_ds_referencia, c.esperado);
}

class CodigoProduto : public ::testing::TestWithParam<std::tuple<CodigoCase, Via>> {};

TEST_P(CodigoProduto, KeepsCharactersTwoToSixOfAnySixCharacterReference) {
    const auto& [c, via] = GetParam();
    TPrecoEspecialIndividual preco;
    // The width is set on the object before either route. The packet below has no width member, so
    // loading it leaves this value in force.
    preco.tamanho_codigo_cliente = c.largura;
    if (via == Via::Pacote) {
        preco.loadJSONString(pacote(R"("PRO_DS_REFERENCIA":")" + std::string(c.referencia) + "\""));
    } else {
        preco.setProDsReferencia(c.referencia);
    }
    EXPECT_EQ(preco.pro_ds_referencia, c.esperado);
}

// Parameter names must be unique and limited to letters, digits and underscores, so the route is
// added as a suffix to the case name.
std::string nomeCodigo(const ::testing::TestParamInfo<std::tuple<CodigoCase, Via>>& info) {
    const auto& [c, via] = info.param;
    return std::string(c.name) + (via == Via::Pacote ? "_packet" : "_code");
}

INSTANTIATE_TEST_SUITE_P(Referencias, CodigoCliente,
                         ::testing::Combine(::testing::ValuesIn(kClientes),
                                            ::testing::Values(Via::Pacote, Via::Codigo)),
                         nomeCodigo);
INSTANTIATE_TEST_SUITE_P(Referencias, CodigoProduto,
                         ::testing::Combine(::testing::ValuesIn(kProdutos),
                                            ::testing::Values(Via::Pacote, Via::Codigo)),
                         nomeCodigo);

// The width looked up at the assignment: set after the reference it changes nothing, until the
// reference is assigned again, as the download does.
TEST(OrdemDaAtribuicao, AWidthSetAfterTheReferenceKeepsTheReference) {
    // Members are applied in the order they stand in the packet. The reference arrives while the
    // width is still 0 and is kept whole; the 5 that follows does not reach back to it.
    TPrecoEspecialIndividual doPacote(
        pacote(R"("CLI_DS_REFERENCIA":"C12345","TAMANHO_CODIGO_CLIENTE":5)"));
    EXPECT_EQ(doPacote.tamanho_codigo_cliente, 5);
    EXPECT_EQ(doPacote.cli_ds_referencia, "C12345");

    TPrecoEspecialIndividual emCodigo;
    emCodigo.setCliDsReferencia("C12345");
    emCodigo.tamanho_codigo_cliente = 5;
    EXPECT_EQ(emCodigo.cli_ds_referencia, "C12345");
    // Assigning the field to itself is not idle: it runs the rule again, now with width 5, and
    // C12345 becomes 12345.
    emCodigo.setCliDsReferencia(emCodigo.cli_ds_referencia);
    EXPECT_EQ(emCodigo.cli_ds_referencia, "12345");
}

class PrecoEspecialIndividualTest : public PricesDatabaseTest {
  protected:
    using List = TPrecoEspecialIndividualDao::List;

    // The query uses the entity's class and property names, not the table and column names; the
    // data access turns them into preco_especial_individual and codcli. The code travels as
    // parameter $1, so it needs no quoting.
    List porCliente(const std::string& codigo) {
        return TPrecoEspecialIndividualDao::readList(
            "select * from TPrecoEspecialIndividual where "
            "TPrecoEspecialIndividual.cli_ds_referencia = $1",
            {codigo});
    }

    // "codcli/codpro" of every row.
    std::multiset<std::string> linhas() {
        // A multiset makes the comparison independent of row order while a duplicated row still
        // shows up as a difference.
        std::multiset<std::string> out;
        const auto r = conn_.exec("select codcli, codpro from preco_especial_individual");
        for (int i = 0; i < r.rows(); ++i) out.insert(r.getText(i, 0) + "/" + r.getText(i, 1));
        return out;
    }
};

// A row read goes through the same setters: the product code is cut like a reference, the
// customer code is kept (no width is in force while a row is read).
TEST_F(PrecoEspecialIndividualTest, ARowReadAppliesTheCodeRules) {
    for (const auto& c : kProdutos) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty table, so the single row found below is the one just
        // inserted.
        conn_.exec("delete from preco_especial_individual");
        // Written with plain SQL so that the setters do not run on the way in: the column really
        // holds P12345, and the cut seen below comes from the read.
        conn_.exec(
            "insert into preco_especial_individual (codcli, codpro, preco) values ($1, $2, 1)",
            {"C12345", c.referencia});
        const auto lidos = porCliente("C12345");
        ASSERT_EQ(lidos.size(), 1u);
        EXPECT_EQ(lidos[0]->pro_ds_referencia, c.esperado);
        EXPECT_EQ(lidos[0]->cli_ds_referencia, "C12345");
        EXPECT_EQ(lidos[0]->tamanho_codigo_cliente, 0);
    }
}

// The customer's record as the cloud sends it, with its special prices under PRECO_ESPECIAL.
const std::string kCliente =
    R"({"RET":"0","OBJ":{"CLI_CD_CLIENTE":42,"CLI_CODIGO":"C00042"},)"
    R"("PRECO_ESPECIAL":{"RET":"0","OBJ":[)"
    R"({"CLI_DS_REFERENCIA":"C00042","PRO_DS_REFERENCIA":"P00007","PRA_DS_REFERENCIA":"",)"
    R"("PTP_FL_TIPO":"V","PTP_VL_PRECO":0,"PRT_DS_DIAS_PERMITIDOS":"","PTP_CD_TIPO_TRANSACAO":0,)"
    R"("PTP_FL_BC_PRECO_VENDA":"","PTP_VL_PERCENTUAL_TROCO":0,"PTP_CD_PRODUTO_TABELA":0},)"
    R"({"CLI_DS_REFERENCIA":"C00042","PRO_DS_REFERENCIA":"P00008","PRA_DS_REFERENCIA":"001",)"
    R"("PTP_FL_TIPO":"D","PTP_VL_PRECO":4.5,"PRT_DS_DIAS_PERMITIDOS":"1234567",)"
    R"("PTP_CD_TIPO_TRANSACAO":2,"PTP_FL_BC_PRECO_VENDA":"P","PTP_VL_PERCENTUAL_TROCO":1.25},)"
    R"({"CLI_DS_REFERENCIA":"C00042","PRO_DS_REFERENCIA":"P00009","PTP_VL_PRECO":3,)"
    R"("PTP_CD_PRODUTO_TABELA":7}]}})";

// What the customer download does with one customer's special prices, inside its transaction.
void gravarDoCliente(const std::string& registro, const std::string& codigoCliente, int largura) {
    // The delete comes before the inserts and does not depend on the record having any prices.
    // With no PRECO_ESPECIAL member the loop has nothing to do and the customer ends up without
    // rows.
    TPrecoEspecialIndividualDao::excluirListaPorCliente(codigoCliente);
    for (auto& preco :
         TUtilsList<TPrecoEspecialIndividual>::loadFromJsonByTag(registro, "PRECO_ESPECIAL")) {
        // A price tied to a product table is not stored as an individual price. In kCliente that
        // drops P00009, which carries 7; a line without the member counts as 0 and is kept.
        if (preco->ptp_cd_produto_tabela != 0) continue;
        // The width must precede the setter. The reference from the packet was assigned while the
        // width was 0 and still reads C00042; it is replaced here by the local customer code,
        // under the local width.
        preco->tamanho_codigo_cliente = largura;
        preco->setCliDsReferencia(codigoCliente);
        TPrecoEspecialIndividualDao::incluir(*preco, false);
    }
}

TEST_F(PrecoEspecialIndividualTest, TheCustomerDownloadStoresZerosAsZeroAndAnEmptyTermAsNull) {
    // The first row belongs to the downloaded customer and is not in the record, so it must
    // disappear. The second belongs to another customer and must survive, even though it shares
    // product 00007 with the record.
    conn_.exec(
        "insert into preco_especial_individual (codcli, codpro, preco) values "
        "('00042', '00099', 9), ('00043', '00007', 8)");
    gravarDoCliente(kCliente, "00042", 5);

    // P00007 and P00008 are stored as 00007 and 00008 because the product setter cut them during
    // loading.
    EXPECT_EQ(linhas(), (std::multiset<std::string>{"00042/00007", "00042/00008", "00043/00007"}));
    // The customer filter is needed here, since customer 00043 also has a row for product 00007.
    const auto semPrazo =
        "from preco_especial_individual where codpro = '00007' and codcli = '00042'";
    // The fixture's valor shows an SQL null as the text <null>. Empty texts are stored as null,
    // while the zeros checked further down stay zeros because incluir is called with false.
    EXPECT_EQ(valor(std::string("select prazo ") + semPrazo), "<null>");
    EXPECT_EQ(valor(std::string("select prt_ds_dias_permitidos ") + semPrazo), "<null>");
    EXPECT_EQ(valor(std::string("select ptp_fl_bc_preco_venda ") + semPrazo), "<null>");
    EXPECT_EQ(valor(std::string("select preco::text ") + semPrazo), "0.0000");
    EXPECT_EQ(valor(std::string("select transacao ") + semPrazo), "0");
    EXPECT_EQ(valor(std::string("select ptp_vl_percentual_troco ") + semPrazo), "0");
    EXPECT_EQ(valor(std::string("select tipo ") + semPrazo), "V");

    const auto comPrazo = "from preco_especial_individual where codpro = '00008'";
    EXPECT_EQ(valor(std::string("select prazo ") + comPrazo), "001");
    EXPECT_EQ(valor(std::string("select prt_ds_dias_permitidos ") + comPrazo), "1234567");
    EXPECT_EQ(valor(std::string("select transacao ") + comPrazo), "2");
    EXPECT_EQ(valor(std::string("select ptp_vl_percentual_troco ") + comPrazo), "1.25");

    // Read back, the term code keeps its leading zeros.
    const auto lidos = porCliente("00042");
    ASSERT_EQ(lidos.size(), 2u);
    std::set<std::string> prazos;
    for (const auto& p : lidos) prazos.insert(p->pra_ds_referencia);
    // The null term reads back as the empty text, so an entity does not tell a null from an empty
    // term.
    EXPECT_EQ(prazos, (std::set<std::string>{"", "001"}));

    // The next download of the customer replaces its rows; a record without the member leaves none.
    gravarDoCliente(kCliente, "00042", 5);
    // Two rows and not four: without the delete at the start of gravarDoCliente a repeated
    // download would double them.
    EXPECT_EQ(count("preco_especial_individual", "codcli = '00042'"), 2);
    gravarDoCliente(R"({"RET":"0","OBJ":{"CLI_CD_CLIENTE":42}})", "00042", 5);
    EXPECT_EQ(linhas(), (std::multiset<std::string>{"00043/00007"}));
}

struct ExclusaoCase {
    const char* name;
    // Picks the delete under test: by customer when true, by product when false.
    bool porCliente;
    const char* codigo;
    // Given in the "codcli/codpro" form that linhas returns.
    std::multiset<std::string> restantes;
};

void PrintTo(const ExclusaoCase& c, std::ostream* os) { *os << c.name; }

class Exclusao : public PrecoEspecialIndividualTest,
                 public ::testing::WithParamInterface<ExclusaoCase> {};

TEST_P(Exclusao, RemovesExactlyTheRowsOfThatCode) {
    // In SQL literals each doubled quote stands for one, so the fourth row holds O'1 and A'1 and
    // the fifth O''1 and A''1. The fifth catches a quote doubled once too often: a delete for O'1
    // would then remove that row and leave the right one.
    conn_.exec(
        "insert into preco_especial_individual (codcli, codpro, prazo, preco) values "
        "('00042', '00007', '001', 1), ('00042', '00008', null, 2), "
        "('00043', '00007', null, 3), ('O''1', 'A''1', null, 4), "
        "('O''''1', 'A''''1', null, 5)");
    const auto& c = GetParam();
    if (c.porCliente) {
        TPrecoEspecialIndividualDao::excluirListaPorCliente(c.codigo);
    } else {
        TPrecoEspecialIndividualDao::excluirListaPorProduto(c.codigo);
    }
    EXPECT_EQ(linhas(), c.restantes);
    // One statement removes all the rows of the code, even when several match or none does.
    ASSERT_EQ(logged("delete").size(), 1u);
    EXPECT_NE(logged("delete")[0].find("from PRECO_ESPECIAL_INDIVIDUAL"), std::string::npos)
        << logged("delete")[0];
}

// Customer 00042 has two rows and product 00007 belongs to two customers, so both deletes must
// take several rows. The last case names a customer with no rows and expects all five to remain.
const ExclusaoCase kExclusoes[] = {
    {"customer", true, "00042", {"00043/00007", "O'1/A'1", "O''1/A''1"}},
    {"product", false, "00007", {"00042/00008", "O'1/A'1", "O''1/A''1"}},
    {"customer_with_quote",
     true,
     "O'1",
     {"00042/00007", "00042/00008", "00043/00007", "O''1/A''1"}},
    {"product_with_quote",
     false,
     "A'1",
     {"00042/00007", "00042/00008", "00043/00007", "O''1/A''1"}},
    {"customer_without_rows",
     true,
     "00044",
     {"00042/00007", "00042/00008", "00043/00007", "O'1/A'1", "O''1/A''1"}},
};

INSTANTIATE_TEST_SUITE_P(PorCodigo, Exclusao, ::testing::ValuesIn(kExclusoes),
                         talvery::test::caseName<ExclusaoCase>);

// The log shows the code as one quoted literal with its quote doubled.
TEST_F(PrecoEspecialIndividualTest, TheLoggedDeleteQuotesTheCode) {
    // No rows are inserted first; the statement is logged whether or not it finds anything.
    TPrecoEspecialIndividualDao::excluirListaPorCliente("O'1");
    ASSERT_EQ(logged("delete").size(), 1u);
    // The text is compared exactly, including the two spaces before the equals sign, so a change
    // in how the statement is laid out fails this test.
    EXPECT_NE(logged("delete")[0].find("CODCLI  = 'O''1'"), std::string::npos)
        << logged("delete")[0];
}

}  // namespace
}  // namespace talvery::model::test
