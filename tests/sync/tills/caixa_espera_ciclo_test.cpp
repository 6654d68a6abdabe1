// The uploads that carry their till's cloud identifier, through the running program's cycle
// while that till waits for its registration: a refused registration holds every one of them
// (sales, calibrations, stand-alone card receipts, customer and employee vouchers), an open till
// not yet listed holds its vouchers, and the cycle that registers the tills sends each row with
// its till. Only a closed till no registration will send lets its rows go with 0.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "json/json.hpp"
#include "standin/cloud_standin.hpp"
#include "sync/common/cycle_fixture.hpp"
#include "sync/common/identificador_caixa.hpp"
#include "sync/common/passos_marcados.hpp"

namespace talvery::sync::test {
namespace {

using standin::Reply;

// One upload that names its till: where a packet holds the row's reference and the till's
// identifier, and how the site shows the row sent.
struct EnvioComCaixa {
    const char* nome;
    const char* rota;
    const char* raiz;  // the member holding the row, "" for the packet itself
    const char* membroRef;
    const char* membroCaixa;
    const char* enviados;  // the sent rows' references, comma-joined in order
};

const std::vector<EnvioComCaixa> kEnvios = {
    {"sales", "TALVERY_PDV/VENDA_INCLUIR_NOVO", "", "VEN_DS_REFERENCIA", "VEN_CD_CAIXA",
     "select coalesce(string_agg(codi, ',' order by codi), '') from pedido"
     " where integracaoweb = 'S' and codi like '0000%'"},
    {"calibrations", "TALVERY_PDV/INCLUIR_AFERICAO", "", "AFE_CD_ID", "ABA_CD_CAIXA",
     "select coalesce(string_agg(afe_cd_id::text, ',' order by afe_cd_id), '') from afericao"
     " where afe_fl_enviado = 'S'"},
    {"card receipts", "CARTAO/INCLUIR", "", "CAR_CD_REFERENCIA", "CAR_CD_CAIXA",
     "select coalesce(string_agg(controle::text, ',' order by controle), '') from cartes"
     " where car_fl_enviado = 'S'"},
    {"vouchers", "TALVERY_PDV/INCLUIR_VALE", "", "VAL_CD_REFERENCIA", "VAL_CD_CAIXA",
     "select coalesce(string_agg(numero_vale::text, ',' order by numero_vale), '')"
     " from creditoscliente where integracaoweb = 'S'"},
    {"employee vouchers", "TALVERY_PDV/INCLUIR_VALE_FUNCIONARIO", "", "FUC_CD_REFERENCIA",
     "FUC_CD_CAIXA",
     "select coalesce(string_agg(vlf_numero::text, ',' order by vlf_numero), '')"
     " from vale_funcionario where vlf_integracaoweb = 'S'"},
};

class CaixaEsperaCicloTest : public CycleTest {
  protected:
    // Tills of 23 May 2025, none registered: 01/1 open with a sale, a calibration, a card receipt
    // and both vouchers (reference 1 of each); 02/1 open with only vouchers (reference 2); 03/1
    // closed with only vouchers (reference 3), which no registration will ever send.
    void SetUp() override {
        CycleTest::SetUp();
        aplicarListas();
        conn_.exec(std::string(schema::siteAdditions()));
        conn_.exec(
            "insert into pdv (idt, codpdv) values (31, '01'), (32, '02'), (33, '03');"
            "insert into funcionarios (idt, matr) values (70, '700');"
            "insert into fechacaixa (cai_cd_caixa, dtmov, turno, codpdv, fechado, integracaoweb,"
            " matricula, cai_ts_abertura) values"
            " (1, '2025-05-23', '1', '01', 'N', 'N', '700', '2025-05-23 06:00:00'),"
            " (2, '2025-05-23', '1', '02', 'N', 'N', '700', '2025-05-23 06:00:00'),"
            " (3, '2025-05-23', '1', '03', 'S', 'N', '700', '2025-05-23 06:00:00');"
            "insert into pedido (codi, ven_ds_modelo, cupom, dtem, turno, pdv, integracaoweb,"
            " ven_fl_pedido_finalizado, valortotal, hsmov, ven_ts_venda) values"
            " ('00000001', '02', '0', '2025-05-23', '1', '01', 'N', 'S', 0, '10:00:00',"
            " '2025-05-23 10:00:00');"
            "insert into abastecimentos (controle, bomba, tanque, codpro, litros, total, pu,"
            " string_full, data, hora, imprimiu, vintoraweb, encerrante) values (1, '02', '01',"
            " '00017', 20, 100, 5, 'A;1', '2025-05-23', '08:30:00', 'A', 'S', 1000);"
            "insert into afericao (afe_cd_id, afe_cd_abastecimento, afe_vl_encerrante,"
            " afe_vl_litros, afe_vl_quantidade_aferida, afe_ds_operador, afe_ds_codbomba,"
            " afe_dt_datafiscal, afe_dt_datamovimento, afe_ds_pdv, afe_ds_turno, afe_fl_enviado)"
            " values (1, 1, 1000, 20, 2.5, '700', '02', '2025-05-23', '2025-05-23', '01', '1',"
            " 'N');"
            "insert into cartes (controle, movto, pdv, turno, matricula, valor, car_fl_enviado,"
            " car_bl_lancamento_avulso) values (1, '2025-05-23', '01', 1, '700', 25, 'N', true);"
            "insert into creditoscliente (numero_vale, valor, val_fl_tipo, integracaoweb,"
            " val_cd_sequencia, val_cd_unidade_negocio, movtogerado, turnogerado, pdvgerado,"
            " funcgerado) select g, 10, 'P', 'N', g, 1, '2025-05-23', '1', '0' || g, '700'"
            " from generate_series(1, 3) g;"
            "insert into vale_funcionario (vlf_codigo, vlf_numero, vlf_funcionario,"
            " vlf_funcionario_gerador, vlf_data, vlf_valor, vlf_descricao, vlf_pdv, vlf_turno,"
            " vlf_integracaoweb) select g, g, '700', '700', '2025-05-23', 30, 'Adiantamento',"
            " '0' || g, '1', 'N' from generate_series(1, 3) g");
        criar();
        standin.routine("CARTAO", "INCLUIR", Reply::json(R"({"RET":0,"OBJ":{}})"));
        standin.routine("TALVERY_PDV", "INCLUIR_VALE", [](const standin::ReceivedRequest& p) {
            const json::Value corpo = json::parse(p.body);
            const json::Value* n = corpo.find("VAL_CD_REFERENCIA");
            return Reply::json(R"({"RET":0,"VAL_CD_VALE":)" + (n ? n->text() : "0") + "}");
        });
        // The cloud's unused vouchers: none it would take away from the site.
        standin.routine("VALE", "CONSULTAR_GERADO", Reply::json(R"({"RET":2})"));
    }

