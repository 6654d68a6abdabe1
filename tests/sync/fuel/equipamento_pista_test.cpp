// The forecourt equipment uploads against PostgreSQL and the stand-in: what each upload sends,
// that a row is confirmed only once the cloud accepted it, and the registrations of new
// concentrators and tank gauges.
#include "sync/fuel/equipamento_pista.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "json/json.hpp"
#include "service/data_modules/dm_web.hpp"
#include "service/process_end.hpp"
#include "sync/common/step_fixture.hpp"
#include "sync/fuel/sementes_pista.hpp"

namespace talvery::sync::test {
namespace {

using standin::Fault;
using standin::Reply;

// A reply that confirms the row it answers. RET 0 is acceptance, while the RET 2 of the Recusada
// case leaves its row pending.
constexpr const char* kAceite = R"({"RET":0})";

// The uploads a test does not script otherwise are accepted.
constexpr const char* kFuncoesAceitas[] = {"INCLUIR_AFERICAO", "ALTERAR_CONCENTRADOR",
                                           "ALTERAR_MEDIDOR_TANQUE",
                                           "INCLUIR_NOTIFICACAO_FALHA_INTEGRACAO_BOMBA"};

// 06/04/2026 08:30:00 in days since 30/12/1899.
constexpr double kDia = 46118.0 + 8.5 / 24.0;

// Gives each upload test the accepted replies it does not script itself and a web data module tied
// to the harness's connection. Registration routines such as INCLUIR_CONCENTRADOR are not among
// the defaults, so a test that registers equipment scripts them itself.
class EquipmentTest : public StepTest {
  protected:
    void SetUp() override {
        StepTest::SetUp();
        // The module takes the address of a connection inside h_, so it is built only after the
        // base SetUp. As a member of the derived fixture it is also destroyed before the base's
        // h_, which keeps that pointer valid for the module's whole life.
        web_.emplace(&h_.dmp.JsonConnection1,
                     [this](const std::string& t) { h_.dmp.logErroRetorno(t); });
        // A test scripts the same routine again when it needs another reply, and its own script
        // has to win over this one: EveryUpload refuses INCLUIR_AFERICAO, for example, after this
        // loop has accepted it.
        for (const char* funcao : kFuncoesAceitas) {
            standin_.routine("TALVERY_PDV", funcao, Reply::json(kAceite));
        }
    }
    // The packets the cloud received under "{rotina}/{funcao}", in order.
    std::vector<json::Value> pacotes(const std::string& rota) {
        std::vector<json::Value> out;
        for (const auto& r : standin_.received("POST", rota)) out.push_back(json::parse(r.body));
        return out;
    }
    // Gives a member's text, or a marker when the packet lacks it, so a member left out is told
    // apart from an empty one. Strings come back without quotes, so "1" and 1 read alike here;
    // where the type matters, compare the output of json::write as Calibration does.
    static std::string membro(const json::Value& pacote, const char* nome) {
        const json::Value* v = pacote.find(nome);
        return v ? v->raw() : std::string("<ausente>");
    }
    // Optional so that construction can wait for SetUp. Only the concentrator and tank gauge steps
    // need it, for the datasets they are handed.
    std::optional<service::Tdm_web> web_;
};

// ---- Every upload: confirmed only once accepted ------------------------------------------------

struct Envio {
    // First half of the generated test name, so it must be unique in the table and hold only
    // characters GoogleTest accepts in a name.
    const char* nome;
    std::string preparo;  // two pending rows, the first one first
    const char* rotina;
    const char* funcao;
    // Builds the step and runs it at once. Both modules are passed so that every step fits one
    // signature, though most use just the first.
    std::function<void(service::Tdmp&, service::Tdm_web&)> passo;
    const char* estado;    // the rows' flags, in row order, joined by ","
    // Kept per upload because the flags do not all point the same way: the multiplier's flag means
    // "changed", so there S is pending and N is sent, the reverse of the others.
    const char* pendente;  // a pending row's flag
    const char* enviado;   // a sent row's flag
};

// Each entry seeds two rows that are already due. Concentrators and gauges carry a cloud
// identifier from the start (11 and 12, 101 and 102), so they go up as changes and not as
// registrations. Where a flag may be null the query uses coalesce, because string_agg skips nulls:
// substitution 2 would vanish and the state would read "N" instead of "N,N". The failure step gets
// a fixed clock, and no nozzles are seeded, so it has just the two recorded failures to send.
const Envio kEnvios[] = {
    {"Afericao", std::string(kBaseAfericao) + afericao(1) + afericao(2), "TALVERY_PDV",
     "INCLUIR_AFERICAO", [](service::Tdmp& d, service::Tdm_web&) { EnviaAfericao(d)(); },
     "select string_agg(afe_fl_enviado, ',' order by afe_cd_id) from afericao", "N", "S"},
    {"CaixaTanqueMedida",
     "insert into tanques (idt, codtan) values (51, '01');"
     "insert into fechacaixa (cai_cd_caixa, idt) values (61, 71);"
     "insert into caixa_tanque_medida (ctm_cd_caixa_tanque_medida, ctm_vl_escritural,"
     " ctm_vl_digitada, ctm_ds_tanque_referencia, ctm_cd_caixa) values (1, 10, 9, '01', 61),"
     " (2, 20, 19, '01', 61);",
     "TALVERY_PDV", "INCLUIR_CAIXA_TANQUE_MEDIDA",
     [](service::Tdmp& d, service::Tdm_web&) { SincronizaCaixaTanqueMedida(d)(); },
     "select string_agg(coalesce(ctm_fl_enviado, '-'), ',' order by ctm_cd_caixa_tanque_medida)"
     " from caixa_tanque_medida",
     "N", "S"},
    {"Substituicao",
     "insert into bombas (idt, codbom, ilha) values (41, '02', 3);"
     "insert into bombas_substituicao (id_bombas_substituicao, codbom, encerrante_antes,"
     " encerrante_depois, data, hora, motivo, nome_interventor, enviado) values"
     " (1, '02', 100, 120, '2026-04-06', '10:00:00', 'troca', 'Ana', 'N'),"
     " (2, '02', 120, 130, '2026-04-06', '11:00:00', 'troca', 'Ana', null);",
     "TALVERY_PDV", "INCLUIR_BOMBA_SUBSTITUICAO",
     [](service::Tdmp& d, service::Tdm_web&) { SincronizaSubstituicoes(d)(); },
     "select string_agg(coalesce(enviado, 'N'), ',' order by id_bombas_substituicao) from"
     " bombas_substituicao",
     "N", "S"},
    {"Multiplicador",
     "insert into bombas (idt, codbom, multiplicador, bic_fl_multiplicador_atualizado) values"
     " (1, '01', 2, 'S'), (2, '02', 3, 'S');",
     "BICO", "ATUALIZAR_MULTIPLICADOR_BICO",
     [](service::Tdmp& d, service::Tdm_web&) { AtualizaMultiplicadorBico(d)(); },
     "select string_agg(bic_fl_multiplicador_atualizado, ',' order by idt) from bombas", "S", "N"},
    {"Bico",
     "insert into bombas (idt, codbom, bic_cd_concentrador, bic_fl_integracaoweb) values"
     " (1, '01', 11, 'N'), (2, '02', 12, 'N');",
     "TALVERY_PDV", "ALTERAR_BICO",
     [](service::Tdmp& d, service::Tdm_web&) { EnviarBicoAlteracao(d)(); },
     "select string_agg(bic_fl_integracaoweb, ',' order by idt) from bombas", "N", "S"},
    {"Concentrador",
     "insert into concentrador (con_cd_codigo_local, con_cd_concentrador, con_cd_idt,"
     " con_cd_tempo_retorno, con_fl_integracaoweb) values (1, 11, 11, 5, 'N'),"
     " (2, 12, 12, 5, 'N');",
     "TALVERY_PDV", "ALTERAR_CONCENTRADOR",
     [](service::Tdmp& d, service::Tdm_web& w) { EnviarConcentrador(d, w.jcdsConcentrador)(); },
     "select string_agg(con_fl_integracaoweb, ',' order by con_cd_codigo_local) from"
     " concentrador",
     "N", "S"},
    {"MedidorTanque",
     "insert into medidor_tanque (med_cd_medidor, med_cd_idt, med_fl_integracaoweb) values"
     " (1, 101, 'N'), (2, 102, 'N');",
     "TALVERY_PDV", "ALTERAR_MEDIDOR_TANQUE",
     [](service::Tdmp& d, service::Tdm_web& w) { EnviarTrevonWeb(d, w.jcdsTrevonWeb)(); },
     "select string_agg(med_fl_integracaoweb, ',' order by med_cd_medidor) from medidor_tanque",
     "N", "S"},
    {"FalhaIntegracao",
     "insert into falha_integracao_bomba (fib_cd_bico, fib_ts_ultima_falha) values"
     " (1, '2026-04-06 08:00:00'), (2, '2026-04-06 08:00:00');",
     "TALVERY_PDV", "INCLUIR_NOTIFICACAO_FALHA_INTEGRACAO_BOMBA",
     [](service::Tdmp& d, service::Tdm_web&) { EnviarFalhaIntegracao(d, [] { return kDia; })(); },
     "select string_agg(fib_fl_integracao, ',' order by fib_cd_falha_integracao) from"
     " falha_integracao_bomba",
     "N", "S"},
};

// What the first reply does to the whole step. The first two values let the step reach the second
// row; the last two end it with an exception while both rows are still pending.
enum class Desfecho { PrimeiraAceita, PrimeiraPendente, ProcessoEncerrado, ErroDeTransporte };

struct Resposta {
    const char* nome;
    // Answers the first row only when the step goes on; when it is a failure it answers every
    // request.
    Reply primeira;
    Desfecho desfecho;
    // Compared for refusals and for the ended process, but not after a transport error. For a row
    // left pending it must also equal the number of refusal lines in the log.
    std::size_t relatos;  // error reports: the cloud's refusal of a row is reported once
};

// An empty body confirms the row just as RET 0 does. A body that is not JSON leaves the row
// pending with no report, a refusal leaves it pending with one, and a status 500 ends the process
// instead of moving on.
const Resposta kRespostas[] = {
    {"Aceita", Reply::json(R"({"RET":0,"OBJ":{}})"), Desfecho::PrimeiraAceita, 0},
    {"Vazia", Reply::json(""), Desfecho::PrimeiraAceita, 0},
    {"Recusada", Reply::json(R"({"RET":2})"), Desfecho::PrimeiraPendente, 1},
    {"NaoJson", Reply::json("{}").failing(Fault::NotJson), Desfecho::PrimeiraPendente, 0},
    {"Erro500", Reply::text("falhou", 500), Desfecho::ProcessoEncerrado, 1},
    {"ConexaoFechada", Reply::json("").failing(Fault::CloseWithoutReply),
     Desfecho::ErroDeTransporte, 0},
};

// Crosses the two tables, 8 uploads by 6 replies, which makes 48 tests. A new entry in either
// table is therefore tried against everything in the other, and has to hold for all of it.
class EveryUpload : public EquipmentTest,
                    public ::testing::WithParamInterface<std::tuple<Envio, Resposta>> {};

TEST_P(EveryUpload, ConfirmsARowOnlyOnceAcceptedAndGoesOnWithTheNext) {
    const auto& [envio, resposta] = GetParam();
    conn_.exec(envio.preparo);
    const bool falha = resposta.desfecho == Desfecho::ProcessoEncerrado ||
                       resposta.desfecho == Desfecho::ErroDeTransporte;
    if (falha) {
        // One reply stands for all requests here. With an accepting second reply, the repeated
        // request after a closed connection would succeed and confirm the row, and the failure
        // would never show.
        standin_.routine(envio.rotina, envio.funcao, resposta.primeira);
    } else {
        // Replies are used in order, so the first row gets the one under test and the second is
        // accepted. That shows whether the step went on.
        standin_.routine(envio.rotina, envio.funcao,
                         std::vector<Reply>{resposta.primeira, Reply::json(kAceite)});
    }
    const std::string p = envio.pendente;
    const std::string e = envio.enviado;

    switch (resposta.desfecho) {
        case Desfecho::PrimeiraAceita:
            envio.passo(h_.dmp, *web_);
            // For a calibration this is "S,S"; for the multiplier, whose flag is reversed, "N,N".
            EXPECT_EQ(valor(envio.estado), e + "," + e);
            EXPECT_EQ(relatosDeErro(), 0u);
            break;
        case Desfecho::PrimeiraPendente:
            envio.passo(h_.dmp, *web_);
            // For a calibration this is "N,S": the row that was not accepted keeps its flag and
            // does not hold back the one after it.
            EXPECT_EQ(valor(envio.estado), p + "," + e);
            EXPECT_EQ(relatosDeErro(), resposta.relatos);
            EXPECT_EQ(contaLog("Registro recusado pela nuvem, fica pendente: "), resposta.relatos);
            break;
        case Desfecho::ProcessoEncerrado:
            // The exception has to leave the step itself. Both flags are then still pending, so
            // nothing was confirmed on the way out.
            EXPECT_THROW(envio.passo(h_.dmp, *web_), service::ProcessEnded);
            EXPECT_EQ(valor(envio.estado), p + "," + p);
            EXPECT_EQ(relatosDeErro(), resposta.relatos);
            break;
        case Desfecho::ErroDeTransporte:
            // Matches any standard exception, since the point is that the error gets through and
            // no row is marked, not which type carries it.
            EXPECT_THROW(envio.passo(h_.dmp, *web_), std::exception);
            EXPECT_EQ(valor(envio.estado), p + "," + p);
            break;
    }
    const std::string rota = std::string(envio.rotina) + "/" + envio.funcao;
    // The next row is still sent after a reply; a failure ends the step at the first row (a
    // closed connection is asked twice).
    if (falha) {
        // A lower bound, because a repeated request makes the exact number depend on the kind of
        // failure.
        EXPECT_GE(standin_.count("POST", rota), 1u);
    } else {
        // Exactly two requests for two rows: a refused or unreadable reply is not asked again
        // within the same run.
        EXPECT_EQ(standin_.count("POST", rota), 2u) << h_.logText();
    }
}

INSTANTIATE_TEST_SUITE_P(Envios, EveryUpload,
                         ::testing::Combine(::testing::ValuesIn(kEnvios),
                                            ::testing::ValuesIn(kRespostas)),
                         [](const auto& info) {
                             // Joins both names, giving for example AfericaoRecusada, so a failing
                             // test tells the upload and the reply.
                             return std::string(std::get<0>(info.param).nome) +
                                    std::get<1>(info.param).nome;
                         });

// ---- Calibrations -------------------------------------------------------------------------------

struct CasoAfericao {
    const char* nome;
    std::string afericao;
    bool enviada;
    // Whether the packet has the nested AFERICAO object; it is left out when the calibrated
    // quantity is zero, though the row itself still goes up.
    bool membroAfericao;
    const char* instante;  // ABT_TS_ABASTECIMENTO sent
};

class Calibration : public EquipmentTest, public ::testing::WithParamInterface<CasoAfericao> {};

// Runs one calibration through the upload and checks both its flag and its packet. A case that
// must not go up expects no request and a flag still at N, so the row remains for a later run.
TEST_P(Calibration, IsSentWithItsRowAndTheCalibratedQuantityMember) {
    conn_.exec(std::string(kBaseAfericao) + GetParam().afericao);

    EnviaAfericao(h_.dmp)();

    const auto enviados = pacotes("TALVERY_PDV/INCLUIR_AFERICAO");
    EXPECT_EQ(valor("select afe_fl_enviado from afericao"), GetParam().enviada ? "S" : "N");
    if (!GetParam().enviada) {
        // Returning here also guards the code below, which reads the first packet and would go
        // past the end of an empty list.
        EXPECT_TRUE(enviados.empty());
        return;
    }
    ASSERT_EQ(enviados.size(), 1u);
    const json::Value& pacote = enviados[0];
    EXPECT_EQ(membro(pacote, "ABT_TS_ABASTECIMENTO"), GetParam().instante);
    EXPECT_EQ(membro(pacote, "ABT_CD_REFERENCIA"), "1");
    // The two employees differ on purpose of the check: 32 belongs to the supply and 31 to the
    // calibration, so swapping them would fail.
    EXPECT_EQ(membro(pacote, "ABT_CD_FUNCIONARIO"), "32");
    EXPECT_EQ(membro(pacote, "ABA_CD_FUNCIONARIO_AFERICAO"), "31");
    EXPECT_EQ(membro(pacote, "ABT_CD_BICO"), "41");
    EXPECT_EQ(membro(pacote, "ABT_CD_TANQUE"), "51");
    EXPECT_EQ(membro(pacote, "ABA_CD_CAIXA"), "71");
    EXPECT_EQ(membro(pacote, "ABT_DS_BICO"), "B2");
    const json::Value* detalhe = pacote.find("AFERICAO");
    // Stops the test if presence is not as expected and prints the packet, so the comparison below
    // runs only for a member that should be there.
    ASSERT_EQ(detalhe != nullptr, GetParam().membroAfericao) << json::write(pacote);
    if (detalhe) {
        // Compares the written text whole, which fixes member order and types as well as values:
        // the supply's key and the employee are strings, while the till, the quantity and the
        // speed are numbers.
        EXPECT_EQ(json::write(*detalhe),
                  R"({"ABA_CD_ABASTECIMENTO":"1","ABA_VL_VOLUME_AFERIDO":2.5,)"
                  R"("ABA_CD_FUNCIONARIO_AFERICAO":"31","ABA_CD_CAIXA":71,)"
                  R"("ABA_DS_MOTIVO":"teste","ABA_CD_VELOCIDADE_BOMBA":3})");
    }
}

// With its defaults the row has a quantity of 2.5 and the time 08:30:00. Midnight is sent one
// second later, as 00:00:01. A row with no tank, or with till '009', is not sent at all.
INSTANTIATE_TEST_SUITE_P(
    Casos, Calibration,
    ::testing::Values(
        CasoAfericao{"ComQuantidade", afericao(1), true, true, "06/04/2026 08:30:00"},
        CasoAfericao{"QuantidadeZero", afericao(1, "0"), true, false, "06/04/2026 08:30:00"},
        CasoAfericao{"MeiaNoite", afericao(1, "2.5", "'00:00:00'"), true, true,
                     "06/04/2026 00:00:01"},
        CasoAfericao{"SemTanque", afericao(1, "2.5", "'08:30:00'", "null"), false, false, ""},
        CasoAfericao{"SemCaixa", afericao(1, "2.5", "'08:30:00'", "'01'", "'009'"), false, false,
                     ""}),
    [](const auto& info) { return std::string(info.param.nome); });

// ---- Nozzle multipliers -------------------------------------------------------------------------

// Only a nozzle whose multiplier changed locally and has a value goes up.
TEST_F(EquipmentTest, OnlyAChangedMultiplierWithAValueGoesUp) {
    // Nozzle 1 is the plain case. Nozzle 2 is marked but has no value, 3 and 5 are not marked, and
    // 4 is marked with zero, which counts as a value.
    conn_.exec(
        "insert into bombas (idt, codbom, bic_fl_multiplicador_atualizado, multiplicador) values"
        " (1, '01', 'S', 3), (2, '02', 'S', null), (3, '03', 'N', 4), (4, '04', 'S', 0),"
        " (5, '05', null, 5)");
    standin_.routine("BICO", "ATUALIZAR_MULTIPLICADOR_BICO", Reply::json(kAceite));

    AtualizaMultiplicadorBico(h_.dmp)();

    std::vector<std::string> enviados;
    for (const auto& p : pacotes("BICO/ATUALIZAR_MULTIPLICADOR_BICO")) {
        enviados.push_back(p.find("BIC_DS_REFERENCIA")->text() + ":" +
                           membro(p, "BIC_CD_MULTIPLICADOR"));
    }
    // Sorted because this test checks which nozzles go up, not their order.
    std::sort(enviados.begin(), enviados.end());
    // A zero multiplier is left out of the packet, as every zero is.
    EXPECT_EQ(enviados, (std::vector<std::string>{"01:3", "04:<ausente>"}));
    // Nozzle 2 keeps its S and so stays due, while 1 and 4 drop to N. The coalesce keeps nozzle 5
    // in the result, since joining text to a null flag gives null and string_agg would skip it.
    EXPECT_EQ(valor("select string_agg(idt || coalesce(bic_fl_multiplicador_atualizado, '-'), ' '"
                    " order by idt) from bombas"),
              "1N 2S 3N 4N 5-");
}

TEST_F(EquipmentTest, AMultiplierOfANozzleChangedOnItsWayKeepsTheChangeAndStaysPending) {
    conn_.exec(
        "insert into bombas (idt, codbom, preco, multiplicador, bic_fl_multiplicador_atualizado)"
        " values (1, '01', 5.5, 2, 'S')");
    // Another program changes the nozzle's price while the cloud is answering.
    standin_.routine("BICO", "ATUALIZAR_MULTIPLICADOR_BICO", [this](const auto&) {
        // This runs inside the reply, after the step has read and sent the nozzle and before it
        // can confirm it, which is the one moment where a change can be missed.
        conn_.exec("update bombas set preco = 6.25 where idt = 1");
        return Reply::json(kAceite);
    });

    // A single run sends the nozzle once. The expected S afterwards is what makes a later run pick
    // it up again with the new price.
    AtualizaMultiplicadorBico(h_.dmp)();

    // The nozzle goes up whole: its price changed on the way, it goes again as it now stands.
    EXPECT_EQ(valor("select preco || ':' || bic_fl_multiplicador_atualizado from bombas"),
              "6.2500:S");
    const auto enviados = pacotes("BICO/ATUALIZAR_MULTIPLICADOR_BICO");
    ASSERT_EQ(enviados.size(), 1u);
    EXPECT_EQ(membro(enviados[0], "BIC_CD_MULTIPLICADOR"), "2");
}

// ---- Concentrator and tank gauge ------------------------------------------------------------

constexpr const char* kDoisConcentradores =
    "insert into concentrador (con_cd_codigo_local, con_cd_concentrador, con_cd_tempo_retorno,"
    " con_ds_ip, con_fl_integracaoweb) values (1, 0, 5, '10.0.0.1', 'N'),"
    " (2, 0, 5, '10.0.0.2', 'N');";
// Shows each row as local code, cloud identifier, idt and flag, so "1:500:500:S" is registered and
// "2:0:-:N" is new. The coalesce is needed because a new row's idt is null, which would drop the
// row from the list.
constexpr const char* kConcentradores =
    "select string_agg(con_cd_codigo_local || ':' || con_cd_concentrador || ':' ||"
    " coalesce(con_cd_idt::text, '-') || ':' || con_fl_integracaoweb, ',' order by"
    " con_cd_codigo_local) from concentrador";

// Two runs over two new rows. The first must leave row 2 untouched, and the second must go on from
// there. The replies carry the identifier once in an object and once in an array, and both forms
// have to be understood.
TEST_F(EquipmentTest, NewConcentratorsAreRegisteredOnePerRunInTheirOrder) {
    conn_.exec(kDoisConcentradores);
    standin_.routine(
        "TALVERY_PDV", "INCLUIR_CONCENTRADOR",
        std::vector<Reply>{Reply::json(R"({"RET":0,"OBJ":{"CON_CD_CONCENTRADOR":500}})"),
                           Reply::json(R"({"RET":0,"OBJ":[{"CON_CD_CONCENTRADOR":501}]})")});

    EnviarConcentrador(h_.dmp, web_->jcdsConcentrador)();
    EXPECT_EQ(valor(kConcentradores), "1:500:500:S,2:0:-:N");
    EnviarConcentrador(h_.dmp, web_->jcdsConcentrador)();
    EXPECT_EQ(valor(kConcentradores), "1:500:500:S,2:501:501:S");

    const auto enviados = pacotes("TALVERY_PDV/INCLUIR_CONCENTRADOR");
    ASSERT_EQ(enviados.size(), 2u);
    EXPECT_EQ(membro(enviados[0], "CODIGO_CONCENTRADOR"), "1");
    EXPECT_EQ(membro(enviados[0], "CON_DS_IP"), "10.0.0.1");
    EXPECT_EQ(membro(enviados[1], "CODIGO_CONCENTRADOR"), "2");
    // A registration also sets the sent flag, so the row just registered must not go up again as a
    // change in either run.
    EXPECT_EQ(standin_.count("POST", "TALVERY_PDV/ALTERAR_CONCENTRADOR"), 0u);
    EXPECT_EQ(contaLog("Envia Configurações TrevonWeb"), 2u);
}

// A new concentrator that cannot go (no return time, or a value its packet cannot carry) waits
// alone: the next one is registered in its place, still one per run.
TEST_F(EquipmentTest, ANewConcentratorThatCannotGoWaitsAloneAndTheNextIsRegistered) {
    // Rows 1 and 2 cannot go: one lacks its return time, the other holds PostgreSQL's infinity,
    // which is no calendar date. Rows 3 and 4 are sound, so each run has one to register.
    conn_.exec(
        "insert into concentrador (con_cd_codigo_local, con_cd_concentrador, con_cd_tempo_retorno,"
        " con_ts_ultimaleitura, con_ds_ip, con_fl_integracaoweb) values"
        " (1, 0, null, null, '10.0.0.1', 'N'), (2, 0, 5, 'infinity', '10.0.0.2', 'N'),"
        " (3, 0, 5, null, '10.0.0.3', 'N'), (4, 0, 5, null, '10.0.0.4', 'N')");
    standin_.routine(
        "TALVERY_PDV", "INCLUIR_CONCENTRADOR",
        std::vector<Reply>{Reply::json(R"({"RET":0,"OBJ":{"CON_CD_CONCENTRADOR":500}})"),
                           Reply::json(R"({"RET":0,"OBJ":{"CON_CD_CONCENTRADOR":501}})")});

    // Skipping a row that cannot go does not use up the run's single registration, so row 3 is
    // registered in this same run.
    EnviarConcentrador(h_.dmp, web_->jcdsConcentrador)();
    EXPECT_EQ(valor(kConcentradores), "1:0:-:N,2:0:-:N,3:500:500:S,4:0:-:N");
    EnviarConcentrador(h_.dmp, web_->jcdsConcentrador)();
    EXPECT_EQ(valor(kConcentradores), "1:0:-:N,2:0:-:N,3:500:500:S,4:501:501:S");

    const auto enviados = pacotes("TALVERY_PDV/INCLUIR_CONCENTRADOR");
    ASSERT_EQ(enviados.size(), 2u);
    EXPECT_EQ(membro(enviados[0], "CON_DS_IP"), "10.0.0.3");
    EXPECT_EQ(membro(enviados[1], "CON_DS_IP"), "10.0.0.4");
    // Row 2 is reported once over both runs, and row 1, which merely lacks its return time, is not
    // reported at all.
    EXPECT_EQ(contaLog("Registro não enviado, fica pendente: 'infinity' is not a valid date and"
                       " time. Tabela: concentrador chave: 2"),
              1u);
    EXPECT_EQ(relatosDeErro(), 1u);
}

// A new concentrator without a local code is registered on its own row too: the cloud's
// identifier names no row yet, so a confirmation looking for it would leave the row new, and
// it would be registered again every run.
TEST_F(EquipmentTest, ANewConcentratorWithoutALocalCodeIsRegisteredOnItsRow) {
    conn_.exec(
        "insert into concentrador (con_cd_codigo_local, con_cd_concentrador, con_cd_tempo_retorno,"
        " con_fl_integracaoweb) values (0, 0, 5, 'N')");
    standin_.routine("TALVERY_PDV", "INCLUIR_CONCENTRADOR",
                     Reply::json(R"({"RET":0,"OBJ":{"CON_CD_CONCENTRADOR":500}})"));

    EnviarConcentrador(h_.dmp, web_->jcdsConcentrador)();
    // The second run is the real check: had the row stayed new, it would be registered again and
    // the count below would be two.
    EnviarConcentrador(h_.dmp, web_->jcdsConcentrador)();

    EXPECT_EQ(valor(kConcentradores), "0:500:500:S");
    const auto enviados = pacotes("TALVERY_PDV/INCLUIR_CONCENTRADOR");
    ASSERT_EQ(enviados.size(), 1u);
    // A local code of zero is still written to the packet, unlike a zero multiplier.
    EXPECT_EQ(membro(enviados[0], "CODIGO_CONCENTRADOR"), "0");
}

struct CasoRegistro {
    const char* nome;
    const char* preparo;
    Reply resposta;
    // Zero when the row is held back before any request, one when the cloud was asked but gave no
    // usable identifier.
    std::size_t pedidos;
};

class ConcentratorNotRegistered : public EquipmentTest,
                                  public ::testing::WithParamInterface<CasoRegistro> {};

// Takes the rows' state before and after one run and wants them equal, with no error report. A row
// without an identifier from the cloud must stay new, or it would count as registered under none.
TEST_P(ConcentratorNotRegistered, StaysNewForTheNextRun) {
    conn_.exec(GetParam().preparo);
    standin_.routine("TALVERY_PDV", "INCLUIR_CONCENTRADOR", GetParam().resposta);
    const std::string antes = valor(kConcentradores);

    EnviarConcentrador(h_.dmp, web_->jcdsConcentrador)();

    EXPECT_EQ(valor(kConcentradores), antes);
    // Two rows are waiting in the cases that expect one request: a reply without an identifier
    // still uses up the run's registration, so the second row is not tried.
    EXPECT_EQ(standin_.count("POST", "TALVERY_PDV/INCLUIR_CONCENTRADOR"), GetParam().pedidos);
    EXPECT_EQ(relatosDeErro(), 0u);
}

// An empty body, which confirms a change, registers nothing here because it brings no identifier.
// An identifier of zero is treated the same way, since zero is what marks a row as new.
INSTANTIATE_TEST_SUITE_P(
    Casos, ConcentratorNotRegistered,
    ::testing::Values(
        CasoRegistro{"SemTempoDeRetorno",
                     "insert into concentrador (con_cd_codigo_local, con_cd_concentrador,"
                     " con_fl_integracaoweb) values (1, 0, 'N')",
                     Reply::json(R"({"RET":0,"OBJ":{"CON_CD_CONCENTRADOR":500}})"), 0},
        CasoRegistro{"RespostaSemIdentificador", kDoisConcentradores,
                     Reply::json(R"({"RET":0,"OBJ":{}})"), 1},
        CasoRegistro{"IdentificadorZero", kDoisConcentradores,
                     Reply::json(R"({"RET":0,"OBJ":{"CON_CD_CONCENTRADOR":0}})"), 1},
        CasoRegistro{"RespostaVazia", kDoisConcentradores, Reply::json(""), 1}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST_F(EquipmentTest, AFailedRegistrationStillSendsTheChangesAndThenPassesItsError) {
    // Row 3 already has cloud identifier 30, so it is a pending change beside two registrations
    // that will fail.
    conn_.exec(std::string(kDoisConcentradores) +
               "insert into concentrador (con_cd_codigo_local, con_cd_concentrador, con_cd_idt,"
               " con_fl_integracaoweb) values (3, 30, 30, 'N');");
    standin_.routine("TALVERY_PDV", "INCLUIR_CONCENTRADOR",
                     Reply::json("").failing(Fault::CloseWithoutReply));
    standin_.routine("TALVERY_PDV", "ALTERAR_CONCENTRADOR", Reply::json(kAceite));

    // The registration's error is held until the changes have gone up and then passed on. Thrown
    // at once, it would keep row 3 from being sent for as long as registration fails.
    EXPECT_THROW(EnviarConcentrador(h_.dmp, web_->jcdsConcentrador)(), std::exception);

    EXPECT_EQ(valor(kConcentradores), "1:0:-:N,2:0:-:N,3:30:30:S");
    const auto alterados = pacotes("TALVERY_PDV/ALTERAR_CONCENTRADOR");
    ASSERT_EQ(alterados.size(), 1u);
    EXPECT_EQ(membro(alterados[0], "CON_CD_IDT"), "30");
}

// Shows each gauge as local code, cloud identifier and flag. The local code stays as it is on
// registration; the cloud's MED_CD_MEDIDOR is stored in med_cd_idt.
constexpr const char* kMedidores =
    "select string_agg(med_cd_medidor || ':' || coalesce(med_cd_idt::text, '-') || ':' ||"
    " med_fl_integracaoweb, ',' order by med_cd_medidor) from medidor_tanque";

TEST_F(EquipmentTest, AGaugeRegistrationChangesOnlyTheRowSentAndMasksItsPassword) {
    // Row 3 is already registered and sent, so any change to it would show an update that reached
    // beyond the row being registered.
    conn_.exec(
        "insert into medidor_tanque (med_cd_medidor, med_ds_ip, med_ds_usuario, med_ds_senha,"
        " med_cd_idt, med_fl_integracaoweb) values (1, '10.0.0.9', 'adm', 'SegredoDoMedidor',"
        " null, 'N'), (2, '10.0.0.8', 'adm', 'SegredoDoMedidor', null, 'N'),"
        " (3, '10.0.0.7', 'adm', 'SegredoDoMedidor', 300, 'S')");
    // The first reply repeats the password, so the log check below covers what the cloud returns
    // as well as what is sent.
    standin_.routine(
        "TALVERY_PDV", "INCLUIR_MEDIDOR_TANQUE",
        std::vector<Reply>{
            Reply::json(
                R"({"RET":0,"OBJ":{"MED_CD_MEDIDOR":900,"MED_DS_SENHA":"SegredoDoMedidor"}})"),
            Reply::json(R"({"RET":0,"OBJ":{}})")});

    EnviarTrevonWeb(h_.dmp, web_->jcdsTrevonWeb)();
    EXPECT_EQ(valor(kMedidores), "1:900:S,2:-:N,3:300:S");
    // A reply without an identifier registers nothing.
    EnviarTrevonWeb(h_.dmp, web_->jcdsTrevonWeb)();
    EXPECT_EQ(valor(kMedidores), "1:900:S,2:-:N,3:300:S");

    const auto enviados = pacotes("TALVERY_PDV/INCLUIR_MEDIDOR_TANQUE");
    ASSERT_EQ(enviados.size(), 2u);
    EXPECT_EQ(membro(enviados[0], "MED_DS_IP"), "10.0.0.9");
    // The cloud still has to receive the real password; the masking applies to the log alone.
    EXPECT_EQ(membro(enviados[0], "MED_DS_SENHA"), "SegredoDoMedidor");
    // The local code is not sent, since this member name holds the cloud's own identifier in the
    // reply.
    EXPECT_EQ(membro(enviados[0], "MED_CD_MEDIDOR"), "<ausente>");
    EXPECT_EQ(membro(enviados[1], "MED_DS_IP"), "10.0.0.8");
    EXPECT_EQ(h_.logText().find("SegredoDoMedidor"), std::string::npos) << h_.logText();
    EXPECT_EQ(contaLog("Envia Medidor_Tanque configuração"), 2u);
}

// ---- Nozzle communication failures ----------------------------------------------------------

struct CasoFalha {
    const char* nome;
    std::string bombas;    // the nozzles, each with its last failure
    // Empty when nothing was recorded before; the test then skips the insert.
    std::string gravadas;  // failures recorded before the run
    // The clock handed to the step, in days like kDia, so the age of a failure does not depend on
    // when the test runs.
    double agora;
    const char* esperado;  // the recorded failures afterwards
};

class NozzleFailure : public EquipmentTest, public ::testing::WithParamInterface<CasoFalha> {};

// The outer coalesce gives "-" for an empty table, where string_agg returns null. The time is
// printed in full, so a stored fraction of a second would show.
constexpr const char* kFalhas =
    "select coalesce(string_agg(fib_cd_bico || '@' || fib_ts_ultima_falha || ':' ||"
    " fib_fl_integracao, ',' order by fib_cd_bico, fib_ts_ultima_falha), '-') from"
    " falha_integracao_bomba";

// One run both records the nozzles' failures and sends them, so a new failure already reads S
// afterwards; the fixture's default reply accepts it. The log line is expected once even when
// nothing is recorded.
TEST_P(NozzleFailure, IsRecordedOnceOlderThanFifteenWholeMinutesAndConfirmed) {
    conn_.exec(GetParam().bombas);
    if (!GetParam().gravadas.empty()) conn_.exec(GetParam().gravadas);
    const double agora = GetParam().agora;

    EnviarFalhaIntegracao(h_.dmp, [agora] { return agora; })();

    EXPECT_EQ(valor(kFalhas), GetParam().esperado);
    EXPECT_EQ(contaLog("Atualizar Tabela Falha_Integracao_Bomba!"), 1u);
}

// At 08:30 a failure of 08:15 is 15 minutes old and is not recorded, while one of 08:14 is 16 and
// is. A failure at 08:00:00.700 is stored as 08:00:00, so looking for an earlier record and
// confirming the new one must both use the whole second. Otherwise the same failure would be
// recorded twice, or its row would stay N. Two nozzles failing at the same moment remain two
// records.
INSTANTIATE_TEST_SUITE_P(
    Casos, NozzleFailure,
    ::testing::Values(
        CasoFalha{"QuinzeMinutosAindaNao",
                  "insert into bombas (idt, codbom, bic_ts_ultima_falha) values"
                  " (1, '01', '2026-04-06 08:15:00')",
                  "", kDia, "-"},
        CasoFalha{"DezesseisMinutos",
                  "insert into bombas (idt, codbom, bic_ts_ultima_falha) values"
                  " (1, '01', '2026-04-06 08:14:00')",
                  "", kDia, "1@2026-04-06 08:14:00:S"},
        CasoFalha{"DoisBicosAoMesmoTempo",
                  "insert into bombas (idt, codbom, bic_ts_ultima_falha) values"
                  " (1, '01', '2026-04-06 08:00:00'), (2, '02', '2026-04-06 08:00:00')",
                  "", kDia, "1@2026-04-06 08:00:00:S,2@2026-04-06 08:00:00:S"},
        CasoFalha{"MesmaFalhaUmaVez",
                  "insert into bombas (idt, codbom, bic_ts_ultima_falha) values"
                  " (1, '01', '2026-04-06 08:00:00.700')",
                  "insert into falha_integracao_bomba (fib_cd_bico, fib_ts_ultima_falha,"
                  " fib_fl_integracao) values (1, '2026-04-06 08:00:00', 'S')",
                  kDia, "1@2026-04-06 08:00:00:S"},
        CasoFalha{"FracaoDeSegundoConfirmada",
                  "insert into bombas (idt, codbom, bic_ts_ultima_falha) values"
                  " (1, '01', '2026-04-06 08:00:00.700')",
                  "", kDia, "1@2026-04-06 08:00:00:S"}),
    [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
}  // namespace talvery::sync::test
