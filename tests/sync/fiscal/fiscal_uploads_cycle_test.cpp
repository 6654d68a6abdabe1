// The fiscal uploads through the running program: one service cycle registers an issuer and a
// SAT device and sends an NF-e poll, an NFC-e and a SAT receipt in the cycle's order; a
// sales-only pass sends each SAT receipt alone; an unreadable status reply reaches the cycle's
// handler; an NFC-e or a SAT receipt whose sale changed on its way goes up in the next cycle;
// two NFC-e documents of one sale each go up and are marked on their own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "json/json.hpp"
#include "service/process_end.hpp"
#include "standin/cloud_standin.hpp"
#include "sync/common/cycle_fixture.hpp"

namespace talvery::sync::test {
namespace {

using standin::Reply;

class FiscalUploadsCycle : public CycleTest {
  protected:
    void SetUp() override {
        CycleTest::SetUp();
        aplicarListas();
    }
    void vendaComSat(const std::string& codi) {
        conn_.exec("insert into pedido (codi, ven_cd_venda, integracaoweb) values ('" + codi +
                   "', 50" + codi +
                   ", 'S');"
                   "insert into sat (sat_ds_pedido, sat_fl_status, sat_fl_vintoraweb) values ('" +
                   codi + "', 'A', 'N')");
    }
    void notaSaida() {
        conn_.exec(
            "insert into pedido (codi, ven_ds_modelo, ven_fl_pedido_finalizado, integracaoweb,"
            " ven_cd_nota_saida) values ('3', '55', 'N', 'N', 900)");
    }
    // Where each route first appears among the requests the stand-in received.
    std::size_t posicao(std::string_view rota) const {
        const auto todos = standin.received();
        for (std::size_t i = 0; i < todos.size(); ++i) {
            if (todos[i].path == rota) return i;
        }
        return todos.size();
    }
};

TEST_F(FiscalUploadsCycle, OneCycleRegistersAndSendsTheFiscalRecordsInItsOrder) {
    conn_.exec(
        "insert into pedido (codi, ven_cd_venda, integracaoweb) values ('1', 501, 'S');"
        "insert into nfce (nfc_cd_pedido, nfc_fl_status, nfc_fl_vintoraweb) values"
        " ('1', 'A', 'N');"
        "insert into ecf (idecf, ecfordem, ecfserie, ecfmarca, ecfmodelo) values"
        " (1, 'NFC', 'NFCE', 'NFCE', 'NFCE');"
        "insert into sat_equipamento (sae_cd_sat_equipamento, sae_ds_sat_equipamento,"
        " sae_cd_idt, sae_fl_integracaoweb) values (1, 'SAT 1', 0, 'N')");
    vendaComSat("2");
    notaSaida();
    criar();
    standin.routine("TALVERY_PDV", "CONSULTA_STATUS_NOTA_SAIDA",
                    Reply::json(R"({"RET":0,"STATUS":"A"})"));

    EXPECT_EQ(umCiclo(), EXIT_SUCCESS);

    const std::string log = logText();
    EXPECT_FALSE(fim.has_value()) << log;
    EXPECT_EQ(standin.count("POST", "TALVERY_PDV/ERRO_PDV_INCLUIR"), 0u) << log;
    const std::vector<std::string_view> ordem{"ECF/INCLUIR",
                                              "TALVERY_PDV/CONSULTA_STATUS_NOTA_SAIDA",
                                              "TALVERY_PDV/INCLUIR_NFCE",
                                              "TALVERY_PDV/INCLUIR_SAT",
                                              "TALVERY_PDV/INCLUIR_SAT_EQUIPAMENTO",
                                              "TALVERY_PDV/ALTERAR_SAT_EQUIPAMENTO"};
    for (std::size_t i = 0; i < ordem.size(); ++i) {
        EXPECT_EQ(standin.count("POST", ordem[i]), 1u) << ordem[i];
        if (i > 0) {
            EXPECT_LT(posicao(ordem[i - 1]), posicao(ordem[i])) << ordem[i];
        }
    }
    EXPECT_EQ(scalar("select idt from ecf"), "1");
    EXPECT_EQ(scalar("select ven_fl_pedido_finalizado from pedido where codi = '3'"), "S");
    EXPECT_EQ(scalar("select nfc_fl_vintoraweb from nfce"), "S");
    EXPECT_EQ(scalar("select sat_fl_vintoraweb from sat"), "S");
    EXPECT_EQ(scalar("select sae_cd_idt || sae_fl_integracaoweb from sat_equipamento"), "1S");
    for (const char* passo :
         {"EnviarPdvCodigoSatEquipamento", "IncluirRegistrosWeb", "IncluirEcf",
          "ConfirmarNotaSaidaEnviada", "EnviarNfce", "EnviarSat", "EnviarEquipamentoSat"}) {
        EXPECT_EQ(ocorrencias(log, std::string(passo) + " não disponível"), 0u) << passo;
    }
    // The price-change upload runs in its place, between the issuers and the price download.
    EXPECT_EQ(ocorrencias(log, "Alteração de Preco - Enviar"), 1u);
    EXPECT_EQ(ocorrencias(log, "EnviarTrocaDePrecos não disponível"), 0u);
}

TEST_F(FiscalUploadsCycle, ASalesOnlyPassSendsEachSatReceiptAlone) {
    vendaComSat("1");
    vendaComSat("2");
    app::Aplicacao& a = criar();
    // The sales-only run does not take the server address from IP.INI as the service mode
    // does: the installation names it.
    a.dmp().JsonConnection1.Servidor = standin.baseUrl();
    service::host::LinhaComando linha;
    linha.modo = service::host::ModoInicio::vendas;
    linha.debug = true;
    linha.raiz = raiz.path();
    linha.ciclos = 1;

    EXPECT_EQ(app::executarModo(a, linha), EXIT_SUCCESS);

    const auto pacotes = standin.received("POST", "TALVERY_PDV/INCLUIR_SAT");
    ASSERT_EQ(pacotes.size(), 2u) << logText();
    for (const auto& p : pacotes) EXPECT_EQ(json::parse(p.body).size(), 1u);
    EXPECT_EQ(scalar("select string_agg(sat_fl_vintoraweb, '') from sat"), "SS");
    EXPECT_FALSE(fim.has_value());
}

TEST_F(FiscalUploadsCycle, AStatusReplyThatIsNoJsonObjectReachesTheCycleHandler) {
    notaSaida();
    conn_.exec(
        "insert into pedido (codi, ven_cd_venda, integracaoweb) values ('1', 501, 'S');"
        "insert into nfce (nfc_cd_pedido, nfc_fl_status, nfc_fl_vintoraweb) values"
        " ('1', 'A', 'N')");
    criar();
    standin.routine("TALVERY_PDV", "CONSULTA_STATUS_NOTA_SAIDA", Reply::json(R"(["A"])"));

    EXPECT_THROW(cicloNestaThread(), service::ProcessEnded);

    EXPECT_TRUE(fim.has_value());
    EXPECT_EQ(standin.count("POST", "TALVERY_PDV/ERRO_PDV_INCLUIR"), 1u);
    EXPECT_EQ(scalar("select ven_fl_pedido_finalizado from pedido where codi = '3'"), "N");
    // The rest of the cycle did not run.
    EXPECT_EQ(standin.count("POST", "TALVERY_PDV/INCLUIR_NFCE"), 0u);
    EXPECT_EQ(scalar("select nfc_fl_vintoraweb from nfce"), "N");
}

// The sale's identifier changed while an NFC-e or a SAT receipt of it is on its way: the
// document stays pending through the cycle, and the next cycle sends it with the new one, once.
struct DocumentoEmVoo {
    const char* nome;
    const char* tabela;  // "nfce" or "sat"
    const char* rota;
    const char* membro;
};

class DocumentoEmVooCiclo : public FiscalUploadsCycle,
                            public ::testing::WithParamInterface<DocumentoEmVoo> {};

TEST_P(DocumentoEmVooCiclo, StaysPendingAndTheNextCycleSendsTheNewIdentifierOnce) {
    const DocumentoEmVoo& c = GetParam();
    const std::string tabela(c.tabela);
    if (tabela == "nfce") {
        conn_.exec(
            "insert into pedido (codi, ven_cd_venda, integracaoweb) values ('1', 501, 'S');"
            "insert into nfce (nfc_cd_pedido, nfc_fl_status, nfc_fl_vintoraweb) values"
            " ('1', 'A', 'N')");
    } else {
        vendaComSat("1");
    }
    criar();
    standin.beforeReply([&](const standin::ReceivedRequest& r, const Reply&) {
        if (r.path == c.rota && standin.count("POST", c.rota) == 1) {
            conn_.exec("update pedido set ven_cd_venda = 777 where codi = '1'");
        }
    });
    const std::string marca = tabela == "nfce" ? "select nfc_fl_vintoraweb from nfce"
                                               : "select sat_fl_vintoraweb from sat";

    EXPECT_EQ(umCiclo(), EXIT_SUCCESS);
    EXPECT_EQ(scalar(marca), "N");
    EXPECT_EQ(ocorrencias(logText(), "Registro alterado durante o envio; fica pendente: "), 1u);

    EXPECT_EQ(umCiclo(), EXIT_SUCCESS);
    EXPECT_EQ(umCiclo(), EXIT_SUCCESS);

    const auto corpos = standin.received("POST", c.rota);
    ASSERT_EQ(corpos.size(), 2u) << logText();
    const json::Value segundo = json::parse(corpos[1].body);
    ASSERT_EQ(segundo.size(), 1u);
    EXPECT_EQ(json::write(*segundo.at(0).find(c.membro)), "777") << corpos[1].body;
    EXPECT_EQ(scalar(marca), "S");
    EXPECT_EQ(standin.count("POST", "TALVERY_PDV/ERRO_PDV_INCLUIR"), 0u);
    EXPECT_FALSE(fim.has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Documentos, DocumentoEmVooCiclo,
    ::testing::Values(DocumentoEmVoo{"Nfce", "nfce", "TALVERY_PDV/INCLUIR_NFCE", "NFC_CD_VENDA"},
                      DocumentoEmVoo{"Sat", "sat", "TALVERY_PDV/INCLUIR_SAT", "SAT_CD_VENDA"}),
    [](const auto& info) { return std::string(info.param.nome); });

// A sale the cloud holds with two NFC-e documents (a voided number and the note issued after
// it): each pending one goes up once, on its own, and only the one the cloud took is marked;
// the cycle runs to its end.
struct DuasNfces {
    const char* nome;
    const char* linhas;     // the two rows (number, status, sent flag)
    const char* enviadas;   // the numbers that go up, in the order they go
    const char* recusada;   // a number the cloud refuses, or empty
    const char* marcas;     // number:sent flag of each row afterwards
};

class DuasNfcesDaVenda : public FiscalUploadsCycle,
                         public ::testing::WithParamInterface<DuasNfces> {};

TEST_P(DuasNfcesDaVenda, EachPendingDocumentGoesUpOnItsOwnAndIsMarkedAlone) {
    const DuasNfces& c = GetParam();
    conn_.exec(std::string("insert into pedido (codi, ven_cd_venda, integracaoweb) values"
                           " ('1', 501, 'S');"
                           "insert into nfce (nfc_cd_pedido, nfc_cd_nota, nfc_fl_status,"
                           " nfc_fl_vintoraweb) values ") +
               c.linhas);
    criar();
    if (*c.recusada != '\0') {
        const std::string numero = std::string("\"NFC_CD_NUMERO\":") + c.recusada + ",";
        standin.routine("TALVERY_PDV", "INCLUIR_NFCE", [numero](const standin::ReceivedRequest& r) {
            return r.body.find(numero) != std::string::npos
                       ? Reply::json(R"({"RET":1,"DET":"recusada"})")
                       : Reply::json(R"({"RET":0})");
        });
    }

    EXPECT_EQ(umCiclo(), EXIT_SUCCESS);

    const std::string log = logText();
    EXPECT_FALSE(fim.has_value()) << log;
    EXPECT_EQ(ocorrencias(log, "more than one row"), 0u) << log;
    std::string enviadas;
    for (const auto& p : standin.received("POST", "TALVERY_PDV/INCLUIR_NFCE")) {
        const json::Value corpo = json::parse(p.body);
        ASSERT_EQ(corpo.size(), 1u) << p.body;
        EXPECT_EQ(json::write(*corpo.at(0).find("NFC_CD_VENDA")), "501") << p.body;
        EXPECT_EQ(json::write(*corpo.at(0).find("NFC_DS_PEDIDO")), "\"1\"") << p.body;
        if (!enviadas.empty()) enviadas += ",";
        enviadas += json::write(*corpo.at(0).find("NFC_CD_NUMERO")) + ":" +
                    json::write(*corpo.at(0).find("NFC_FL_STATUS"));
    }
    EXPECT_EQ(enviadas, c.enviadas) << log;
    EXPECT_EQ(scalar("select string_agg(nfc_cd_nota || ':' || nfc_fl_vintoraweb, ','"
                     " order by nfc_cd_nota) from nfce"),
              c.marcas);
    // The next cycle sends only what is still pending.
    const std::size_t antes = standin.count("POST", "TALVERY_PDV/INCLUIR_NFCE");
    EXPECT_EQ(umCiclo(), EXIT_SUCCESS);
    EXPECT_EQ(standin.count("POST", "TALVERY_PDV/INCLUIR_NFCE") - antes,
              *c.recusada != '\0' ? 1u : 0u);
    EXPECT_FALSE(fim.has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Documentos, DuasNfcesDaVenda,
    ::testing::Values(
        DuasNfces{"UmJaEnviado", "('1', 91, 'A', 'S'), ('1', 92, 'I', 'N')", "92:\"I\"", "",
                  "91:S,92:S"},
        DuasNfces{"AmbosPendentes", "('1', 91, 'I', 'N'), ('1', 92, 'A', 'N')",
                  "91:\"I\",92:\"A\"", "", "91:S,92:S"},
        DuasNfces{"UmRecusado", "('1', 91, 'I', 'N'), ('1', 92, 'A', 'N')", "91:\"I\",92:\"A\"", "91",
                  "91:N,92:S"}),
    [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
}  // namespace talvery::sync::test
