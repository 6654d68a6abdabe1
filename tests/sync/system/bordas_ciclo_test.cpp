// The versions mirror, the login's partner data and the parking and print-trigger downloads
// through the running program: assigned by the composition root, called by the cycle, the
// login and the change-detection walk.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "standin/cloud_standin.hpp"
#include "sync/common/cycle_fixture.hpp"

namespace talvery::sync::test {
namespace {

using standin::Reply;

class BordasCicloTest : public CycleTest {};

TEST_F(BordasCicloTest, ACycleMirrorsTheVersionsKeepsThePartnerDataAndStoresParkingAndPrinters) {
    // The parking product.
    conn_.exec("insert into produtos (idt, codpro) values (9, '00009')");
    const std::string link = standin.baseUrl() + "downloads/VintoraWebService.exe";
    standin.routine("TALVERY_PDV", "BUSCA_VERSAO_SISTEMA",
                    Reply::json(R"({"RET":0,"OBJ":[{"REFERENCIA":"VintoraWebService",)"
                                R"("VERSAO":"26.04.7.0","LINK":")" +
                                link + R"(","OBRIGATORIA":true,"siv_ds_hash":"abc"}]})"));
    // The published file answers 404, so the update fails at the download while the version row
    // must still be stored.
    standin.route("GET", "downloads/VintoraWebService.exe",
                  Reply::text("<html>gone</html>", 404, "text/html"));
    // One login reply feeds both partner steps. The password is a distinctive text, so that
    // searching the log for it later proves something.
    standin.route(
        "GET", "UNIDADE_NEGOCIO/PDV",
        Reply::json(R"({"unn_cd_unidade_negocio":1,"unn_ds_cnpj":"12345678000195",)"
                    R"("unn_ds_representante_nome":"","unn_ds_representante_telefone":"",)"
                    R"("tlo_ds_usuario":"frota","tlo_ds_senha":"Segredo#77",)"
                    R"("TICKETLOG_PRODUTO":[],)"
                    R"("SCANNTECH":{"scn_cd_unidade_negocio":1,"scn_cd_id_empresa":5,)"
                    R"("scn_cd_id_filial":6,"scn_tm_hora_envio":"22:30:00"}})"));
    standin.routine("TALVERY_PDV", "CONTROLE_ESTACIONAMENTO_CONSULTAR",
                    Reply::json(R"({"RET":0,"OBJ":[{"CRE_CD_CONTROLE_ESTACIONAMENTO":7,)"
                                R"("CRE_DS_MD5":"m7"}]})"));
    // CRE_CD_PRODUTO 9 is the idt of the product inserted at the top, and the hash m7 repeats the
    // one in the list.
    standin.routine(
        "CONTROLE_ESTACIONAMENTO", "CONSULTAR",
        Reply::json(
            R"({"RET":0,"OBJ":{"CRE_CD_CONTROLE_ESTACIONAMENTO":7,)"
            R"("CRE_CD_PRODUTO":9,"CRE_DS_MD5":"m7","ITENS":[{"CRT_CD_CONTROLE_EST_TEMPO":1,)"
            R"("CRT_CD_CONTROLE_ESTACIONAMENTO":7,"CRT_CD_DE":0,)"
            R"("CRT_CD_ATE":30,"CRT_VL_VALOR":5}]}})"));
    standin.routine("TALVERY_PDV", "IMPRESSORA_DISPARO_CONSULTAR",
                    Reply::json(R"({"RET":0,"OBJ":[{"IMD_CD_IMPRESSORA_DISPARO":12,)"
                                R"("OBP_DS_MD5":"i12"}]})"));
    // The product reference arrives as A00042 and is expected in produto_impressora as 00042,
    // without its leading letter.
    standin.routine(
        "IMPRESSORA_DISPARO", "CONSULTAR_ITEM",
        Reply::json(R"({"RET":0,"OBJ":{"IMD_CD_IMPRESSORA_DISPARO":12,)"
                    R"("IMD_DS_PORTA":"COM2","IMD_DS_MODELO":"Epson","IMD_DS_MD5":"i12"},)"
                    R"("PRODUTOS_VINCULADOS":[{"PRO_DS_REFERENCIA":"A00042"}]})"));
    // The stand-in serves the published link over plain http on 127.0.0.1.
    gravarInstalacaoCiclo({{std::string(service::kHttpLocalKey), "1"}});
    criar();

    EXPECT_EQ(umCiclo(), EXIT_SUCCESS);

    EXPECT_FALSE(fim.has_value());
    EXPECT_EQ(scalar("select siv_ds_referencia || '|' || siv_ds_versao || '|' || siv_ds_hash "
                     "from sistema_versao"),
              "VintoraWebService|26.04.7.0|abc");
    const std::string log = logText();
    EXPECT_NE(log.find("Atualização recusada: Falha ao baixar " + link + ": HTTP 404"),
              std::string::npos)
        << log;
    // Both partner steps ran at login; the fleet-card password reached no log line.
    EXPECT_NE(log.find("Atualizando TICKETLOG_PRODUTO "), std::string::npos) << log;
    // The log was read after the cycle ended, so this covers the login as well as the steps after
    // it.
    EXPECT_EQ(log.find("Segredo#77"), std::string::npos) << log;
    EXPECT_EQ(scalar("select scn_cd_id_empresa || '|' || scn_cd_id_filial || '|' || "
                     "scn_tm_hora_envio from empresa"),
              "5|6|22:30:00");
    EXPECT_EQ(scalar("select cre_cd_controle_estacionamento || ':' || cre_cd_produto || ':' || "
                     "cre_ds_md5 from "
                     "controle_estacionamento"),
              "7:9:m7");
    // The item's ITENS array holds one time band (0 to 30, value 5), hence one row.
    EXPECT_EQ(scalar("select count(*) from controle_estacionamento_tempo"), "1");
    EXPECT_EQ(scalar("select imd_cd_impressora || ':' || imd_ds_modelo from impressora_disparo"),
              "12:Epson");
    EXPECT_EQ(scalar("select pmd_cd_impressora || ':' || pmd_ds_produto from produto_impressora"),
              "12:00042");
    // The failed download is written to the log but must not be reported to the cloud as an error.
    EXPECT_EQ(standin.count("POST", "TALVERY_PDV/ERRO_PDV_INCLUIR"), 0u);
}

}  // namespace
}  // namespace talvery::sync::test
