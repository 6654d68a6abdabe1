// The NFC-e and SAT documents (TNfceDao, TSatDao) against the tables the base and the script
// lists build: one fixture of documents with their sales for the existence tests, and a whole
// XML read back by the upload's selection.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fiscal_database.hpp"
#include "model/fiscal/nfce_dao.hpp"
#include "model/fiscal/sat_dao.hpp"

namespace talvery::model::test {
namespace {

// One document and its sale: the sale's cloud identifier and sent flag, the document's status
// and sent flag.
struct Documento {
    const char* codi;
    const char* venCdVenda;  // nullptr: null
    const char* integracaoweb;
    const char* status;
    const char* vintoraweb;
    bool semVenda = false;  // no PEDIDO row at all
};

const std::vector<Documento> kDocumentos = {
    {"1", "101", "S", "A", "N"},
    {"2", "102", "N", "A", "N"},    // the sale not yet accepted
    {"3", nullptr, "S", "A", "N"},  // the sale without a cloud identifier
    {"4", nullptr, "N", "I", "N"},  // "I" goes whatever its sale's state
    {"5", "105", "S", "I", "N"},
    {"6", "106", "S", "A", "S"},  // already sent
    {"7", "107", "S", "I", "S"},
    {"8", "108", "S", "C", "N"},      // cancelled: another upload's concern
    {"9", "109", "S", "A", nullptr},  // no sent flag
    {"10", nullptr, nullptr, "I", "N", true},
    {"12'4", "124", "S", "A", "N"},  // a code holding a quote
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

class DocumentosFiscaisTest : public FiscalDatabaseTest {
  protected:
    void fixture() {
        for (const auto& d : kDocumentos) inserir(conn_, d);
    }
};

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

// The document's XML is stored whole: the till writes documents of several kB.
TEST_F(DocumentosFiscaisTest, AWholeXmlIsReadBack) {
    const std::string xml = "<NFe>" + std::string(20000, 'x') + "</NFe>";
    conn_.exec("insert into pedido (codi, ven_cd_venda, integracaoweb) values ('1', 1, 'S')");
    conn_.exec(
        "insert into nfce (nfc_cd_pedido, nfc_fl_status, nfc_fl_vintoraweb, nfc_ds_xml)"
        " values ('1', 'A', 'N', $1)",
        {xml});
    const auto lidos = TNfceDao::readList(TNfceDao::sqlPendentesComVenda({}));
    ASSERT_EQ(lidos.size(), 1u);
    EXPECT_EQ(lidos[0]->nfc_tx_xml, xml);
}

}  // namespace
}  // namespace talvery::model::test
