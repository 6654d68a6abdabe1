// The loans and vouchers through the running program's cycle: a loan, an employee voucher and
// a customer voucher uploaded and the cloud's list reconciled, and a refused list that leaves
// every local voucher in place while the cycle goes on.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "service/dm_principal.hpp"
#include "standin/cloud_standin.hpp"
#include "sync/common/cycle_fixture.hpp"

namespace talvery::sync::test {
namespace {

using standin::Reply;

class ValesCycleTest : public CycleTest {
  protected:
    // An open, registered till 01/1 of 23 May 2025 with a loan, an employee voucher and a
    // customer voucher waiting, and two vouchers the cloud already knows (81 and 80).
    void SetUp() override {
        CycleTest::SetUp();
        aplicarListas();
        conn_.exec(
            "insert into pdv (idt, codpdv) values (31, '01');"
            "insert into funcionarios (idt, matr) values (70, '700');"
            "insert into fechacaixa (cai_cd_caixa, dtmov, turno, codpdv, idt, fechado,"
            " integracaoweb, matricula, cai_ts_abertura) values"
            " (1, '2025-05-23', '1', '01', 601, 'N', 'N', '700', '2025-05-23 06:00:00');"
            "insert into financeiro (codi, valor, movto, turno, pdv, matricula, not_fl_tipo,"
            " not_fl_enviado) values (1, 150, '2025-05-23', '1', '01', '700', 'E', 'N');"
            "insert into vale_funcionario (vlf_codigo, vlf_numero, vlf_funcionario,"
            " vlf_funcionario_gerador, vlf_data, vlf_valor, vlf_descricao, vlf_pdv, vlf_turno,"
            " vlf_integracaoweb) values"
            " (1, 11, '700', '700', '2025-05-23', 30, 'Adiantamento', '01', '1', 'N');"
            "insert into creditoscliente (numero_vale, valor, val_fl_tipo, integracaoweb,"
            " val_cd_sequencia, val_cd_unidade_negocio, movtogerado, turnogerado, pdvgerado,"
            " funcgerado) values"
            " (9007199254740993, 25.5, 'P', 'N', 3, 1, '2025-05-23', '1', '01', '700');"
            "insert into creditoscliente (val_cd_vale, numero_vale, valor, val_fl_tipo,"
            " integracaoweb, val_cd_sequencia, val_cd_unidade_negocio) values"
            " (81, 201, 10, 'P', 'S', 4, 1), (80, 200, 10, 'P', 'S', 5, 1)");
        criar();
        standin.routine("NOTA", "INCLUIR_PDV", Reply::json(R"({"RET":0})"));
        standin.routine("TALVERY_PDV", "INCLUIR_VALE_FUNCIONARIO", Reply::json(R"({"RET":0})"));
        standin.routine("TALVERY_PDV", "INCLUIR_VALE",
                        Reply::json(R"({"RET":0,"VAL_CD_VALE":57})"));
    }

