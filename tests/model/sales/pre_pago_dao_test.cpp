// The pre-paid movements that are due (TPrePagoDao::getItens) against pre_pago as the script
// lists and the till program leave it: the sent flag, movements without a sale, the change of
// a sale waiting for that sale's confirmation, and a table without the till program's columns.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "core/datetime.hpp"
#include "model/sales/pre_pago_dao.hpp"
#include "model/sales/venda_dao.hpp"
#include "model/tills/caixa_dao.hpp"
#include "model/tills/registry.hpp"
#include "sales_database.hpp"

namespace talvery::model::test {
namespace {

// Movement code -> pre_cd_venda, for every due movement.
std::map<int, int> devidos() {
    std::map<int, int> out;
    for (const auto& p : TPrePagoDao::getItens()) out[p->pre_cd_pre_pago] = p->pre_cd_venda;
    return out;
}

// Sale 100 of terminal 001 on 01/12/2026, not yet accepted by the cloud; movements 1-9 each
// test one rule.
constexpr const char* kMovimentos =
    "insert into pedido (codi, pdv, dtem, integracaoweb) values ('100', '001', '2026-12-01', 'N');"
    "insert into pre_pago (pre_cd_pre_pago, pre_ts_evento, pre_vl_pre_pago, pre_cd_cliente,"
    " pre_dt_movimento, pre_ds_pdv, pre_ds_integracaoweb, pre_ds_pedido) values"
    " (1, '2026-12-01 10:00', 5, 7, '2026-12-01', '001', 'N', null),"
    " (2, '2026-12-01 10:00', 5, 7, '2026-12-01', '001', null, null),"
    " (3, '2026-12-01 10:00', 5, 7, '2026-12-01', '001', 'S', null),"
    " (4, '2026-12-01 10:00', 5, 7, '2026-12-01', '001', 'X', null),"
    " (5, '2026-12-01 10:00', 5, 7, '2026-12-01', '001', 'N', ''),"
    " (6, '2026-12-01 10:00', 5, 7, '2026-12-01', '001', 'N', '100'),"  // the sale's change
    " (7, '2026-12-01 10:00', 5, 7, '2026-12-01', '002', 'N', '100'),"  // another terminal
    " (8, '2026-12-01 10:00', 5, 7, '2026-12-02', '001', 'N', '100'),"  // another day
    " (9, '2026-12-01 10:00', 5, 7, '2026-12-01', '001', 'N', '101')";  // no such sale

// The due movements wait for the tills the registration lists, a reading of the till classes.
class PrePagoDaoTest : public SalesDatabaseTest {
  protected:
    void SetUp() override {
        SalesDatabaseTest::SetUp();
        registerTillsEntities(persistence::EntityRegistry::global());
    }
};

TEST_F(PrePagoDaoTest, NothingDueGivesAnEmptyList) {
    EXPECT_TRUE(TPrePagoDao::getItens().empty());
}

// The change of a sale waits for the sale's cloud identifier and then carries it; a movement
// whose code, terminal and day match no local sale is due at once with 0.
TEST_F(PrePagoDaoTest, AMovementOfASaleWaitsForTheSalesConfirmation) {
    conn_.exec(kMovimentos);
    EXPECT_EQ(devidos(), (std::map<int, int>{{1, 0}, {2, 0}, {5, 0}, {7, 0}, {8, 0}, {9, 0}}));
    TVenda resposta;
    resposta.ven_ds_referencia = "100";
    resposta.ven_cd_venda = 777;
    resposta.setVenFlCancelada("N");
    TVendaDao::ConfirmaVendaEnviada(resposta);
    EXPECT_EQ(devidos(),
              (std::map<int, int>{{1, 0}, {2, 0}, {5, 0}, {6, 777}, {7, 0}, {8, 0}, {9, 0}}));
}

// The statement reaches the log as it runs, with no class word to translate.
TEST_F(PrePagoDaoTest, TheFixedStatementIsLogged) {
    TPrePagoDao::getItens();
    ASSERT_EQ(log_.size(), 1u);
    EXPECT_EQ(log_[0],
              "select Pre_Pago.*, ven_cd_venda as pre_cd_venda    from Pre_Pago "
              " left join Pedido ped on ped.pdv = pre_ds_pdv and ped.dtem = pre_dt_movimento"
              " and ped.codi = pre_ds_pedido "
              " where (pre_ds_integracaoweb = 'N' or pre_ds_integracaoweb is null) "
              "  and ((ped.codi is null) or (ped.ven_cd_venda > 0)) and not " +
                  TCaixaDao::sqlCaixaNaoRegistrado("Pre_Pago.pre_dt_movimento",
                                                   "Pre_Pago.pre_ds_turno", "Pre_Pago.pre_ds_pdv") +
                  " \r\n");
}

// Every column of a row reaches its property, the till program's operator and till included;
// a table without those two columns reads them empty.
TEST_F(PrePagoDaoTest, ARowFillsEveryPropertyWithOrWithoutTheTillProgramsColumns) {
    for (const bool colunasDoPdv : {true, false}) {
        SCOPED_TRACE(colunasDoPdv ? "with the till program's columns" : "without them");
        conn_.exec("delete from pre_pago");
        if (!colunasDoPdv) {
            conn_.exec("alter table pre_pago drop column pre_ds_operador,"
                       " drop column pre_cd_caixa");
        }
        conn_.exec(std::string("insert into pre_pago (pre_cd_pre_pago, pre_ts_evento,"
                               " pre_vl_pre_pago, pre_fl_tipo, pre_cd_cliente, pre_cd_funcionario,"
                               " pre_dt_movimento, pre_ds_turno, pre_ds_pdv, pre_tx_obs") +
                   (colunasDoPdv ? ", pre_ds_operador, pre_cd_caixa" : "") +
                   ") values (3, '2026-12-01 10:11:12', 12.34, 'D', 7, 8, '2026-12-01', '2',"
                   " '01', 'troco'" +
                   (colunasDoPdv ? ", 'ANA', 55" : "") + ")");
        const auto itens = TPrePagoDao::getItens();
        ASSERT_EQ(itens.size(), 1u);
        const TPrePago& p = *itens[0];
        EXPECT_EQ(p.pre_cd_pre_pago, 3);
        EXPECT_EQ(p.pre_ts_evento, TDateTime(encodeDateTime({2026, 12, 1, 10, 11, 12, 0})));
        EXPECT_DOUBLE_EQ(p.pre_vl_pre_pago, 12.34);
        EXPECT_EQ(p.pre_fl_tipo, "D");
        EXPECT_EQ(p.pre_cd_cliente, 7);
        EXPECT_EQ(p.pre_cd_funcionario, 8);
        EXPECT_EQ(p.pre_dt_movimento, TDateTime(encodeDateTime({2026, 12, 1})));
        EXPECT_EQ(p.pre_ds_turno, "2");
        EXPECT_EQ(p.pre_ds_pdv, "01");  // a char(3) column comes trimmed
        EXPECT_EQ(p.pre_ds_integracaoweb, "N");  // the column's default
        EXPECT_EQ(p.pre_tx_obs, "troco");
        EXPECT_EQ(p.pre_ds_operador, colunasDoPdv ? "ANA" : "");
        EXPECT_EQ(p.pre_cd_caixa, colunasDoPdv ? 55 : 0);
        EXPECT_EQ(p.pre_cd_venda, 0);
    }
}

// The shape the till program writes to: required columns and their defaults.
TEST_F(PrePagoDaoTest, TheTableRefusesAMovementWithoutItsRequiredValues) {
    EXPECT_THROW(conn_.exec("insert into pre_pago (pre_vl_pre_pago, pre_cd_cliente,"
                            " pre_dt_movimento) values (1, 7, '2026-12-01')"),
                 std::exception);
    conn_.exec("insert into pre_pago (pre_ts_evento, pre_vl_pre_pago, pre_cd_cliente,"
               " pre_dt_movimento) values ('2026-12-01 10:00', 1.005, 7, '2026-12-01')");
    EXPECT_EQ(scalar("select pre_fl_tipo || pre_ds_integracaoweb || pre_vl_pre_pago::text"
                     " from pre_pago"),
              "CN1.01");
    EXPECT_THROW(conn_.exec("insert into pre_pago (pre_ts_evento, pre_vl_pre_pago,"
                            " pre_cd_cliente, pre_dt_movimento, pre_ds_pedido) values"
                            " ('2026-12-01 10:00', 1, 7, '2026-12-01', '123456789')"),
                 std::exception);
}

}  // namespace
}  // namespace talvery::model::test
