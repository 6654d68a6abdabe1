// The register file written out against a real server and a temporary folder: its folder and
// name, its records in file order with CR LF ends and Windows-1252 bytes, its replacement, a
// failed write, the recorded-count checks, and the software house's N1 and N9 lines.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/error.hpp"
#include "fiscal_database.hpp"
#include "model/fiscal/paf_ecf.hpp"
#include "model/fiscal/registro_paf.hpp"
#include "service/service_fixture.hpp"

namespace talvery::model::test {
namespace {

// Both ends of the period gera asks for, so the file names below end in 01042024 and a row of 2
// April falls outside. The optional is dereferenced unchecked, which holds because the date
// exists.
const TDate k1Abr2024(*tryEncodeDate(2024, 4, 1));

// Binary mode hands the bytes over untranslated, so the CR LF and Windows-1252 checks see what is
// on disk. A file that can't be opened gives an empty string, not an error.
std::string conteudo(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The lines of a CR LF text, each checked to end so.
std::vector<std::string> linhasCrLf(const std::string& texto) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < texto.size()) {
        // For "U1\r\nE3\r\n" the first search finds 2, the line is "U1" and the next search starts
        // at 4. The break after a failed search is needed: npos + 2 wraps round to 1 and the loop
        // would not end.
        const std::size_t fim = texto.find("\r\n", i);
        EXPECT_NE(fim, std::string::npos) << "a line without CR LF";
        if (fim == std::string::npos) break;
        out.push_back(texto.substr(i, fim - i));
        i = fim + 2;
    }
    return out;
}

class PafEcfArquivoTest : public FiscalDatabaseTest {
  protected:
    // The base set-up comes first because these rows go in through conn_. No ecf row is added
    // here, since each test picks the CNI and serial that form the file name. Of the four tipor
    // rows just the first suits printer 1 on 1 April with an R type; the others differ by type,
    // day and printer, one each.
    void SetUp() override {
        FiscalDatabaseTest::SetUp();
        conn_.exec(
            "delete from empresa;"
            "insert into empresa (cnpj, inscricao_estadual, razao_social, paf_ecf_ult_estoque,"
            " paf_data_ult_estoque, paf_hora_ult_estoque) values ('12.345.678/0001-90', '123',"
            " 'POSTO AFERIÇÃO', 1, '2024-04-01', '07:08:09');"
            "insert into softwarehouse (cnpj, ie, im, razao_social, nome_paf_ecf, versao_paf_ecf,"
            " codigo_md5_paf_ecf, versao_er_paf_ecf) values ('99888777000166', '1', '2',"
            " 'CASA DO SOFTWARE', 'PAF', '1.0', 'abc', '02.06');"
            "insert into tipor (id, idecf, data, tipo, linha) values"
            " (1, 1, '2024-04-01', 'R02', 'R02LINHA'), (2, 1, '2024-04-01', 'X99', 'OUTRA'),"
            " (3, 1, '2024-04-02', 'R03', 'FORA'), (4, 2, '2024-04-01', 'R04', 'OUTRO ECF');");
    }
    // The CNI is spliced in as bare SQL, so the text "null" stores a NULL, while the serial is
    // quoted. The order number is fixed at '123', which the R01 check relies on.
    void ecf(int id, const std::string& cni, const std::string& serie) {
        conn_.exec("insert into ecf (idecf, ecfordem, ecfserie, cni) values (" +
                   std::to_string(id) + ", '123', '" + serie + "', " + cni + ")");
    }
    // A new TPAFECF for each call keeps state of one generation out of the next, which the
    // replacement test needs.
    std::filesystem::path gera(int idecf) {
        TPAFECF paf;
        return paf.GeraArquivoRegistros(raiz.path(), k1Abr2024, k1Abr2024, true, nullptr, idecf);
    }
    service::test::TempRoot raiz;
};

TEST_F(PafEcfArquivoTest, AnEmptyPeriodGivesTheCompanyTheStockPrinterAndTheRGroup) {
    ecf(1, "12345678", "ABCDEFGHIJ");
    const std::filesystem::path p = gera(1);
    EXPECT_EQ(p, raiz.path() / "MovimentoEcf04_2024" / "345678ABCDEFGHIJ01042024.txt");
    const std::string bytes = conteudo(p);
    EXPECT_NE(bytes.find("POSTO AFERI\xC7\xC3O"), std::string::npos);
    const std::vector<std::string> linhas = linhasCrLf(bytes);
    std::vector<std::string> tipos;
    // Three characters tell R01 from R02. For two-character types the third is already the start
    // of the next field, so U1 shows as U11 and E3, before serial ABCDEFGHIJ, as E3A.
    for (const std::string& l : linhas) tipos.push_back(l.substr(0, 3));
    // The row of another type adds no line; the other day and printer stay out.
    EXPECT_EQ(tipos, (std::vector<std::string>{"U11", "E3A", "R01", "R02"}));
    // Stops the test here if the file is short, because linhas[2] is indexed without a check
    // below.
    ASSERT_GE(linhas.size(), 3U);
    // Order number: characters 2 to 4 of "123" as Z3; then the company CNPJ as 14 digits.
    EXPECT_NE(linhas[2].find("02312345678000190"), std::string::npos) << linhas[2];
    // The line closes with the first and last day as year, month and day, then the software
    // house's '02.06' without its point.
    EXPECT_TRUE(
        linhas[2].ends_with("2024040120240401"
                            "0206"));
}

TEST_F(PafEcfArquivoTest, TheRecordsStandInFileOrder) {
    ecf(1, "1", "S1");
    // The second A2 row is dated 31 March, so one A2 line is expected. Two products give two P2
    // lines and then two E2 lines: the records are grouped by type, not by product.
    conn_.exec(
        "insert into pafecf_a2 (id, datafiscal, nomeforma, valor, tipovenda) values"
        " (1, '2024-04-01', 'DINHEIRO', 10, 1), (2, '2024-03-31', 'DINHEIRO', 10, 1);"
        "insert into produtos (codpro, nompro, uni, cstsai, ativo) values"
        " ('00001', 'Gasolina', 'LT', '060', 'S'), ('00002', 'Oleo', 'UN', '041', 'S');");
    std::vector<std::string> tipos;
    for (const std::string& l : linhasCrLf(conteudo(gera(1)))) tipos.push_back(l.substr(0, 2));
    EXPECT_EQ(tipos,
              (std::vector<std::string>{"U1", "A2", "P2", "P2", "E2", "E2", "E3", "R0", "R0"}));
}

TEST_F(PafEcfArquivoTest, ASecondGenerationReplacesTheFile) {
    ecf(1, "5", "S1");
    const std::filesystem::path p = gera(1);
    const std::string primeiro = conteudo(p);
    // The added tail makes the old file longer than the new text, so a writer that overwrote
    // without truncating would leave x's behind. The temporary stream closes at the end of the
    // statement, before the second generation starts.
    std::ofstream(p, std::ios::binary | std::ios::app) << std::string(5000, 'x');
    EXPECT_EQ(gera(1), p);
    EXPECT_EQ(conteudo(p), primeiro);
}

struct CasoNome {
    const char* cni;
    const char* serie;
    const char* nome;
};

// WithParamInterface is added alone because the fixture already derives from testing::Test;
// TestWithParam would bring in that base a second time.
class PafEcfNomeTest : public PafEcfArquivoTest, public ::testing::WithParamInterface<CasoNome> {};

TEST_P(PafEcfNomeTest, TheNameIsOneFileInTheMonthFolder) {
    ecf(1, GetParam().cni, GetParam().serie);
    const std::filesystem::path p = gera(1);
    // Guards the case with a slash in the serial: used as it stands, the slash would put the file
    // one folder deeper.
    EXPECT_EQ(p.parent_path(), raiz.path() / "MovimentoEcf04_2024");
    EXPECT_EQ(p.filename().string(), GetParam().nome);
    EXPECT_TRUE(std::filesystem::is_regular_file(p));
}

// The name is the CNI as six digits, the last 14 characters of the serial and the day. CNI 42
// gives 000042, and the 19-character serial loses its first five, BE091. A null CNI gives six
// zeros, slash and backslash become underscores while dots stay, and an empty serial adds nothing.
INSTANTIATE_TEST_SUITE_P(
    Nomes, PafEcfNomeTest,
    ::testing::Values(CasoNome{"42", "BE0911SC56011234567", "0000421SC5601123456701042024.txt"},
                      CasoNome{"null", "AB/CD\\..", "000000AB_CD_..01042024.txt"},
                      CasoNome{"7", "", "00000701042024.txt"}));

TEST_F(PafEcfArquivoTest, AnUnwritableBaseFolderRaises) {
    ecf(1, "1", "S");
    // A plain file stands where the base folder should be, so the month folder can't be made under
    // it. This fails even for an account that ignores permission bits.
    std::ofstream(raiz.path() / "arquivo") << "x";
    TPAFECF paf;
    EXPECT_THROW(
        paf.GeraArquivoRegistros(raiz.path() / "arquivo", k1Abr2024, k1Abr2024, true, nullptr, 1),
        Error);
}

// The software house's lines of TextoArquivo: N1 replaces the text, N9 follows it after a
// carriage return; set A drops the backslash, set C keeps it.
TEST_F(PafEcfArquivoTest, TheSoftwareHouseLinesGoIntoTheGeneratorsText) {
    // A name longer than the column holds on a site, to show the cut.
    conn_.exec("alter table softwarehouse alter column razao_social type varchar(100);"
               "update softwarehouse set cnpj = '8.777/0001-66', razao_social = '" +
               std::string(70, 'N') + "'");
    const std::string ie = "12\\3.4/5";
    TPAFECF paf;
    paf.TextoArquivo = "texto anterior";

    // N1 has to run before N9: it overwrites TextoArquivo, so "texto anterior" disappears, and an
    // N9 line written earlier would go with it.
    TN1 n1;
    n1.Geralinha(paf, ie, "9:8\\7");
    const std::string linhaN1 = "N1" + std::string("8777000166    ") + "12345         " +
                                "987           " + std::string(50, 'N');
    EXPECT_EQ(paf.TextoArquivo, linhaN1);
    EXPECT_EQ(n1.RAZAO_SOCIAL, std::string(50, 'N'));

    TN9 n9;
    n9.GeraLinha(paf, ie, "9:8\\7");
    // N9 fills the ten-digit CNPJ with zeros on the left where N1 pads it with blanks on the
    // right. The third argument has no place in this line, and the count stands as six zeros
    // although TotalRegistrosN3 is empty.
    EXPECT_EQ(paf.TextoArquivo, linhaN1 + "\rN9" + "00008777000166" + "12\\345        " + "000000");
    EXPECT_EQ(n9.CNPJ_MF, "00008777000166");
    EXPECT_EQ(n9.TotalRegistrosN3, "");
}

TEST(PafEcfTexto, ParaWindows1252) {
    // The euro sign has its own code in Windows-1252, 80. In the next checks a sequence cut short
    // gives one question mark for each stray byte, while a whole character without a code gives a
    // single one.
    EXPECT_EQ(ParaWindows1252("AFERIÇÃO €"), "AFERI\xC7\xC3O \x80");
    EXPECT_EQ(ParaWindows1252("a\xE2\x82"), "a??");
    EXPECT_EQ(ParaWindows1252("日"), "?");
}

TEST(PafEcfTexto, SetMesESetAno) {
    TPAFECF paf;
    EXPECT_THROW(paf.SetMes("12/2024"), ConversionError);
    paf.SetMes("4");
    paf.SetAno("2024");
    EXPECT_EQ(paf.FMes, 4);
    EXPECT_EQ(paf.FAno, 2024);
    // Blank text sets the month to 0 and does not raise, unlike "12/2024" above.
    paf.SetMes("  ");
    EXPECT_EQ(paf.FMes, 0);
}

TEST_F(PafEcfArquivoTest, TheRecordedCounts) {
    TPAFECF paf;
    conn_.exec("delete from produtos; delete from ecf; delete from registros_paf;");
    // No recorded row counts as zero, which agrees with an empty table; the single product
    // inserted next breaks the agreement.
    EXPECT_TRUE(paf.GetTotalRegistrosPaf("PRODUTOS", k1Abr2024, k1Abr2024));
    conn_.exec("insert into produtos (codpro, nompro) values ('1', 'P')");
    EXPECT_FALSE(paf.GetTotalRegistrosPaf("PRODUTOS", k1Abr2024, k1Abr2024));
    EXPECT_TRUE(paf.VerificaResgitrosPaf(k1Abr2024, k1Abr2024));
    conn_.exec(
        "insert into registros_paf (tabela, registros, data, ecf) values"
        " ('PRODUTOS', 1, '2020-01-01', 1), ('TIPOR', 2, '2024-04-01', 1),"
        " ('TIPOR', 2, '2024-04-02', 1)");
    // The recorded row dates from 2020 and still counts for April 2024, so the product check does
    // not go by the period. The blanks around the name are ignored.
    EXPECT_TRUE(paf.GetTotalRegistrosPaf(" PRODUTOS ", k1Abr2024, k1Abr2024));
    // Three TIPOR rows on the first day against the recorded two; four on both days, as recorded.
    EXPECT_FALSE(paf.GetTotalRegistrosPaf("TIPOR", k1Abr2024, k1Abr2024));
    EXPECT_TRUE(paf.GetTotalRegistrosPaf("TIPOR", k1Abr2024, TDate(k1Abr2024.days() + 1)));
    EXPECT_TRUE(paf.GetTotalRegistrosPaf("OUTRA", k1Abr2024, k1Abr2024));
    const auto r = TRegistroPafDao::read("TIPOR", TDate(k1Abr2024.days() + 1));
    EXPECT_EQ(r->rep_cd_registro, 2);
    // A table and day without a recorded row give an object with count 0, not a null pointer, so
    // the result can be dereferenced.
    EXPECT_EQ(TRegistroPafDao::read("B2", k1Abr2024)->rep_cd_registro, 0);
}

}  // namespace
}  // namespace talvery::model::test