    std::string vales() {
        return scalar(
            "select string_agg(numero_vale || ':' || coalesce(val_cd_vale, 0) || integracaoweb,"
            " ',' order by numero_vale) from creditoscliente");
    }
};

TEST_F(ValesCycleTest, UploadsTheLoanAndBothVouchersAndReconcilesTheCloudList) {
    standin.routine(
        "VALE", "CONSULTAR_GERADO",
        Reply::json(R"({"RET":0,"OBJ":[)"
                    R"({"val_cd_vale":57,"val_vl_vale":25.5,"val_fl_tipo":"P",)"
                    R"("val_cd_unidade_negocio":1,"val_cd_sequencia":3,"numero":9007199254740993},)"
                    R"({"val_cd_vale":81,"val_vl_vale":10,"val_fl_tipo":"P",)"
                    R"("val_cd_unidade_negocio":1,"val_cd_sequencia":4,"numero":201},)"
                    R"({"val_cd_vale":90,"val_vl_vale":40,"val_fl_tipo":"P",)"
                    R"("val_cd_unidade_negocio":2,"val_cd_sequencia":1,"numero":700}]})"));

    EXPECT_EQ(umCiclo(), EXIT_SUCCESS);

    EXPECT_FALSE(fim.has_value());
    EXPECT_EQ(scalar("select not_fl_enviado from financeiro"), "S");
    EXPECT_EQ(scalar("select vlf_integracaoweb from vale_funcionario"), "S");
    // Sent and confirmed with its identifier, the other unit's one in, the one gone removed.
    EXPECT_EQ(vales(), "201:81S,700:90S,9007199254740993:57S");
    ASSERT_EQ(standin.count("POST", "TALVERY_PDV/INCLUIR_VALE"), 1u);
    EXPECT_NE(standin.received("POST", "TALVERY_PDV/INCLUIR_VALE")[0].body.find(
                  R"("VAL_CD_REFERENCIA":9007199254740993,)"),
              std::string::npos);
    const std::string log = logText();
    for (const char* passo : {"IncluirEmprestimo", "IncluirValeFuncionario", "IncluirVale"}) {
        EXPECT_EQ(ocorrencias(log, std::string(passo) + " não disponível"), 0u) << passo;
    }
}

// The site's voucher not yet confirmed, and the cloud listing it under its number, sequence
// and unit with no type: the same voucher, which takes the cloud's identifier; no second row,
// no record left out, no report but the refusal of its upload.
TEST_F(ValesCycleTest, AListedVoucherWithoutItsTypeUnderTheSiteVouchersKeyTakesItsIdentifier) {
    standin.routine("TALVERY_PDV", "INCLUIR_VALE", Reply::json(R"({"RET":2})"));
    standin.routine(
        "VALE", "CONSULTAR_GERADO",
        Reply::json(R"({"RET":0,"OBJ":[)"
                    R"({"val_cd_vale":57,"val_vl_vale":25.5,"val_fl_tipo":null,)"
                    R"("val_cd_unidade_negocio":1,"val_cd_sequencia":3,"numero":9007199254740993},)"
                    R"({"val_cd_vale":81,"val_vl_vale":10,"val_fl_tipo":"P",)"
                    R"("val_cd_unidade_negocio":1,"val_cd_sequencia":4,"numero":201}]})"));

    EXPECT_EQ(umCiclo(), EXIT_SUCCESS);

    EXPECT_FALSE(fim.has_value());
    EXPECT_EQ(vales(), "201:81S,9007199254740993:57N");
    EXPECT_EQ(
        scalar("select val_fl_tipo from creditoscliente where numero_vale = 9007199254740993"),
        "P");
    // The one report is the voucher's refusal, told once as any refused row is.
    EXPECT_EQ(standin.count("POST", "TALVERY_PDV/" + std::string(service::kFuncaoErro)), 1u);
    EXPECT_EQ(ocorrencias(logText(),
                          "Registro recusado pela nuvem, fica pendente: Retorno: 2."
                          " Tabela: creditoscliente chave: 1"),
              1u);
    EXPECT_EQ(ocorrencias(logText(), "deixado de fora"), 0u) << logText();
}

TEST_F(ValesCycleTest, ARefusedListDeletesNoVoucherAndTheCycleGoesOn) {
    standin.routine("VALE", "CONSULTAR_GERADO", Reply::json(R"({"RET":2})"));

    EXPECT_EQ(umCiclo(), EXIT_SUCCESS);

    EXPECT_FALSE(fim.has_value());
    EXPECT_EQ(vales(), "200:80S,201:81S,9007199254740993:57S");
    const std::string log = logText();
    EXPECT_EQ(ocorrencias(log, "a lista da nuvem não chegou"), 1u) << log;
    // The steps after it ran.
    EXPECT_GE(ocorrencias(log, "Fechamento de Caixa"), 1u);
}

}  // namespace
}  // namespace talvery::sync::test
