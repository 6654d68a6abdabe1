// The pre-paid movements the upload's selection (TPrePagoDao::sqlPendentes) reads against
// pre_pago as the script lists and the till program leave it: every property of a row, with and
// without the till program's columns, and the table's required values.
#include <gtest/gtest.h>

#include <string>

#include "core/datetime.hpp"
#include "model/sales/pre_pago_dao.hpp"
#include "model/tills/registry.hpp"
#include "sales_database.hpp"

namespace talvery::model::test {
namespace {

// The due movements wait for the tills the registration lists, a reading of the till classes.
class PrePagoDaoTest : public SalesDatabaseTest {
  protected:
    void SetUp() override {
        SalesDatabaseTest::SetUp();
        registerTillsEntities(persistence::EntityRegistry::global());
    }
};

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
        const auto itens = TPrePagoDao::readList(TPrePagoDao::sqlPendentes());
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
