// The sales upload against PostgreSQL and the stand-in: the sizes of the growing packets, what
// an accepted reply confirms, what the other replies leave alone, the NFC-e after the whole
// reply was confirmed, the stop request and per-sale guard of the sales-only run, and a sale
// marked sent by its code outside the upload.
#include "sync/sales/inclui_venda.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "json/json.hpp"
#include "service/process_end.hpp"
#include "standin/cloud_standin.hpp"
#include "sync/fiscal/documentos_fiscais.hpp"
#include "vendas_fixture.hpp"

namespace talvery::sync::test {
namespace {

using standin::Fault;
using standin::Reply;

struct Tamanhos {
    const char* nome;
    int pendentes;
    int pacote;
    std::vector<std::size_t> esperados;
};

std::vector<std::size_t> ate405() {
    std::vector<std::size_t> t;
    for (std::size_t n = 1; n <= 10; ++n) t.push_back(n);
    t.insert(t.end(), 35, 10);
    return t;
}

class PacketSizes : public VendasTest, public ::testing::WithParamInterface<Tamanhos> {};

TEST_P(PacketSizes, PacketsGrowByOneUpToTheLimitAndEveryAcceptedSaleIsConfirmed) {
    const Tamanhos& c = GetParam();
    if (c.pendentes > 0) vendas(1, c.pendentes);

    IncluiVenda(h_.dmp)(c.pacote);

    EXPECT_EQ(pacotes(), c.esperados);
    std::size_t enviadasEsperadas = 0;
    for (std::size_t n : c.esperados) enviadasEsperadas += n;
    EXPECT_EQ(enviadas(), std::to_string(enviadasEsperadas));
    EXPECT_EQ(pendentes(), std::to_string(c.pendentes - static_cast<int>(enviadasEsperadas)));
    EXPECT_EQ(valor("select count(*) from pedido where integracaoweb = 'S'"
                    " and coalesce(ven_cd_venda, 0) < 1"),
              "0");
    EXPECT_EQ(contaLog("Pacote Envio:"), c.esperados.size());
    EXPECT_EQ(relatosDeErro(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Pendentes, PacketSizes,
    ::testing::Values(Tamanhos{"TwentyFiveByTen", 25, 10, {1, 2, 3, 4, 5, 6, 4}},
                      Tamanhos{"TwentyFiveByOne", 25, 1, std::vector<std::size_t>(25, 1)},
                      Tamanhos{"OneByTen", 1, 10, {1}},
                      Tamanhos{"FiveHundredStopAfter405", 500, 10, ate405()},
                      Tamanhos{"None", 0, 10, {}}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST_F(VendasTest, AnEmptyListWritesNothingToTheSalesLog) {
    h_.dmp.log().iniciarIntegracaoVendas();
    IncluiVenda(h_.dmp)(10);
    EXPECT_EQ(logVendas().find("Vendas pendentes"), std::string::npos);
    EXPECT_EQ(standin_.count("POST", kRotaVendas), 0u);
}

TEST_F(VendasTest, APartialReplyConfirmsExactlyItsSales) {
    vendas(1, 3);
    standin_.routine("TALVERY_PDV", "VENDA_INCLUIR_NOVO",
                     Reply::json(R"({"RET":0,"OBJ":[{"VEN_DS_REFERENCIA":"00000002",)"
                                 R"("VEN_CD_VENDA":702,"VEN_FL_CANCELADA":"N"}]})"));

    IncluiVenda(h_.dmp)(10);

    EXPECT_EQ(pacotes(), (std::vector<std::size_t>{1, 2}));
    EXPECT_EQ(valor("select string_agg(codi || ':' || integracaoweb || ':' ||"
                    " coalesce(ven_cd_venda::text, '-'), ',' order by codi) from pedido"),
              "00000001:N:-,00000002:S:702,00000003:N:-");
}

TEST_F(VendasTest, ACancelledRecordDeletesTheRatingsAndConfirmsTheCancelledRow) {
    vendas(1, 1, "02", "'X'");
    vendas(2, 2);
    conn_.exec(
        "insert into venda_avaliacao (vda_ds_pedido, vda_cd_avaliacao) values"
        " ('00000001', 4), ('00000002', 5)");

    IncluiVenda(h_.dmp)(10);

    EXPECT_EQ(enviadas(), "2");
    EXPECT_EQ(valor("select string_agg(vda_ds_pedido, ',') from venda_avaliacao"), "00000002");
}

// Whatever the till wrote as the cancellation mark, the sale goes up once: the reply's flag
// ("S" for "X" and "S", "N" for anything else) finds the row it was sent from.
struct Marca {
    const char* nome;
    const char* situ;  // SQL literal
};

void PrintTo(const Marca& m, std::ostream* os) { *os << m.nome; }

class CancellationMarks : public VendasTest, public ::testing::WithParamInterface<Marca> {};

TEST_P(CancellationMarks, TheSaleGoesUpOnceAndIsConfirmed) {
    vendas(1, 1, "02", GetParam().situ);

    IncluiVenda(h_.dmp)(10);
    IncluiVenda(h_.dmp)(10);

    EXPECT_EQ(pacotes(), (std::vector<std::size_t>{1}));
    EXPECT_EQ(valor("select integracaoweb || ':' || ven_cd_venda from pedido"), "S:1");
    EXPECT_EQ(contaLog("Nenhuma venda local"), 0u);
}

INSTANTIATE_TEST_SUITE_P(Situ, CancellationMarks,
                         ::testing::Values(Marca{"Live", "null"}, Marca{"X", "'X'"},
                                           Marca{"S", "'S'"}, Marca{"C", "'C'"},
                                           Marca{"Empty", "''"}),
                         [](const auto& info) { return std::string(info.param.nome); });

TEST_F(VendasTest, TheConfirmationOfALiveVersionNeverMarksTheCancelledRow) {
    vendas(1, 1, "02", "'X'");
    standin_.routine("TALVERY_PDV", "VENDA_INCLUIR_NOVO",
                     Reply::json(R"({"RET":0,"OBJ":[{"VEN_DS_REFERENCIA":"00000001",)"
                                 R"("VEN_CD_VENDA":702,"VEN_FL_CANCELADA":"N"}]})"));

    IncluiVenda(h_.dmp)(10);

    EXPECT_EQ(valor("select integracaoweb || ':' || coalesce(ven_cd_venda::text, '-')"
                    " from pedido"),
              "N:-");
    EXPECT_EQ(contaLog("Nenhuma venda local com a referência 00000001"), 1u);
}

// A SAT sale travels under the issuer whose series is its device's serial; without such an
// issuer it keeps the one it was recorded with, and the log says so.
struct EmissorSat {
    const char* nome;
    int serial;
    const char* referencia;  // ECF_CD_REFERENCIA sent
    const char* ecf;         // VEN_CD_ECF sent
    std::size_t linhasDeLog;
};

void PrintTo(const EmissorSat& e, std::ostream* os) { *os << e.nome; }

class SatIssuer : public VendasTest, public ::testing::WithParamInterface<EmissorSat> {};

TEST_P(SatIssuer, TheSaleGoesUpWithAnIssuer) {
    const EmissorSat& c = GetParam();
    conn_.exec(
        "insert into ecf (idecf, ecfordem, ecfserie, ecfmarca, ecfmodelo, idt) values"
        " (11, 'SAT', 'SAT001', 'SAT', 'SAT', 711), (12, '012', '900123', 'SAT', 'SAT', 712)");
    vendas(1, 1, "59");
    conn_.exec("update pedido set idecf = 11");
    conn_.exec(
        "insert into sat (sat_ds_pedido, sat_cd_numero, sat_cd_numero_serie,"
        " sat_fl_status) values ('00000001', 4321, " +
        std::to_string(c.serial) + ", 'A')");

    IncluiVenda(h_.dmp)(10);

    const auto enviados = standin_.received("POST", kRotaVendas);
    ASSERT_EQ(enviados.size(), 1u);
    const json::Value venda = json::parse(enviados[0].body).at(0);
    const auto membro = [&](const char* nome) {
        const json::Value* v = venda.find(nome);
        return v == nullptr ? std::string("<ausente>") : v->raw();
    };
    EXPECT_EQ(membro("ECF_CD_REFERENCIA"), c.referencia);
    EXPECT_EQ(membro("VEN_CD_ECF"), c.ecf);
    EXPECT_EQ(enviadas(), "1");
    EXPECT_EQ(contaLog("Nenhum ECF com a série 777 do SAT da venda 00000001; mantido o ECF 11"
                       " da venda"),
              c.linhasDeLog);
}

INSTANTIATE_TEST_SUITE_P(Seriais, SatIssuer,
                         ::testing::Values(EmissorSat{"IssuerOfTheSerial", 900123, "12", "712", 0},
                                           EmissorSat{"NoIssuerOfTheSerial", 777, "11", "711", 1}),
                         [](const auto& info) { return std::string(info.param.nome); });

// A sale whose issuer the site holds without its cloud identifier waits for the issuer's
// registration, whether it is the sale's own issuer or the one of its SAT device's serial; the
// next upload after the identifier came back sends it under that identifier.
TEST_F(VendasTest, ASaleWaitsForItsIssuerToGoUpAndThenNamesIt) {
    conn_.exec(
        "insert into ecf (idecf, ecfordem, ecfserie, ecfmarca, ecfmodelo, idt) values"
        " (11, 'SAT', 'SAT001', 'SAT', 'SAT', 711), (12, '012', '900123', 'SAT', 'SAT', null),"
        " (13, '013', 'ECF013', 'ECF', 'ECF', null)");
    vendas(1, 1, "59");
    vendas(2, 2);
    vendas(3, 3);
    conn_.exec(
        "update pedido set idecf = 11 where codi = '00000001';"
        "update pedido set idecf = 13 where codi = '00000002';"
        "insert into sat (sat_ds_pedido, sat_cd_numero, sat_cd_numero_serie, sat_fl_status)"
        " values ('00000001', 4321, 900123, 'A')");
    standin_.routine("TALVERY_PDV", "VENDA_INCLUIR_NOVO", [](const standin::ReceivedRequest& r) {
        std::string obj;
        const json::Value pacote = json::parse(r.body);
        for (const auto& v : pacote.items()) {
            const std::string codi = v.find("VEN_DS_REFERENCIA")->raw();
            obj += std::string(obj.empty() ? "" : ",") + R"({"VEN_DS_REFERENCIA":")" + codi +
                   R"(","VEN_CD_VENDA":)" + std::to_string(std::stoi(codi) + 700) +
                   R"(,"VEN_FL_CANCELADA":"N"})";
        }
        return Reply::json(R"({"RET":0,"OBJ":[)" + obj + "]}");
    });
    const auto emissores = [&] {
        std::string s;
        for (const auto& r : standin_.received("POST", kRotaVendas)) {
            const json::Value pacote = json::parse(r.body);
            for (const auto& v : pacote.items()) {
                const json::Value* ecf = v.find("VEN_CD_ECF");
                s += (s.empty() ? "" : ",") + v.find("VEN_DS_REFERENCIA")->raw() + ":" +
                     (ecf == nullptr ? std::string("-") : ecf->raw());
            }
        }
        return s;
    };

    IncluiVenda(h_.dmp)(10);

    EXPECT_EQ(emissores(), "00000003:765");
    EXPECT_EQ(valor("select string_agg(codi || integracaoweb, ',' order by codi) from pedido"),
              "00000001N,00000002N,00000003S");

    conn_.exec(
        "update ecf set idt = 712 where idecf = 12; update ecf set idt = 713 where"
        " idecf = 13");
    standin_.clearReceived();
    IncluiVenda(h_.dmp)(10);

    EXPECT_EQ(emissores(), "00000001:712,00000002:713");
    EXPECT_EQ(enviadas(), "3");
}

TEST_F(VendasTest, AUuidReferenceConfirmsByUuidAndSendsThatSalesNfce) {
    vendas(1, 1, "65");
    nfce("00000001");
    prePagoAssinado(1);
    standin_.routine("TALVERY_PDV", "VENDA_INCLUIR_NOVO",
                     Reply::json(R"({"RET":0,"OBJ":[{"VEN_DS_REFERENCIA":")" + uuid(1) +
                                 R"(","VEN_CD_VENDA":901,"VEN_FL_CANCELADA":"N"}]})"));

