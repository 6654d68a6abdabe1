// The change cheques, value exchanges, stand-alone card receipts and card administrators
// through the running program's cycle: one cycle sends a pending exchange and a card receipt,
// mirrors the cloud's change cheques, and its walk stores an administrator the cloud added,
// through the steps the composition root assigns.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "standin/cloud_standin.hpp"
#include "sync/common/cycle_fixture.hpp"

namespace talvery::sync::test {
namespace {

using standin::Reply;

class TrocasCicloTest : public CycleTest {};

TEST_F(TrocasCicloTest,
       ACycleSendsTheExchangeAndTheCardMirrorsTheChequesAndStoresTheAdministrator) {
    criar();
    // The rows below need the lists' tables and columns before the cycle's connect.
    aplicarListas();
    // Cheque 6 refers to the exchange by 'TV1', so it should travel inside its packet. Change
    // cheques 1 and 2 start with numbers and values that the cloud's list below will contradict.
    conn_.exec(
        "insert into troca_valores (trv_cd_troca_valores, trv_ds_documento, trv_cd_cliente,"
        " trv_cd_funcionario, trv_cd_caixa_funcionario, trv_vl_entrada, trv_vl_saida,"
        " trv_vl_e_cheque, trv_vl_e_dinheiro, trv_vl_e_carta_frete, trv_vl_e_vale,"
        " trv_vl_s_servico, trv_vl_s_cheque_troco, trv_vl_s_vale, trv_vl_s_dinheiro,"
        " trv_fl_status, trv_ts_inclusao, trv_fl_integracaoweb) values (1, 'TV1', 40, 3, 12, 0,"
        " 0, 0, 0, 0, 0, 0, 0, 0, 0, 'I', '2025-05-23 10:00:00', 'N');"
        "insert into cheques (controle, valor, chq_fl_tipo_inclusao, chq_ds_doc_troca_valores)"
        " values (6, 20, 'T', 'TV1');"
        "insert into cartes (controle, valor, movto, car_bl_lancamento_avulso, car_fl_enviado)"
        " values (21, 25, '2025-05-23', true, 'N');"
        "insert into chequesd (controle, cheque, valor) values (1, 'L1', 50), (2, 'L2', 50);");
    standin.routine("TALVERY_PDV", "INCLUIR_TROCA_VALORES",
                    Reply::json(R"({"RET":0,"OBJ":{"trv_cd_troca_valores":900}})"));
    standin.routine("CARTAO", "INCLUIR", Reply::json(R"({"RET":0})"));
    // The cloud lists cheque 2 alone, with a new number and value. Mirroring must therefore both
    // remove cheque 1 and rewrite cheque 2.
    standin.routine("CHEQUE_PAGAR", "CHEQUE_TROCO",
                    Reply::json(R"({"RET":0,"OBJ":[{"chp_cd_cheque_pagar":2,)"
                                R"("chp_ds_numero_cheque":"N2","chp_vl_cheque_pagar":75}]})"));
    // This list gives just an identifier and a hash. The administrator's details come from the
    // item reply registered next, so both are needed for the row to be stored.
    standin.routine("TALVERY_PDV", "ADMINISTRADORA_CONSULTAR",
                    Reply::json(R"({"RET":0,"OBJ":[{"adm_cd_administradora":5,)"
                                R"("adm_ds_md5":"m5"}]})"));
    standin.routine("ADMINISTRADORA", "CONSULTAR_ITEM",
                    Reply::json(R"({"RET":0,"OBJ":{"adm_cd_administradora":5,)"
                                R"("adm_ds_referencia":"07","adm_ds_administradora":"VISA",)"
                                R"("adm_fl_permite_troco":"S","adm_ds_md5":"m5"},)"
                                R"("PROGRAMADO":[{"adp_cd_administradora_programad":1}]})"));

    EXPECT_EQ(umCiclo(), EXIT_SUCCESS);

    EXPECT_FALSE(fim.has_value());
    EXPECT_EQ(scalar("select trv_fl_integracaoweb || trv_cd_idt from troca_valores"), "S900");
    const auto trocas = standin.received("POST", "TALVERY_PDV/INCLUIR_TROCA_VALORES");
    ASSERT_EQ(trocas.size(), 1u);
    // Looks for the array's opening with an object in it, which an empty CHEQUE array would not
    // match.
    EXPECT_NE(trocas[0].body.find(R"("CHEQUE":[{)"), std::string::npos) << trocas[0].body;
    EXPECT_EQ(scalar("select car_fl_enviado from cartes where controle = 21"), "S");
    // Aggregates the whole table, so a leftover cheque 1 would show. The cast to float8 drops
    // trailing zeros, making 75.00 read as 75.
    EXPECT_EQ(scalar("select string_agg(controle || ':' || cheque || ':' || valor::float8, ',')"
                     " from chequesd"),
              "2:N2:75");
    EXPECT_EQ(standin.received("POST", "CHEQUE_PAGAR/CHEQUE_TROCO").at(0).body,
              R"({"CHP_BL_DISPONIVEL_PDV":true})");
    EXPECT_EQ(scalar("select codadm || ' ' || nomadm || ' ' || adm_ds_md5 from administradora"
                     " where idt = 5"),
              "07 VISA m5");
    // The programmed entry is stored under the administrator's code: '07' with sequence 1 gives
    // "07/1".
    EXPECT_EQ(scalar("select string_agg(codadm || '/' || sequen, ',') from subprazoadm"), "07/1");
    const std::string log = logText();
    // A step that was not assigned would log its name followed by "não disponível", so zero
    // matches for each name shows that all five were in place.
    for (const char* passo : {"SincronizarChequeTroco", "EnviarTrocaValores", "IncluirCartoes",
                              "AtualizaBandeiraTef", "administradora_consultar_item"}) {
        EXPECT_EQ(ocorrencias(log, std::string(passo) + " não disponível"), 0u) << passo;
    }
    // The loop has ruled out the "não disponível" line for this name, so its one mention comes
    // from some other line.
    EXPECT_EQ(ocorrencias(log, "AtualizaBandeiraTef"), 1u);
    // No error report may reach the cloud during the cycle; the log is printed if one does.
    EXPECT_EQ(standin.count("POST", "TALVERY_PDV/ERRO_PDV_INCLUIR"), 0u) << log;
}

}  // namespace
}  // namespace talvery::sync::test
