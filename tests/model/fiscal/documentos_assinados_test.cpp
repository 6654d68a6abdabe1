// Signed documents (TDocumentosAssinadosDao) on the documentos_assinados table the script lists
// build: one fixture of documents and sales, and per case the read's result, no row marked by
// it; then a whole image stored and read back.
#include <gtest/gtest.h>

#include <string>

#include "fiscal_database.hpp"
#include "model/fiscal/documentos_assinados_dao.hpp"

namespace talvery::model::test {
namespace {

const std::string kUuid7 = "a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a07";
const std::string kUuid12 = "a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a12";
const std::string kUuidLetras = "a0eebc99-9c0b-4ef8-bb6d-6bb9bd380aab";  // its sale's code is "AB"

// Documents (key, number, kind, uploaded, png): number 7 twice as a pre-paid order and once as a
// sale; number 8 uploaded; number 12 as a sale and as a pre-paid order.
constexpr const char* kFixture =
    "insert into documentos_assinados (doa_cd_documento_assinado, doa_cd_documento,"
    " doa_cd_tipo_documento, doa_bl_integrado, doa_ds_base64_png) values"
    " (1, 7, 1, false, 'p7'), (2, 7, 1, false, 'p7'), (3, 7, 2, false, 's7'),"
    " (4, 8, 1, true, 'p8'), (5, 12, 2, false, 's12'), (6, 12, 1, false, 'p12');";

enum class Operacao { ReadTipoDocumento, ReadTipoVenda };

struct Caso {
    const char* name;
    Operacao operacao;
    TTipoDoc tipo;
    int documento;
    std::string referencia;
    std::string lido;         // the read's png; empty: not found
    std::string marcados;     // keys uploaded afterwards, besides 4: a read marks none
    bool semComando = false;  // no statement reaches the log
};

void PrintTo(const Caso& c, std::ostream* os) { *os << c.name; }

const Caso kCasos[] = {
    {"AnUploadedDocumentIsNotRead", Operacao::ReadTipoDocumento, TTipoDoc::tpPrePago, 8, "", "",
     ""},
    {"APendingDocument", Operacao::ReadTipoDocumento, TTipoDoc::tpPrePago, 7, "", "p7", ""},
    {"TheSameNumberAsASale", Operacao::ReadTipoDocumento, TTipoDoc::tpPrePagoVenda, 7, "", "s7",
     ""},
    {"ReadsBySalesUuid", Operacao::ReadTipoVenda, TTipoDoc::tpPrePagoVenda, 0, kUuid12, "s12", ""},
    {"ReadsTheKindAsked", Operacao::ReadTipoVenda, TTipoDoc::tpPrePago, 0, kUuid7, "p7", ""},
    {"EmptyUuidReadsNothing", Operacao::ReadTipoVenda, TTipoDoc::tpPrePagoVenda, 0, "", "", "",
     true},
    {"UnknownUuidReadsNothing", Operacao::ReadTipoVenda, TTipoDoc::tpPrePagoVenda, 0,
     "b0eebc99-9c0b-4ef8-bb6d-6bb9bd380a12", "", ""},
    {"NonNumericCodeReadsNothing", Operacao::ReadTipoVenda, TTipoDoc::tpPrePagoVenda, 0,
     kUuidLetras, "", ""},
};

class DocumentosAssinadosTest : public FiscalDatabaseTest,
                                public ::testing::WithParamInterface<Caso> {};

TEST_P(DocumentosAssinadosTest, ReadsOnlyItsDocument) {
    conn_.exec(kFixture);
    conn_.exec("insert into pedido (codi, ven_ds_uuid) values ('7', '" + kUuid7 + "'), ('12', '" +
               kUuid12 + "'), ('AB', '" + kUuidLetras + "'), ('99', default)");
    const Caso& c = GetParam();
    const std::size_t antes = log_.size();
    std::unique_ptr<TDocumentosAssinados> lido;
    switch (c.operacao) {
        case Operacao::ReadTipoDocumento:
            lido = TDocumentosAssinadosDao::ReadTipoDocumento(c.tipo, c.documento);
            break;
        case Operacao::ReadTipoVenda:
            lido = TDocumentosAssinadosDao::ReadTipoVenda(c.tipo, c.referencia);
            break;
    }
    if (lido) {
        EXPECT_EQ(lido->doa_ds_base64_png, c.lido);
        EXPECT_EQ(lido->doa_cd_tipo_documento > 0, !c.lido.empty());
        if (!c.lido.empty()) {
            EXPECT_EQ(lido->doa_cd_tipo_documento, static_cast<int>(c.tipo));
        }
    }
    EXPECT_EQ(scalar("select coalesce(string_agg(doa_cd_documento_assinado::text, ','"
                     " order by doa_cd_documento_assinado), '') from documentos_assinados"
                     " where doa_bl_integrado and doa_cd_documento_assinado <> 4"),
              c.marcados);
    EXPECT_EQ(log_.size() == antes, c.semComando);
}

INSTANTIATE_TEST_SUITE_P(Casos, DocumentosAssinadosTest, ::testing::ValuesIn(kCasos),
                         [](const auto& info) { return std::string(info.param.name); });

// Base64 images of several kB, in every image column, stored with a key from the sequence.
TEST_F(FiscalDatabaseTest, AWholeImageIsStoredAndReadBack) {
    std::string imagem;
    for (int i = 0; imagem.size() < 24000; ++i) imagem += "iVBORw0KGgoAAAANSUhEUgAAA+/="[i % 28];
    TDocumentosAssinados d;
    d.doa_cd_documento = 31;
    d.doa_cd_tipo_documento = static_cast<int>(TTipoDoc::tpPrePago);
    d.doa_ds_base64_bmp = "Qk0" + imagem;
    d.doa_ds_base64_png = imagem;
    d.doa_ds_assinatura_base64_png = imagem + "AA==";
    ASSERT_TRUE(TDocumentosAssinadosDao::incluir(d));
    const auto lido = TDocumentosAssinadosDao::ReadTipoDocumento(TTipoDoc::tpPrePago, 31);
    EXPECT_GT(lido->doa_cd_documento_assinado, 0);
    EXPECT_EQ(lido->doa_ds_base64_bmp, d.doa_ds_base64_bmp);
    EXPECT_EQ(lido->doa_ds_base64_png, d.doa_ds_base64_png);
    EXPECT_EQ(lido->doa_ds_assinatura_base64_png, d.doa_ds_assinatura_base64_png);
    EXPECT_EQ(scalar("select doa_bl_integrado from documentos_assinados"), "f");
}

}  // namespace
}  // namespace talvery::model::test
