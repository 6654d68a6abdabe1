// The value exchanges (TTrocaValoresDao) against troca_valores as the script lists build it: the
// read by document, the JSON form and the table's checks.
#include <gtest/gtest.h>

#include <string>

#include "json/json.hpp"
#include "model/tills/troca_valores_dao.hpp"
#include "platform/database/errors.hpp"
#include "support/case_name.hpp"
#include "tills_database.hpp"

namespace talvery::model::test {
namespace {

class TrocaValoresTest : public TillsDatabaseTest {
  protected:
    // An exchange that took 150 in (100 by cheque, 50 in cash) and paid 150 out (130 in change
    // cheques, 20 in cash); `flag` and `cancelamento` are SQL, `null` leaving the defaults.
    void troca(int key, const std::string& documento, const std::string& flag,
               const std::string& status = "I", const std::string& cancelamento = "null") {
        conn_.exec(
            "insert into troca_valores (trv_cd_troca_valores, trv_ds_documento, trv_cd_cliente,"
            " trv_cd_funcionario, trv_cd_caixa_funcionario, trv_vl_entrada, trv_vl_saida,"
            " trv_vl_e_cheque, trv_vl_e_dinheiro, trv_vl_e_carta_frete, trv_vl_e_vale,"
            " trv_vl_s_servico, trv_vl_s_cheque_troco, trv_vl_s_vale, trv_vl_s_dinheiro,"
            " trv_fl_status, trv_ts_inclusao, trv_ts_cancelamento" +
            std::string(flag == "null" ? "" : ", trv_fl_integracaoweb") + ") values (" +
            std::to_string(key) + ", '" + documento +
            "', 40, 3, 12, 150, 150, 100, 50, 0, 0, 0, 130, 0, 20, '" + status +
            "', '2026-03-05 10:15:30.123456', " + cancelamento +
            (flag == "null" ? "" : ", " + flag) + ")");
    }
};

TEST_F(TrocaValoresTest, ReadDocumentoFindsTheExchangeOrGivesDefaults) {
    troca(1, "TV0001", "'S'");
    troca(2, "TV0002", "'N'", "C", "'2026-03-05 11:00:00'");

    const auto enviada = TTrocaValoresDao::ReadDocumento("TV0001");
    EXPECT_EQ(enviada->trv_cd_troca_valores, 1);
    EXPECT_EQ(enviada->trv_fl_integracaoweb, "S");
    const auto cancelada = TTrocaValoresDao::ReadDocumento("TV0002");
    EXPECT_EQ(cancelada->trv_cd_troca_valores, 2);
    EXPECT_EQ(cancelada->trv_fl_status, "C");
    EXPECT_FALSE(cancelada->trv_ts_cancelamento.isZero());

    // A document that merely resembles one, or a quote, finds nothing.
    for (const char* documento : {"TV00", "tv0001", "TV0001' or '1'='1", ""}) {
        SCOPED_TRACE(documento);
        const auto nenhuma = TTrocaValoresDao::ReadDocumento(documento);
        EXPECT_EQ(nenhuma->trv_cd_troca_valores, 0);
        EXPECT_EQ(nenhuma->trv_fl_integracaoweb, "");
        EXPECT_EQ(nenhuma->trv_ds_documento, "");
    }
}

// Upper-case keys in declaration order; every amount written, zero included; no cancellation,
// cloud identifier, till or note while they are empty; the customer's reference is never stored.
TEST_F(TrocaValoresTest, TheJsonFormOfAReadExchange) {
    troca(7, "TV0007", "'N'");
    const auto lida = TTrocaValoresDao::ReadDocumento("TV0007");
    EXPECT_EQ(lida->cli_ds_referencia, "");
    EXPECT_EQ(json::write(lida->AsJsonObject()),
              R"({"TRV_CD_TROCA_VALORES":7,"TRV_DS_DOCUMENTO":"TV0007","TRV_CD_CLIENTE":40,)"
              R"("TRV_CD_FUNCIONARIO":3,"TRV_CD_CAIXA_FUNCIONARIO":12,"TRV_VL_ENTRADA":150,)"
              R"("TRV_VL_SAIDA":150,"TRV_VL_E_CHEQUE":100,"TRV_VL_E_DINHEIRO":50,)"
              R"("TRV_VL_E_CARTA_FRETE":0,"TRV_VL_E_VALE":0,"TRV_VL_S_SERVICO":0,)"
              R"("TRV_VL_S_CHEQUE_TROCO":130,"TRV_VL_S_VALE":0,"TRV_VL_S_DINHEIRO":20,)"
              R"("TRV_FL_STATUS":"I","TRV_TS_INCLUSAO":"05\/03\/2026 10:15:30",)"
              R"("TRV_FL_INTEGRACAOWEB":"N","TRV_VL_E_CARTAO":0,"TRV_VL_E_TEF":0,)"
              R"("TRV_VL_S_TAXA":0,"TRV_VL_E_TRANSFERENCIA_BANCARIA":0,)"
              R"("TRV_VL_S_TRANSFERENCIA_BANCARIA":0})");
}

struct RecusaCase {
    const char* name;
    const char* valores;  // the amounts of the insert below, in its column order
    const char* documento;
    const char* sqlState;  // empty: the row is stored
};

void PrintTo(const RecusaCase& c, std::ostream* os) { *os << c.name; }

class TrocaValoresRecusada : public TrocaValoresTest,
                             public ::testing::WithParamInterface<RecusaCase> {};

// The table refuses an exchange whose means do not add up to its totals, and a document number
// that already names an exchange, so that a document always finds one exchange.
TEST_P(TrocaValoresRecusada, TheTableHoldsItsInvariants) {
    troca(1, "TV0001", "'S'");
    const auto& c = GetParam();
    const std::string insert =
        "insert into troca_valores (trv_cd_troca_valores, trv_ds_documento, trv_cd_cliente,"
        " trv_cd_funcionario, trv_cd_caixa_funcionario, trv_vl_entrada, trv_vl_saida,"
        " trv_vl_e_cheque,"
        " trv_vl_e_dinheiro, trv_vl_e_carta_frete, trv_vl_e_vale, trv_vl_e_cartao, trv_vl_e_tef,"
        " trv_vl_e_transferencia_bancaria, trv_vl_s_servico, trv_vl_s_cheque_troco,"
        " trv_vl_s_vale, trv_vl_s_dinheiro, trv_vl_s_taxa, trv_vl_s_transferencia_bancaria,"
        " trv_fl_status, trv_ts_inclusao) values (2, '" +
        std::string(c.documento) + "', 40, 3, 12, " + c.valores + ", 'I', now())";
    std::string estado;
    try {
        conn_.exec(insert);
    } catch (const db::DatabaseError& e) {
        estado = e.sqlState();
    }
    EXPECT_EQ(estado, c.sqlState);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, TrocaValoresRecusada,
    ::testing::Values(
        // entrada, saida; e_: cheque, dinheiro, carta, vale, cartao, tef, transferencia;
        // s_: servico, cheque_troco, vale, dinheiro, taxa, transferencia
        RecusaCase{"EveryMeansAddsUp", "70, 70, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 20, 10",
                   "TV0002", ""},
        RecusaCase{"ACentMissingFromTheTakings",
                   "70, 70, 10, 10, 10, 10, 10, 10, 9.99, 10, 10, 10, 10, 20, 10", "TV0002",
                   "23514"},
        RecusaCase{"ATotalTakenInBelowItsMeans",
                   "60, 70, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 20, 10", "TV0002",
                   "23514"},
        RecusaCase{"ATotalPaidOutBelowItsMeans",
                   "70, 50, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 20, 10", "TV0002",
                   "23514"},
        RecusaCase{"ADocumentAlreadyTaken",
                   "70, 70, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 20, 10", "TV0001",
                   "23505"},
        RecusaCase{"ADocumentLongerThanTwenty",
                   "70, 70, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 20, 10",
                   "TV000000000000000000X", "22001"}),
    talvery::test::caseName<RecusaCase>);

}  // namespace
}  // namespace talvery::model::test
