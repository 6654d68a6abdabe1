// The terminal, password and device uploads against PostgreSQL and the stand-in, side by side: a
// member changed while its packet is on its way keeps the row pending and goes up next, once; a
// row that cannot go up waits alone while the next one goes; a new key changed on its way keeps
// the cloud's number and goes up as a change; a key of a terminal the cloud has not numbered waits.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "core/datetime.hpp"
#include "json/json.hpp"
#include "standin/cloud_standin.hpp"
#include "sync/common/step_fixture.hpp"
#include "sync/company/atualiza_senha_funcionario.hpp"
#include "sync/company/enviar_config_pista.hpp"
#include "sync/company/enviar_operacoes_pdv.hpp"
#include "sync/company/enviar_sistema_dispositivo.hpp"

namespace talvery::sync::test {
namespace {

using standin::Reply;

// Terminal 001 (IDT 11) with till 70 of 15/03/2024, shift 1; employees 5 (matr 0005) and 9;
// sale 102 of the terminal, sent, with a cancellation reason.
constexpr const char* kSite =
    "insert into pdv (idt, codpdv, pdv) values (11, '001', 'Caixa 1');"
    "insert into fechacaixa (dtmov, turno, codpdv, idt) values ('2024-03-15', '1', '001', 70);"
    "insert into funcionarios (idt, matr, nome, senha, inativo, fun_ds_integracaoweb) values "
    "(5, '0005', 'Ana', 'senha5ab', 'N', 'S'), (9, '0009', 'Eva', 'senha9ab', 'N', 'S');"
    "insert into pedido (codi, pdv, cupom, ven_cd_venda, integracaoweb, "
    "ven_tx_motivo_cancelamento) values ('102', '001', '557', 901, 'S', 'desistiu')";

const double kAgora = encodeDateTime({2024, 5, 20, 10, 11, 12, 0});

using Passo = std::function<Step(service::Tdmp&)>;

Step configPista(service::Tdmp& dmp) { return EnviarConfigPista(dmp); }
Step senhas(service::Tdmp& dmp) { return AtualizaSenhaFuncionario(dmp); }
Step operacoes(service::Tdmp& dmp) {
    return EnviarOperacaoesPdv(dmp, [] { return kAgora; });
}
Step dispositivos(service::Tdmp& dmp) {
    return EnviarSistemaDispositivo(
        dmp, {[] { return std::chrono::steady_clock::time_point{}; }, [] { return kAgora; }, ""});
}

// The value of a member of a packet; `caminho` is "a" or "a/b" (an object's member).
std::string membro(const std::string& corpo, std::string_view caminho) {
    const json::Value p = json::parse(corpo);
    const json::Value* v = &p;
    while (!caminho.empty() && v != nullptr) {
        const std::size_t barra = caminho.find('/');
        v = v->find(caminho.substr(0, barra));
        caminho = barra == std::string_view::npos ? std::string_view{} : caminho.substr(barra + 1);
    }
    return v ? v->text() : std::string("<ausente>");
}

class EnviosEmpresa : public StepTest {
  protected:
    void SetUp() override {
        StepTest::SetUp();
        conn_.exec(kSite);
        h_.dmp.ConectParams = params_;
    }
    // The bodies `rota` received that hold `marcador`.
    std::vector<std::string> corpos(const std::string& rota, std::string_view marcador) const {
        std::vector<std::string> out;
        for (const auto& r : standin_.received("POST", rota)) {
            if (r.body.find(marcador) != std::string::npos) out.push_back(r.body);
        }
        return out;
    }
};

// ---- a member changed on its way ----

struct CasoAlterado {
    const char* nome;
    const char* dados;  // the rows, SQL
    Passo passo;
    const char* rota;      // where the row's packet goes
    const char* marcador;  // a text only the row's packets hold
    const char* mudanca;   // what the till writes while the packet is on its way
    const char* estado;    // the row's stored values, SQL
    const char* pendente;  // ... after the first pass
    const char* enviado;   // ... once the new value went up
    const char* membro;    // the member the change reaches
    const char* antes;
    const char* depois;
};

void PrintTo(const CasoAlterado& c, std::ostream* os) { *os << c.nome; }

class MembroAlterado : public EnviosEmpresa, public ::testing::WithParamInterface<CasoAlterado> {};

TEST_P(MembroAlterado, KeepsTheRowPendingAndTheNextPassSendsTheNewValueOnce) {
    const CasoAlterado& c = GetParam();
    conn_.exec(c.dados);
    bool mudou = false;
    standin_.beforeReply([&](const standin::ReceivedRequest& r, const Reply&) {
        if (mudou || r.path != c.rota || r.body.find(c.marcador) == std::string::npos) return;
        mudou = true;
        db::Connection outra(params_);
        outra.exec(c.mudanca);
    });

    c.passo(h_.dmp)();
    EXPECT_EQ(valor(c.estado), c.pendente);
    EXPECT_EQ(contaLog("Registro alterado durante o envio; fica pendente: "), 1u);

    c.passo(h_.dmp)();
    c.passo(h_.dmp)();

    const auto enviados = corpos(c.rota, c.marcador);
    ASSERT_EQ(enviados.size(), 2u);
    EXPECT_EQ(membro(enviados[0], c.membro), c.antes);
    EXPECT_EQ(membro(enviados[1], c.membro), c.depois);
    EXPECT_EQ(valor(c.estado), c.enviado);
    EXPECT_EQ(relatosDeErro(), 0u);
}

constexpr const char* kOperacao =
    "insert into operacoes (controle, operacao, funcionario, data_hora, valor, documento, "
    "movimento, turno, usuario, integracaoweb) values ";

INSTANTIATE_TEST_SUITE_P(
    Envios, MembroAlterado,
    ::testing::Values(
        // The key's terminal, joined: numbered anew by the cloud.
        CasoAlterado{"ChaveAlteradaComOTerminal",
                     "insert into configpista (controle, codpdv, chave_configuracao, "
                     "valor_configuracao, pdc_cd_pdv_configuracao, integracaoweb) values "
                     "(4, '001', 'LIMITE', '5', 40, 'N')",
                     configPista, "TALVERY_PDV/ALTERAR_PDV_CONFIGURACAO", R"("PDC_CD_CONTROLE":4,)",
                     "update pdv set idt = 12 where codpdv = '001'",
                     "select integracaoweb from configpista where controle = 4", "N", "S",
                     "PDC_CD_PDV", "11", "12"},
        // The employee's number, sub-selected by the operation's employee code.
        CasoAlterado{"OperacaoComOFuncionario",
                     "insert into operacoes (controle, operacao, funcionario, data_hora, valor, "
                     "movimento, turno, usuario, integracaoweb) values (1, 'SANGRIA', '0005', "
                     "'2024-03-15 09:00', 10, '2024-03-15', '1', '001', 'N')",
                     operacoes, "TALVERY_PDV/INCLUIR_OPERACOES", R"("CONTROLE":1)",
                     "update funcionarios set idt = 6 where matr = '0005'",
                     "select integracaoweb from operacoes where controle = 1", "N", "S",
                     "OPR_CD_FUNCIONARIO", "5", "6"},
        // The sale's cancellation reason, joined.
        CasoAlterado{"CancelamentoComOMotivoDaVenda",
                     "insert into operacoes (controle, operacao, funcionario, data_hora, valor, "
                     "documento, movimento, turno, usuario, integracaoweb) values (2, 'CANC_ITEM', "
                     "'0005', '2024-03-15 09:00', 3, '102', '2024-03-15', '1', '001', 'N')",
                     operacoes, "TALVERY_PDV/INCLUIR_OPERACOES", R"("CONTROLE":2,)",
                     "update pedido set ven_tx_motivo_cancelamento = 'troca' where codi = '102'",
                     "select integracaoweb from operacoes where controle = 2", "N", "S",
                     "OPR_TX_OBS", "Valor: R$ 3.00 Cupom Fiscal:557 Motivo: desistiu",
                     "Valor: R$ 3.00 Cupom Fiscal:557 Motivo: troca"},
        // The till's number, joined.
        CasoAlterado{"OperacaoComOCaixa",
                     "insert into operacoes (controle, operacao, funcionario, data_hora, valor, "
                     "movimento, turno, usuario, integracaoweb) values (3, 'DESPESA', '0005', "
                     "'2024-03-15 09:00', 7, '2024-03-15', '1', '001', 'N')",
                     operacoes, "TALVERY_PDV/INCLUIR_OPERACOES", R"("CONTROLE":3)",
                     "update fechacaixa set idt = 71 where idt = 70",
                     "select integracaoweb from operacoes where controle = 3", "N", "S",
                     "OPR_CD_CAIXA", "70", "71"},
        // The password itself, the row's own column.
        CasoAlterado{"SenhaTrocadaDeNovo",
                     "update funcionarios set fun_ds_integracaoweb = 'N' where idt = 9", senhas,
                     "TALVERY_PDV/ATUALIZA_SENHA_FUNCIONARIO", R"("FUP_CD_FUNCIONARIO":9,)",
                     "update funcionarios set senha = 'outra9ab' where idt = 9",
                     "select fun_ds_integracaoweb from funcionarios where idt = 9", "N", "S",
                     "FUP_DS_SENHA", "senha9ab", "outra9ab"},
        // Another program's registration the cloud knows, its public address changed.
        CasoAlterado{
            "DispositivoComOutroEndereco",
            "insert into sistema_dispositivo (sid_ds_sistema, sid_ds_dispositivo_mac, "
            "sid_cd_sistema_dispositivo, sid_ds_ip_real, sid_bl_integracao) values "
            "('Caixa', 'AA', 60, '10.0.0.1', false)",
            dispositivos, "TALVERY_PDV/REGISTRO_SISTEMA_DISPOSITIVO", R"("sidDsSistema":"Caixa")",
            "update sistema_dispositivo set sid_ds_ip_real = '10.0.0.2' where "
            "sid_ds_sistema = 'Caixa'",
            "select sid_cd_sistema_dispositivo || ':' || sid_bl_integracao from "
            "sistema_dispositivo where sid_ds_sistema = 'Caixa'",
            "60:false", "60:true", "dispositivoSistema/sidDsIpReal", "10.0.0.1", "10.0.0.2"}),
    [](const auto& info) { return std::string(info.param.nome); });

// ---- a row that cannot go up ----

struct CasoSozinho {
    const char* nome;
    const char* dados;
    Passo passo;
    const char* rota;
    const char* marcador;  // the packet the cloud refuses; none when the row's cannot be built
    const char* estado;    // every row's state, SQL
    const char* esperado;
    const char* linha;  // the row's one line
    const char* chave;  // ... and how it names the row
};

void PrintTo(const CasoSozinho& c, std::ostream* os) { *os << c.nome; }

class RegistroSozinho : public EnviosEmpresa, public ::testing::WithParamInterface<CasoSozinho> {};

TEST_P(RegistroSozinho, WaitsAloneWithOneLineAndOneReportWhileTheNextRowGoes) {
    const CasoSozinho& c = GetParam();
    conn_.exec(c.dados);
    if (c.marcador != nullptr) {
        const std::string marcador = c.marcador;
        const std::string rota = c.rota;
        standin_.route("POST", rota, [marcador](const standin::ReceivedRequest& r) {
            if (r.body.find(marcador) != std::string::npos) {
                return Reply::json(R"({"RET":1,"MEN":"registro invalido"})");
            }
            return Reply::json(R"({"RET":0,"OBJ":{"PDC_CD_PDV_CONFIGURACAO":77},)"
                               R"("SID_CD_SISTEMA_DISPOSITIVO":77})");
        });
    }

    c.passo(h_.dmp)();
    c.passo(h_.dmp)();

    EXPECT_EQ(valor(c.estado), c.esperado);
    EXPECT_EQ(contaLog(c.linha), 1u) << h_.logText();
    EXPECT_EQ(contaLog(c.chave), 1u) << h_.logText();
    EXPECT_EQ(relatosDeErro(), 1u);
    EXPECT_FALSE(h_.endedWith);
}

constexpr const char* kNaoEnviado = "Registro não enviado, fica pendente: ";
constexpr const char* kRecusado = "Registro recusado pela nuvem, fica pendente: ";

INSTANTIATE_TEST_SUITE_P(
    Envios, RegistroSozinho,
    ::testing::Values(
        CasoSozinho{"SenhaQueExpiraNumaDataQueNaoExiste",
                    "update funcionarios set fun_ds_integracaoweb = 'N';"
                    "update funcionarios set fun_dt_expira_senha = 'infinity' where idt = 5",
                    senhas, "TALVERY_PDV/ATUALIZA_SENHA_FUNCIONARIO", nullptr,
                    "select string_agg(idt || fun_ds_integracaoweb, ',' order by idt) from "
                    "funcionarios",
                    "5N,9S", kNaoEnviado, "Tabela: funcionarios chave: 5"},
        CasoSozinho{"OperacaoDeUmaHoraQueNaoExiste",
                    "insert into operacoes (controle, operacao, funcionario, data_hora, valor, "
                    "movimento, turno, usuario, integracaoweb) values (1, 'SANGRIA', '0005', "
                    "'infinity', 10, '2024-03-15', '1', '001', 'N'), (2, 'SANGRIA', '0005', "
                    "'2024-03-15 09:00', 10, '2024-03-15', '1', '001', 'N')",
                    operacoes, "TALVERY_PDV/INCLUIR_OPERACOES", nullptr,
                    "select string_agg(controle || integracaoweb, ',' order by controle) from "
                    "operacoes",
                    "1N,2S", kNaoEnviado, "Tabela: operacoes chave: 1"},
        CasoSozinho{"ChaveNovaRecusada",
                    "insert into configpista (controle, codpdv, chave_configuracao) values "
                    "(1, '001', 'UM'), (2, '001', 'DOIS')",
                    configPista, "TALVERY_PDV/INCLUIR_PDV_CONFIGURACAO", R"("PDC_DS_CHAVE":"UM")",
                    "select string_agg(controle || ':' || coalesce(pdc_cd_pdv_configuracao::text, "
                    "'-'), ',' order by controle) from configpista",
                    "1:-,2:77", kRecusado, "Tabela: configpista chave: 1"},
        CasoSozinho{"ChaveAlteradaRecusada",
                    "insert into configpista (controle, codpdv, chave_configuracao, "
                    "pdc_cd_pdv_configuracao, integracaoweb) values (3, '001', 'TRES', 30, 'N'), "
                    "(4, '001', 'QUATRO', 40, 'N')",
                    configPista, "TALVERY_PDV/ALTERAR_PDV_CONFIGURACAO", R"("PDC_DS_CHAVE":"TRES")",
                    "select string_agg(controle || integracaoweb, ',' order by controle) from "
                    "configpista",
                    "3N,4S", kRecusado, "Tabela: configpista chave: 3"},
        CasoSozinho{
            "DispositivoRecusado",
            "insert into sistema_dispositivo (sid_ds_sistema, sid_ds_dispositivo_mac, "
            "sid_bl_integracao) values ('Caixa', 'AA', false), ('Balcao', 'BB', false)",
            dispositivos, "TALVERY_PDV/REGISTRO_SISTEMA_DISPOSITIVO", R"("sidDsSistema":"Caixa")",
            "select string_agg(sid_ds_sistema || ':' || "
            "coalesce(sid_cd_sistema_dispositivo::text, '-') || ':' || sid_bl_integracao, "
            "',' order by sid_cd_codigo) from sistema_dispositivo where sid_ds_dispositivo_mac "
            "in ('AA', 'BB')",
            "Caixa:-:false,Balcao:77:true", kRecusado, "Tabela: sistema_dispositivo chave: 1"}),
    [](const auto& info) { return std::string(info.param.nome); });

// ---- registrations ----

// A new key changed while its registration is on its way keeps the number the cloud gave it
// (registered again, the cloud would hold it twice) and goes up at once as a change, with the
// value it now has.
TEST_F(EnviosEmpresa, ANewKeyChangedOnItsWayKeepsTheCloudsNumberAndGoesUpAsAChange) {
    conn_.exec(
        "insert into configpista (controle, codpdv, chave_configuracao, valor_configuracao) "
        "values (1, '001', 'TEMPO', '30')");
    standin_.routine(
        "TALVERY_PDV", "INCLUIR_PDV_CONFIGURACAO", [&](const standin::ReceivedRequest&) {
            db::Connection outra(params_);
            outra.exec("update configpista set valor_configuracao = '45' where controle = 1");
            return Reply::json(R"({"RET":0,"OBJ":{"PDC_CD_PDV_CONFIGURACAO":101}})");
        });

    EnviarConfigPista(h_.dmp)();

    const auto novas = standin_.received("POST", "TALVERY_PDV/INCLUIR_PDV_CONFIGURACAO");
    ASSERT_EQ(novas.size(), 1u);
    EXPECT_EQ(membro(novas[0].body, "PDC_DS_VALOR"), "30");
    const auto alteradas = standin_.received("POST", "TALVERY_PDV/ALTERAR_PDV_CONFIGURACAO");
    ASSERT_EQ(alteradas.size(), 1u);
    EXPECT_EQ(membro(alteradas[0].body, "PDC_CD_PDV_CONFIGURACAO"), "101");
    EXPECT_EQ(membro(alteradas[0].body, "PDC_DS_VALOR"), "45");
    EXPECT_EQ(valor("select pdc_cd_pdv_configuracao || ':' || valor_configuracao || ':' || "
                    "integracaoweb from configpista"),
              "101:45:S");
    EXPECT_EQ(contaLog("Registro alterado durante o envio; fica pendente: "), 1u);
}

// A device registered while a till changes its address keeps the number the cloud gave it and
// goes up next under that number, with the address it now has, once.
TEST_F(EnviosEmpresa, ANewDeviceChangedOnItsWayKeepsTheCloudsNumberAndGoesUpNextOnce) {
    conn_.exec(
        "insert into sistema_dispositivo (sid_ds_sistema, sid_ds_dispositivo_mac, "
        "sid_ds_ip_real, sid_bl_integracao) values ('Caixa', 'AA', '10.0.0.1', false)");
    bool mudou = false;
    standin_.route(
        "POST", "TALVERY_PDV/REGISTRO_SISTEMA_DISPOSITIVO", [&](const standin::ReceivedRequest& r) {
            if (!mudou && r.body.find(R"("sidDsSistema":"Caixa")") != std::string::npos) {
                mudou = true;
                db::Connection outra(params_);
                outra.exec(
                    "update sistema_dispositivo set sid_ds_ip_real = '10.0.0.2' "
                    "where sid_ds_sistema = 'Caixa'");
            }
            return Reply::json(R"({"RET":0,"SID_CD_SISTEMA_DISPOSITIVO":77})");
        });
    constexpr const char* kEstado =
        "select sid_cd_sistema_dispositivo || ':' || sid_bl_integracao from sistema_dispositivo "
        "where sid_ds_sistema = 'Caixa'";

    dispositivos(h_.dmp)();
    EXPECT_EQ(valor(kEstado), "77:false");
    EXPECT_EQ(contaLog("Registro alterado durante o envio; fica pendente: "), 1u);
    dispositivos(h_.dmp)();
    dispositivos(h_.dmp)();

    const auto enviados =
        corpos("TALVERY_PDV/REGISTRO_SISTEMA_DISPOSITIVO", R"("sidDsSistema":"Caixa")");
    ASSERT_EQ(enviados.size(), 2u);
    EXPECT_EQ(membro(enviados[0], "dispositivoSistema/sidCdSistemaDispositivo"), "<ausente>");
    EXPECT_EQ(membro(enviados[1], "dispositivoSistema/sidCdSistemaDispositivo"), "77");
    EXPECT_EQ(membro(enviados[1], "dispositivoSistema/sidDsIpReal"), "10.0.0.2");
    EXPECT_EQ(valor(kEstado), "77:true");
    EXPECT_EQ(relatosDeErro(), 0u);
}

// A terminal the cloud has not numbered (its IDT 0) holds its keys, new and changed: sent, they
// would name terminal 0. Numbered, its keys go.
TEST_F(EnviosEmpresa, TheKeysOfATerminalNumberedZeroWaitForItsNumber) {
    conn_.exec(
        "insert into pdv (idt, codpdv, pdv) values (0, '002', 'Caixa 2');"
        "insert into configpista (controle, codpdv, chave_configuracao, pdc_cd_pdv_configuracao, "
        "integracaoweb) values (1, '002', 'NOVA', null, 'S'), (2, '002', 'ALTERADA', 20, 'N'), "
        "(3, '001', 'OUTRA', 30, 'N')");
    standin_.routine("TALVERY_PDV", "INCLUIR_PDV_CONFIGURACAO",
                     Reply::json(R"({"RET":0,"OBJ":{"PDC_CD_PDV_CONFIGURACAO":101}})"));
    constexpr const char* kEstado =
        "select string_agg(controle || ':' || coalesce(pdc_cd_pdv_configuracao::text, '-') || ':' "
        "|| integracaoweb, ',' order by controle) from configpista";

    EnviarConfigPista(h_.dmp)();
    EXPECT_EQ(valor(kEstado), "1:-:S,2:20:N,3:30:S");
    EXPECT_EQ(standin_.count("POST", "TALVERY_PDV/INCLUIR_PDV_CONFIGURACAO"), 0u);

    conn_.exec("update pdv set idt = 12 where codpdv = '002'");
    EnviarConfigPista(h_.dmp)();
    EXPECT_EQ(valor(kEstado), "1:101:S,2:20:S,3:30:S");
    for (const auto& r : standin_.received("POST", "TALVERY_PDV/ALTERAR_PDV_CONFIGURACAO")) {
        EXPECT_NE(membro(r.body, "PDC_CD_PDV"), "0") << r.body;
    }
}

}  // namespace
}  // namespace talvery::sync::test
