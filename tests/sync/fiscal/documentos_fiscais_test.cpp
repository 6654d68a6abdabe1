// The fiscal document uploads against PostgreSQL and the stand-in: the NFC-e and SAT packets,
// what each kind of reply does to the rows, the stop request and the per-document guard of the
// sales-only run, the NF-e status poll, the XML of cancelled NFC-e sent again and a back-office
// note marked sent.
#include "sync/fiscal/documentos_fiscais.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "fiscal_upload_fixture.hpp"
#include "framework/persistence/lista_codigos.hpp"
#include "service/process_end.hpp"
#include "sync/fiscal/emissores_fiscais.hpp"

namespace talvery::sync::test {
namespace {

using standin::Fault;
using standin::Reply;

// The body of the request on `rota` holding `trecho`; empty when none does.
std::string corpoCom(const standin::CloudStandin& s, std::string_view rota,
                     const std::string& trecho) {
    for (const auto& r : s.received("POST", rota)) {
        if (r.body.find(trecho) != std::string::npos) return r.body;
    }
    return {};
}

TEST_F(FiscalUploadTest, EachNfceGoesAloneInItsArrayAndOnlyTheAcceptedOneIsMarked) {
    venda("1", "501");
    nfce("1", "A");
    // No cloud identifier and no till, so the sale never goes up: its document of status "I"
    // goes all the same.
    venda("2", "null", "'N'");
    nfce("2", "I");
    // aceitaSe answers by content: the packet that holds this text is accepted, the other is
    // refused with return code 2, the code the log line below must show.
    standin_.routine("TALVERY_PDV", "INCLUIR_NFCE", aceitaSe(R"("NFC_DS_PEDIDO":"1")"));

    EnviarNfce(h_.dmp)();

    ASSERT_EQ(standin_.count("POST", kRotaNfce), 2u);
    for (const auto& corpo : recebidos(kRotaNfce)) {
        ASSERT_TRUE(corpo.isArray());
        EXPECT_EQ(corpo.size(), 1u);
    }
    // The whole body is compared as one text, so the order of the members, the escaped slashes and
    // the quoting of texts against bare numbers are all fixed by this expectation.
    EXPECT_EQ(corpoCom(standin_, kRotaNfce, R"("NFC_DS_PEDIDO":"1")"),
              R"([{"NFC_DS_PEDIDO":"1","NFC_DS_CHAVE":"CH1","NFC_CD_NUMERO":7,)"
              R"("NFC_TX_XML":"<NFe>1<\/NFe>","NFC_FL_STATUS":"A","NFC_DT_EMISSAO":"05\/03\/2026",)"
              R"("NFC_FL_VINTORAWEB":"N","NFC_CD_SERIE":1,"NFC_DS_PROTOCOLO":"PR1",)"
              R"("NFC_TX_XML_CANCELAMENTO":"XC1","NFC_TX_MOTIVO_CANCELAMENTO":"MC1",)"
              R"("NFC_CD_VENDA":501,"NFC_DS_PROTOCOLO_CANCELAMENTO":"PC1"}])");
    // Sale 2 has a null identifier, so the member must be left out altogether and not written as
    // null. That a second packet exists was already asserted by the count of two.
    EXPECT_EQ(corpoCom(standin_, kRotaNfce, R"("NFC_DS_PEDIDO":"2")").find("NFC_CD_VENDA"),
              std::string::npos);
    EXPECT_EQ(valor("select string_agg(nfc_cd_pedido || nfc_fl_vintoraweb, ',' order by"
                    " nfc_cd_pedido) from nfce"),
              "1S,2N");
    // The refused one waits, reported once.
    EXPECT_EQ(relatosDeErro(), 1u);
    // A document is named by its sale's code and its row.
    EXPECT_EQ(contaLog("Registro recusado pela nuvem, fica pendente: Retorno: 2. Tabela: NFCE"
                       " chave: 2/("),
              1u);
    EXPECT_FALSE(h_.endedWith.has_value());
}

// A text as an SQL literal, quotes doubled.
std::string literal(std::string_view texto) {
    std::string out = "'";
    for (const char c : texto) out += c == '\'' ? std::string("''") : std::string(1, c);
    return out + "'";
}

// One document and its sale, and whether each upload sends it.
struct Documento {
    const char* codi;
    // Pasted into the statement as it stands, so each of these SQL fields must carry its own
    // quotes or be the word null; codi is plain text and goes through literal instead.
    const char* venCdVenda;  // SQL
    const char* integracaoweb;
    const char* status;
    const char* vintoraweb;
    bool nfce;
    bool sat;
    bool semVenda = false;  // no PEDIDO row at all
};

// Row 1 meets the conditions of both uploads. Apart from its numbers, row 2 differs from it in the
// sale's flag, row 3 in the missing identifier and row 6 in the sent flag, so a wrong result
// points at one condition. In total three NFC-e (1, 5 and 12'4) and two SAT receipts (1 and 12'4)
// are due.
const Documento kDocumentos[] = {
    {"1", "101", "'S'", "'A'", "'N'", true, true},
    {"2", "102", "'N'", "'A'", "'N'", false, false},   // the sale not yet accepted
    {"3", "null", "'S'", "'A'", "'N'", false, false},  // the sale without a cloud identifier
    {"5", "105", "'S'", "'I'", "'N'", true, false},    // "I": an NFC-e only
    {"6", "106", "'S'", "'A'", "'S'", false, false},   // already sent
    {"7", "107", "'S'", "'I'", "'S'", false, false},
    {"8", "108", "'S'", "'C'", "'N'", false, false},   // cancelled: another upload's concern
    {"9", "109", "'S'", "'A'", "null", false, false},  // no sent flag
    {"10", "null", "null", "'I'", "'N'", false, false, true},
    {"12'4", "124", "'S'", "'A'", "'N'", true, true},  // a code holding a quote
};

TEST_F(FiscalUploadTest, EachUploadSendsAndMarksOnlyItsDueDocumentsAndLogsTheirCount) {
    for (const Documento& d : kDocumentos) {
        const std::string codi = literal(d.codi);
        if (!d.semVenda) {
            conn_.exec("insert into pedido (codi, ven_cd_venda, integracaoweb) values (" + codi +
                       ", " + d.venCdVenda + ", " + d.integracaoweb + ")");
        }
        conn_.exec(
            "insert into nfce (nfc_cd_pedido, nfc_fl_status, nfc_fl_vintoraweb,"
            " nfc_ds_chave, nfc_cd_nota, nfc_dt_recibo) values (" +
            codi + ", " + d.status + ", " + d.vintoraweb + ", 'CH', 7, '2026-03-05')");
        conn_.exec(
            "insert into sat (sat_ds_pedido, sat_fl_status, sat_fl_vintoraweb,"
            " sat_cd_numero) values (" +
            codi + ", " + d.status + ", " + d.vintoraweb + ", 9)");
    }
    standin_.routine("TALVERY_PDV", "INCLUIR_NFCE", kAceite);
    standin_.routine("TALVERY_PDV", "INCLUIR_SAT", kAceite);

    EnviarNfce(h_.dmp)();
    // True sends the receipts one by one, so each SAT packet holds a single object and reading
    // at(0) of each packet below covers all receipts.
    EnviarSat(h_.dmp)(true);

    std::set<std::string> nfces;
    for (const auto& c : recebidos(kRotaNfce)) nfces.insert(c.at(0).find("NFC_DS_PEDIDO")->text());
    std::set<std::string> sats;
    for (const auto& c : recebidos(kRotaSat)) sats.insert(c.at(0).find("SAT_DS_PEDIDO")->text());
    std::set<std::string> nfcesDevidas;
    std::set<std::string> satsDevidos;
    for (const Documento& d : kDocumentos) {
        if (d.nfce) nfcesDevidas.insert(d.codi);
        if (d.sat) satsDevidos.insert(d.codi);
    }
    EXPECT_EQ(nfces, nfcesDevidas);
    EXPECT_EQ(sats, satsDevidos);
    // A due document must end as S, and one that is not due must keep its former flag, so row 6
    // stays S, row 8 stays N and row 9 stays null, shown as a dash.
    for (const Documento& d : kDocumentos) {
        SCOPED_TRACE(d.codi);
        const std::string codi = literal(d.codi);
        // The flag as it was: the SQL literal's letter, or "-" for null.
        const std::string antes = d.vintoraweb[0] == '\'' ? std::string(1, d.vintoraweb[1]) : "-";
        EXPECT_EQ(valor("select coalesce(nfc_fl_vintoraweb, '-') from nfce where nfc_cd_pedido = " +
                        codi),
                  d.nfce ? "S" : antes);
        EXPECT_EQ(
            valor("select coalesce(sat_fl_vintoraweb, '-') from sat where sat_ds_pedido = " + codi),
            d.sat ? "S" : antes);
    }
    EXPECT_EQ(contaLog("Nfce Pendentes:" + std::to_string(nfcesDevidas.size())), 1u);
    EXPECT_EQ(contaLog("Sat Pendentes:" + std::to_string(satsDevidos.size())), 1u);
}

// Sixty due documents: fifty NFC-e a pass, each alone, and thirty SAT receipts in one packet;
// the rest go next time.
TEST_F(FiscalUploadTest, EachUploadTakesAtMostItsLimitAPass) {
    // The series gives codes 1001 to 1060 with identifiers 1 to 60, each sale already accepted, so
    // all sixty documents of each kind are due from the start.
    conn_.exec(
        "insert into pedido (codi, ven_cd_venda, integracaoweb)"
        " select (1000 + i)::text, i, 'S' from generate_series(1, 60) i;"
        "insert into nfce (nfc_cd_pedido, nfc_fl_status, nfc_fl_vintoraweb)"
        " select codi, 'A', 'N' from pedido where codi::int > 1000;"
        "insert into sat (sat_ds_pedido, sat_fl_status, sat_fl_vintoraweb)"
        " select codi, 'A', 'N' from pedido where codi::int > 1000");
    standin_.routine("TALVERY_PDV", "INCLUIR_NFCE", kAceite);
    standin_.routine("TALVERY_PDV", "INCLUIR_SAT", kAceite);

    EnviarNfce(h_.dmp)();
    EnviarSat(h_.dmp)(false);

    EXPECT_EQ(standin_.count("POST", kRotaNfce), 50u);
    ASSERT_EQ(standin_.count("POST", kRotaSat), 1u);
    EXPECT_EQ(recebidos(kRotaSat)[0].size(), 30u);
    EXPECT_EQ(valor("select count(*) from nfce where nfc_fl_vintoraweb = 'S'"), "50");
    EXPECT_EQ(valor("select count(*) from sat where sat_fl_vintoraweb = 'S'"), "30");

    // The first pass left 10 NFC-e and 30 receipts. Both fit within the limits of 50 and 30, so
    // one more pass brings each table to 60, which also shows that marked rows do not take up
    // places again.
    EnviarNfce(h_.dmp)();
    EnviarSat(h_.dmp)(false);
    EXPECT_EQ(valor("select count(*) from nfce where nfc_fl_vintoraweb = 'S'"), "60");
    EXPECT_EQ(valor("select count(*) from sat where sat_fl_vintoraweb = 'S'"), "60");
}

// A document of status "I" of a sale the sales upload still takes waits for it; once the sale
// is sent it goes naming the sale's identifier.
TEST_F(FiscalUploadTest, ADocumentOfASaleStillToGoUpWaitsForItAndThenNamesIt) {
    // The till row and the sale agree in date, shift and till code, and the sale's flag is N, so
    // the sales upload still has this sale to take. That is the difference from a sale with no
    // till, whose document goes without waiting.
    conn_.exec(
        "insert into fechacaixa (cai_cd_caixa, dtmov, turno, codpdv, idt) values"
        " (1, '2026-03-05', '1', '001', 801);"
        "insert into pedido (codi, dtem, turno, pdv, integracaoweb) values"
        " ('3', '2026-03-05', '1', '001', 'N')");
    nfce("3", "I");
    standin_.routine("TALVERY_PDV", "INCLUIR_NFCE", kAceite);

    EnviarNfce(h_.dmp)();

    EXPECT_EQ(standin_.count("POST", kRotaNfce), 0u);
    EXPECT_EQ(valor("select nfc_fl_vintoraweb from nfce"), "N");

    // Stands in for the sales upload's result: the sale gets identifier 503 and flag S, which
    // frees the waiting document and gives NFC_CD_VENDA its value.
    conn_.exec("update pedido set ven_cd_venda = 503, integracaoweb = 'S'");
    EnviarNfce(h_.dmp)();

    ASSERT_EQ(standin_.count("POST", kRotaNfce), 1u);
    EXPECT_NE(corpoCom(standin_, kRotaNfce, R"("NFC_DS_PEDIDO":"3")").find(R"("NFC_CD_VENDA":503)"),
              std::string::npos);
    EXPECT_EQ(valor("select nfc_fl_vintoraweb from nfce"), "S");
}

// The uploads whose rows a reply marks: one pending row each.
enum class Alvo { Nfce, Sat, SatAlteracao, Pdv };

// Pairs one upload with the cloud function it calls and the query that reads its row's flag.
// pendente is the value that flag has while the row still waits, which a failed send must leave
// untouched.
struct AlvoUpload {
    const char* nome;
    Alvo alvo;
    const char* funcao;
    const char* marca;  // the row's flag, as SQL text
    const char* pendente;
    bool comGuarda;  // the send is inside the per-document guard, which hands errors to the error
                     // log
};

// The Pdv flag runs the other way from the rest: true means changed and still to send, while the
// other three use N for pending.
constexpr AlvoUpload kAlvos[] = {
    {"Nfce", Alvo::Nfce, "INCLUIR_NFCE", "select nfc_fl_vintoraweb from nfce", "N", true},
    // The batch goes after the loop, outside the guards of the receipts.
    {"SatLote", Alvo::Sat, "INCLUIR_SAT", "select sat_fl_vintoraweb from sat", "N", false},
    {"SatAlteracao", Alvo::SatAlteracao, "ALTERAR_SAT_EQUIPAMENTO",
     "select sae_fl_integracaoweb from sat_equipamento", "N", false},
    {"Pdv", Alvo::Pdv, "ALTERAR_PDV_COM_SAT_EQUIPAMENTO", "select pdv_bl_alterado::text from pdv",
     "true", false},
};

// Espera: the row waits alone, reported once, and the step goes on.
enum class Desfecho { FimProcesso, Erro, Nada, Espera };

// When transporte is true the expected outcome depends on the upload's comGuarda and avaliado is
// not consulted; otherwise avaliado holds for all four uploads alike.
struct Falha {
    const char* nome;
    Reply resposta;
    bool transporte;  // the send raises; otherwise the reply is evaluated
    Desfecho avaliado;
};

// A refusal leaves the row waiting with one report, a 503 with a plain text body ends the process,
// and a reply that is not JSON passes without a report.
const Falha kFalhas[] = {
    {"Recusa", kRecusa, false, Desfecho::Espera},
    {"ConexaoFechada", Reply::json("").failing(Fault::CloseWithoutReply), true, Desfecho::Erro},
    {"Indisponivel", Reply::text("Service Unavailable", 503), false, Desfecho::FimProcesso},
    {"NaoJson", Reply::json(R"({"RET":0})").failing(Fault::NotJson), false, Desfecho::Nada},
};

class UploadFailure : public FiscalUploadTest,
                      public ::testing::WithParamInterface<std::tuple<AlvoUpload, Falha>> {
  protected:
    // Leaves one row pending for the chosen upload. For Pdv the equipment goes in with flag S,
    // unlike the N of SatAlteracao, so the till's own flag is the one waiting.
    void preparar(Alvo alvo) {
        switch (alvo) {
            case Alvo::Nfce:
                venda("1", "501");
                nfce("1", "A");
                break;
            case Alvo::Sat:
                venda("1", "501");
                sat("1");
                break;
            case Alvo::SatAlteracao:
                equipamento(1, "701", "'N'");
                break;
            case Alvo::Pdv:
                equipamento(1, "701", "'S'");
                pdv("01", 31, "1", "true");
                break;
        }
    }
    // Adds up the five tables the uploads read or mark, so a row deleted from one of them lowers
    // the total; the test compares it before and after the send.
    std::int64_t linhas() {
        return count("pedido") + count("nfce") + count("sat") + count("sat_equipamento") +
               count("pdv");
    }
    void rodar(Alvo alvo) {
        switch (alvo) {
            case Alvo::Nfce:
                return EnviarNfce(h_.dmp)();
            case Alvo::Sat:
                return EnviarSat(h_.dmp)(false);
            case Alvo::SatAlteracao:
                return EnviarEquipamentoSatAlteracao(h_.dmp);
            case Alvo::Pdv:
                return EnviarPdvCodigoSatEquipamento(h_.dmp)();
        }
    }
};

TEST_P(UploadFailure, MarksNothingDeletesNothingAndARefusalEndsTheProcessOnce) {
    const auto& [alvo, falha] = GetParam();
    preparar(alvo.alvo);
    const std::int64_t antes = linhas();
    standin_.routine("TALVERY_PDV", alvo.funcao, falha.resposta);
    // A transport error reaches the error log where the step guards its documents, and the
    // cycle's handler otherwise.
    // The engine leaves a refused row waiting, reported once, and goes on.
    const Desfecho esperado = !falha.transporte ? falha.avaliado
                              : alvo.comGuarda  ? Desfecho::FimProcesso
                                                : Desfecho::Erro;

    // The same closed connection ends in two ways: for Nfce the guard passes it to the error log,
    // which ends the process after one report, while for SatLote the exception leaves the step
    // with nothing reported. The std::exception check also accepts any type derived from it.
    switch (esperado) {
        case Desfecho::FimProcesso:
            EXPECT_THROW(rodar(alvo.alvo), service::ProcessEnded);
            EXPECT_TRUE(h_.endedWith.has_value());
            EXPECT_EQ(relatosDeErro(), 1u);
            break;
        case Desfecho::Erro:
            EXPECT_THROW(rodar(alvo.alvo), std::exception);
            EXPECT_EQ(relatosDeErro(), 0u);
            break;
        case Desfecho::Nada:
            EXPECT_NO_THROW(rodar(alvo.alvo));
            EXPECT_EQ(relatosDeErro(), 0u);
            break;
        case Desfecho::Espera:
            EXPECT_NO_THROW(rodar(alvo.alvo));
            EXPECT_FALSE(h_.endedWith.has_value());
            EXPECT_EQ(relatosDeErro(), 1u);
            EXPECT_EQ(contaLog("Registro recusado pela nuvem, fica pendente: "), 1u);
            break;
    }

    EXPECT_GE(standin_.count("POST", std::string("TALVERY_PDV/") + alvo.funcao), 1u);
    EXPECT_EQ(valor(alvo.marca), alvo.pendente);
    EXPECT_EQ(linhas(), antes);
}

INSTANTIATE_TEST_SUITE_P(Respostas, UploadFailure,
                         ::testing::Combine(::testing::ValuesIn(kAlvos),
                                            ::testing::ValuesIn(kFalhas)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).nome) +
                                    std::get<1>(info.param).nome;
                         });

