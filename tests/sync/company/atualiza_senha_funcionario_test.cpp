// The password upload against PostgreSQL and the stand-in: which employees go up, what the cloud
// receives, that a row is marked sent only once accepted, and that no log line holds a password.
#include "sync/company/atualiza_senha_funcionario.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "standin/cloud_standin.hpp"
#include "sync/common/step_fixture.hpp"

namespace talvery::sync::test {
namespace {

using standin::Reply;

constexpr const char* kRota = "TALVERY_PDV/ATUALIZA_SENHA_FUNCIONARIO";

// Employees 5 and 9 active with a pending password; 6 with INATIVO null, 7 inactive, 8 already
// sent.
constexpr const char* kFuncionarios =
    "insert into funcionarios (idt, nome, senha, inativo, fun_ds_integracaoweb, "
    "fun_dt_expira_senha) values (5, 'Ana', 'senha5ab', 'N', 'N', '2026-05-01'), "
    "(6, 'Bia', 'senha6ab', null, 'N', null), (7, 'Caio', 'senha7ab', 'S', 'N', null), "
    "(8, 'Davi', 'senha8ab', 'N', 'S', null), (9, 'Eva', 'senha9ab', 'N', 'N', null)";
constexpr const char* kEnviados =
    "select string_agg(idt || fun_ds_integracaoweb, ',' order by idt) from funcionarios";

class SenhaFuncionario : public StepTest {
  protected:
    void SetUp() override {
        StepTest::SetUp();
        conn_.exec(kFuncionarios);
    }
    // The step run to its end; false when it (or the end of the process) stopped it.
    bool executou() {
        try {
            AtualizaSenhaFuncionario(h_.dmp)();
        } catch (...) {
            return false;
        }
        return true;
    }
    std::size_t senhasNoLog() const {
        std::size_t n = 0;
        for (const char* s : {"senha5ab", "senha6ab", "senha7ab", "senha8ab", "senha9ab"}) {
            n += contaLog(s);
        }
        return n;
    }
};

TEST_F(SenhaFuncionario, SendsEachActivePendingEmployeeAndMarksOnlyTheAcceptedOnes) {
    // Accepts employee 9 only.
    standin_.routine(
        "TALVERY_PDV", "ATUALIZA_SENHA_FUNCIONARIO", [](const standin::ReceivedRequest& r) {
            return Reply::json(r.body.find(R"("FUP_CD_FUNCIONARIO":9)") != std::string::npos
                                   ? R"({"RET":0})"
                                   : R"({"RET":2})");
        });

    EXPECT_TRUE(executou());

    std::vector<std::string> corpos;
    for (const auto& r : standin_.received("POST", kRota)) corpos.push_back(r.body);
    std::sort(corpos.begin(), corpos.end());
    EXPECT_EQ(corpos,
              (std::vector<std::string>{R"({"FUP_CD_FUNCIONARIO":5,"FUP_DS_SENHA":"senha5ab",)"
                                        R"("FUN_DT_EXPIRA_SENHA":"01\/05\/2026"})",
                                        R"({"FUP_CD_FUNCIONARIO":9,"FUP_DS_SENHA":"senha9ab"})"}));
    EXPECT_EQ(valor(kEnviados), "5N,6N,7N,8S,9S");
    EXPECT_EQ(contaLog("Atualiza senha Funcionário"), 1u);
    EXPECT_EQ(senhasNoLog(), 0u) << h_.logText();
    // The packets are in the log, their password masked.
    EXPECT_EQ(contaLog(R"("FUP_DS_SENHA":"*****")"), 2u) << h_.logText();
    // The password the cloud refused waits alone, logged and reported once.
    EXPECT_EQ(contaLog("Registro recusado pela nuvem, fica pendente: "), 1u);
    EXPECT_EQ(contaLog("Tabela: funcionarios chave: 5"), 1u);
    EXPECT_EQ(relatosDeErro(), 1u);
}

// An employee the cloud never numbered has no password there to change: it does not go up,
// pass after pass, and the others do.
TEST_F(SenhaFuncionario, AnEmployeeTheCloudNeverNumberedDoesNotGoUp) {
    conn_.exec(
        "insert into funcionarios (idt, nome, senha, inativo, fun_ds_integracaoweb) values "
        "(null, 'Gil', 'senhaGil', 'N', 'N')");
    standin_.routine("TALVERY_PDV", "ATUALIZA_SENHA_FUNCIONARIO", Reply::json(R"({"RET":0})"));

    EXPECT_TRUE(executou());
    EXPECT_TRUE(executou());

    EXPECT_EQ(standin_.count("POST", kRota), 2u);
    EXPECT_EQ(contaLog("senhaGil"), 0u);
    EXPECT_EQ(valor("select fun_ds_integracaoweb from funcionarios where nome = 'Gil'"), "N");
    EXPECT_EQ(valor(kEnviados), "5S,6N,7N,8S,9S");
    EXPECT_EQ(relatosDeErro(), 0u);
}

// A reply that is not an acceptance marks nothing, whatever else it does to the cycle.
class SenhaNaoAceita : public SenhaFuncionario, public ::testing::WithParamInterface<CasoRecusa> {};

TEST_P(SenhaNaoAceita, LeavesThePasswordPending) {
    standin_.routine("TALVERY_PDV", "ATUALIZA_SENHA_FUNCIONARIO", GetParam().resposta);

    EXPECT_EQ(executou(), !GetParam().terminaNoMotor);

    EXPECT_EQ(valor(kEnviados), "5N,6N,7N,8S,9N");
    EXPECT_EQ(senhasNoLog(), 0u) << h_.logText();
}

INSTANTIATE_TEST_SUITE_P(Casos, SenhaNaoAceita, ::testing::ValuesIn(casosDeRecusa()), nomeDaRecusa);

}  // namespace
}  // namespace talvery::sync::test
