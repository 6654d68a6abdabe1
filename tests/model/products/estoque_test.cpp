// Stock locations as the location download stores them, and a product's balances as the
// product download replaces them, corrected by the local sales the cloud has not accepted.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "framework/persistence/utils_list.hpp"
#include "model/products/estoque_dao.hpp"
#include "model/products/produto_dao.hpp"
#include "model/products/saldo_estoque_dao.hpp"
#include "platform/database/connection.hpp"
#include "products_database.hpp"
#include "table_rows.hpp"

namespace talvery::model::test {
namespace {

using persistence::TUtilsList;

// One location record (its members after est_cd_estoque 5) and what the table holds for it.
struct EstoqueCase {
    const char* name;
    const char* members;
    const char* stored;  // "est_fl_principal|idt|est_ds_estoque"; nullptr: refused
};

void PrintTo(const EstoqueCase& c, std::ostream* os) { *os << c.name; }

class EstoqueTest : public ProductsDatabaseTest,
                    public ::testing::WithParamInterface<EstoqueCase> {};

TEST_P(EstoqueTest, StoresTheLocationAsItsRecordDerivesIt) {
    const auto& c = GetParam();
    const TEstoque estoque(std::string(R"({"RET":"0","OBJ":{"est_cd_estoque":5,)") + c.members +
                           "}}");
    {
        db::Transaction tx(conn_);
        if (c.stored == nullptr) {
            EXPECT_ANY_THROW(TEstoqueDao::incluir(estoque, false));
        } else {
            ASSERT_TRUE(TEstoqueDao::incluir(estoque, false));
            tx.commit();
        }
    }
    if (c.stored == nullptr) {
        EXPECT_EQ(count("estoque"), 0);
        return;
    }
    EXPECT_EQ(tableRows(conn_, "select est_fl_principal, idt, est_ds_estoque from estoque"),
              (std::vector<std::string>{c.stored}));
    const auto back = TEstoqueDao::Read(5);
    EXPECT_EQ(back->est_fl_principal + "|" + std::to_string(back->idt) + "|" +
                  back->est_ds_estoque,
              c.stored);
}

const std::string kNome60(60, 'L');
const std::string kNome61(61, 'L');
const std::string kMembros60 = R"("est_ds_estoque":")" + kNome60 + R"(","est_fl_principal":"N")";
const std::string kMembros61 = R"("est_ds_estoque":")" + kNome61 + R"(")";
const std::string kGuardado60 = "N|5|" + kNome60;

INSTANTIATE_TEST_SUITE_P(
    Records, EstoqueTest,
    ::testing::Values(
        EstoqueCase{"MainTrue", R"("est_ds_estoque":"Loja","est_bt_principal":true)", "S|5|Loja"},
        EstoqueCase{"MainFalse", R"("est_ds_estoque":"Loja","est_bt_principal":false)",
                    "N|5|Loja"},
        EstoqueCase{"MainNull", R"("est_ds_estoque":"Loja","est_bt_principal":null)", "N|5|Loja"},
        EstoqueCase{"MainText", R"("est_ds_estoque":"Loja","est_bt_principal":"true")",
                    "N|5|Loja"},
        EstoqueCase{"MainAbsentKeepsTheFlag", R"("est_ds_estoque":"Loja","est_fl_principal":"S")",
                    "S|5|Loja"},
        EstoqueCase{"LaterIdtDecides",
                    R"("est_ds_estoque":"Loja","est_fl_principal":"N","idt":9)", "N|9|Loja"},
        EstoqueCase{"SixtyCharacters", kMembros60.c_str(), kGuardado60.c_str()},
        // The name is NOT NULL without a default: an empty one is stored as the empty text.
        EstoqueCase{"EmptyNameStoredEmpty", R"("est_ds_estoque":"","est_fl_principal":"N")",
                    "N|5|"},
        EstoqueCase{"SixtyOneCharactersRefused", kMembros61.c_str(), nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// Product 11 (E0001) and 12 (Z0001) with local sales the cloud has not accepted: E0001 has 2
// sold from location 7 (-2) and none from 8; Z0001 has 2 sold from 7 and 2 cancelled from 8,
// which add up to nothing.
constexpr const char* kVendas = R"sql(
insert into produtos (idt, codpro) values (11, 'E0001'), (12, 'Z0001');
insert into pedido (codi, situ, ven_cd_venda, ven_fl_pedido_finalizado, ven_ds_modelo) values
  ('1', null, null, 'S', '65'), ('2', 'X', null, 'S', '65');
insert into itemped (pedido, codpec, quant, vei_cd_estoque) values
  ('1', 'E0001', 2, 7), ('1', 'Z0001', 2, 7), ('2', 'Z0001', 2, 8);
insert into saldo_estoque (sle_cd_produto, sle_vl_padrao, sle_vl_estoque, sle_cd_estoque) values
  (11, 0, 1, 7), (11, 0, 3, 9), (12, 0, 4, 7), (13, 0, 6, 7);
)sql";

// A product reply with its ESTOQUE member (empty: no member).
std::string saldosReply(const std::string& saldos) {
    std::string reply = R"({"RET":"0","OBJ":{"pro_cd_produto":11})";
    if (!saldos.empty()) reply += R"(,"ESTOQUE":{"RET":"0","OBJ":[)" + saldos + "]}";
    return reply + "}";
}

std::string saldo(int produto, int estoque, double valor) {
    return R"({"sle_cd_produto":)" + std::to_string(produto) + R"(,"sle_vl_padrao":1.5,)" +
           R"("sle_vl_estoque":)" + std::to_string(valor) + R"(,"sle_cd_estoque":)" +
           std::to_string(estoque) + "}";
}

// What the product download writes for the balances of one reply.
void gravarSaldos(int produto, const std::string& referencia, const std::string& reply,
                  bool inclusao) {
    auto lista = TUtilsList<TSaldoEstoque>::loadFromJsonByTag(reply, "ESTOQUE");
    if (inclusao) {
        TSaldoEstoqueDao::incluirListaEmProduto(std::move(lista), "", 0);
        return;
    }
    const double naoProcessada = TProdutoDao::QuantidadeNaoProcessada(referencia, 0);
    TSaldoEstoqueDao::excluirListaPorProduto(produto);
    TSaldoEstoqueDao::incluirListaEmProduto(std::move(lista), referencia, naoProcessada);
}

struct SaldoCase {
    const char* name;
    int produto;
    const char* referencia;
    bool inclusao;
    std::string saldos;
    std::vector<std::string> stored;  // "location|balance" of the product after the record
};

void PrintTo(const SaldoCase& c, std::ostream* os) { *os << c.name; }

class SaldoEstoqueTest : public ProductsDatabaseTest,
                         public ::testing::WithParamInterface<SaldoCase> {
  protected:
    std::vector<std::string> saldos(int produto) {
        return tableRows(conn_, "select sle_cd_estoque, sle_vl_estoque::float8 from saldo_estoque "
                                "where sle_cd_produto = " + std::to_string(produto) +
                                    " order by 1");
    }
};

TEST_P(SaldoEstoqueTest, ReplacesTheProductsBalancesCorrectedByUnsentSales) {
    conn_.exec(kVendas);
    const auto& c = GetParam();
    const auto outro = saldos(13);
    {
        db::Transaction tx(conn_);
        gravarSaldos(c.produto, c.referencia, saldosReply(c.saldos), c.inclusao);
        tx.commit();
    }
    EXPECT_EQ(saldos(c.produto), c.stored);
    EXPECT_EQ(saldos(13), outro);
}

INSTANTIATE_TEST_SUITE_P(
    Records, SaldoEstoqueTest,
    ::testing::Values(
        SaldoCase{"NewProductAsSent", 14, "", true,
                  saldo(14, 7, 10) + "," + saldo(14, 8, 5) + "," + saldo(14, 0, 20),
                  {"0|20", "7|10", "8|5"}},
        SaldoCase{"ChangedProductCorrected", 11, "E0001", false,
                  saldo(11, 7, 10) + "," + saldo(11, 8, 5) + "," + saldo(11, 0, 20),
                  {"0|18", "7|8", "8|5"}},
        SaldoCase{"NothingUnsentOverall", 12, "Z0001", false,
                  saldo(12, 7, 10) + "," + saldo(12, 8, 5), {"7|10", "8|5"}},
        SaldoCase{"NoMemberLeavesNone", 11, "E0001", false, "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A location the reply names twice is written once: the first stands, corrected by the unsent
// sales like any other.
TEST_F(SaldoEstoqueTest, ALocationNamedTwiceIsWrittenOnce) {
    conn_.exec(kVendas);
    db::Transaction tx(conn_);
    gravarSaldos(11, "E0001", saldosReply(saldo(11, 7, 10) + "," + saldo(11, 7, 12)), false);
    tx.commit();
    EXPECT_EQ(saldos(11), (std::vector<std::string>{"7|8"}));
}

}  // namespace
}  // namespace talvery::model::test