    IncluiVenda(h_.dmp)(10);

    EXPECT_EQ(valor("select integracaoweb || ven_cd_venda from pedido"), "S901");
    EXPECT_EQ(valor("select doa_bl_integrado::text from documentos_assinados"), "true");
    const auto nfces = standin_.received("POST", "TALVERY_PDV/INCLUIR_NFCE");
    ASSERT_EQ(nfces.size(), 1u);
    EXPECT_NE(nfces[0].body.find(R"("NFC_CD_VENDA":901)"), std::string::npos) << nfces[0].body;
    EXPECT_EQ(valor("select nfc_fl_vintoraweb from nfce"), "S");
}

// Each reply names sale 3 by its uuid, also the first, whose packet holds only sale 1: the sale
// is found by its row, confirmed, and its NFC-e goes once, though the reply of the second packet
// names it again; the packets' own sales stay pending.
TEST_F(VendasTest, AReplyNamingASaleOutsideItsPacketConfirmsThatSaleAndSendsItsNfceOnce) {
    vendas(1, 3, "65");
    for (int i = 1; i <= 3; ++i) nfce(codigo(i));
    const std::string registro =
        R"({"VEN_DS_REFERENCIA":")" + uuid(3) + R"(","VEN_CD_VENDA":903,"VEN_FL_CANCELADA":"N"})";
    standin_.routine("TALVERY_PDV", "VENDA_INCLUIR_NOVO",
                     Reply::json(R"({"RET":0,"OBJ":[)" + registro + "," + registro + "]}"));

    IncluiVenda(h_.dmp)(10);

    EXPECT_EQ(pacotes(), (std::vector<std::size_t>{1, 2}));
    EXPECT_EQ(valor("select string_agg(codi || ':' || integracaoweb || ':' ||"
                    " coalesce(ven_cd_venda::text, '-'), ',' order by codi) from pedido"),
              "00000001:N:-,00000002:N:-,00000003:S:903");
    const auto nfces = standin_.received("POST", "TALVERY_PDV/INCLUIR_NFCE");
    ASSERT_EQ(nfces.size(), 1u);
    EXPECT_NE(nfces[0].body.find(R"("NFC_DS_PEDIDO":"00000003")"), std::string::npos)
        << nfces[0].body;
    EXPECT_EQ(valor("select string_agg(nfc_cd_pedido || ':' || nfc_fl_vintoraweb, ','"
                    " order by nfc_cd_pedido) from nfce"),
              "00000001:N,00000002:N,00000003:S");
}

TEST_F(VendasTest, ARefusedNfceLeavesItsSaleConfirmed) {
    vendas(1, 1, "65");
    nfce("00000001");
    standin_.routine("TALVERY_PDV", "INCLUIR_NFCE", Reply::json(R"({"RET":2})"));

    IncluiVenda(h_.dmp)(10);

    EXPECT_EQ(enviadas(), "1");
    EXPECT_EQ(valor("select nfc_fl_vintoraweb from nfce"), "N");
}

TEST_F(VendasTest, EveryAcceptedSaleOfTheReplyIsConfirmedBeforeTheFirstNfceFails) {
    vendas(1, 3, "65");
    for (int i = 1; i <= 3; ++i) nfce(codigo(i));
    std::string lista;
    for (int i = 1; i <= 3; ++i) {
        lista += std::string(i > 1 ? "," : "") + R"({"VEN_DS_REFERENCIA":")" + codigo(i) +
                 R"(","VEN_CD_VENDA":)" + std::to_string(900 + i) + "}";
    }
    standin_.routine("TALVERY_PDV", "VENDA_INCLUIR_NOVO",
                     Reply::json(R"({"RET":0,"OBJ":[)" + lista + "]}"));
    standin_.routine("TALVERY_PDV", "INCLUIR_NFCE",
                     Reply::json("").failing(Fault::CloseWithoutReply));

    EXPECT_THROW(IncluiVenda(h_.dmp)(10), service::ProcessEnded);

    ASSERT_TRUE(h_.endedWith.has_value());
    EXPECT_EQ(enviadas(), "3");
    EXPECT_EQ(valor("select count(*) from nfce where nfc_fl_vintoraweb = 'S'"), "0");
}

