// The Z-reduction operations against PostgreSQL, a temporary folder and the stand-in: which days
// go up, the packet with its register file in Base64, what each reply does to the day, and the
// download of the days the site lacks.
#include "sync/fiscal/reducao_z.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fiscal_upload_fixture.hpp"

namespace talvery::sync::test {
namespace {

using standin::Reply;

constexpr std::string_view kRotaReducao = "TALVERY_PDV/REDUCAO_INCLUIR_NOVO";

class ReducaoZTest : public FiscalUploadTest {
  protected:
    void SetUp() override {
        FiscalUploadTest::SetUp();
        conn_.exec(
            "insert into ecf (idecf, ecfordem, ecfserie, idt, cni) values"
            " (1, '001', 'SERIE0000000001', 501, 1), (2, '002', 'SERIE2', 502, 2);");
        standin_.routine("TALVERY_PDV", "REDUCAO_INCLUIR_NOVO", Reply::json(R"({"RET":0})"));
    }
    void reducao(const std::string& dia, int idecf, const std::string& bruto) {
        conn_.exec(
            "insert into sintegrareg60m (data, idecf, cooinicio, coofinal, crz, cro,"
            " vendabruta, gt, integracaoweb) values ('" +
            dia + "', " + std::to_string(idecf) + ", ' 10 ', '20', '5', '1', " + bruto +
            ", 1000, 'N')");
    }
    void analitico(const std::string& dia, int idecf, const std::string& sit, double valor) {
        conn_.exec(
            "insert into sintegrareg60a (data, idecf, situtributaria, valortotalparcial)"
            " values ('" +
            dia + "', " + std::to_string(idecf) + ", '" + sit + "', " + std::to_string(valor) +
            ")");
    }
    std::string situacao(const std::string& dia, int idecf) {
        return valor("select integracaoweb from sintegrareg60m where data = '" + dia +
                     "' and idecf = " + std::to_string(idecf));
    }
};

TEST_F(ReducaoZTest, TheDaysThatGoUpAndTheirPackets) {
    reducao("2024-04-01", 1, "10");  // lines: sent
    analitico("2024-04-01", 1, " T17 ", 10);
    reducao("2024-04-01", 2, "0");   // no lines, nothing sold: sent with an empty list
    reducao("2024-04-02", 1, "10");  // no lines but sales: waits
    reducao("2024-04-03", 1, "0");   // an unsent sale of that printer and day: not selected
    conn_.exec(
        "insert into pedido (codi, idecf, dtfiscal, integracaoweb) values"
        " ('00000001', 1, '2024-04-03', 'N'), ('00000002', 2, '2024-04-03', 'N')");

    EXPECT_TRUE(fiscal::EnviaReducaoz(h_.dmp));

    const auto corpos = recebidos(kRotaReducao);
    ASSERT_EQ(corpos.size(), 2u);
    const json::Value& a = corpos[0];
    EXPECT_EQ(a.find("ECM_DT_REDUCAO")->text(), "01/04/2024");
    EXPECT_EQ(a.find("ECM_CD_ECF")->text(), "501");
    EXPECT_EQ(a.find("ECM_DS_COO_INICIO")->text(), "10");
    EXPECT_EQ(a.find("MOV_ECF_NAME")->text(), "000001ERIE000000000101042024.txt");
    ASSERT_EQ(a.find("ANALITICO")->size(), 1u);
    EXPECT_EQ(a.find("ANALITICO")->at(0).find("ECA_DS_ALIQUOTA")->text(), "T17");
    const json::Value& b = corpos[1];
    EXPECT_EQ(b.find("ECM_CD_ECF")->text(), "502");
    EXPECT_EQ(b.find("MOV_ECF_NAME")->text(), "000002SERIE201042024.txt");
    EXPECT_TRUE(b.find("ANALITICO")->isArray());
    EXPECT_EQ(b.find("ANALITICO")->size(), 0u);
    EXPECT_NE(a.find("MOV_ECF")->text(), b.find("MOV_ECF")->text());
    // Each file stands below the module's temporary folder.
    EXPECT_TRUE(std::filesystem::exists(h_.dmp.paths().tmp() / "MovimentoEcf04_2024" /
                                        "000002SERIE201042024.txt"));

    EXPECT_EQ(situacao("2024-04-01", 1), "S");
    EXPECT_EQ(situacao("2024-04-01", 2), "S");
    EXPECT_EQ(situacao("2024-04-02", 1), "N");
    EXPECT_EQ(situacao("2024-04-03", 1), "N");
}

TEST_F(ReducaoZTest, NothingPendingIsTrue) {
    EXPECT_TRUE(fiscal::EnviaReducaoz(h_.dmp));
    EXPECT_EQ(standin_.count("POST", kRotaReducao), 0u);
}

class ReducaoZRecusaTest : public ReducaoZTest, public ::testing::WithParamInterface<CasoRecusa> {};

TEST_P(ReducaoZRecusaTest, ARefusedFailedOrUnreadableReplyLeavesTheDayPending) {
    reducao("2024-04-01", 1, "0");
    standin_.routine("TALVERY_PDV", "REDUCAO_INCLUIR_NOVO", GetParam().resposta);
    bool voltou = false;
    interrompido([&] {
        EXPECT_FALSE(fiscal::EnviaReducaoz(h_.dmp));
        voltou = true;
    });
    // Only a lost connection or a server failure ends the upload.
    EXPECT_EQ(voltou, !GetParam().terminaNoMotor);
    EXPECT_EQ(situacao("2024-04-01", 1), "N");
}

INSTANTIATE_TEST_SUITE_P(Recusas, ReducaoZRecusaTest, ::testing::ValuesIn(casosDeRecusa()),
                         nomeDaRecusa);

// A day whose register file cannot be written cannot be built: it waits, logged and reported
// once, and nothing goes up.
TEST_F(ReducaoZTest, AnUnwritableFolderSendsNothing) {
    reducao("2024-04-01", 1, "0");
    std::filesystem::create_directories(h_.dmp.paths().tmp().parent_path());
    std::filesystem::remove_all(h_.dmp.paths().tmp());
    std::ofstream(h_.dmp.paths().tmp()) << "not a folder";
    EXPECT_FALSE(fiscal::EnviaReducaoz(h_.dmp));
    EXPECT_FALSE(fiscal::EnviaReducaoz(h_.dmp));
    EXPECT_EQ(standin_.count("POST", kRotaReducao), 0u);
    EXPECT_EQ(situacao("2024-04-01", 1), "N");
    EXPECT_EQ(contaLog("Registro não enviado, fica pendente: Nao foi possivel criar a pasta"), 1u);
    EXPECT_EQ(relatosDeErro(), 1u);
}

// The cloud refuses one day: that day waits, logged and reported once, and the next day goes.
TEST_F(ReducaoZTest, ARefusedDayWaitsAloneAndTheNextGoes) {
    reducao("2024-04-01", 1, "0");
    reducao("2024-04-02", 1, "0");
    standin_.routine("TALVERY_PDV", "REDUCAO_INCLUIR_NOVO", aceitaSe(R"(02\/04\/2024)"));

    EXPECT_TRUE(fiscal::EnviaReducaoz(h_.dmp));
    EXPECT_FALSE(fiscal::EnviaReducaoz(h_.dmp));

    const auto corpos = recebidos(kRotaReducao);
    ASSERT_EQ(corpos.size(), 3u);
    EXPECT_EQ(corpos[0].find("ECM_DT_REDUCAO")->text(), "01/04/2024");
    EXPECT_EQ(corpos[1].find("ECM_DT_REDUCAO")->text(), "02/04/2024");
    EXPECT_EQ(corpos[2].find("ECM_DT_REDUCAO")->text(), "01/04/2024");
    EXPECT_EQ(situacao("2024-04-01", 1), "N");
    EXPECT_EQ(situacao("2024-04-02", 1), "S");
    EXPECT_EQ(contaLog("Registro recusado pela nuvem, fica pendente: "), 1u);
    EXPECT_EQ(relatosDeErro(), 1u);
}

// The day names its printer by the cloud's identifier: a printer the cloud has not numbered
// yet (none, or 0) keeps its days back, and they go once it has one.
TEST_F(ReducaoZTest, ADayOfAPrinterWithoutItsIdentifierWaitsForIt) {
    conn_.exec(
        "insert into ecf (idecf, ecfordem, ecfserie, idt, cni) values (3, '003', 'SERIE3', null,"
        " 3), (4, '004', 'SERIE4', 0, 4)");
    reducao("2024-04-01", 3, "0");
    reducao("2024-04-01", 4, "0");
    reducao("2024-04-01", 1, "0");

    EXPECT_TRUE(fiscal::EnviaReducaoz(h_.dmp));
    ASSERT_EQ(recebidos(kRotaReducao).size(), 1u);
    EXPECT_EQ(recebidos(kRotaReducao)[0].find("ECM_CD_ECF")->text(), "501");
    EXPECT_EQ(situacao("2024-04-01", 3), "N");
    EXPECT_EQ(situacao("2024-04-01", 4), "N");

    conn_.exec("update ecf set idt = 500 + idecf where idecf in (3, 4)");
    EXPECT_TRUE(fiscal::EnviaReducaoz(h_.dmp));
    const auto corpos = recebidos(kRotaReducao);
    ASSERT_EQ(corpos.size(), 3u);
    EXPECT_EQ(corpos[1].find("ECM_CD_ECF")->text(), "503");
    EXPECT_EQ(corpos[2].find("ECM_CD_ECF")->text(), "504");
    EXPECT_EQ(situacao("2024-04-01", 3), "S");
    EXPECT_EQ(situacao("2024-04-01", 4), "S");
}

// What the day's packet carries from other rows than its own changes while the packet is on its
// way: the day stays pending and goes up next with the new value, once.
struct MudancaEmVoo {
    const char* nome;
    const char* mudanca;
    const char* membro;
    const char* antes;
    const char* depois;
};

class ReducaoZEmVooTest : public ReducaoZTest,
                          public ::testing::WithParamInterface<MudancaEmVoo> {};

TEST_P(ReducaoZEmVooTest, ADayChangedOnItsWayStaysPendingAndGoesNextAsItNowStands) {
    const MudancaEmVoo& c = GetParam();
    reducao("2024-04-01", 1, "10");
    analitico("2024-04-01", 1, "T17", 10);
    conn_.exec(
        "insert into produtos (idt, codpro, nompro, ativo) values (1, '00001', 'PRODUTO', 'S')");
    bool mudou = false;
    standin_.beforeReply([&](const standin::ReceivedRequest& r, const Reply&) {
        if (mudou || r.path != kRotaReducao) return;
        mudou = true;
        db::Connection outra(params_);
        outra.exec(c.mudanca);
    });

    EXPECT_TRUE(fiscal::EnviaReducaoz(h_.dmp));
    EXPECT_EQ(situacao("2024-04-01", 1), "N");
    EXPECT_EQ(contaLog("Registro alterado durante o envio; fica pendente: "), 1u);
    EXPECT_TRUE(fiscal::EnviaReducaoz(h_.dmp));
    EXPECT_EQ(situacao("2024-04-01", 1), "S");
    EXPECT_TRUE(fiscal::EnviaReducaoz(h_.dmp));

    const auto corpos = recebidos(kRotaReducao);
    ASSERT_EQ(corpos.size(), 2u);
    const auto membro = [&](const json::Value& corpo) {
        const std::string m = c.membro;
        if (m == "ECA_VL_ALIQUOTA") return corpo.find("ANALITICO")->at(0).find(m)->text();
        if (m != "MOV_ECF") return corpo.find(m)->text();
        // Whether the register file the packet carried names the product by its new name.
        const std::filesystem::path p = h_.dmp.paths().tmp() / "lido.txt";
        cloud::TJsonClientDataSet::Decode64StringToStream(corpo.find(m)->text(), p.string());
        std::ifstream in(p, std::ios::binary);
        std::ostringstream texto;
        texto << in.rdbuf();
        return std::string(texto.str().find("OUTRO NOME") != std::string::npos ? "novo" : "antigo");
    };
    EXPECT_EQ(membro(corpos[0]), c.antes);
    EXPECT_EQ(membro(corpos[1]), c.depois);
    EXPECT_EQ(corpos[0].find("ECM_DT_REDUCAO")->text(), corpos[1].find("ECM_DT_REDUCAO")->text());
}

INSTANTIATE_TEST_SUITE_P(
    Membros, ReducaoZEmVooTest,
    ::testing::Values(
        // An analytic line, a child row of the day.
        MudancaEmVoo{"LinhaAnalitica", "update sintegrareg60a set valortotalparcial = 12.5",
                     "ECA_VL_ALIQUOTA", "10", "12.5"},
        // The printer's identifier, joined.
        MudancaEmVoo{"IdentificadorDoEcf", "update ecf set idt = 601 where idecf = 1", "ECM_CD_ECF",
                     "501", "601"},
        // The register file, written from the site's other tables: its text in Base64 differs.
        MudancaEmVoo{"ArquivoDeRegistros", "update produtos set nompro = 'OUTRO NOME'", "MOV_ECF",
                     "antigo", "novo"}),
    [](const ::testing::TestParamInfo<MudancaEmVoo>& info) {
        return std::string(info.param.nome);
    });

TEST_F(ReducaoZTest, TheFileGoesInLinesOf76) {
    // The Base64 of a 100-byte file: 136 characters, broken once after the 76th.
    const std::filesystem::path p = h_.dmp.paths().tmp() / "cem.txt";
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << std::string(100, 'a');
    const std::string b64 = cloud::TJsonClientDataSet::EncodeStreamToBase64(p.string());
    ASSERT_EQ(b64.size(), 138u);
    EXPECT_EQ(b64.substr(76, 2), "\r\n");
}

// Five products make the day's register file 1425 bytes, 1900 Base64 characters: 25 full lines,
// separated by CR LF, with none after the last.
TEST_F(ReducaoZTest, AFileOfFullLinesEndsWithoutALineBreak) {
    reducao("2024-04-01", 1, "0");
    conn_.exec(
        "insert into produtos (idt, codpro, nompro, ativo)"
        " select i, lpad(i::text, 5, '0'), 'P', 'S' from generate_series(1, 5) i");

    EXPECT_TRUE(fiscal::EnviaReducaoz(h_.dmp));

    const std::filesystem::path arquivo =
        h_.dmp.paths().tmp() / "MovimentoEcf04_2024" / "000001ERIE000000000101042024.txt";
    ASSERT_EQ(std::filesystem::file_size(arquivo), 1425u);
    const auto corpos = recebidos(kRotaReducao);
    ASSERT_EQ(corpos.size(), 1u);
    const std::string mov = corpos[0].find("MOV_ECF")->text();
    std::vector<std::size_t> linhas;
    for (std::size_t inicio = 0;;) {
        const std::size_t fim = mov.find("\r\n", inicio);
        linhas.push_back((fim == std::string::npos ? mov.size() : fim) - inicio);
        if (fim == std::string::npos) break;
        inicio = fim + 2;
    }
    EXPECT_EQ(linhas, std::vector<std::size_t>(25, 76));
    EXPECT_EQ(mov.size(), 1900u + 24u * 2u);
    EXPECT_EQ(
        mov,
        cloud::TJsonClientDataSet::EncodeStreamToBase64(arquivo.string()).substr(0, mov.size()));
}

TEST_F(ReducaoZTest, ConfirmaReducaoExportadoBindsTheDayAndPrinter) {
    reducao("2024-04-01", 1, "0");
    reducao("2024-04-01", 2, "0");
    EXPECT_TRUE(fiscal::ConfirmaReducaoExportado(h_.dmp, "01/04/2024", 2));
    EXPECT_FALSE(fiscal::ConfirmaReducaoExportado(h_.dmp, "02/04/2024", 1));
    EXPECT_THROW(fiscal::ConfirmaReducaoExportado(h_.dmp, "01/04/2024' or '1'='1", 1),
                 ConversionError);
    EXPECT_EQ(situacao("2024-04-01", 1), "N");
    EXPECT_EQ(situacao("2024-04-01", 2), "S");
}

class IncluirReducaoLocalTest : public ReducaoZTest {
  protected:
    void SetUp() override {
        ReducaoZTest::SetUp();
        standin_.routine("ECF_MESTRE", "CONSULTAR_ECF_MESTRE_SEM_ARQUIVO",
                         Reply::json(R"({"RET":0,"OBJ":[{"ECM_CD_ECF_MESTRE":7},)"
                                     R"({"ECM_CD_ECF_MESTRE":8},{"ECM_CD_ECF_MESTRE":9}]})"));
        standin_.routine("ECF_MESTRE", "CONSULTAR_ITEM", [](const standin::ReceivedRequest& r) {
            // 7: a new day of printer 501; 8: a day printer 502 already has; 9: unknown printer.
            const auto id = json::parse(r.body).find("ECM_CD_ECF_MESTRE")->text();
            const std::string ecf = id == "7" ? "501" : id == "8" ? "502" : "999";
            return Reply::json(R"({"RET":0,"OBJ":{"ECM_CD_ECF_MESTRE":)" + id +
                               R"(,"ECM_CD_ECF":)" + ecf +
                               R"(,"ECM_DT_REDUCAO":"01/04/2024","ECM_DS_CRZ":"33",)"
                               R"("ECM_VL_BRUTO":10}})");
        });
        standin_.routine("ECF_ANALITICO", "CONSULTAR",
                         Reply::json(R"({"RET":0,"OBJ":[{"ECA_DS_ALIQUOTA":"T17",)"
                                     R"("ECA_VL_ALIQUOTA":10}]})"));
        reducao("2024-04-01", 2, "5");
    }
};

TEST_F(IncluirReducaoLocalTest, OnlyTheNewDayOfAKnownPrinterIsStoredWithItsLines) {
    const bool fim = terminou([&] { fiscal::IncluirReducaoLocal(h_.dmp); });
    ASSERT_FALSE(fim);
    EXPECT_EQ(valor("select count(*) from sintegrareg60m"), "2");
    EXPECT_EQ(valor("select crz from sintegrareg60m where idecf = 1"), "33");
    EXPECT_EQ(valor("select vendabruta from sintegrareg60m where idecf = 2"), "5.0000");
    EXPECT_EQ(valor("select idecf || '/' || crz || '/' || situtributaria || '/' || data"
                    " from sintegrareg60a"),
              "1/33/T17/2024-04-01");
    EXPECT_EQ(standin_.count("POST", "ECF_ANALITICO/CONSULTAR"), 1u);
    EXPECT_EQ(contaLog("Reducao Z de ECF desconhecido ignorada. ECF: 999"), 1u);
}

TEST_F(IncluirReducaoLocalTest, AnErrorRollsTheWholeDownloadBack) {
    standin_.routine("ECF_ANALITICO", "CONSULTAR", Reply::text("falhou", 500));
    terminou([&] { fiscal::IncluirReducaoLocal(h_.dmp); });
    EXPECT_EQ(valor("select count(*) from sintegrareg60m"), "1");
    EXPECT_EQ(valor("select count(*) from sintegrareg60a"), "0");
}

}  // namespace
}  // namespace talvery::sync::test
