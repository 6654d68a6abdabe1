// The change cheques an exchange paid out (TChequeTrocoDao) and the hand-outs of change cheques
// in the tills: the read by exchange and the table's checks, against chequesd and
// cheque_troco_caixa as the base and the script lists build them.
#include <gtest/gtest.h>

#include <string>

#include "json/json.hpp"
#include "model/tills/cheque_troco_dao.hpp"
#include "platform/database/errors.hpp"
#include "tills_database.hpp"

namespace talvery::model::test {
namespace {

class ChequeTrocoTest : public TillsDatabaseTest {
  protected:
    void SetUp() override {
        TillsDatabaseTest::SetUp();
        // 501 was paid out by exchange TV1, 502 by a sale with the same document number, 503 by
        // another exchange; 504 has no kind.
        conn_.exec(
            "insert into chequesd (controle, cheque, cqt_fl_tipo_documento, cqt_ds_documento,"
            " chp_dt_novo_bom_para, chp_vl_novo_valor, chp_cd_funcionario_troco) values"
            " (501, '900501', 'T', 'TV1', '2026-04-10', 80, 7),"
            " (502, '900502', 'V', 'TV1', null, null, null),"
            " (503, '900503', 'T', 'TV2', null, null, null),"
            " (504, '900504', null, 'TV1', null, null, null)");
        conn_.exec(
            "insert into cheque_troco_caixa (ctv_cd_cheque_troco_caixa, ctv_cd_caixa,"
            " ctv_cd_cheque, ctv_ts_evento, ctv_fl_integracao_web) values"
            " (1, 10, 501, '2026-03-05 10:15:30.654321', 'N'),"
            " (2, 10, 502, '2026-03-05 11:00:00', 'S')");
        conn_.exec("insert into cheque_troco_caixa (ctv_cd_cheque_troco_caixa, ctv_cd_caixa,"
                   " ctv_cd_cheque) values (3, 11, 501)");
    }
};

TEST_F(ChequeTrocoTest, OnlyTheExchangesOwnChangeChequesAreListed) {
    const auto cheques = TChequeTrocoDao::ConsultaChequePorTrocaValores("TV1");
    ASSERT_EQ(cheques.size(), 1u);
    const TChequeTroco& c = *cheques[0];
    EXPECT_EQ(c.chp_cd_cheque_pagar, 501);
    EXPECT_EQ(c.chp_ds_numero_cheque, "900501");
    EXPECT_EQ(c.chp_fl_tipo_documento, "T");
    EXPECT_EQ(c.chp_ds_documento, "TV1");
    EXPECT_EQ(json::write(c.AsJsonObject()),
              R"({"CHP_CD_CHEQUE_PAGAR":501,"CHP_DS_NUMERO_CHEQUE":"900501",)"
              R"("CHP_FL_TIPO_DOCUMENTO":"T","CHP_DS_DOCUMENTO":"TV1",)"
              R"("CHP_DT_NOVO_BOM_PARA":"10\/04\/2026","CHP_VL_NOVO_VALOR":80,)"
              R"("CHP_CD_FUNCIONARIO_TROCO":7})");

    EXPECT_EQ(TChequeTrocoDao::ConsultaChequePorTrocaValores("TV2").size(), 1u);
    EXPECT_TRUE(TChequeTrocoDao::ConsultaChequePorTrocaValores("TV3").empty());
    EXPECT_TRUE(TChequeTrocoDao::ConsultaChequePorTrocaValores("TV1' or '1'='1").empty());
}

// A change cheque is handed out at most once per till.
TEST_F(ChequeTrocoTest, TheSameChequeTwiceInOneTillIsRefused) {
    std::string estado;
    try {
        conn_.exec("insert into cheque_troco_caixa (ctv_cd_cheque_troco_caixa, ctv_cd_caixa,"
                   " ctv_cd_cheque) values (4, 10, 501)");
    } catch (const db::DatabaseError& e) {
        estado = e.sqlState();
    }
    EXPECT_EQ(estado, "23505");
    EXPECT_NO_THROW(
        conn_.exec("insert into cheque_troco_caixa (ctv_cd_cheque_troco_caixa, ctv_cd_caixa,"
                   " ctv_cd_cheque) values (5, 12, 501)"));
}

}  // namespace
}  // namespace talvery::model::test