struct Lote {
    const char* nome;
    Reply resposta;
    const char* marcas;
};

class SatBatch : public FiscalUploadTest, public ::testing::WithParamInterface<Lote> {};

TEST_P(SatBatch, ThreeReceiptsGoInOnePacketAndAreMarkedOnlyTogether) {
    venda("1", "501");
    // This sale is given a cancellation reason, which must reach the packet as
    // SAT_TX_MOTIVO_CANCELAMENTO in the object checked below.
    venda("2", "502", "'S'", "'Cancelada a pedido'");
    venda("3", "503");
    for (const char* codi : {"1", "2", "3"}) sat(codi);
    standin_.routine("TALVERY_PDV", "INCLUIR_SAT", GetParam().resposta);

    EnviarSat(h_.dmp)(false);

    const auto corpos = recebidos(kRotaSat);
    ASSERT_EQ(corpos.size(), 1u);
    ASSERT_EQ(corpos[0].size(), 3u);
    const std::string corpo = standin_.received("POST", kRotaSat)[0].body;
    // One object is looked for inside the body, so the order of the three receipts in the array is
    // left open while the members of this object must come in the order written here.
    EXPECT_NE(
        corpo.find(R"({"SAT_TX_XML":"<CFe\/>","SAT_DT_RECIBO":"05\/03\/2026",)"
                   R"("SAT_FL_STATUS":"A","SAT_DS_PEDIDO":"2","SAT_DS_CHAVE":"CFe2",)"
                   R"("SAT_CD_NUMERO":2,"SAT_FL_VINTORAWEB":"N","SAT_CD_NUMERO_SERIE":900,)"
                   R"("SAC_TX_XML":"<Canc\/>","SAC_DS_CHAVE":"CC2","SAC_CD_NUMERO":102,)"
                   R"("SAT_CD_VENDA":502,"SAT_TX_MOTIVO_CANCELAMENTO":"Cancelada a pedido"})"),
        std::string::npos)
        << corpo;
    // No order by is needed, as the expected letters are the same for all three rows.
    EXPECT_EQ(valor("select string_agg(sat_fl_vintoraweb, '') from sat"), GetParam().marcas);
}

