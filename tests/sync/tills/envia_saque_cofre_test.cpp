// The safe withdrawals against the site database and the stand-in: the account configuration
// that allows them, the transfer sent for each, and a document number that is no integer.
#include "sync/tills/envia_saque_cofre.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "standin/cloud_standin.hpp"
#include "sync/common/step_fixture.hpp"

namespace talvery::sync::test {
namespace {

using standin::Reply;

// The two parts given to routine() in SetUp, joined by a slash, are the route the requests are
// counted under.
constexpr std::string_view kRotaTransferencia = "CONTA_MOVIMENTO/TRANSFERENCIA";
const char* const kSemConta =
    "Saque Cofre - Não existe conta configurada para transferência de saque";
const char* const kMaisDeUma =
    "Saque Cofre - Existe mais de uma conta configurada para transferência de saque";

// The cloud accepts by default here; a test that wants a refusal sets the same routine again
// before it sends.
class SaqueCofreTest : public StepTest {
  protected:
    void SetUp() override {
        StepTest::SetUp();
        standin_.routine("CONTA_MOVIMENTO", "TRANSFERENCIA", Reply::json(R"({"RET":0})"));
    }

    // An account; `transfere` and `destino` are SQL.
    void conta(int cd, const std::string& ds, const std::string& transfere = "false",
               const std::string& destino = "null") {
        // The row is put together as SQL text: ds is quoted here, while transfere and destino go
        // in as they are, so "null" becomes a real NULL. The reference is simply the account
        // number as text.
        conn_.exec(
            "insert into conta (con_cd_conta, con_ds_conta, con_ds_referencia,"
            " con_bl_transf_saque, con_cd_conta_dest_saque) values (" +
            std::to_string(cd) + ", '" + ds + "', '" + std::to_string(cd) + "', " + transfere +
            ", " + destino + ")");
    }
    // A withdrawal of 23 May 2025 18:40; the flag is SQL.
    void saque(int cd, const std::string& referencia, const std::string& valor,
               const std::string& flag = "null") {
        // Inside this helper valor is the amount and hides the fixture's query function of the
        // same name, which enviado() below uses.
        conn_.exec(
            "insert into saque_cofre (saq_cd_saque_cofre, saq_ts_saque, saq_ds_ref_saque,"
            " saq_vl_saque, saq_ds_integracaoweb) values (" +
            std::to_string(cd) + ", '2025-05-23 18:40:00', '" + referencia + "', " + valor + ", " +
            flag + ")");
    }
    // A flag that is NULL in the database reads as "<null>", which the tests use for a row never
    // marked.
    std::string enviado(int cd) {
        return valor("select saq_ds_integracaoweb from saque_cofre where saq_cd_saque_cofre = " +
                     std::to_string(cd));
    }
    // The step is built anew and run at once, so a second call depends on what the database and
    // the fixture hold, not on an object kept from the first.
    void enviar() { EnviaSaqueCofre(h_.dmp)(); }
};

struct Configuracao {
    const char* nome;
    // Run as it stands; "select 1" leaves the table of accounts empty.
    const char* contas;  // SQL
    const char* linha;
};

// An account counts only with the transfer flag true and a real destination. In the second case
// account 3 has the flag off, 4 has destination 0 and 5 has a null flag, so none is left and the
// line is the same as with no account at all. In the third both qualify, and the step does not
// choose between them.
const Configuracao kConfiguracoes[] = {
    {"NoAccount", "select 1", kSemConta},
    {"TransfersOffOrNoDestination",
     "insert into conta (con_cd_conta, con_ds_conta, con_ds_referencia, con_bl_transf_saque,"
     " con_cd_conta_dest_saque) values (3, 'Caixa', '3', false, 8), (4, 'Outra', '4', true, 0),"
     " (5, 'Nula', '5', null, 8)",
     kSemConta},
    {"TwoAccounts",
     "insert into conta (con_cd_conta, con_ds_conta, con_ds_referencia, con_bl_transf_saque,"
     " con_cd_conta_dest_saque) values (3, 'Caixa', '3', true, 8), (4, 'Outra', '4', true, 8)",
     kMaisDeUma},
};

class ConfiguracaoTest : public SaqueCofreTest,
                         public ::testing::WithParamInterface<Configuracao> {};

TEST_P(ConfiguracaoTest, WithoutExactlyOneOriginAccountLogsWhyAndSendsNothing) {
    conn_.exec(GetParam().contas);
    // A withdrawal that could go, so only the accounts can stop it.
    saque(1, "123", "10");

    enviar();

    // The full list of messages: the heading and the one reason, nothing else.
    EXPECT_EQ(mensagens(), (std::vector<std::string>{"Envia Saque Cofre", GetParam().linha}));
    EXPECT_EQ(standin_.count("POST", kRotaTransferencia), 0u);
    EXPECT_EQ(enviado(1), "<null>");
}

INSTANTIATE_TEST_SUITE_P(Accounts, ConfiguracaoTest, ::testing::ValuesIn(kConfiguracoes),
                         [](const auto& info) { return std::string(info.param.nome); });

// Of the four withdrawals two go: 1 with a null flag and 4 with 'N'. Number 2 is zero and 3 is
// already marked.
TEST_F(SaqueCofreTest, SendsEachUnsentWithdrawalAboveZeroAsATransferBetweenTheAccounts) {
    conta(3, "Caixa", "true", "8");
    conta(8, "Cofre");
    saque(1, "123", "250.5");
    saque(2, "124", "0");  // nothing withdrawn
    saque(3, "125", "10", "'S'");
    saque(4, "126", "10", "'N'");

    enviar();

    const auto corpos = standin_.received("POST", kRotaTransferencia);
    ASSERT_EQ(corpos.size(), 2u);
    // The order of the two transfers is not assumed, so the body is found by its document number.
    const std::string& primeiro =
        corpos[0].body.find("123") != std::string::npos ? corpos[0].body : corpos[1].body;
    // Compared as raw text, which also fixes the order of the members and that 123 goes as a
    // number, without quotes.
    EXPECT_EQ(
        primeiro,
        R"({"comDsContaMovimento":"Saque: Caixa -> Cofre","comDtContaMovimento":"2025-05-23",)"
        R"("comVlContaMovimento":250.5,"contaOrigem":3,"contaDestino":8,)"
        R"("comDsDocumento":123,"tipoPessoaOrigem":0,"tipoPessoaDestino":0})");
    EXPECT_EQ(enviado(1), "S");
    // The zero withdrawal is passed over, not marked as sent.
    EXPECT_EQ(enviado(2), "<null>");
    EXPECT_EQ(enviado(4), "S");
}

TEST_F(SaqueCofreTest, AMissingDestinationLeavesItsNameEmptyAndARefusalLeavesTheRowUnsent) {
    conta(3, "Caixa", "true", "8");
    saque(1, "123", "10");
    // Takes the place of the acceptance set in SetUp.
    standin_.routine("CONTA_MOVIMENTO", "TRANSFERENCIA",
                     Reply::json(R"({"RET":2,"MEN":"recusado"})"));

    enviar();

    const auto corpos = standin_.received("POST", kRotaTransferencia);
    ASSERT_EQ(corpos.size(), 1u);
    // Account 8 has no row, so nothing follows the arrow but the closing quote. The transfer still
    // goes, with the name missing.
    EXPECT_NE(corpos[0].body.find(R"("comDsContaMovimento":"Saque: Caixa -> ")"), std::string::npos)
        << corpos[0].body;
    EXPECT_EQ(enviado(1), "<null>");
}

// A document number that is no integer, or none, cannot go in the packet: that withdrawal waits
// alone, with one line and one report, and the others go in the same pass.
TEST_F(SaqueCofreTest, ADocumentNumberThatIsNoIntegerWaitsAloneAndTheOthersGo) {
    conta(3, "Caixa", "true", "8");
    conta(8, "Cofre");
    saque(1, "100", "10");
    saque(2, "CX-100", "10");
    saque(3, "101", "10");
    saque(4, "", "10");

    enviar();
    // The second pass shows two things: 1 and 3 are not sent again, and 2 and 4 are not logged or
    // reported again, so the counts are two and not four.
    enviar();

    EXPECT_EQ(enviado(1), "S");
    EXPECT_EQ(enviado(2), "<null>");
    EXPECT_EQ(enviado(3), "S");
    EXPECT_EQ(enviado(4), "<null>");
    const auto corpos = standin_.received("POST", kRotaTransferencia);
    ASSERT_EQ(corpos.size(), 2u);
    // The comma after 100 makes the match exact, so 1000 would not pass. Here the order counts
    // too: 100 goes before 101.
    EXPECT_NE(corpos[0].body.find(R"("comDsDocumento":100,)"), std::string::npos) << corpos[0].body;
    EXPECT_NE(corpos[1].body.find(R"("comDsDocumento":101,)"), std::string::npos) << corpos[1].body;
    EXPECT_EQ(contaLog("Registro não enviado, fica pendente: "), 2u);
    EXPECT_EQ(contaLog("Tabela: saque_cofre chave: 2"), 1u);
    EXPECT_EQ(contaLog("Tabela: saque_cofre chave: 4"), 1u);
    EXPECT_EQ(relatosDeErro(), 2u);
    // A row that cannot be sent must not end the process.
    EXPECT_FALSE(h_.endedWith);
}

}  // namespace
}  // namespace talvery::sync::test