struct RespostaFalha {
    const char* nome;
    Reply resposta;
    const char* linhaVendas;  // what the sales log shows for the first packet
};

const RespostaFalha kRespostas[] = {
    {"EmptyBody", Reply::json(""), "-----> Retorno na venda: 00000001: "},
    {"Refusal", Reply::json(R"({"RET":1,"DET":"recusada"})"), "1 - Integrando venda: 00000001"},
    {"Transport", Reply::json("").failing(Fault::CloseWithoutReply),
     "-----> Falha na venda: 00000001"},
    {"Unavailable", Reply::text("Service Unavailable", 503), "-----> Retorno na venda: 00000001: "},
    {"NotJson", Reply::json(R"({"RET":0,"OBJ":[]})").failing(Fault::NotJson),
     "1 - Integrando venda: 00000001"},
};

class SalePacketReply : public VendasTest, public ::testing::WithParamInterface<RespostaFalha> {};

TEST_P(SalePacketReply, ConfirmsNoSaleMarksNoDocumentAndDeletesNoRating) {
    // In the sales-only run the error log returns, so every packet is tried.
    h_.dmp.log().iniciarIntegracaoVendas();
    vendas(1, 1);
    vendas(2, 2, "02", "'X'");
    conn_.exec(
        "insert into venda_avaliacao (vda_ds_pedido, vda_cd_avaliacao) values"
        " ('00000001', 4), ('00000002', 5);"
        "insert into documentos_assinados (doa_cd_documento_assinado, doa_cd_documento,"
        " doa_cd_tipo_documento, doa_bl_integrado) values (1, 1, 2, false), (2, 2, 2, false)");
    standin_.routine("TALVERY_PDV", "VENDA_INCLUIR_NOVO", GetParam().resposta);

    IncluiVenda(h_.dmp)(10);

    EXPECT_GE(standin_.count("POST", kRotaVendas), 2u);
    EXPECT_EQ(enviadas(), "0");
    EXPECT_EQ(valor("select count(*) from documentos_assinados where doa_bl_integrado"), "0");
    EXPECT_EQ(count("venda_avaliacao"), 2);
    EXPECT_NE(logVendas().find(GetParam().linhaVendas), std::string::npos) << logVendas();
}