INSTANTIATE_TEST_SUITE_P(Respostas, SatBatch,
                         ::testing::Values(Lote{"Aceito", kAceite, "SSS"},
                                           Lote{"Recusado", Reply::json(R"({"RET":2})"), "NNN"}),
                         [](const auto& info) { return std::string(info.param.nome); });

TEST_F(FiscalUploadTest, OneByOneEachReceiptIsMarkedOnlyWhenItsOwnPacketWasAccepted) {
    for (const char* codi : {"1", "2", "3"}) {
        venda(codi, std::string("50") + codi);
        sat(codi);
    }
    // Receipt 2 alone is accepted, between two refused ones, so the marks show that a refusal
    // neither stops the receipts after it nor takes the mark from an accepted one.
    standin_.routine("TALVERY_PDV", "INCLUIR_SAT", aceitaSe(R"("SAT_DS_PEDIDO":"2")"));

    EnviarSat(h_.dmp)(true);

    const auto corpos = recebidos(kRotaSat);
    ASSERT_EQ(corpos.size(), 3u);
    for (const auto& corpo : corpos) EXPECT_EQ(corpo.size(), 1u);
    EXPECT_EQ(valor("select string_agg(sat_ds_pedido || sat_fl_vintoraweb, ',' order by"
                    " sat_ds_pedido) from sat"),
              "1N,2S,3N");
}

