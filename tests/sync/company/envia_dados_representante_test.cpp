// The representative data upload of the site login against PostgreSQL and the stand-in: what
// goes up and when, the flag set only once the cloud took the data as it was sent, and a refusal
// that leaves it pending for the next login.
#include "sync/company/envia_dados_representante.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "standin/cloud_standin.hpp"
#include "sync/common/step_fixture.hpp"

namespace talvery::sync::test {
namespace {

using standin::Reply;

constexpr std::string_view kRota = "TALVERY_PDV/ATUALIZAR_DADOS_REPRESENTANTE";

class DadosRepresentanteTest : public StepTest {
  protected:
    // The arguments are pasted in as SQL, so texts bring their own quotes and `null` can be given
    // as well: `'Ana'` is a name, `null` is none. There is no `where`, so every row of `empresa`
    // is changed.
    void empresa(const std::string& integrado, const std::string& nome,
                 const std::string& telefone) {
        conn_.exec("update empresa set rep_fl_integrado = " + integrado +
                   ", rep_ds_nome = " + nome + ", rep_ds_telefone = " + telefone);
    }
    // The bodies sent to the upload's route so far; an empty list means nothing went up.
    std::vector<std::string> corpos() const {
        std::vector<std::string> c;
        for (const auto& r : standin_.received("POST", kRota)) c.push_back(r.body);
        return c;
    }
};

struct CasoRepresentante {
    const char* nome;
    const char* integrado;  // as SQL
    const char* representante;
    const char* telefone;
    const char* enviado;  // the packet as it goes (empty texts left out), nullptr when none goes
    // The flag after both runs, with null read as `-`.
    const char* depois;
};

class QuandoVai : public DadosRepresentanteTest,
                  public ::testing::WithParamInterface<CasoRepresentante> {};

// Each case runs the step twice, as two logins would. When data goes up, the first run sets the
// flag to S and the second must send nothing, hence one expected body at most.
TEST_P(QuandoVai, OnlyDataNotYetIntegratedGoesUpAndIsMarkedOnceTaken) {
    const CasoRepresentante& c = GetParam();
    empresa(c.integrado, c.representante, c.telefone);

    EnviaDadosRepresentante(h_.dmp)();
    EnviaDadosRepresentante(h_.dmp)();

    EXPECT_EQ(corpos(),
              c.enviado ? std::vector<std::string>{c.enviado} : std::vector<std::string>{});
    EXPECT_EQ(valor("select coalesce(rep_fl_integrado, '-') from empresa"), c.depois);
}

// A null flag counts as not integrated, so SoTelefoneSemFlag goes up. NadaAEnviar has an empty
// name and a null telephone: with nothing to send, no packet leaves and the flag stays N.
INSTANTIATE_TEST_SUITE_P(
    Casos, QuandoVai,
    ::testing::Values(CasoRepresentante{"NomeETelefone", "'N'", "'Ana'", "'11 5555'",
                                        R"({"UNN_DS_REPRESENTANTE_NOME":"Ana",)"
                                        R"("UNN_DS_REPRESENTANTE_TELEFONE":"11 5555"})",
                                        "S"},
                      CasoRepresentante{"SoTelefoneSemFlag", "null", "null", "'11 5555'",
                                        R"({"UNN_DS_REPRESENTANTE_TELEFONE":"11 5555"})", "S"},
                      CasoRepresentante{"JaIntegrado", "'S'", "'Ana'", "'11 5555'", nullptr, "S"},
                      CasoRepresentante{"NadaAEnviar", "'N'", "''", "null", nullptr, "N"}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST_F(DadosRepresentanteTest, ARefusalLeavesTheDataPendingReportedOnceForTheNextLogin) {
    empresa("'N'", "'Ana'", "''");
    // The replies are served in turn: the first upload is refused with `RET` 1, the second is
    // accepted.
    standin_.routine("TALVERY_PDV", "ATUALIZAR_DADOS_REPRESENTANTE",
                     std::vector<Reply>{Reply::json(R"({"RET":1,"DET":"recusado"})"),
                                        Reply::json(R"({"RET":0,"OBJ":{}})")});

    // A refusal stays inside the step: it neither throws nor ends the process, so the rest of the
    // login can go on.
    EXPECT_NO_THROW(EnviaDadosRepresentante(h_.dmp)());
    EXPECT_EQ(valor("select rep_fl_integrado from empresa"), "N");
    EXPECT_FALSE(h_.endedWith.has_value());
    EXPECT_EQ(contaLog("Registro recusado pela nuvem, fica pendente: "), 1u);
    EXPECT_EQ(relatosDeErro(), 1u);

    // Stands for the next login. The flag is still N, so the same data goes up again, and this
    // time the acceptance sets it to S.
    EnviaDadosRepresentante(h_.dmp)();
    EXPECT_EQ(corpos().size(), 2u);
    EXPECT_EQ(valor("select rep_fl_integrado from empresa"), "S");
}

// The site corrects the telephone while the cloud holds its answer: the flag stays, and the next
// login sends the new telephone, once.
TEST_F(DadosRepresentanteTest, DataChangedOnItsWayGoesUpNextAsItNowStands) {
    empresa("'N'", "'Ana'", "'11 5555'");
    // The hook runs for later replies too; this keeps the change to the first one.
    bool mudou = false;
    standin_.beforeReply([&](const standin::ReceivedRequest&, const Reply&) {
        if (mudou) return;
        mudou = true;
        // A connection of its own plays the site, which writes to the row independently of the
        // step.
        db::Connection outra(params_);
        outra.exec("update empresa set rep_ds_telefone = '11 6666'");
    });

    // The cloud accepts this packet, but it holds 11 5555 while the row now says 11 6666. Setting
    // the flag here would keep the new number from ever going up, so it stays N.
    EnviaDadosRepresentante(h_.dmp)();
    EXPECT_EQ(valor("select rep_fl_integrado from empresa"), "N");
    EXPECT_EQ(contaLog("Registro alterado durante o envio; fica pendente: "), 1u);
    // The first of these two runs sends 11 6666 and sets the flag; the second finds S and sends
    // nothing, which leaves two packets in all.
    EnviaDadosRepresentante(h_.dmp)();
    EnviaDadosRepresentante(h_.dmp)();

    // The order matters: the old telephone first, then the corrected one, each exactly once.
    EXPECT_EQ(corpos(),
              (std::vector<std::string>{R"({"UNN_DS_REPRESENTANTE_NOME":"Ana",)"
                                        R"("UNN_DS_REPRESENTANTE_TELEFONE":"11 5555"})",
                                        R"({"UNN_DS_REPRESENTANTE_NOME":"Ana",)"
                                        R"("UNN_DS_REPRESENTANTE_TELEFONE":"11 6666"})"}));
    EXPECT_EQ(valor("select rep_fl_integrado from empresa"), "S");
}

}  // namespace
}  // namespace talvery::sync::test