INSTANTIATE_TEST_SUITE_P(Respostas, SalePacketReply, ::testing::ValuesIn(kRespostas),
                         [](const auto& info) { return std::string(info.param.nome); });

// Sale 1's plate is changed while the cloud holds the first packet's answer; every reply names
// the sales as `registros` does (or fails). A sale is marked only as it was read: the changed one
// keeps the cloud's number and stays pending, its NFC-e going with that number; a sale the reply
// names again is neither marked, logged nor its NFC-e sent again; a refused record or reply marks
// nothing.
struct MudancaNaResposta {
    const char* nome;
    Reply resposta;
    const char* pedidos;    // code:sent:cloud number:plate, by code
    std::size_t alterados;  // "Registro alterado durante o envio" lines
    const char* nfces;      // code:sent, by code
};

Reply registros(const std::string& lista) {
    return Reply::json(R"({"RET":0,"OBJ":[)" + lista + "]}");
}

std::string registro(int venda, int id) {
    return R"({"VEN_DS_REFERENCIA":"0000000)" + std::to_string(venda) + R"(","VEN_CD_VENDA":)" +
           std::to_string(id) + R"(,"VEN_FL_CANCELADA":"N"})";
}

const MudancaNaResposta kMudancasNaResposta[] = {
    {"NamedTwice", registros(registro(1, 901) + "," + registro(1, 901) + "," + registro(2, 902)),
     "00000001:N:901:NOVA,00000002:S:902:-", 1, "00000001:S,00000002:S"},
    {"ChangedAcceptedOtherRefused", registros(registro(1, 901) + "," + registro(2, 0)),
     "00000001:N:901:NOVA,00000002:N:-:-", 1, "00000001:S,00000002:N"},
    {"ChangedRefusedOtherAccepted", registros(registro(1, 0) + "," + registro(2, 902)),
     "00000001:N:-:NOVA,00000002:S:902:-", 0, "00000001:N,00000002:S"},
    {"RefusedReply",
     Reply::json(R"({"RET":1,"DET":"recusada","OBJ":[)" + registro(1, 901) + "," +
                 registro(2, 902) + "]}"),
     "00000001:N:-:NOVA,00000002:N:-:-", 0, "00000001:N,00000002:N"},
    {"FailedReply", Reply::text("falhou", 500), "00000001:N:-:NOVA,00000002:N:-:-", 0,
     "00000001:N,00000002:N"},
};

void PrintTo(const MudancaNaResposta& m, std::ostream* os) { *os << m.nome; }

class SaleChangedOnItsWay : public VendasTest,
                            public ::testing::WithParamInterface<MudancaNaResposta> {};

