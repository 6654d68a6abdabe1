// The NFC-e and SAT documents the fiscal uploads send next (TNfceDao, TSatDao) against the
// tables the base and the script lists build: one fixture of documents with their sales, each
// with whether its pending list holds it; the row limits and count lines; the pending document
// of one sale; the existence tests; the sent marking.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fiscal_database.hpp"
#include "model/fiscal/nfce_dao.hpp"
#include "model/fiscal/sat_dao.hpp"

namespace talvery::model::test {
namespace {

// One document and its sale: the sale's cloud identifier and sent flag, the document's status
// and sent flag, and whether the pending list takes it.
struct Documento {
    const char* codi;
    const char* venCdVenda;  // nullptr: null
    const char* integracaoweb;
    const char* status;
    const char* vintoraweb;
    bool nfcePendente;
    bool satPendente;
    bool semVenda = false;  // no PEDIDO row at all
};

const std::vector<Documento> kDocumentos = {
    {"1", "101", "S", "A", "N", true, true},
    {"2", "102", "N", "A", "N", false, false},    // the sale not yet accepted
    {"3", nullptr, "S", "A", "N", false, false},  // the sale without a cloud identifier
    {"4", nullptr, "N", "I", "N", true, false},   // "I" goes whatever its sale's state
    {"5", "105", "S", "I", "N", true, false},
    {"6", "106", "S", "A", "S", false, false},  // already sent
    {"7", "107", "S", "I", "S", false, false},
    {"8", "108", "S", "C", "N", false, false},      // cancelled: another upload's concern
    {"9", "109", "S", "A", nullptr, false, false},  // no sent flag
    {"10", nullptr, nullptr, "I", "N", false, false, true},
    {"12'4", "124", "S", "A", "N", true, true},  // a code holding a quote
};

std::string literal(const char* v) {
    if (!v) return "null";
    std::string out = "'";
    for (const char* c = v; *c; ++c) out += *c == '\'' ? std::string("''") : std::string(1, *c);
    return out + "'";
}

void inserir(db::Connection& conn, const Documento& d) {
    if (!d.semVenda) {
        conn.exec("insert into pedido (codi, ven_cd_venda, integracaoweb) values (" +
                  literal(d.codi) + ", " + (d.venCdVenda ? d.venCdVenda : "null") + ", " +
                  literal(d.integracaoweb) + ")");
    }
    conn.exec(
        "insert into nfce (nfc_cd_pedido, nfc_fl_status, nfc_fl_vintoraweb, nfc_ds_chave,"
        " nfc_cd_nota, nfc_dt_recibo) values (" +
        literal(d.codi) + ", " + literal(d.status) + ", " + literal(d.vintoraweb) + ", " +
        literal(("CH" + std::string(d.codi)).c_str()) + ", 7, '2026-03-05')");
    conn.exec(
        "insert into sat (sat_ds_pedido, sat_fl_status, sat_fl_vintoraweb, sat_cd_numero)"
        " values (" +
        literal(d.codi) + ", " + literal(d.status) + ", " + literal(d.vintoraweb) + ", 9)");
}

template <class List, class Member>
std::vector<std::string> codigos(const List& list, Member m) {
    std::vector<std::string> out;
    for (const auto& e : list) out.push_back((*e).*m);
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<std::string> esperados(bool Documento::*pendente) {
    std::vector<std::string> out;
    for (const auto& d : kDocumentos) {
        if (d.*pendente) out.push_back(d.codi);
    }
    std::sort(out.begin(), out.end());
    return out;
}

class DocumentosFiscaisTest : public FiscalDatabaseTest {
  protected:
    void fixture() {
        for (const auto& d : kDocumentos) inserir(conn_, d);
    }
    // n unsent documents of accepted sales, codes 1000 on.
    void pendentes(int n) {
        conn_.exec(
            "insert into pedido (codi, ven_cd_venda, integracaoweb)"
            " select (1000 + i)::text, i, 'S' from generate_series(1, " +
            std::to_string(n) +
            ") i;"
            "insert into nfce (nfc_cd_pedido, nfc_fl_status, nfc_fl_vintoraweb)"
            " select codi, 'A', 'N' from pedido where codi::int > 1000;"
            "insert into sat (sat_ds_pedido, sat_fl_status, sat_fl_vintoraweb)"
            " select codi, 'A', 'N' from pedido where codi::int > 1000");
    }
};

TEST_F(DocumentosFiscaisTest, PendingListsTakeTheFixturesDueDocuments) {
    fixture();
    const auto nfce = TNfceDao::ConsultarNfcePendentes();
    EXPECT_EQ(codigos(nfce, &TNfce::nfc_ds_pedido), esperados(&Documento::nfcePendente));
    EXPECT_EQ(log_.back(), "Nfce Pendentes:" + std::to_string(nfce.size()));
    const auto sat = TSatDao::ConsultarSatPendentes();
    EXPECT_EQ(codigos(sat, &TSat::sat_ds_pedido), esperados(&Documento::satPendente));
    EXPECT_EQ(log_.back(), "Sat Pendentes:" + std::to_string(sat.size()));
    // The rows come whole: the columns the upload sends are read with the key.
    const auto um = std::find_if(nfce.begin(), nfce.end(),
                                 [](const auto& n) { return n->nfc_ds_pedido == "1"; });
    ASSERT_NE(um, nfce.end());
    EXPECT_EQ((*um)->nfc_ds_chave, "CH1");
    EXPECT_EQ((*um)->nfc_cd_numero, 7);
    EXPECT_FALSE((*um)->nfc_dt_emissao.isZero());
    EXPECT_EQ(sat.front()->sat_cd_numero, 9);
}

struct Limite {
    const char* name;
    int linhas;
    std::size_t nfce;
    std::size_t sat;
};

void PrintTo(const Limite& c, std::ostream* os) { *os << c.name; }

class LimitesTest : public DocumentosFiscaisTest, public ::testing::WithParamInterface<Limite> {};

TEST_P(LimitesTest, EachListStopsAtItsLimitAndLogsItsCount) {
    pendentes(GetParam().linhas);
    EXPECT_EQ(TNfceDao::ConsultarNfcePendentes().size(), GetParam().nfce);
    EXPECT_EQ(log_.back(), "Nfce Pendentes:" + std::to_string(GetParam().nfce));
    EXPECT_EQ(TSatDao::ConsultarSatPendentes().size(), GetParam().sat);
    EXPECT_EQ(log_.back(), "Sat Pendentes:" + std::to_string(GetParam().sat));
}

INSTANTIATE_TEST_SUITE_P(Linhas, LimitesTest,
                         ::testing::Values(Limite{"None", 0, 0, 0}, Limite{"Forty", 40, 40, 30},
                                           Limite{"Sixty", 60, 50, 30}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DocumentosFiscaisTest, ThePendingDocumentOfOneSale) {
    fixture();
    EXPECT_EQ(TNfceDao::ConsultarNfcePendente("1")->nfc_ds_pedido, "1");
    EXPECT_EQ(TNfceDao::ConsultarNfcePendente("4")->nfc_ds_pedido, "4");
    EXPECT_EQ(TNfceDao::ConsultarNfcePendente("12'4")->nfc_ds_pedido, "12'4");
    for (const char* nenhum : {"2", "6", "99", "1' or '1'='1"}) {
        SCOPED_TRACE(nenhum);
        EXPECT_EQ(TNfceDao::ConsultarNfcePendente(nenhum)->nfc_ds_pedido, "");
    }
    // The value is logged rendered in, quotes doubled, and travelled bound.
    EXPECT_EQ(logged("= '12''4'").size(), 1u);
}

TEST_F(DocumentosFiscaisTest, ThePendingDocumentsOfSeveralSalesComeInOneStatement) {
    fixture();
    const std::vector<std::string> pedidos{"1", "2", "4", "6", "99", "12'4", "1' or '1'='1"};
    auto encontrados = codigos(TNfceDao::ConsultarNfcePendentes(pedidos), &TNfce::nfc_ds_pedido);
    std::sort(encontrados.begin(), encontrados.end());
    EXPECT_EQ(encontrados, (std::vector<std::string>{"1", "12'4", "4"}));
    EXPECT_EQ(logged("in ('1', '2', '4', '6', '99', '12''4', '1'' or ''1''=''1')").size(), 1u);
    EXPECT_TRUE(TNfceDao::ConsultarNfcePendentes({}).empty());
}

TEST_F(DocumentosFiscaisTest, ADocumentExistsWhateverItsStatusAndFlag) {
    fixture();
    for (const auto& d : kDocumentos) {
        SCOPED_TRACE(d.codi);
        EXPECT_TRUE(TNfceDao::existeNfce(d.codi));
        EXPECT_TRUE(TSatDao::existeSat(d.codi));
    }
    EXPECT_FALSE(TNfceDao::existeNfce("12"));
    EXPECT_FALSE(TSatDao::existeSat("1' or '1'='1"));
}

TEST_F(DocumentosFiscaisTest, AConfirmedDocumentLeavesItsListAndOnlyIt) {
    fixture();
    TNfce nfce;
    nfce.nfc_ds_pedido = "12'4";
    TNfceDao::ConfirmaNfceEnviada(nfce);
    TSat sat;
    sat.sat_ds_pedido = "1";
    TSatDao::ConfirmaSatEnviada(sat);
    EXPECT_EQ(logged("update NFCE").size(), 1u);
    EXPECT_EQ(logged("'12''4'").size(), 1u);
    EXPECT_EQ(count("nfce", "nfc_fl_vintoraweb = 'S'"), 3);
    EXPECT_EQ(count("sat", "sat_fl_vintoraweb = 'S'"), 3);
    EXPECT_EQ(codigos(TNfceDao::ConsultarNfcePendentes(), &TNfce::nfc_ds_pedido),
              (std::vector<std::string>{"1", "4", "5"}));
    EXPECT_EQ(codigos(TSatDao::ConsultarSatPendentes(), &TSat::sat_ds_pedido),
              (std::vector<std::string>{"12'4"}));
}

TEST_F(DocumentosFiscaisTest, ConfirmingAVanishedDocumentChangesNothing) {
    fixture();
    TNfce nfce;
    nfce.nfc_ds_pedido = "99";
    EXPECT_NO_THROW(TNfceDao::ConfirmaNfceEnviada(nfce));
    TSat sat;
    sat.sat_ds_pedido = "99";
    EXPECT_NO_THROW(TSatDao::ConfirmaSatEnviada(sat));
    EXPECT_EQ(count("nfce", "nfc_fl_vintoraweb = 'S'"), 2);
    EXPECT_EQ(count("sat", "sat_fl_vintoraweb = 'S'"), 2);
}

// The document's XML is stored whole: the till writes documents of several kB.
TEST_F(DocumentosFiscaisTest, AWholeXmlIsReadBack) {
    const std::string xml = "<NFe>" + std::string(20000, 'x') + "</NFe>";
    conn_.exec("insert into pedido (codi, ven_cd_venda, integracaoweb) values ('1', 1, 'S')");
    conn_.exec(
        "insert into nfce (nfc_cd_pedido, nfc_fl_status, nfc_fl_vintoraweb, nfc_ds_xml)"
        " values ('1', 'A', 'N', $1)",
        {xml});
    EXPECT_EQ(TNfceDao::ConsultarNfcePendente("1")->nfc_tx_xml, xml);
}

}  // namespace
}  // namespace talvery::model::test
