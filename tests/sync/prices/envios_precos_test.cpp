// The price-change and TEF-brand uploads against PostgreSQL and the stand-in, side by side: a row
// that cannot go up (its packet does not build, or the cloud refuses it) waits alone while the
// next one goes; a brand changed on its way goes up next as it now stands, once; a refused
// confirmation leaves every change it named unconfirmed.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "json/json.hpp"
#include "service/data_modules/dm_web.hpp"
#include "standin/cloud_standin.hpp"
#include "sync/common/step_fixture.hpp"
#include "sync/prices/atualiza_bandeira_tef.hpp"
#include "sync/prices/enviar_troca_de_precos.hpp"
#include "sync/prices/inlcuir_altera_preco.hpp"

namespace talvery::sync::test {
namespace {

using standin::Reply;

// Days since 30/12/1899 with the time as a fraction: 46122 is the date and .5 is noon. The changes
// dated 11/04/2026 below are therefore still ahead of this clock.
constexpr double kAgora = 46122.5;  // 10/04/2026 12:00
// The two prefixes tell the causes apart: this one is expected where no packet could be built, the
// next where the packet went up and the cloud answered with an error. The key of the row is
// checked separately.
constexpr const char* kNaoEnviado = "Registro não enviado, fica pendente: ";
constexpr const char* kRecusado = "Registro recusado pela nuvem, fica pendente: ";

// Products 17 and 18 exist before any test so that the scheduled changes below, which hold only
// the local codes 00017 and 00018, have a product behind them.
class EnviosPrecos : public WebStepTest {
  protected:
    void SetUp() override {
        WebStepTest::SetUp();
        conn_.exec(
            "insert into produtos (idt, codpro, valvenda, nompro) values"
            " (17, '00017', 5, 'GASOLINA'), (18, '00018', 6, 'ETANOL')");
    }
};

// ---- a row that cannot go up ----

struct CasoSozinho {
    const char* nome;
    const char* dados;
    std::function<void(standin::CloudStandin&)> cloud;  // the stand-in's answers
    // Builds the step from the data module. The test calls it once for each run, so no run depends
    // on a step object kept from the one before.
    std::function<Step(service::Tdmp&)> passo;
    const char* estado;  // every row's state, SQL
    const char* esperado;
    const char* linha;  // the row's one line
    const char* chave;  // ... and how it names the row
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of CasoSozinho. Without it a failure would print the bytes of the struct instead of the case's
// name.
void PrintTo(const CasoSozinho& c, std::ostream* os) { *os << c.nome; }

// WithParamInterface is mixed in, and not TestWithParam, because EnviosPrecos already derives from
// the GoogleTest base through WebStepTest.
class RegistroSozinho : public EnviosPrecos, public ::testing::WithParamInterface<CasoSozinho> {};

TEST_P(RegistroSozinho, WaitsAloneWithOneLineAndOneReportWhileTheNextRowGoes) {
    const CasoSozinho& c = GetParam();
    conn_.exec(c.dados);
    if (c.cloud) c.cloud(standin_);

    // Two full runs on purpose. The row that cannot go is still waiting at the second one, and the
    // counts of one below hold only if that run adds neither a line nor a report.
    c.passo(h_.dmp)();
    c.passo(h_.dmp)();

    EXPECT_EQ(valor(c.estado), c.esperado);
    EXPECT_EQ(contaLog(c.linha), 1u) << h_.logText();
    EXPECT_EQ(contaLog(c.chave), 1u) << h_.logText();
    // One report for the row over both runs, and the check after it requires that the failure did
    // not end the process.
    EXPECT_EQ(relatosDeErro(), 1u);
    EXPECT_FALSE(h_.endedWith);
}

// Both adapters give the steps the one signature that CasoSozinho::passo takes. This one also
// fixes the clock, so the result does not depend on the day the test runs.
Step trocas(service::Tdmp& dmp) {
    return EnviarTrocaDePrecos(dmp, [] { return kAgora; });
}
Step bandeiras(service::Tdmp& dmp) { return AtualizaBandeiraTef(dmp); }

// In each case the bad row comes first, so the second can only go if the step carries on after a
// failure. For the price changes "1:-,2:1" means that change 1 still has no cloud identifier and
// change 2 received 1; 'infinity' is a valid PostgreSQL date but no calendar day. For the brands
// "10S,12N" means that 10 is still marked to send and 12 is done.
INSTANTIATE_TEST_SUITE_P(
    Envios, RegistroSozinho,
    ::testing::Values(
        // A date no header can carry: its group waits, the next group goes.
        CasoSozinho{"TrocaNumaDataQueNaoExiste",
                    "insert into preco_programado (controle, data_prevista, hora_prevista, codpro,"
                    " preco_previsto, tipo_previsao, turno, situ) values"
                    " (1, 'infinity', '08:30', '00017', 5.5, 'A', null, 'N'),"
                    " (2, '2026-04-11', '08:30', '00018', 6.5, 'A', null, 'N')",
                    nullptr, trocas,
                    "select string_agg(controle || ':' || coalesce(idt::text, '-'), ',' order by "
                    "controle) from preco_programado",
                    "1:-,2:1", kNaoEnviado, "Tabela: preco_programado chave: 1"},
        CasoSozinho{"BandeiraRecusada",
                    "insert into administradora (idt, codadm, nomadm, bandeira_tef,"
                    " bandeira_tef_configurada) values (10, '01', 'VISA', 'VISA', 'S'),"
                    " (12, '02', 'ELO', 'ELO', 'S')",
                    [](standin::CloudStandin& nuvem) {
                        nuvem.routine("ADMINISTRADORA", "CONFIGURAR_BANDEIRA_TEF",
                                      [](const standin::ReceivedRequest& r) {
                                          // The answer depends on the body: administrator 10 is
                                          // refused and any other accepted. The comma closing the
                                          // searched text keeps an identifier such as 100 from
                                          // matching.
                                          return Reply::json(
                                              r.body.find(R"("ADM_CD_ADMINISTRADORA":10,)") !=
                                                      std::string::npos
                                                  ? R"({"RET":1,"MEN":"bandeira desconhecida"})"
                                                  : R"({"RET":0})");
                                      });
                    },
                    bandeiras,
                    "select string_agg(idt || bandeira_tef_configurada, ',' order by idt) from "
                    "administradora",
                    "10S,12N", kRecusado, "Tabela: administradora chave: 10"}),
    [](const auto& info) { return std::string(info.param.nome); });

// ---- a brand changed on its way ----

TEST_F(EnviosPrecos, ABrandChangedOnItsWayGoesUpNextAsItNowStandsOnce) {
    conn_.exec(
        "insert into administradora (idt, codadm, nomadm, bandeira_tef, bandeira_tef_configurada)"
        " values (10, '01', 'VISA', 'VISA', 'S')");
    standin_.routine("ADMINISTRADORA", "CONFIGURAR_BANDEIRA_TEF", Reply::json(R"({"RET":0})"));
    bool mudou = false;
    // The hook runs once the request has arrived and before its answer leaves, so the row changes
    // after its packet was built and before the step can record the result. The flag limits this
    // to the first upload; otherwise the second would be disturbed as well.
    standin_.beforeReply([&](const standin::ReceivedRequest& r, const Reply&) {
        if (mudou || r.path != "ADMINISTRADORA/CONFIGURAR_BANDEIRA_TEF") return;
        mudou = true;
        // A connection of its own, so the update is committed apart from whatever the step is
        // doing on its connection, as a change made by another program would be.
        db::Connection outra(params_);
        outra.exec("update administradora set bandeira_tef = 'VISA ELECTRON' where idt = 10");
    });

    // The cloud accepts "VISA", but the row now holds "VISA ELECTRON". Marking it sent would lose
    // the new brand, so it stays 'S' and the log says why.
    AtualizaBandeiraTef(h_.dmp)();
    EXPECT_EQ(valor("select bandeira_tef_configurada from administradora"), "S");
    EXPECT_EQ(contaLog("Registro alterado durante o envio; fica pendente: "), 1u);

    // The second run sends the new brand and sets the mark to 'N'; the third finds nothing marked.
    // That is why two bodies are expected from three runs.
    AtualizaBandeiraTef(h_.dmp)();
    AtualizaBandeiraTef(h_.dmp)();

    const auto corpos = standin_.received("POST", "ADMINISTRADORA/CONFIGURAR_BANDEIRA_TEF");
    ASSERT_EQ(corpos.size(), 2u);
    EXPECT_EQ(json::parse(corpos[0].body).find("ADM_DS_BANDEIRA_TEF")->text(), "VISA");
    EXPECT_EQ(json::parse(corpos[1].body).find("ADM_DS_BANDEIRA_TEF")->text(), "VISA ELECTRON");
    EXPECT_EQ(valor("select bandeira_tef_configurada || bandeira_tef from administradora"),
              "NVISA ELECTRON");
}

// ---- the confirmation, one packet for several changes ----

// The cloud refuses the packet that named changes 12 and 15: each of their rows waits, logged
// and reported once, and the next run names them again.
TEST_F(EnviosPrecos, ARefusedConfirmationLeavesEveryRowItNamedUnconfirmed) {
    // Three rows carried out and not yet confirmed, under two cloud identifiers: rows 1 and 2
    // share change 15, row 3 is change 12.
    conn_.exec(
        "insert into preco_programado (controle, data_prevista, hora_prevista, codpro,"
        " preco_previsto, tipo_previsao, situ, idt, vintoraweb) values"
        " (1, '2026-04-11', '08:30', '00017', 5.5, 'A', 'S', 15, 'N'),"
        " (2, '2026-04-11', '08:30', '00018', 6.5, 'A', 'S', 15, 'N'),"
        " (3, '2026-04-11', '08:30', '00017', 5.5, 'A', 'S', 12, 'N')");
    // The answers are given in turn: the first confirmation is refused and the second accepted.
    standin_.routine("TALVERY_PDV", "ATUALIZA_ALTERA_PRECO",
                     std::vector<Reply>{Reply::json(R"({"RET":1,"MEN":"fora do prazo"})"),
                                        Reply::json(R"({"RET":0})")});
    // With an empty schedule the download half of the step brings no rows, so what happens to the
    // three rows comes from the confirmation.
    standin_.routine("TALVERY_PDV", "ALTERA_PRECO_CONSULTAR", Reply::json(R"({"RET":0,"OBJ":[]})"));

    InlcuirAlteraPreco(h_.dmp, web_->jcdsAlteraPreco)();
    EXPECT_EQ(valor("select string_agg(controle || vintoraweb, ',' order by controle) from "
                    "preco_programado"),
              "1N,2N,3N");
    // Counted by row and not by packet or change: one refused packet naming two changes gives
    // three lines and three reports.
    EXPECT_EQ(contaLog(kRecusado), 3u);
    EXPECT_EQ(relatosDeErro(), 3u);

    InlcuirAlteraPreco(h_.dmp, web_->jcdsAlteraPreco)();
    const auto corpos = standin_.received("POST", "TALVERY_PDV/ATUALIZA_ALTERA_PRECO");
    ASSERT_EQ(corpos.size(), 2u);
    // Each identifier appears once and in ascending order, although 15 stands on two rows and was
    // inserted first. The second body is equal because the refusal marked nothing.
    EXPECT_EQ(corpos[0].body, R"({"ALTERACAO":"12,15"})");
    EXPECT_EQ(corpos[1].body, R"({"ALTERACAO":"12,15"})");
    EXPECT_EQ(valor("select string_agg(controle || vintoraweb, ',' order by controle) from "
                    "preco_programado"),
              "1S,2S,3S");
}

}  // namespace
}  // namespace talvery::sync::test
