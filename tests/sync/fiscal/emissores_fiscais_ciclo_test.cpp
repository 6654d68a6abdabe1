// The registration of fiscal issuers and SAT devices through the running program: a refused
// issuer or device waits alone while the others are registered and the cycle runs to its end;
// the till naming the refused device waits for its registration; an issuer changed while the
// cloud registers it keeps the cloud's identifier and is not registered a second time.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "json/json.hpp"
#include "standin/cloud_standin.hpp"
#include "sync/common/cycle_fixture.hpp"

namespace talvery::sync::test {
namespace {

using standin::Reply;

constexpr std::string_view kRotaEcf = "ECF/INCLUIR";
constexpr std::string_view kRotaIncluirSat = "TALVERY_PDV/INCLUIR_SAT_EQUIPAMENTO";
constexpr std::string_view kRotaPdvSat = "TALVERY_PDV/ALTERAR_PDV_COM_SAT_EQUIPAMENTO";
constexpr std::string_view kRelatoErro = "TALVERY_PDV/ERRO_PDV_INCLUIR";

// The cloud's registration under `base` + the packet's local key; the first packet of local
// key 1 is refused while `recusa` holds.
standin::Handler registraSalvo(std::string chave, std::string membro, int base, bool& recusa) {
    return [=, &recusa](const standin::ReceivedRequest& r) {
        const int referencia = std::stoi(json::parse(r.body).find(chave)->raw());
        if (referencia == 1 && recusa) return Reply::json(R"({"RET":1,"DET":"recusado"})");
        return Reply::json(R"({"RET":0,"OBJ":{")" + membro + R"(":)" +
                           std::to_string(base + referencia) + "}}");
    };
}

class IssuersCycle : public CycleTest {
  protected:
    void SetUp() override {
        CycleTest::SetUp();
        aplicarListas();
        conn_.exec(
            "insert into ecf (idecf, ecfordem, ecfserie, ecfmarca, ecfmodelo) values"
            " (1, '001', 'S1', 'MARCA', 'MODELO'), (2, '002', 'S2', 'MARCA', 'MODELO');"
            "insert into sat_equipamento (sae_cd_sat_equipamento, sae_ds_sat_equipamento,"
            " sae_cd_idt, sae_fl_integracaoweb) values (1, 'SAT 1', 0, 'N'), (2, 'SAT 2', 0, 'N')");
        standin.routine("ECF", "INCLUIR",
                        registraSalvo("ECF_CD_REFERENCIA", "ECF_CD_ECF", 100, recusa));
        standin.routine("TALVERY_PDV", "INCLUIR_SAT_EQUIPAMENTO",
                        registraSalvo("SAE_CD_REFERENCIA", "sae_cd_sat_equipamento", 700, recusa));
    }
    std::string emissores() {
        return scalar(
            "select string_agg(idecf || ':' || coalesce(idt, -1), ',' order by idecf) from ecf");
    }
    std::string equipamentos() {
        return scalar(
            "select string_agg(sae_cd_sat_equipamento || ':' || coalesce(sae_cd_idt, -1) ||"
            " sae_fl_integracaoweb, ',' order by sae_cd_sat_equipamento) from sat_equipamento");
    }

    bool recusa = false;
};

TEST_F(IssuersCycle, ARefusedIssuerAndDeviceWaitAloneWhileTheCycleGoesOnAndTheirTillWaits) {
    conn_.exec(
        "insert into pdv (idt, codpdv, pdv, tipo, pdv_cd_sat_equipamento, pdv_bl_alterado,"
        " pdv_ds_md5) values (11, '001', 'Caixa 1', 'P', 1, true, 'velho')");
    recusa = true;
    criar();

    EXPECT_EQ(umCiclo(), EXIT_SUCCESS);

    std::string log = logText();
    EXPECT_FALSE(fim.has_value()) << log;
    EXPECT_EQ(emissores(), "1:-1,2:102");
    EXPECT_EQ(equipamentos(), "1:0N,2:702S");
    // One report for each refused row; the cycle ran its steps to the end.
    EXPECT_EQ(standin.count("POST", kRelatoErro), 2u) << log;
    EXPECT_EQ(ocorrencias(log, "Registro recusado pela nuvem, fica pendente: "), 2u) << log;
    EXPECT_EQ(ocorrencias(log, "Fim Volta Para a Thread"), 1u) << log;
    // The till names a device the cloud does not know yet: it waits, its flag kept.
    EXPECT_EQ(standin.count("POST", kRotaPdvSat), 0u);
    EXPECT_EQ(scalar("select pdv_bl_alterado::text from pdv where idt = 11"), "true");

    // The cloud takes them at the next cycle; the till, whose step runs before the devices',
    // goes at the one after with the device's new identifier.
    recusa = false;
    EXPECT_EQ(umCiclo(), EXIT_SUCCESS);
    EXPECT_EQ(emissores(), "1:101,2:102");
    EXPECT_EQ(equipamentos(), "1:701S,2:702S");
    EXPECT_EQ(standin.count("POST", kRotaPdvSat), 0u);
    EXPECT_EQ(umCiclo(), EXIT_SUCCESS);

    log = logText();
    EXPECT_FALSE(fim.has_value()) << log;
    EXPECT_EQ(standin.count("POST", kRotaEcf), 3u);
    EXPECT_EQ(standin.count("POST", kRotaIncluirSat), 3u);
    EXPECT_EQ(standin.count("POST", kRelatoErro), 2u) << log;
    const auto terminais = standin.received("POST", kRotaPdvSat);
    ASSERT_EQ(terminais.size(), 1u) << log;
    EXPECT_EQ(terminais[0].body, R"({"PDV_CD_PDV":11,"PDV_CD_SAT_EQUIPAMENTO":701})");
    EXPECT_EQ(scalar("select pdv_bl_alterado::text from pdv where idt = 11"), "false");
    // Each device went up as a change once registered, in the cycle of its registration.
    EXPECT_EQ(standin.count("POST", "TALVERY_PDV/ALTERAR_SAT_EQUIPAMENTO"), 2u);
}

TEST_F(IssuersCycle, AnIssuerChangedWhileTheCloudRegistersItKeepsTheCloudsIdentifier) {
    bool mudou = false;
    standin.beforeReply([&](const standin::ReceivedRequest& r, const Reply&) {
        if (mudou || r.path != kRotaEcf) return;
        mudou = true;
        // The test's own session, idle while the cycle runs: a till's change at that moment.
        conn_.exec("update ecf set ecfserie = 'S9' where idecf = 1");
    });
    criar();

    EXPECT_EQ(umCiclo(), EXIT_SUCCESS);
    EXPECT_EQ(umCiclo(), EXIT_SUCCESS);

    const std::string log = logText();
    EXPECT_FALSE(fim.has_value()) << log;
    EXPECT_EQ(ocorrencias(log, "Registro alterado durante o envio; fica pendente: "), 1u) << log;
    EXPECT_EQ(emissores(), "1:101,2:102");
    EXPECT_EQ(scalar("select ecfserie from ecf where idecf = 1"), "S9");
    // Neither issuer went a second time.
    EXPECT_EQ(standin.count("POST", kRotaEcf), 2u);
}

}  // namespace
}  // namespace talvery::sync::test