TEST_P(SaleChangedOnItsWay, IsMarkedOnlyAsItWasReadAndOnce) {
    const MudancaNaResposta& c = GetParam();
    // In the sales-only run the error log returns, so a failed packet leaves the next to go.
    h_.dmp.log().iniciarIntegracaoVendas();
    vendas(1, 2, "65");
    nfce(codigo(1));
    nfce(codigo(2));
    int pedidos = 0;
    standin_.routine("TALVERY_PDV", "VENDA_INCLUIR_NOVO", [&](const standin::ReceivedRequest&) {
        // The test's own session: a till's change while the cloud holds its answer.
        if (pedidos++ == 0) conn_.exec("update pedido set placa = 'NOVA' where codi = '00000001'");
        return c.resposta;
    });

    IncluiVenda(h_.dmp)(10);

    EXPECT_EQ(valor("select string_agg(codi || ':' || integracaoweb || ':' ||"
                    " coalesce(ven_cd_venda::text, '-') || ':' || coalesce(placa, '-'), ','"
                    " order by codi) from pedido"),
              c.pedidos);
    EXPECT_EQ(contaLog("Registro alterado durante o envio; fica pendente"), c.alterados);
    EXPECT_EQ(valor("select string_agg(nfc_cd_pedido || ':' || nfc_fl_vintoraweb, ','"
                    " order by nfc_cd_pedido) from nfce"),
              c.nfces);
    // Each document marked went once.
    std::size_t marcadas = 0;
    for (std::string_view n = c.nfces; n.find(":S") != std::string_view::npos;
         n.remove_prefix(n.find(":S") + 2)) {
        ++marcadas;
    }
    EXPECT_EQ(standin_.count("POST", "TALVERY_PDV/INCLUIR_NFCE"), marcadas);
}

INSTANTIATE_TEST_SUITE_P(Respostas, SaleChangedOnItsWay, ::testing::ValuesIn(kMudancasNaResposta),
                         [](const auto& info) { return std::string(info.param.nome); });

// Sales 1 and 2 are pre-paid and carry their signed documents; the case's change is made while
// the cloud holds the first packet's answer, which names both sales. A document is marked only
// as its packet carried it and only with its sale: one changed on its way keeps its sale pending
// (with the cloud's number) and both go up again as they now stand, once.
struct DocumentoNaResposta {
    const char* nome;
    const char* mudanca;    // SQL run while the reply is held; empty for none
    int idVenda1;           // the cloud number the reply gives sale 1; 0 refuses it
    const char* depois;     // code:sent:cloud number:doc sent:doc image, by code
    std::size_t alterados;  // "Registro alterado durante o envio" lines
    const char* segunda;    // the second run's packet, code:DOCUMENTO:ASSINATURA; "-" for none
};

const DocumentoNaResposta kDocumentosNaResposta[] = {
    {"Unchanged", "", 901, "00000001:S:901:true:doc1,00000002:S:902:true:doc2", 0, "-"},
    {"ImageChanged",
     "update documentos_assinados set doa_ds_base64_png = 'novo' where"
     " doa_cd_documento_assinado = 1",
     901, "00000001:N:901:false:novo,00000002:S:902:true:doc2", 1, "00000001:novo:ass1"},
    {"SignatureChanged",
     "update documentos_assinados set doa_ds_assinatura_base64_png = 'nova'"
     " where doa_cd_documento_assinado = 1",
     901, "00000001:N:901:false:doc1,00000002:S:902:true:doc2", 1, "00000001:doc1:nova"},
    {"SaleChanged", "update pedido set placa = 'NOVA' where codi = '00000001'", 901,
     "00000001:N:901:false:doc1,00000002:S:902:true:doc2", 1, "00000001:doc1:ass1"},
    {"DocumentMovedToAnotherSale",
     "update documentos_assinados set doa_cd_documento = 3 where"
     " doa_cd_documento_assinado = 1",
     901, "00000001:N:901:false:doc1,00000002:S:902:true:doc2", 1, "00000001:-:-"},
    {"SaleRefused", "", 0, "00000001:N:-:false:doc1,00000002:S:902:true:doc2", 0,
     "00000001:doc1:ass1"},
};

void PrintTo(const DocumentoNaResposta& d, std::ostream* os) { *os << d.nome; }

class SignedDocumentOnItsWay : public VendasTest,
                               public ::testing::WithParamInterface<DocumentoNaResposta> {};

TEST_P(SignedDocumentOnItsWay, IsMarkedOnlyAsItsPacketCarriedItAndWithItsSale) {
    const DocumentoNaResposta& c = GetParam();
    h_.dmp.log().iniciarIntegracaoVendas();
    vendas(1, 2);
    prePagoAssinado(1);
    prePagoAssinado(2);
    conn_.exec(
        "insert into pedido (codi, ven_ds_uuid, integracaoweb) values ('00000003',"
        " '20120120-0000-4000-8000-000000000003', 'S')");
    int pedidos = 0;
    standin_.routine("TALVERY_PDV", "VENDA_INCLUIR_NOVO", [&](const standin::ReceivedRequest&) {
        // The test's own session: a till's change while the cloud holds its answer.
        if (pedidos++ == 0 && *c.mudanca != '\0') conn_.exec(c.mudanca);
        return registros(registro(1, c.idVenda1) + "," + registro(2, 902));
    });
    const auto estado = [&] {
        return valor(
            "select string_agg(codi || ':' || integracaoweb || ':' ||"
            " coalesce(ven_cd_venda::text, '-') || ':' ||"
            " coalesce(d.doa_bl_integrado::text, '-') || ':' ||"
            " coalesce(d.doa_ds_base64_png, '-'), ',' order by codi)"
            " from pedido left join documentos_assinados d on d.doa_cd_documento_assinado"
            " = cast(pedido.codi as integer) where codi <> '00000003'");
    };

    IncluiVenda(h_.dmp)(10);

    // The first packets carried each sale's document as it was read.
    std::string primeiros;
    for (const auto& r : standin_.received("POST", kRotaVendas)) primeiros += r.body;
    for (const char* enviado : {"doc1", "ass1", "doc2", "ass2"}) {
        EXPECT_NE(primeiros.find(enviado), std::string::npos) << enviado;
    }
    EXPECT_EQ(estado(), c.depois);
    EXPECT_EQ(contaLog("Registro alterado durante o envio; fica pendente"), c.alterados);

    standin_.clearReceived();
    IncluiVenda(h_.dmp)(10);

    std::string segunda;
    for (const auto& r : standin_.received("POST", kRotaVendas)) {
        const json::Value pacote = json::parse(r.body);
        for (std::size_t i = 0; i < pacote.size(); ++i) {
            const json::Value& venda = pacote.at(i);
            const json::Value* doc = venda.find("DOCUMENTO_ASSINADO");
            const auto campo = [&](std::string_view nome) {
                return doc ? doc->find(nome)->text() : std::string("-");
            };
            segunda += (segunda.empty() ? "" : ",") + venda.find("VEN_DS_REFERENCIA")->text() +
                       ":" + campo("DOCUMENTO") + ":" + campo("ASSINATURA");
        }
    }
    EXPECT_EQ(segunda.empty() ? "-" : segunda, c.segunda);
    // The second run's reply numbers sale 1 as the first did; what went up is marked.
    if (c.idVenda1 > 0 && std::string_view(c.segunda) != "-") {
        EXPECT_EQ(valor("select integracaoweb from pedido where codi = '00000001'"), "S");
        EXPECT_EQ(valor("select count(*) from documentos_assinados where not doa_bl_integrado"
                        " and doa_cd_documento <> 3"),
                  "0");
    }
}

