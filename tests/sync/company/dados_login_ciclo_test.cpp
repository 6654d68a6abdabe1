// The uploads of the site login through the running program: the representative data and the
// retail-data partner's last send. The cloud refuses each in the first cycle: it waits,
// reported once, while the login and the cycle run to their end; the next cycle's login sends
// it again, as it stands, and the cloud takes it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <string_view>

#include "standin/cloud_standin.hpp"
#include "sync/common/cycle_fixture.hpp"

namespace talvery::sync::test {
namespace {

using standin::Reply;

constexpr std::string_view kRelatoErro = "TALVERY_PDV/ERRO_PDV_INCLUIR";

struct EnvioDoLogin {
    const char* nome;
    const char* semente;      // the company row before
    const char* unidade;      // the business unit's record, nullptr for the stand-in's own
    const char* funcao;       // of TALVERY_PDV
    const char* corpo;        // what each packet holds
    const char* estado;       // the company row afterwards
    const char* recusado;     // after the refused first cycle
    const char* aceito;       // after the second
    const char* linhaAceite;  // the line the login writes once the cloud took it
};

const EnvioDoLogin kCasos[] = {
    {"Representante",
     "update empresa set rep_fl_integrado = 'N', rep_ds_nome = 'Ana', rep_ds_telefone = '11 5555'",
     nullptr, "ATUALIZAR_DADOS_REPRESENTANTE",
     R"({"UNN_DS_REPRESENTANTE_NOME":"Ana","UNN_DS_REPRESENTANTE_TELEFONE":"11 5555"})",
     "select rep_fl_integrado || '|' || rep_ds_nome || '|' || rep_ds_telefone from empresa",
     "N|Ana|11 5555", "S|Ana|11 5555", nullptr},
    {"Scanntech", "update empresa set scn_ts_ultimo_envio = '2026-03-02 08:15:00'",
     R"({"unn_cd_unidade_negocio":1,"unn_ds_cnpj":"12345678000195",)"
     R"("unn_ds_representante_nome":"","unn_ds_representante_telefone":"",)"
     R"("SCANNTECH":{"scn_cd_unidade_negocio":1,"scn_cd_id_empresa":5,)"
     R"("scn_cd_id_filial":6,"scn_tm_hora_envio":"22:30:00",)"
     R"("scn_ts_ultimo_envio":"01/03/2026 22:30:05"}})",
     "INCLUIR_ALTERAR_SCANNTECH", R"("SCN_TS_ULTIMO_ENVIO":"02\/03\/2026 08:15:00")",
     "select scn_cd_id_empresa || '|' || scn_ts_ultimo_envio from empresa", "5|2026-03-02 08:15:00",
     "5|2026-03-02 08:15:00", "scn_ts_ultimo_envio scanntech atualizadoa"},
};

void PrintTo(const EnvioDoLogin& c, std::ostream* os) { *os << c.nome; }

class LoginUploadsCycle : public CycleTest, public ::testing::WithParamInterface<EnvioDoLogin> {
  protected:
    void SetUp() override {
        CycleTest::SetUp();
        aplicarListas();
    }
};

TEST_P(LoginUploadsCycle, ARefusalWaitsForTheNextLoginWhileTheCycleRunsToItsEnd) {
    const EnvioDoLogin& c = GetParam();
    conn_.exec(c.semente);
    criar();
    if (c.unidade != nullptr) standin.route("GET", "UNIDADE_NEGOCIO/PDV", Reply::json(c.unidade));
    bool recusa = true;
    standin.routine("TALVERY_PDV", c.funcao, [&recusa](const standin::ReceivedRequest&) {
        return Reply::json(recusa ? R"({"RET":1,"DET":"negado"})" : R"({"RET":0,"OBJ":{}})");
    });
    const std::string rota = std::string("TALVERY_PDV/") + c.funcao;

    ASSERT_EQ(umCiclo(), EXIT_SUCCESS);

    std::string log = logText();
    EXPECT_FALSE(fim.has_value()) << log;
    EXPECT_EQ(scalar(c.estado), c.recusado);
    EXPECT_EQ(standin.count("POST", rota), 1u) << log;
    EXPECT_EQ(ocorrencias(log, "Registro recusado pela nuvem, fica pendente: "), 1u) << log;
    EXPECT_EQ(standin.count("POST", kRelatoErro), 1u) << log;
    EXPECT_EQ(ocorrencias(log, "Fim Volta Para a Thread"), 1u) << log;
    if (c.linhaAceite != nullptr) {
        EXPECT_EQ(ocorrencias(log, c.linhaAceite), 0u);
    }

    recusa = false;
    ASSERT_EQ(umCiclo(), EXIT_SUCCESS);

    log = logText();
    EXPECT_FALSE(fim.has_value()) << log;
    EXPECT_EQ(scalar(c.estado), c.aceito);
    const auto envios = standin.received("POST", rota);
    ASSERT_EQ(envios.size(), 2u) << log;
    for (const auto& e : envios) {
        EXPECT_NE(e.body.find(c.corpo), std::string::npos) << e.body;
    }
    EXPECT_EQ(standin.count("POST", kRelatoErro), 1u) << log;
    if (c.linhaAceite != nullptr) {
        EXPECT_EQ(ocorrencias(log, c.linhaAceite), 1u);
    }
}

INSTANTIATE_TEST_SUITE_P(Login, LoginUploadsCycle, ::testing::ValuesIn(kCasos),
                         [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
}  // namespace talvery::sync::test