// A document the site changes while its packet is on its way stays pending and goes up next as
// it now stands; the others are marked.
TEST_F(FiscalUploadTest, AnNfceChangedOnItsWayStaysPendingAndGoesUpNextAsItNowStands) {
    for (const char* codi : {"1", "2", "3"}) {
        venda(codi, std::string("50") + codi);
        nfce(codi, "A");
    }
    bool mudou = false;
    standin_.routine("TALVERY_PDV", "INCLUIR_NFCE", [&](const standin::ReceivedRequest&) {
        // std::exchange sets the variable and returns its old value, so the update runs during the
        // first request and not again. All packets are accepted, which leaves the change to
        // document 1 as the reason it keeps its N.
        if (!std::exchange(mudou, true)) {
            conn_.exec("update nfce set nfc_ds_protocolo = 'PR9' where nfc_cd_pedido = '1'");
        }
        return Reply::json(R"({"RET":0})");
    });

    EnviarNfce(h_.dmp)();

    const auto marcas = [&] {
        return valor(
            "select string_agg(nfc_cd_pedido || nfc_fl_vintoraweb, ',' order by"
            " nfc_cd_pedido) from nfce");
    };
    EXPECT_EQ(marcas(), "1N,2S,3S");
    EXPECT_EQ(contaLog("Registro alterado durante o envio; fica pendente"), 1u);

    EnviarNfce(h_.dmp)();

    const auto pedidos = standin_.received("POST", kRotaNfce);
    // Three packets from the first run and one from the second: documents 2 and 3 were marked and
    // do not go again.
    ASSERT_EQ(pedidos.size(), 4u);
    const json::Value ultimo = json::parse(pedidos.back().body);
    ASSERT_EQ(ultimo.size(), 1u);
    EXPECT_EQ(ultimo.at(0).find("NFC_DS_PEDIDO")->text(), "1");
    EXPECT_EQ(ultimo.at(0).find("NFC_DS_PROTOCOLO")->text(), "PR9");
    EXPECT_EQ(marcas(), "1S,2S,3S");
}

// A member the document takes from its sale (not from its own row) changed while its packet is
// on its way: the document stays pending and goes up next with the new value, once.
struct VendaEmVoo {
    const char* nome;
    Alvo alvo;
    bool individual;      // the SAT receipts one by one
    const char* mudanca;  // SQL through the test's own session
    const char* membro;
    const char* novo;  // the member's new value as the packet writes it
};