INSTANTIATE_TEST_SUITE_P(Respostas, SignedDocumentOnItsWay,
                         ::testing::ValuesIn(kDocumentosNaResposta),
                         [](const auto& info) { return std::string(info.param.nome); });

// Only a pre-paid sale carries its signed document: an accepted sale without pre-paid credit
// marks the document its packet never carried as nothing.
TEST_F(VendasTest, AnAcceptedSaleMarksNoSignedDocumentItsPacketDidNotCarry) {
    vendas(1, 2);
    prePagoAssinado(2);
    conn_.exec(
        "insert into documentos_assinados (doa_cd_documento_assinado, doa_cd_documento,"
        " doa_cd_tipo_documento, doa_bl_integrado) values (1, 1, 2, false)");

    IncluiVenda(h_.dmp)(10);

    EXPECT_EQ(enviadas(), "2");
    EXPECT_EQ(valor("select string_agg(doa_cd_documento || ':' || doa_bl_integrado, ','"
                    " order by doa_cd_documento) from documentos_assinados"),
              "1:false,2:true");
}

TEST_F(VendasTest, OutsideTheSalesOnlyRunAFailedPacketEndsTheProcessWithNothingConfirmed) {
    vendas(1, 2);
    standin_.routine("TALVERY_PDV", "VENDA_INCLUIR_NOVO",
                     Reply::json("").failing(Fault::CloseWithoutReply));

    EXPECT_THROW(IncluiVenda(h_.dmp)(10), service::ProcessEnded);

    EXPECT_EQ(relatosDeErro(), 1u);
    EXPECT_EQ(enviadas(), "0");
}

TEST_F(VendasTest, AStopBetweenTwoSalesLeavesTheRestPendingAndTheOpenPacketUnsent) {
    h_.dmp.log().iniciarIntegracaoVendas();
    vendas(1, 3);
    // The window asks to stop while it shows the second sale, which joined the open packet.
    h_.dmp.log().setJanelaVendas([this](const std::string& linha) {
        if (linha.find("2 - Integrando venda:") != std::string::npos) h_.dmp.PararIntegracao = true;
    });

    IncluiVenda(h_.dmp)(10);

    EXPECT_EQ(pacotes(), (std::vector<std::size_t>{1}));
    EXPECT_EQ(valor("select string_agg(codi || integracaoweb, ',' order by codi) from pedido"),
              "00000001S,00000002N,00000003N");
}

TEST_F(VendasTest, InTheSalesOnlyRunASaleWhoseDocumentFailsStaysPendingWhileTheOthersGo) {
    h_.dmp.log().iniciarIntegracaoVendas();
    vendas(1, 3);
    conn_.exec("update pedido set voa_cd_ordem_abastecimento = 'ORD-9' where codi = '00000002'");
    standin_.route("GET", "ORDEM_ABASTECIMENTO/{id}/PDV", Reply::text("falhou", 503));

    IncluiVenda(h_.dmp)(1);

    EXPECT_EQ(pacotes(), (std::vector<std::size_t>{1, 1}));
    EXPECT_EQ(valor("select string_agg(codi || integracaoweb, ',' order by codi) from pedido"),
              "00000001S,00000002N,00000003S");
    EXPECT_NE(logVendas().find("-----> Falha na venda: 00000002"), std::string::npos);
    EXPECT_FALSE(h_.endedWith.has_value());
}

// ---- On the upload engine ------------------------------------------------------------

// Sale 1 has an item, a cash form, a customer and a product the site looks up; sale 2 none.
// The case's source row is changed while the cloud holds the first packet's answer: the sale
// keeps the cloud's number, stays pending, and the next call sends it with the new value, once.
struct MembroEmVoo {
    const char* nome;
    const char* mudanca;  // SQL through the test's own session
    const char* novo;     // what the second call's packet carries
};

