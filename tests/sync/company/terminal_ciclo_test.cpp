// The terminal uploads and the device inventory through the running program: assigned by the
// composition root and called by the cycle, the inventory gated on the program's steady clock.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "service/version.hpp"
#include "standin/cloud_standin.hpp"
#include "sync/common/cycle_fixture.hpp"

namespace talvery::sync::test {
namespace {

using namespace std::chrono_literals;

class TerminalCicloTest : public CycleTest {};

TEST_F(TerminalCicloTest, TwoCyclesHalfAMinuteApartSendTheNewKeyAndTheDeviceRowOnce) {
    // The keys' and operations' columns come with the schema lists; the cycle's connect would
    // bring them only after the rows are needed.
    aplicarListas();
    conn_.exec("insert into pdv (idt, codpdv, pdv) values (11, '001', 'Caixa 1')");
    conn_.exec(
        "insert into configpista (controle, codpdv, chave_configuracao, valor_configuracao) "
        "values (1, '001', 'TEMPO_ESPERA', '30')");
    conn_.exec(
        "insert into operacoes (controle, operacao, funcionario, data_hora, valor, movimento, "
        "turno, usuario, integracaoweb) values (1, 'SANGRIA', '0005', '2024-03-15 09:00', 10, "
        "'2024-03-15', '1', '001', 'N')");
    conn_.exec(
        "insert into fechacaixa (dtmov, turno, codpdv, idt, fechado, integracaoweb) values "
        "('2024-03-15', '1', '001', 70, 'S', 'S')");
    app::Aplicacao& a = criar();
    auto relogio = std::chrono::steady_clock::time_point{};
    a.relogio() = [&relogio] { return relogio; };

    EXPECT_EQ(umCiclo(), EXIT_SUCCESS);
    relogio += 30s;
    EXPECT_EQ(umCiclo(), EXIT_SUCCESS);

    EXPECT_FALSE(fim.has_value());
    EXPECT_EQ(standin.count("POST", "TALVERY_PDV/INCLUIR_PDV_CONFIGURACAO"), 1u);
    EXPECT_EQ(scalar("select pdc_cd_pdv_configuracao from configpista where controle = 1"), "1");
    EXPECT_EQ(standin.count("POST", "TALVERY_PDV/INCLUIR_OPERACOES"), 1u);
    EXPECT_EQ(scalar("select integracaoweb from operacoes where controle = 1"), "S");
    const auto dispositivos = standin.received("POST", "TALVERY_PDV/REGISTRO_SISTEMA_DISPOSITIVO");
    ASSERT_EQ(dispositivos.size(), 1u);
    EXPECT_NE(
        dispositivos[0].body.find(R"("sidDsVersao":")" + std::string(service::kVersaoBuild) + "\""),
        std::string::npos);
    EXPECT_EQ(scalar("select sid_ds_versao || ':' || sid_cd_sistema_dispositivo || ':' || "
                     "sid_bl_integracao || ':' || sid_ds_ip_real from sistema_dispositivo"),
              std::string(service::kVersaoBuild) + ":1:true:127.0.0.1");
    const std::string log = logText();
    EXPECT_EQ(ocorrencias(log, "último envio sistema_dispositivo: "), 1u);
    for (const char* passo :
         {"EnviarConfigPista", "EnviarOperacaoesPdv", "EnviarSistemaDispositivo"}) {
        EXPECT_EQ(ocorrencias(log, std::string(passo) + " não disponível"), 0u) << passo;
    }
    EXPECT_EQ(standin.count("POST", "TALVERY_PDV/ERRO_PDV_INCLUIR"), 0u) << log;
}

// One cycle: an operation whose stamp no packet can carry waits alone, with its line and one
// report, while the next operation goes; a changed key goes and is marked sent, a key with an
// invalid name goes once and is removed, a key of a terminal the cloud has not numbered waits;
// the later steps run.
TEST_F(TerminalCicloTest, AnOperationThatCannotGoWaitsAloneWhileTheKeysAndTheCycleGoOn) {
    aplicarListas();
    conn_.exec(
        "insert into pdv (idt, codpdv, pdv) values (11, '001', 'Caixa 1'), (0, '002', 'Caixa 2');"
        "insert into configpista (controle, codpdv, chave_configuracao, valor_configuracao, "
        "pdc_cd_pdv_configuracao, integracaoweb) values (2, '001', 'LIMITE', '5', 20, 'N'), "
        "(3, '001', 'MEU-LIMITE', '6', 30, 'S'), (4, '002', 'PRAZO', '7', 40, 'N');"
        "insert into fechacaixa (dtmov, turno, codpdv, idt, fechado, integracaoweb) values "
        "('2024-03-15', '1', '001', 70, 'S', 'S');"
        "insert into operacoes (controle, operacao, funcionario, data_hora, valor, movimento, "
        "turno, usuario, integracaoweb) values (1, 'SANGRIA', '0005', 'infinity', 10, "
        "'2024-03-15', '1', '001', 'N'), (2, 'DESPESA', '0005', '2024-03-15 09:00', 7, "
        "'2024-03-15', '1', '001', 'N')");
    criar();

    EXPECT_EQ(umCiclo(), EXIT_SUCCESS);

    const std::string log = logText();
    EXPECT_FALSE(fim.has_value()) << log;
    EXPECT_EQ(scalar("select string_agg(controle || integracaoweb, ',' order by controle) from "
                     "operacoes"),
              "1N,2S");
    EXPECT_EQ(standin.count("POST", "TALVERY_PDV/INCLUIR_OPERACOES"), 1u);
    EXPECT_EQ(ocorrencias(log, "Registro não enviado, fica pendente: "), 1u) << log;
    EXPECT_EQ(ocorrencias(log, "Tabela: operacoes chave: 1"), 1u) << log;
    EXPECT_EQ(standin.count("POST", "TALVERY_PDV/ERRO_PDV_INCLUIR"), 1u) << log;
    const auto alteradas = standin.received("POST", "TALVERY_PDV/ALTERAR_PDV_CONFIGURACAO");
    ASSERT_EQ(alteradas.size(), 2u) << log;
    EXPECT_NE(alteradas[0].body.find(R"("PDC_DS_CHAVE":"LIMITE")"), std::string::npos);
    EXPECT_NE(alteradas[1].body.find(R"("PDC_DS_CHAVE":"MEU-LIMITE")"), std::string::npos);
    EXPECT_EQ(scalar("select string_agg(controle || integracaoweb, ',' order by controle) from "
                     "configpista"),
              "2S,4N");
    EXPECT_EQ(standin.count("POST", "TALVERY_PDV/REGISTRO_SISTEMA_DISPOSITIVO"), 1u) << log;
}

}  // namespace
}  // namespace talvery::sync::test
