// The customer's award factors against PostgreSQL: the customer's rows replaced by the reply's
// "PREMIACAO" list, in either packet form, each under the customer's and the product's local
// codes; the other customers' rows stay.
#include "sync/customers/cliente_premiacao_consultar_item.hpp"

#include <gtest/gtest.h>

#include <exception>
#include <ostream>
#include <string>

#include "sync/common/step_fixture.hpp"

namespace talvery::sync::test {
namespace {

constexpr const char* kPremiacoes =
    "select string_agg(cpr_ds_cliente_referencia || ':' || cpr_ds_referencia_produto || ':' ||"
    " cpr_vl_fator_premiacao || ':' || cpr_vl_quant_min_premiacao, ','"
    " order by cpr_ds_cliente_referencia, cpr_ds_referencia_produto) from cliente_premiacao";
// The other customer's row, which no replacement of customer 01234 touches.
constexpr const char* kOutro = "09999:00017:9.00:9.00";

struct CasoPremiacao {
    const char* nome;
    std::string pacote;
    std::string depois;
};

void PrintTo(const CasoPremiacao& c, std::ostream* os) { *os << c.nome; }

// Products 17 and 18 by their cloud identifiers.
constexpr const char* kLista =
    R"([{"CPR_CD_CLIENTE":10,"CPR_CD_PRODUTO":18,"CPR_VL_FATOR_PREMIACAO":1,)"
    R"("CPR_VL_QUANT_MIN_PREMIACAO":0},{"CPR_CD_CLIENTE":10,"CPR_CD_PRODUTO":17,)"
    R"("CPR_VL_FATOR_PREMIACAO":2.5,"CPR_VL_QUANT_MIN_PREMIACAO":10}])";
// What the list leaves for customer 01234, under the products' local codes.
const std::string kRecebidos =
    std::string("01234:00017:2.50:10.00,01234:00018:1.00:0.00,") + kOutro;

const CasoPremiacao kCasos[] = {
    {"ArrayNu", std::string(R"({"RET":0,"PREMIACAO":)") + kLista + "}", kRecebidos},
    {"Envelope", std::string(R"({"RET":0,"PREMIACAO":{"RET":0,"OBJ":)") + kLista + "}}",
     kRecebidos},
    // Without the member the customer keeps no award factor.
    {"SemMembro", R"({"RET":0,"VEICULO":[]})", kOutro},
};

class ClientePremiacaoTest : public StepTest, public ::testing::WithParamInterface<CasoPremiacao> {
  protected:
    void SetUp() override {
        StepTest::SetUp();
        conn_.exec("insert into produtos (idt, codpro) values (17, '00017'), (18, '00018')");
        conn_.exec(
            "insert into cliente_premiacao (cpr_ds_cliente_referencia, cpr_ds_referencia_produto,"
            " cpr_vl_fator_premiacao, cpr_vl_quant_min_premiacao) values"
            " ('01234', '00017', 7, 7), ('01234', '00050', 8, 8), ('09999', '00017', 9, 9)");
    }
};

TEST_P(ClientePremiacaoTest, ReplacesTheCustomersRowsByTheRepliesList) {
    cliente_premiacao_consultar_item("01234", GetParam().pacote);
    EXPECT_EQ(valor(kPremiacoes), GetParam().depois);
}

INSTANTIATE_TEST_SUITE_P(Pacotes, ClientePremiacaoTest, ::testing::ValuesIn(kCasos),
                         [](const auto& info) { return std::string(info.param.nome); });

class ClientePremiacaoLeituraTest : public StepTest {};

TEST_F(ClientePremiacaoLeituraTest, AReplyThatDoesNotReadThrowsAndDeletesNothing) {
    conn_.exec(
        "insert into cliente_premiacao (cpr_ds_cliente_referencia, cpr_ds_referencia_produto,"
        " cpr_vl_fator_premiacao, cpr_vl_quant_min_premiacao) values ('01234', '00017', 7, 7)");
    for (const char* pacote : {"<html>", "[]"}) {
        try {
            cliente_premiacao_consultar_item("01234", pacote);
            ADD_FAILURE() << pacote;
        } catch (const std::exception& erro) {
            EXPECT_STREQ(erro.what(), "O pacote JSON é inválido.") << pacote;
        }
    }
    EXPECT_EQ(valor("select count(*) from cliente_premiacao"), "1");
}

}  // namespace
}  // namespace talvery::sync::test