// The changes are made to pedido and leave the document's own row alone, so a check that compared
// just the nfce or sat row would miss them. Identifier 501 becomes 777, or the cancellation reason
// becomes NOVO.
const VendaEmVoo kVendasEmVoo[] = {
    {"NfceSaleIdentifier", Alvo::Nfce, false,
     "update pedido set ven_cd_venda = 777 where codi = '1'", "NFC_CD_VENDA", "777"},
    {"SatBatchSaleIdentifier", Alvo::Sat, false,
     "update pedido set ven_cd_venda = 777 where codi = '1'", "SAT_CD_VENDA", "777"},
    {"SatOneByOneSaleIdentifier", Alvo::Sat, true,
     "update pedido set ven_cd_venda = 777 where codi = '1'", "SAT_CD_VENDA", "777"},
    {"SatBatchCancellationReason", Alvo::Sat, false,
     "update pedido set ven_tx_motivo_cancelamento = 'NOVO' where codi = '1'",
     "SAT_TX_MOTIVO_CANCELAMENTO", R"("NOVO")"},
};

// GoogleTest finds this overload through the argument's type and shows the case by name in its
// messages instead of dumping the bytes of the struct.
void PrintTo(const VendaEmVoo& v, std::ostream* os) { *os << v.nome; }

class SaleMemberOnItsWay : public FiscalUploadTest,
                           public ::testing::WithParamInterface<VendaEmVoo> {};

TEST_P(SaleMemberOnItsWay, KeepsTheDocumentPendingAndItGoesNextWithTheNewValueOnce) {
    const VendaEmVoo& c = GetParam();
    venda("1", "501");
    const bool nfceDoc = c.alvo == Alvo::Nfce;
    if (nfceDoc) {
        nfce("1", "A");
    } else {
        sat("1");
    }
    const std::string rota(nfceDoc ? kRotaNfce : kRotaSat);
    standin_.beforeReply([&](const standin::ReceivedRequest& r, const Reply&) {
        // The count already includes the request being answered, so it is 1 during the first send
        // to this route alone. The sale thus changes after the packet was built and before the
        // reply is seen, and the second send carries 777 or NOVO undisturbed.
        if (r.path == rota && standin_.count("POST", rota) == 1) conn_.exec(c.mudanca);
    });
    const auto rodar = [&] {
        if (nfceDoc) return EnviarNfce(h_.dmp)();
        EnviarSat(h_.dmp)(c.individual);
    };
    const auto marca = [&] {
        return valor(nfceDoc ? "select nfc_fl_vintoraweb from nfce"
                             : "select sat_fl_vintoraweb from sat");
    };

    rodar();

    EXPECT_EQ(marca(), "N");
    EXPECT_EQ(contaLog("Registro alterado durante o envio; fica pendente: "), 1u);

    rodar();
    // The third run must send nothing, since the second one marked the row; that is why two
    // packets are expected after three runs.
    rodar();

    const auto corpos = recebidos(rota);
    ASSERT_EQ(corpos.size(), 2u);
    ASSERT_EQ(corpos[1].size(), 1u);
    // json::write puts the member back in its wire form, so 777 compares as a bare number and NOVO
    // with its quotes.
    EXPECT_EQ(json::write(*corpos[1].at(0).find(c.membro)), c.novo);
    EXPECT_EQ(marca(), "S");
    EXPECT_EQ(relatosDeErro(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Membros, SaleMemberOnItsWay, ::testing::ValuesIn(kVendasEmVoo),
                         [](const auto& info) { return std::string(info.param.nome); });

// A receipt the site changes while its packet is on its way stays pending, in a batch as one by
// one, and goes up next as it now stands.
class SatEmVoo : public FiscalUploadTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SatEmVoo, AReceiptChangedOnItsWayStaysPendingAndGoesUpNextAsItNowStands) {
    for (const char* codi : {"1", "2", "3"}) {
        venda(codi, std::string("50") + codi);
        sat(codi);
    }
    bool mudou = false;
    standin_.routine("TALVERY_PDV", "INCLUIR_SAT", [&](const standin::ReceivedRequest&) {
        // In batch mode this happens while all three receipts are in one packet, one by one while
        // the first packet is being answered. Either way receipt 2 alone must keep its N, so an
        // accepted packet is still marked row by row.
        if (!std::exchange(mudou, true)) {
            conn_.exec("update sat set sat_tx_xml = '<CFe2/>' where sat_ds_pedido = '2'");
        }
        return kAceite;
    });

    EnviarSat(h_.dmp)(GetParam());

    const auto marcas = [&] {
        return valor(
            "select string_agg(sat_ds_pedido || sat_fl_vintoraweb, ',' order by"
            " sat_ds_pedido) from sat");
    };
    EXPECT_EQ(marcas(), "1S,2N,3S");
    EXPECT_EQ(contaLog("Registro alterado durante o envio; fica pendente"), 1u);

    // The first run sent 1 packet in batch mode and 3 one by one; taking the count here lets both
    // modes expect exactly one more.
    const std::size_t antes = standin_.count("POST", kRotaSat);
    EnviarSat(h_.dmp)(GetParam());

    const auto pedidos = standin_.received("POST", kRotaSat);
    ASSERT_EQ(pedidos.size(), antes + 1);
    const json::Value ultimo = json::parse(pedidos.back().body);
    ASSERT_EQ(ultimo.size(), 1u);
    EXPECT_EQ(ultimo.at(0).find("SAT_TX_XML")->text(), "<CFe2/>");
    EXPECT_EQ(marcas(), "1S,2S,3S");
}

INSTANTIATE_TEST_SUITE_P(Modos, SatEmVoo, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "OneByOne" : "Batch"; });

TEST_F(FiscalUploadTest, OutsidePostgreSqlNoReceiptIsSelectedOrSent) {
    venda("1", "501");
    sat("1");
    // Just the program's flag is switched and the data stays due, so neither a packet nor the
    // count line in the log may come from this step.
    h_.dmp.isPostgresSql = false;

    EnviarSat(h_.dmp)(false);

    EXPECT_EQ(standin_.count("POST", kRotaSat), 0u);
    EXPECT_EQ(contaLog("Sat Pendentes:"), 0u);
}

// The uploads of the sales-only run, as its window drives them.
enum class Passada { Nfce, SatIndividual, SatLote };