    // Registers each till under 500 and its terminal's number (terminal 01, cloud 31 -> 501).
    void registrarCaixas() {
        standin.routine("TALVERY_PDV", "CAIXA_INCLUIR", [](const standin::ReceivedRequest& p) {
            const json::Value corpo = json::parse(p.body);
            const json::Value* pdv = corpo.find("CAI_CD_PDV");
            const int n = pdv ? std::stoi(pdv->text()) - 30 : 0;
            return Reply::json(R"({"RET":0,"OBJ":{"CAI_CD_CAIXA":)" + std::to_string(500 + n) +
                               "}}");
        });
    }

    // Reference -> till identifier of every packet of that upload the stand-in received.
    std::multimap<std::string, std::string> recebidos(const EnvioComCaixa& e) {
        std::multimap<std::string, std::string> m;
        for (const auto& pedido : standin.received("POST", e.rota)) {
            const json::Value corpo = json::parse(pedido.body);
            std::vector<const json::Value*> itens;
            if (corpo.isArray()) {
                for (const json::Value& item : corpo.items()) itens.push_back(&item);
            } else {
                itens.push_back(*e.raiz ? corpo.find(e.raiz) : &corpo);
            }
            for (const json::Value* item : itens) {
                const json::Value* ref = item ? item->findIgnoreCase(e.membroRef) : nullptr;
                const json::Value* caixa = item ? item->findIgnoreCase(e.membroCaixa) : nullptr;
                m.emplace(ref ? ref->text() : "?", caixa ? caixa->text() : "none");
            }
        }
        return m;
    }
};

TEST_F(CaixaEsperaCicloTest, ARefusedRegistrationHoldsEveryUploadOfItsTillUntilItIsAccepted) {
    standin.routine("TALVERY_PDV", "CAIXA_INCLUIR", Reply::json(R"({"RET":1,"MSG":"Recusado"})"));

    ASSERT_EQ(umCiclo(), EXIT_SUCCESS) << logText();

    EXPECT_FALSE(fim.has_value());
    EXPECT_EQ(scalar("select count(*) from fechacaixa where idt is not null"), "0");
    // Only the closed, never-listed till's vouchers left, with till 0.
    for (const EnvioComCaixa& e : kEnvios) {
        SCOPED_TRACE(e.nome);
        const bool vale = std::string_view(e.nome).find("vouchers") != std::string_view::npos;
        using Mapa = std::multimap<std::string, std::string>;
        const Mapa esperado = vale ? Mapa{{"3", "0"}} : Mapa{};
        EXPECT_EQ(recebidos(e), esperado);
        EXPECT_EQ(scalar(e.enviados), vale ? "3" : "");
    }

    // The cloud takes the registration; the open till of the vouchers is listed by a sale the
    // site already sent meanwhile.
    registrarCaixas();
    conn_.exec("insert into pedido (codi, ven_ds_modelo, cupom, dtem, turno, pdv, integracaoweb,"
               " ven_fl_pedido_finalizado, valortotal, hsmov, ven_cd_venda) values"
               " ('R0000002', '02', '0', '2025-05-23', '1', '02', 'S', 'S', 0, '10:00:00', 77)");
    ASSERT_EQ(umCiclo(), EXIT_SUCCESS) << logText();

    EXPECT_FALSE(fim.has_value());
    EXPECT_EQ(scalar("select string_agg(codpdv || ':' || coalesce(idt::text, '-'), ','"
                     " order by codpdv) from fechacaixa"),
              "01:501,02:502,03:-");
    for (const EnvioComCaixa& e : kEnvios) {
        SCOPED_TRACE(e.nome);
        const bool vale = std::string_view(e.nome).find("vouchers") != std::string_view::npos;
        using Mapa = std::multimap<std::string, std::string>;
        const std::string ref1 = std::string_view(e.nome) == "sales" ? "00000001" : "1";
        const Mapa esperado =
            vale ? Mapa{{"1", "501"}, {"2", "502"}, {"3", "0"}} : Mapa{{ref1, "501"}};
        EXPECT_EQ(recebidos(e), esperado);
        EXPECT_EQ(scalar(e.enviados), vale ? "1,2,3" : ref1);
    }
}


// The uploads come from the step list as the running program registered it: every step whose
// packets name a till is found by what it sent, and must be one the table knows. While the
// registration is refused, no packet names a till or terminal without its identifier; once it
// is accepted, every such step's rows arrive under their till.
TEST_F(CaixaEsperaCicloTest, EveryStepThatNamesATillWaitsForItsRegistrationAndThenSendsIt) {
    // Only tills a registration will send: the closed, never-listed one may rightly go with 0.
    conn_.exec("delete from creditoscliente where numero_vale = 3;"
               "delete from vale_funcionario where vlf_numero = 3;"
               "delete from fechacaixa where cai_cd_caixa = 3");
    PassosMarcados passos(*app, standin);
    std::set<std::string> ciclo;  // every registered step
    for (const auto& [nome, _] : PassosMarcados::lista(*app)) ciclo.insert(nome);
    auto conhecido = passoComCaixa;
    auto colher = [&] { return identificadoresPorPasso(passos); };
    standin.routine("TALVERY_PDV", "CAIXA_INCLUIR", Reply::json(R"({"RET":1,"MSG":"Recusado"})"));
    ASSERT_EQ(umCiclo(), EXIT_SUCCESS) << logText();
    const IdentificadoresPorPasso recusado = colher();
    // As in the test above, the vouchers' open till is listed by a sale the site already sent.
    registrarCaixas();
    conn_.exec("insert into pedido (codi, ven_ds_modelo, cupom, dtem, turno, pdv, integracaoweb,"
               " ven_fl_pedido_finalizado, valortotal, hsmov, ven_cd_venda) values"
               " ('R0000002', '02', '0', '2025-05-23', '1', '02', 'S', 'S', 0, '10:00:00', 77)");
    ASSERT_EQ(umCiclo(), EXIT_SUCCESS) << logText();
    const IdentificadoresPorPasso aceito = colher();
    EXPECT_FALSE(fim.has_value());

    std::ostringstream tabela;
    tabela << "| Upload | Identifier carried | While the till has none | Registration refused |"
              " Accepted |\n|---|---|---|---|---|\n";
    std::set<std::string> passosVistos;
    for (const IdentificadoresPorPasso* v : {&recusado, &aceito}) {
        for (const auto& [passo, _] : *v) passosVistos.insert(passo);
    }
    auto resumo = [](const IdentificadoresPorPasso& v, const std::string& passo) {
        const auto it = v.find(passo);
        if (it == v.end()) return std::string("nothing sent");
        std::set<std::string> s;
        for (const auto& [m, valor] : it->second) s.insert(m + "=" + valor);
        std::string t;
        for (const std::string& x : s) t += (t.empty() ? "" : ", ") + x;
        return t;
    };
    for (const std::string& passo : passosVistos) {
        SCOPED_TRACE(passo);
        const PassoComCaixa* k = conhecido(passo);
        std::set<std::string> membros;
        for (const IdentificadoresPorPasso* v : {&recusado, &aceito}) {
            if (v->contains(passo)) {
                for (const auto& [m, _] : v->at(passo)) membros.insert(m);
            }
        }
        std::string carregados;
        bool caixa = false;
        for (const std::string& m : membros) {
            carregados += (carregados.empty() ? "" : ", ") + m;
            caixa = caixa || membroDeCaixa(m);
        }
        tabela << "| " << passo << " | " << carregados << " | "
               << (k ? k->comportamento : caixa ? "**UNCLASSIFIED**" : "terminal only: has it")
               << " | " << resumo(recusado, passo) << " | " << resumo(aceito, passo) << " |\n";
        EXPECT_TRUE(ciclo.contains(passo)) << "a packet naming a till sent outside the steps";
        if (caixa) {
            EXPECT_TRUE(k != nullptr) << "an upload naming a till that the sweep cannot classify";
        }
        if (k && k->registro) continue;
        // Neither while the registration is refused nor after: no till or terminal named empty.
        for (const IdentificadoresPorPasso* v : {&recusado, &aceito}) {
            if (!v->contains(passo)) continue;
            for (const auto& [m, valor] : v->at(passo)) {
                EXPECT_FALSE(identificadorVazio(valor)) << m << " sent as " << valor;
            }
        }
    }
    // Every upload of the till this set-up holds rows for sent them once the till was
    // registered, and none while it was not.
    for (const char* passo : {"IncluiVenda", "EnviaAfericao", "IncluirCartoes", "IncluirVale",
                              "IncluirValeFuncionario"}) {
        SCOPED_TRACE(passo);
        ASSERT_TRUE(conhecido(passo) != nullptr);
        EXPECT_FALSE(recusado.contains(passo));
        EXPECT_TRUE(aceito.contains(passo)) << "its rows never arrived";
    }
    for (const EnvioComCaixa& e : kEnvios) {
        SCOPED_TRACE(e.nome);
        const bool vale = std::string_view(e.nome).find("vouchers") != std::string_view::npos;
        EXPECT_EQ(scalar(e.enviados),
                  vale ? "1,2" : std::string_view(e.nome) == "sales" ? "00000001" : "1");
    }
    for (const PassoComCaixa& k : kPassosComCaixa) {
        EXPECT_TRUE(ciclo.contains(k.passo)) << k.passo << ": no such step in the program";
        if (!passosVistos.contains(k.passo)) {
            tabela << "| " << k.passo << " | till | " << k.comportamento
                   << " | no rows here | no rows here |\n";
        }
    }
    std::cout << tabela.str();
}

// A till whose only activity waits for its registration, as the one upload of it: the
// registration lists the till, and a listing that names no employee (a tank measure, a pre-paid
// credit of an employee the site does not know, an operator code no employee row holds) goes up
// under the till's own operator.
struct SoAtividade {
    const char* nome;
    const char* atividade;  // SQL: the only activity of closed till 4 (terminal 04, cloud 34)
    EnvioComCaixa envio;    // its enviados: the row's sent flag
    const char* referencia;  // the row's reference in its packet
};

const SoAtividade kSoAtividades[] = {
    {"Expense",
     "insert into despesa_pista (controle, dtmov, turno, pdv, matricula, valor, historico,"
     " cupom, integracaoweb) values (41, '2025-05-23', '1', '04', '700', 12, 'Lanche', '123',"
     " 'N')",
     {"expense", "TALVERY_PDV/INCLUIR_CAIXA_MOVIMENTO", "", "CMO_CD_ID", "CMO_CD_CAIXA",
      "select integracaoweb from despesa_pista"}, "41"},
    {"TankMeasure",
     "insert into tanques (idt, codtan) values (3, '01');"
     "insert into caixa_tanque_medida (ctm_cd_caixa_tanque_medida, ctm_vl_escritural,"
     " ctm_vl_digitada, ctm_ts_medida, ctm_cd_caixa, ctm_ds_tanque_referencia, ctm_fl_enviado)"
     " values (42, 100, 98, '2025-05-23 13:00', 4, '01', 'N')",
     {"tank measure", "TALVERY_PDV/INCLUIR_CAIXA_TANQUE_MEDIDA", "", "CTM_CD_REFERENCIA",
      "CTM_CD_CAIXA", "select ctm_fl_enviado from caixa_tanque_medida"}, "42"},
    {"PrePaidOfAnUnknownEmployee",
     "insert into pre_pago (pre_cd_pre_pago, pre_ts_evento, pre_vl_pre_pago, pre_cd_cliente,"
     " pre_cd_funcionario, pre_dt_movimento, pre_ds_turno, pre_ds_pdv, pre_ds_integracaoweb)"
     " values (43, '2025-05-23 10:00', 50, 40, 999, '2025-05-23', '1', '04', 'N')",
     {"pre-paid credit", "TALVERY_PDV/PRE_PAGO", "prePago", "preCdCliente", "preCdCaixa",
      "select pre_ds_integracaoweb from pre_pago"}, "40"},
    {"CalibrationByACodeNoEmployeeHolds",
     "insert into abastecimentos (controle, bomba, tanque, codpro, litros, total, pu,"
     " string_full, data, hora, imprimiu, vintoraweb, encerrante) values (2, '02', '01',"
     " '00017', 20, 100, 5, 'A;2', '2025-05-23', '08:30:00', 'A', 'S', 2000);"
     "insert into afericao (afe_cd_id, afe_cd_abastecimento, afe_vl_encerrante,"
     " afe_vl_litros, afe_vl_quantidade_aferida, afe_ds_operador, afe_ds_codbomba,"
     " afe_dt_datafiscal, afe_dt_datamovimento, afe_ds_pdv, afe_ds_turno, afe_fl_enviado)"
     " values (2, 2, 2000, 20, 2.5, '999', '02', '2025-05-23', '2025-05-23', '04', '1', 'N')",
     {"calibration", "TALVERY_PDV/INCLUIR_AFERICAO", "", "AFE_CD_ID", "ABA_CD_CAIXA",
      "select afe_fl_enviado from afericao where afe_cd_id = 2"}, "2"},
};

class TillOfOneActivityTest : public CaixaEsperaCicloTest,
                              public ::testing::WithParamInterface<SoAtividade> {};

TEST_P(TillOfOneActivityTest, IsRegisteredUnderItsOperatorAndItsRowGoesUpWithIt) {
    const SoAtividade& c = GetParam();
    conn_.exec("insert into pdv (idt, codpdv) values (34, '04');"
               "insert into fechacaixa (cai_cd_caixa, dtmov, turno, codpdv, fechado,"
               " integracaoweb, matricula, cai_ts_abertura) values (4, '2025-05-23', '1', '04',"
               " 'S', 'N', '700', '2025-05-23 06:00:00')");
    conn_.exec(c.atividade);
    standin.routine("TALVERY_PDV", "CAIXA_INCLUIR", Reply::json(R"({"RET":1,"MSG":"Recusado"})"));
    // The registration packets of till 4: employee, by the terminal's cloud identifier.
    const auto registros = [this] {
        std::vector<std::string> funcionarios;
        for (const auto& pedido : standin.received("POST", "TALVERY_PDV/CAIXA_INCLUIR")) {
            const json::Value corpo = json::parse(pedido.body);
            if (corpo.find("CAI_CD_PDV")->text() == "34") {
                funcionarios.push_back(corpo.find("CAI_CD_FUNCIONARIO")->text());
            }
        }
        return funcionarios;
    };

    ASSERT_EQ(umCiclo(), EXIT_SUCCESS) << logText();

    EXPECT_FALSE(fim.has_value());
    EXPECT_EQ(registros(), std::vector<std::string>{"70"});
    EXPECT_EQ(scalar("select coalesce(idt::text, '-') || '/' || matricula from fechacaixa"
                     " where cai_cd_caixa = 4"),
              "-/700");
    EXPECT_EQ(recebidos(c.envio).count(c.referencia), 0u);
    EXPECT_EQ(scalar(c.envio.enviados), "N");

    registrarCaixas();
    standin.routine("TALVERY_PDV", "CAIXA_FECHAR", Reply::json(R"({"RET":0})"));
    ASSERT_EQ(umCiclo(), EXIT_SUCCESS) << logText();

    EXPECT_FALSE(fim.has_value());
    EXPECT_EQ(registros(), (std::vector<std::string>{"70", "70"}));
    // Registered, the closed till's closing goes up too.
    const auto fechamentos = standin.received("POST", "TALVERY_PDV/CAIXA_FECHAR");
    ASSERT_EQ(fechamentos.size(), 1u);
    EXPECT_EQ(json::parse(fechamentos[0].body).find("CAI_CD_CAIXA")->text(), "504");
    EXPECT_EQ(scalar("select coalesce(idt::text, '-') || '/' || matricula from fechacaixa"
                     " where cai_cd_caixa = 4"),
              "504/700");
    const auto enviados = recebidos(c.envio);
    ASSERT_EQ(enviados.count(c.referencia), 1u);
    EXPECT_EQ(enviados.find(c.referencia)->second, "504");
    EXPECT_EQ(scalar(c.envio.enviados), "S");
}

INSTANTIATE_TEST_SUITE_P(Atividades, TillOfOneActivityTest, ::testing::ValuesIn(kSoAtividades),
                         [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
}  // namespace talvery::sync::test