const MembroEmVoo kMembrosEmVoo[] = {
    {"ItemQuantity", "update itemped set quant = 3 where pedido = '00000001'",
     R"("VEI_VL_QUANTIDADE":3)"},
    {"CustomerIdentifier", "update clientes set idt = 599 where cli_cod_a = '00012'",
     R"("VEN_CD_CLIENTE":599)"},
    {"ProductIdentifier", "update produtos set idt = 444 where codpro = '00001'",
     R"("VEI_CD_PRODUTO":444)"},
    {"CashForm", "update formaspagrecebida set valor = 7 where pedido = '00000001'",
     R"("VEP_VL_VENDA_PRAZO":7)"},
    {"OwnColumn", "update pedido set placa = 'NOVA' where codi = '00000001'",
     R"("VEN_DS_PLACA":"NOVA")"},
};

void PrintTo(const MembroEmVoo& m, std::ostream* os) { *os << m.nome; }

class SaleMemberInFlight : public VendasTest, public ::testing::WithParamInterface<MembroEmVoo> {
  protected:
    void SetUp() override {
        VendasTest::SetUp();
        vendas(1, 2);
        conn_.exec(
            "insert into clientes (cli_cod_a, idt, cgccpf) values ('00012', 512, '11111111111');"
            "insert into produtos (codpro, idt) values ('00001', 401);"
            "insert into prazos (codpra, idt, tpprazo) values ('001', 901, 'DINHEIRO');"
            "update pedido set clie = '00012', valortotal = 9 where codi = '00000001';"
            "insert into itemped (vei_cd_itemped, pedido, codpec, quant, preco, valitem) values"
            " (1, '00000001', '00001', 2, 4.5, 9);"
            "insert into formaspagrecebida (pedido, nomeforma, valor, codpra) values"
            " ('00000001', 'DINHEIRO', 9, '001')");
    }
};

TEST_P(SaleMemberInFlight, KeepsTheCloudsNumberStaysPendingAndGoesNextWithTheNewValueOnce) {
    const MembroEmVoo& c = GetParam();
    int pacotesVistos = 0;
    standin_.beforeReply([&](const standin::ReceivedRequest& r, const Reply&) {
        if (r.path == kRotaVendas && pacotesVistos++ == 0) conn_.exec(c.mudanca);
    });

    IncluiVenda(h_.dmp)(10);

    EXPECT_EQ(valor("select string_agg(codi || ':' || integracaoweb || ':' ||"
                    " coalesce(ven_cd_venda::text, '-'), ',' order by codi) from pedido"),
              "00000001:N:1,00000002:S:2");
    EXPECT_EQ(contaLog("Registro alterado durante o envio; fica pendente: "), 1u);
    const auto primeiros = standin_.received("POST", kRotaVendas);
    ASSERT_EQ(primeiros.size(), 2u);
    EXPECT_EQ(primeiros[0].body.find(c.novo), std::string::npos) << primeiros[0].body;

    standin_.clearReceived();
    IncluiVenda(h_.dmp)(10);
    IncluiVenda(h_.dmp)(10);

    const auto segundos = standin_.received("POST", kRotaVendas);
    ASSERT_EQ(segundos.size(), 1u);
    EXPECT_NE(segundos[0].body.find(c.novo), std::string::npos) << segundos[0].body;
    EXPECT_EQ(json::parse(segundos[0].body).size(), 1u);
    EXPECT_EQ(pendentes(), "0");
    EXPECT_EQ(relatosDeErro(), 0u);
    EXPECT_FALSE(h_.endedWith.has_value());
}

INSTANTIATE_TEST_SUITE_P(Membros, SaleMemberInFlight, ::testing::ValuesIn(kMembrosEmVoo),
                         [](const auto& info) { return std::string(info.param.nome); });

// Outside the sales-only run, a sale whose document cannot be built (the cloud cannot answer
// on its fueling order) waits alone with one line and one report: the process goes on, the
// other sales go, the last one with the packet it opened.
TEST_F(VendasTest, ASaleWhoseDocumentDoesNotBuildWaitsAloneWhileTheOthersGo) {
    vendas(1, 3);
    conn_.exec("update pedido set voa_cd_ordem_abastecimento = 'ORD-9' where codi = '00000002'");
    standin_.route("GET", "ORDEM_ABASTECIMENTO/{id}/PDV", Reply::text("falhou", 503));

    IncluiVenda(h_.dmp)(10);
    IncluiVenda(h_.dmp)(10);

    EXPECT_FALSE(h_.endedWith.has_value());
    EXPECT_EQ(valor("select string_agg(codi || integracaoweb, ',' order by codi) from pedido"),
              "00000001S,00000002N,00000003S");
    EXPECT_EQ(pacotes(), (std::vector<std::size_t>{1, 1}));
    EXPECT_EQ(contaLog("Registro não enviado, fica pendente: IncluiVenda - ORDEM_ABASTECIMENTO:"
                       " ORD-9 sem resposta do banco web (status 503). Tabela: PEDIDO chave:"
                       " 00000002"),
              1u);
    EXPECT_EQ(relatosDeErro(), 1u);
}