struct Parada {
    const char* nome;
    Passada passada;
    std::size_t pacotes;  // sent before the stop took effect
};

class SalesOnlyStop : public FiscalUploadTest, public ::testing::WithParamInterface<Parada> {
  protected:
    void SetUp() override {
        FiscalUploadTest::SetUp();
        h_.dmp.log().iniciarIntegracaoVendas();
    }
    void rodar(Passada p) {
        if (p == Passada::Nfce) return EnviarNfce(h_.dmp)();
        EnviarSat(h_.dmp)(p == Passada::SatIndividual);
    }
    std::string_view rota(Passada p) const { return p == Passada::Nfce ? kRotaNfce : kRotaSat; }
    std::string marcados(Passada p) {
        return valor(p == Passada::Nfce ? "select count(*) from nfce where nfc_fl_vintoraweb = 'S'"
                                        : "select count(*) from sat where sat_fl_vintoraweb = 'S'");
    }
    void documentos() {
        for (const char* codi : {"1", "2"}) {
            venda(codi, std::string("50") + codi);
            nfce(codi, "A");
            sat(codi);
        }
    }
};

TEST_P(SalesOnlyStop, AStopRequestBetweenTwoDocumentsSendsNothingMore) {
    documentos();
    // The window asks to stop while it shows the first document.
    h_.dmp.log().setJanelaVendas([this](const std::string& linha) {
        // Setting the flag from the window's callback places the request at a known point, while
        // document 1 is being handled and before document 2 is begun.
        if (linha.find("Integrando") != std::string::npos) h_.dmp.PararIntegracao = true;
    });

    rodar(GetParam().passada);

    // Sent one by one, document 1 has been shown and still goes, and the stop is seen before
    // document 2: 1 packet. The batch is sent after the loop that collects it, so the stop leaves
    // 0 packets and 0 marks.
    EXPECT_EQ(standin_.count("POST", rota(GetParam().passada)), GetParam().pacotes);
    EXPECT_EQ(marcados(GetParam().passada), std::to_string(GetParam().pacotes));
}

INSTANTIATE_TEST_SUITE_P(Passadas, SalesOnlyStop,
                         ::testing::Values(Parada{"Nfce", Passada::Nfce, 1},
                                           Parada{"SatIndividual", Passada::SatIndividual, 1},
                                           Parada{"SatLote", Passada::SatLote, 0}),
                         [](const auto& info) { return std::string(info.param.nome); });

// A class of its own gives these tests their own list of cases. The batch is left out because its
// packet is sent outside the per-document guards.
class SalesOnlyGuard : public SalesOnlyStop {};