// A packet the cloud refuses (its envelope's RET above 0) leaves its sales waiting, each logged
// and reported once; the next packet goes, and the next call sends the refused ones.
TEST_F(VendasTest, ARefusedPacketLeavesItsSalesWaitingLoggedOnce) {
    vendas(1, 3);
    int pacote = 0;
    const standin::Handler aceita = [](const standin::ReceivedRequest& r) {
        std::string lista;
        const json::Value vendas = json::parse(r.body);
        for (const json::Value& v : vendas.items()) {
            const std::string codigo = v.find("VEN_DS_REFERENCIA")->text();
            lista += std::string(lista.empty() ? "" : ",") + R"({"VEN_DS_REFERENCIA":")" + codigo +
                     R"(","VEN_CD_VENDA":)" + std::to_string(std::stoi(codigo) + 900) + "}";
        }
        return Reply::json(R"({"RET":0,"OBJ":[)" + lista + "]}");
    };
    standin_.routine("TALVERY_PDV", "VENDA_INCLUIR_NOVO", [&](const standin::ReceivedRequest& r) {
        return ++pacote == 2 ? Reply::json(R"({"RET":1,"DET":"recusada"})") : aceita(r);
    });

    IncluiVenda(h_.dmp)(10);

    EXPECT_FALSE(h_.endedWith.has_value());
    EXPECT_EQ(pacotes(), (std::vector<std::size_t>{1, 2}));
    EXPECT_EQ(valor("select string_agg(codi || integracaoweb, ',' order by codi) from pedido"),
              "00000001S,00000002N,00000003N");
    EXPECT_EQ(contaLog("Registro recusado pela nuvem, fica pendente: "), 2u);
    EXPECT_EQ(contaLog("chave: 00000002"), 1u);
    EXPECT_EQ(contaLog("chave: 00000003"), 1u);
    EXPECT_EQ(relatosDeErro(), 2u);

    IncluiVenda(h_.dmp)(10);

    EXPECT_EQ(pendentes(), "0");
    EXPECT_EQ(relatosDeErro(), 2u);
}

// The NFC-e of an accepted sale changed while the cloud holds its answer stays pending, its
// sale marked; the NFC-e upload then sends it as it now stands, once.
TEST_F(VendasTest, AnNfceChangedOnItsWayStaysPendingAndTheNfceUploadSendsItOnce) {
    vendas(1, 1, "65");
    nfce("00000001");
    standin_.beforeReply([&](const standin::ReceivedRequest& r, const Reply&) {
        if (r.path == "TALVERY_PDV/INCLUIR_NFCE" &&
            standin_.count("POST", "TALVERY_PDV/INCLUIR_NFCE") == 1) {
            conn_.exec("update nfce set nfc_ds_protocolo = 'NOVO'");
        }
    });

    IncluiVenda(h_.dmp)(10);

    EXPECT_EQ(enviadas(), "1");
    EXPECT_EQ(valor("select nfc_fl_vintoraweb from nfce"), "N");
    EXPECT_EQ(contaLog("Registro alterado durante o envio; fica pendente: "), 1u);

    EnviarNfce(h_.dmp)();
    EnviarNfce(h_.dmp)();

    const auto nfces = standin_.received("POST", "TALVERY_PDV/INCLUIR_NFCE");
    ASSERT_EQ(nfces.size(), 2u);
    EXPECT_NE(nfces[1].body.find(R"("NFC_DS_PROTOCOLO":"NOVO")"), std::string::npos);
    EXPECT_NE(nfces[1].body.find(R"("NFC_CD_VENDA":1)"), std::string::npos) << nfces[1].body;
    EXPECT_EQ(valor("select nfc_fl_vintoraweb from nfce"), "S");
}

struct Exportado {
    const char* nome;
    const char* codigo;
    int idt;
    bool mudou;
    const char* marcas;  // codi:integracaoweb:ven_cd_venda of the three sales afterwards
};

class ConfirmaExportado : public VendasTest, public ::testing::WithParamInterface<Exportado> {};

TEST_P(ConfirmaExportado, MarksOnlyTheSaleOfThatCodeUnderAValidIdentifier) {
    vendas(1, 3);
    const Exportado& c = GetParam();
    EXPECT_EQ(ConfirmaPedidoExportado(h_.dmp, c.codigo, c.idt), c.mudou);
    EXPECT_EQ(valor("select string_agg(codi || ':' || integracaoweb || ':' ||"
                    " coalesce(ven_cd_venda::text, '-'), ',' order by codi) from pedido"),
              c.marcas);
    EXPECT_EQ(standin_.received().size(), 0u);
}

// A sale sent since is no longer the upload's to mark: it keeps the identifier it went up with.
TEST_F(VendasTest, ConfirmingASaleSentSinceLeavesItAsItIs) {
    vendas(1, 3);
    conn_.exec("update pedido set integracaoweb = 'S', ven_cd_venda = 801 where codi = '00000002'");
    EXPECT_FALSE(ConfirmaPedidoExportado(h_.dmp, "00000002", 902));
    EXPECT_EQ(valor("select string_agg(codi || ':' || integracaoweb || ':' ||"
                    " coalesce(ven_cd_venda::text, '-'), ',' order by codi) from pedido"),
              "00000001:N:-,00000002:S:801,00000003:N:-");
}

INSTANTIATE_TEST_SUITE_P(Casos, ConfirmaExportado,
                         ::testing::Values(Exportado{"CodigoConhecido", "00000002", 902, true,
                                                     "00000001:N:-,00000002:S:902,00000003:N:-"},
                                           Exportado{"CodigoDesconhecido", "00000009", 902, false,
                                                     "00000001:N:-,00000002:N:-,00000003:N:-"},
                                           Exportado{"IdentificadorZero", "00000002", 0, false,
                                                     "00000001:N:-,00000002:N:-,00000003:N:-"},
                                           // Bound, not written into the statement.
                                           Exportado{"CodigoComAspas", "00000002' or '1'='1", 902,
                                                     false,
                                                     "00000001:N:-,00000002:N:-,00000003:N:-"}),
                         [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
}  // namespace talvery::sync::test