TEST_P(SalesOnlyGuard, AFailedDocumentIsLoggedAndTheNextOneStillGoes) {
    documentos();
    standin_.routine(
        "TALVERY_PDV", GetParam().passada == Passada::Nfce ? "INCLUIR_NFCE" : "INCLUIR_SAT",
        [](const standin::ReceivedRequest& r) {
            // The text starts after the prefix, so it matches NFC_DS_PEDIDO and SAT_DS_PEDIDO
            // alike, and its closing quote keeps a code such as 10 from matching.
            const bool primeiro = r.body.find(R"(_DS_PEDIDO":"1")") != std::string::npos;
            return primeiro ? Reply::json("").failing(Fault::CloseWithoutReply) : kAceite;
        });

    rodar(GetParam().passada);

    // Outside the sales-only run the same closed connection on an NFC-e ends the process with a
    // report, as UploadFailure expects. Here the guard writes it to the sales log instead and the
    // loop goes on to document 2.
    EXPECT_FALSE(h_.endedWith.has_value());
    EXPECT_EQ(relatosDeErro(), 0u);
    EXPECT_EQ(marcados(GetParam().passada), "1");
    const std::string falha = GetParam().passada == Passada::Nfce
                                  ? "-----> Falha na nfce da venda: 1"
                                  : "-----> Falha no SAT da venda: 1";
    EXPECT_NE(logVendas().find(falha), std::string::npos) << logVendas();
    EXPECT_NE(logVendas().find("pendentes para processamento: 2"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Passadas, SalesOnlyGuard,
                         ::testing::Values(Parada{"Nfce", Passada::Nfce, 0},
                                           Parada{"SatIndividual", Passada::SatIndividual, 0}),
                         [](const auto& info) { return std::string(info.param.nome); });

class NotaSaidaTest : public FiscalUploadTest {
  protected:
    // Each order from 3 to 7 misses one condition of the question: 3 has model 65, 4 is already
    // sent, 5 has note 0, 6 is already finished and 7 has a null note. Orders 1 and 2 remain, both
    // on note 900.
    void SetUp() override {
        FiscalUploadTest::SetUp();
        // Two orders share note 900; the others are not asked about.
        conn_.exec(
            "insert into pedido (codi, ven_ds_modelo, ven_fl_pedido_finalizado, integracaoweb,"
            " ven_cd_nota_saida) values"
            " ('1', '55', 'N', 'N', 900), ('2', '55', 'N', 'N', 900),"
            " ('3', '65', 'N', 'N', 901), ('4', '55', 'N', 'S', 902),"
            " ('5', '55', 'N', 'N', 0), ('6', '55', 'S', 'N', 903), ('7', '55', 'N', 'N', null)");
    }
    std::string finalizados() {
        return valor(
            "select string_agg(codi || ven_fl_pedido_finalizado, ',' order by codi)"
            " from pedido");
    }
};

struct Status {
    const char* nome;
    const char* resposta;
    const char* finalizados;
};

class NoteStatus : public NotaSaidaTest, public ::testing::WithParamInterface<Status> {};

TEST_P(NoteStatus, OnlyAnAuthorisedNoteFinishesItsOrdersAndEachNoteIsAskedOnce) {
    standin_.routine("TALVERY_PDV", "CONSULTA_STATUS_NOTA_SAIDA", Reply::json(GetParam().resposta));

    ConfirmarNotaSaidaEnviada(h_.dmp)();

    const auto corpos = standin_.received("POST", kRotaStatusNota);
    // Two orders wait for note 900 but one request goes out, and none for notes 901 to 903 or note
    // 0.
    ASSERT_EQ(corpos.size(), 1u);
    EXPECT_EQ(corpos[0].body, R"({"NOTA_SAIDA":900})");
    EXPECT_EQ(finalizados(), GetParam().finalizados);
    EXPECT_EQ(relatosDeErro(), 0u);
}

// An order of the note that goes up while the status is on its way is no longer one this step
// finishes: the others of the note are.
TEST_F(NotaSaidaTest, AnOrderThatChangedStateOnTheWayIsNotFinished) {
    standin_.routine("TALVERY_PDV", "CONSULTA_STATUS_NOTA_SAIDA",
                     [&](const standin::ReceivedRequest&) {
                         // Runs while the question is being answered, after the note was chosen
                         // because of orders 1 and 2, so the state of order 2 has to be checked
                         // again when the orders are finished.
                         conn_.exec("update pedido set integracaoweb = 'S' where codi = '2'");
                         return Reply::json(R"({"RET":0,"STATUS":"A"})");
                     });

    ConfirmarNotaSaidaEnviada(h_.dmp)();

    EXPECT_EQ(finalizados(), "1S,2N,3N,4N,5N,6S,7N");
    EXPECT_EQ(relatosDeErro(), 0u);
}

// RET 0 and a capital A are both needed: with RET 2 the A is ignored, and a lower-case a counts as
// another status. The 6S in each text was there before the step ran.
INSTANTIATE_TEST_SUITE_P(
    Respostas, NoteStatus,
    ::testing::Values(
        Status{"Autorizada", R"({"RET":0,"STATUS":"A"})", "1S,2S,3N,4N,5N,6S,7N"},
        Status{"SemStatus", R"({"RET":0})", "1N,2N,3N,4N,5N,6S,7N"},
        Status{"OutroStatus", R"({"RET":0,"STATUS":"I"})", "1N,2N,3N,4N,5N,6S,7N"},
        Status{"MinusculaNaoConta", R"({"RET":0,"STATUS":"a"})", "1N,2N,3N,4N,5N,6S,7N"},
        Status{"RecusadaComStatus", R"({"RET":2,"STATUS":"A"})", "1N,2N,3N,4N,5N,6S,7N"}),
    [](const auto& info) { return std::string(info.param.nome); });

class NoteStatusUnreadable : public NotaSaidaTest, public ::testing::WithParamInterface<Reply> {};

TEST_P(NoteStatusUnreadable, AReplyThatIsNoJsonObjectEndsTheStep) {
    standin_.routine("TALVERY_PDV", "CONSULTA_STATUS_NOTA_SAIDA", GetParam());

    // Unlike the uploads, where a reply that is not JSON passes silently, this step lets the
    // exception out. Valid JSON does not suffice either: the array holding A is refused too.
    EXPECT_THROW(ConfirmarNotaSaidaEnviada(h_.dmp)(), std::exception);

    EXPECT_EQ(finalizados(), "1N,2N,3N,4N,5N,6S,7N");
}

INSTANTIATE_TEST_SUITE_P(Respostas, NoteStatusUnreadable,
                         ::testing::Values(Reply::json(R"(["A"])"),
                                           Reply::json("{}").failing(Fault::NotJson)));

TEST_F(NotaSaidaTest, ConfirmingANoteSaysWhetherAnyOrderChangedAndLogsNothing) {
    const std::size_t linhas = mensagens().size();
    EXPECT_TRUE(ConfirmaPedidoFinalizado(h_.dmp, 900));
    EXPECT_FALSE(ConfirmaPedidoFinalizado(h_.dmp, 999));
    EXPECT_EQ(finalizados(), "1S,2S,3N,4N,5N,6S,7N");
    EXPECT_EQ(mensagens().size(), linhas);
}

// Only the orders the status question would still ask about: one sent since is left as it is.
TEST_F(NotaSaidaTest, ConfirmingANoteFinishesOnlyItsOrdersStillPending) {
    conn_.exec("update pedido set integracaoweb = 'S' where codi = '2'");
    EXPECT_TRUE(ConfirmaPedidoFinalizado(h_.dmp, 900));
    // The one order on note 902 already has flag S, so the call reports no change; for 900 order 1
    // alone is left to finish.
    EXPECT_FALSE(ConfirmaPedidoFinalizado(h_.dmp, 902));
    EXPECT_EQ(finalizados(), "1S,2N,3N,4N,5N,6S,7N");
    EXPECT_EQ(standin_.received().size(), 0u);
}

// ---- Cancelled NFC-e whose XML the cloud lacks -------------------------------------------

constexpr std::string_view kRotaCanceladas = "TALVERY_PDV/CONSULTAR_NFCE_CANCELADA_SEM_XML";
constexpr std::string_view kRotaXmlNfce = "TALVERY_PDV/INCLUIR_XML_NFCE";

class CanceladasSemXmlTest : public FiscalUploadTest {
  protected:
    void SetUp() override {
        FiscalUploadTest::SetUp();
        for (const char* codi : {"1", "2", "3"}) {
            venda(codi, std::string("50") + codi);
            nfce(codi, "A");
        }
        venda("4");  // no cloud identifier
        nfce("4", "I");
    }
    // Each document's code, status and sent flag, and each sale's flag: nothing may change.
    std::string estado() {
        // Each entry is code, document status, sent flag and the sale's flag: 1ANS is document 1
        // with status A, not sent, of a sale already sent.
        return valor(
            "select string_agg(nfc_cd_pedido || nfc_fl_status || nfc_fl_vintoraweb ||"
            " p.integracaoweb, ',' order by nfc_cd_pedido) from nfce join pedido p on p.codi ="
            " nfc_cd_pedido");
    }
    static constexpr const char* kEstado = "1ANS,2ANS,3ANS,4INS";
};

class CanceladasSemXmlResposta : public CanceladasSemXmlTest,
                                 public ::testing::WithParamInterface<Reply> {};

TEST_P(CanceladasSemXmlResposta, SendsTheListedSalesDocumentsAsCancelledAndMarksNothing) {
    // The list names sales by their cloud identifiers: 501 and 503 lead to documents 1 and 3, 999
    // matches no sale here, and 502 is not listed, so document 2 must stay out.
    standin_.routine("TALVERY_PDV", "CONSULTAR_NFCE_CANCELADA_SEM_XML",
                     Reply::json(R"({"RET":0,"OBJ":"501,503,999"})"));
    standin_.routine("TALVERY_PDV", "INCLUIR_XML_NFCE", GetParam());

    AtualizaNfcNaoEnviadas(h_.dmp);

    ASSERT_EQ(standin_.count("POST", kRotaCanceladas), 1u);
    EXPECT_EQ(standin_.received("POST", kRotaCanceladas)[0].body, "{}");
    const auto corpos = recebidos(kRotaXmlNfce);
    ASSERT_EQ(corpos.size(), 1u);
    ASSERT_TRUE(corpos[0].isArray());
    std::vector<std::string> objetos;
    for (std::size_t i = 0; i < corpos[0].size(); ++i)
        objetos.push_back(json::write(corpos[0].at(i)));
    // Sorting the written objects makes the comparison independent of the order in which the rows
    // were selected.
    std::sort(objetos.begin(), objetos.end());
    // The packet says C although the stored status is A; the row itself keeps its A, which the
    // check of estado confirms.
    EXPECT_EQ(objetos,
              (std::vector<std::string>{
                  R"({"NFC_FL_STATUS":"C","NFC_TX_XML":"<NFe>1<\/NFe>","NFC_DS_CHAVE":"CH1"})",
                  R"({"NFC_FL_STATUS":"C","NFC_TX_XML":"<NFe>3<\/NFe>","NFC_DS_CHAVE":"CH3"})"}));
    EXPECT_EQ(estado(), kEstado);
    EXPECT_EQ(relatosDeErro(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Respostas, CanceladasSemXmlResposta,
                         ::testing::Values(Reply::json(R"({"RET":0})"),
                                           Reply::json(R"({"RET":2})")),
                         [](const auto& info) {
                             // The name comes from the case's position, so the accepted reply must
                             // stay first in the list of values.
                             return std::string(info.index == 0 ? "Aceita" : "Recusada");
                         });

struct ListaCanceladas {
    const char* nome;
    const char* resposta;  // the reply to the question
    bool recusada;         // the list is refused before any selection
};

class CanceladasSemXmlLista : public CanceladasSemXmlTest,
                              public ::testing::WithParamInterface<ListaCanceladas> {};

TEST_P(CanceladasSemXmlLista, SendsNothingWithoutADocumentOfAnIntegerList) {
    const ListaCanceladas& c = GetParam();
    standin_.routine("TALVERY_PDV", "CONSULTAR_NFCE_CANCELADA_SEM_XML", Reply::json(c.resposta));
    standin_.routine("TALVERY_PDV", "INCLUIR_XML_NFCE", kAceite);

    // An invalid list is expected to raise before any document is selected, while an empty or
    // unmatched one ends quietly. In both branches the question has gone out once and no XML
    // follows.
    if (c.recusada) {
        EXPECT_THROW(AtualizaNfcNaoEnviadas(h_.dmp), persistence::ListaCodigosInvalidaError);
    } else {
        AtualizaNfcNaoEnviadas(h_.dmp);
    }

    EXPECT_EQ(standin_.count("POST", kRotaCanceladas), 1u);
    EXPECT_EQ(standin_.count("POST", kRotaXmlNfce), 0u);
    EXPECT_EQ(estado(), kEstado);
}

// PerguntaRecusada names 501, which does have a document, so it is RET 2 that stops the send. In
// NaoInteiro one bad element rejects the whole list, the valid 501 included.
INSTANTIATE_TEST_SUITE_P(
    Listas, CanceladasSemXmlLista,
    ::testing::Values(ListaCanceladas{"Vazia", R"({"RET":0,"OBJ":""})", false},
                      ListaCanceladas{"SemObj", R"({"RET":0})", false},
                      ListaCanceladas{"SemDocumento", R"({"RET":0,"OBJ":"999"})", false},
                      ListaCanceladas{"PerguntaRecusada", R"({"RET":2,"OBJ":"501"})", false},
                      ListaCanceladas{"NaoInteiro", R"({"RET":0,"OBJ":"501,x"})", true},
                      ListaCanceladas{"Injecao", R"({"RET":0,"OBJ":"501) or (1=1"})", true}),
    [](const auto& info) { return std::string(info.param.nome); });

// ---- A document confirmed by its sale's code ----------------------------------------------

// The upload's own mark: only the pending document of that sale, and not one whose sale has
// lost its cloud identifier since (no longer pending, so it would not go up as it stands).
TEST_F(FiscalUploadTest, ConfirmingADocumentMarksOnlyThatPendingOneAsItsUploadWould) {
    for (const char* codi : {"1", "2", "3"}) {
        venda(codi, std::string("50") + codi);
        nfce(codi, "A");
        sat(codi);
    }
    conn_.exec("update pedido set ven_cd_venda = null where codi = '3'");

    // Code 2 is pending and gets marked; 3 has lost its sale's identifier, 99 does not exist, and
    // the last code would match each row if it were pasted into the SQL instead of compared as one
    // value.
    for (const char* codi : {"2", "3", "99", "2' or '1'='1"}) {
        ConfirmaNfceEnviada(h_.dmp, codi);
        ConfirmaSatEnviada(h_.dmp, codi);
    }

    EXPECT_EQ(valor("select string_agg(nfc_cd_pedido || nfc_fl_vintoraweb, ',' order by"
                    " nfc_cd_pedido) from nfce"),
              "1N,2S,3N");
    EXPECT_EQ(valor("select string_agg(sat_ds_pedido || sat_fl_vintoraweb, ',' order by"
                    " sat_ds_pedido) from sat"),
              "1N,2S,3N");
    EXPECT_EQ(standin_.received().size(), 0u);
}

// ---- A back-office NF-e note marked sent ---------------------------------------------------

TEST_F(FiscalUploadTest, ConfirmingABackOfficeNoteMarksOnlyThatNote) {
    conn_.exec(
        "insert into nfsai (ntfiscal, integracaoweb) values (10, 'N'), (11, 'N'), (12, null)");

    // Of the three notes the number picks out 11; a number that matches none, such as 99, changes
    // nothing and raises nothing, and the null flag of note 12 stays null.
    ConfirmaNotaSaida(h_.dmp, "11");
    ConfirmaNotaSaida(h_.dmp, "99");

    EXPECT_EQ(valor("select string_agg(ntfiscal || coalesce(integracaoweb, '-'), ',' order by"
                    " ntfiscal) from nfsai"),
              "10N,11S,12-");
}

}  // namespace
}  // namespace talvery::sync::test
