// The register file's line builders against a real server: one small period of site rows and,
// for each record type, the exact lines written out by hand from the layouts; then the re-signing
// of the product and stock lines that clears their "?" marks.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "fiscal_database.hpp"
#include "model/fiscal/paf_ecf.hpp"

namespace talvery::model::test {
namespace {

// The cast needs n to be zero or more: a negative count would turn into a huge size and the string
// constructor would throw. The same holds for pad, whose text must therefore not be longer than
// the width asked for.
std::string sp(int n) { return std::string(static_cast<std::size_t>(n), ' '); }
// The text followed by blanks up to n characters (ASCII texts only).
std::string pad(const std::string& s, int n) { return s + sp(n - static_cast<int>(s.size())); }

// The digits of the company row's cnpj, 12.345.678/0001-90, since the expected lines carry the
// number without its punctuation.
const std::string kCnpj = "12345678000190";
// The serials of ecf rows 1 and 2 as SetUp inserts them. They are 19 characters long, so each
// expected line pads them to a field of 20.
const std::string kSerie1 = "BE0911SC56011234567";
const std::string kSerie2 = "EP0111SC56019999999";
const std::string kNome70(70, 'N');

// Seeds the site rows that every test here reads. The period under test is 5 to 6 March 2026, and
// rows just outside it, or in a state a builder skips, sit beside the wanted ones, so a lost
// filter shows up as an extra line.
class PafEcfRegistrosTest : public FiscalDatabaseTest {
  protected:
    // The base SetUp must come first, because the statements below go through conn_. The company
    // name column is widened before any insert so that the U1LongName case can store 70 characters
    // and test the cut to 50, and the company table is emptied so that the row inserted here is
    // its single one.
    void SetUp() override {
        FiscalDatabaseTest::SetUp();
        // Rows meant to be left out: product 00005 (ativo N), payment 4 on 7 March, the TROCO
        // payment in A2, pump replacement 8 on 8 March, and fuelling 4, whose imprimiu is X. Order
        // 00000004 has change but no card row, so H2 gives it no line, while order 00000003 has
        // two card rows and gets two. paf_ecf_ult_estoque is 2, which makes E3 describe the second
        // printer. Changing a value here means changing the expected text of the records that read
        // it.
        conn_.exec(
            "alter table empresa alter column razao_social type varchar(100);"
            "delete from empresa;"
            "insert into empresa (cnpj, inscricao_estadual, inscricao_municipal, razao_social,"
            " paf_ecf_ult_estoque, paf_data_ult_estoque, paf_hora_ult_estoque) values"
            " ('12.345.678/0001-90', '123..456', '9.8/7', 'POSTO CENTRAL', 2, '2026-03-05',"
            " '07:08:09');"
            "insert into ecf (idecf, ecfordem, ecfserie, ecfmarca, ecfmodelo, mfd_adicional,"
            " tipo_ecf) values (1, '001', 'BE0911SC56011234567', 'BEMATECH', 'MP-4000', 'S',"
            " 'ECF-IF'), (2, '002', 'EP0111SC56019999999', 'EPSON', 'TM-T81', 'N', 'ECF-IF');"
            "insert into produtos (codpro, nompro, uni, cstsai, pericmse, valvenda,"
            " estoque_iniciodia, ativo, codbar) values"
            " ('00001', 'Gasolina comum', 'LT', '060', 17, 5.5, -1.5, 'S', null),"
            " ('00002', 'Oleo', 'UN', '041', 18, 5.899, 0, 'S', '7891234567890'),"
            " ('00003', 'Arla', 'LITROS', '090', 0, 4.25, 2, 'S', ''),"
            " ('00004', 'Agua', 'UN', '', 0, 1, 0, 'S', null),"
            " ('00005', 'Inativo', 'UN', '000', 0, 1, 0, 'N', null);"
            "insert into pafecf_a2 (id, datafiscal, nomeforma, valor, tipovenda) values"
            " (1, '2026-03-05', 'DINHEIRO', 150.5, 1), (2, '2026-03-05', 'TROCO', 5, 1),"
            " (3, '2026-03-06', 'CARTAO DE CREDITO BANDEIRA XYZ', 20, 2),"
            " (4, '2026-03-07', 'DINHEIRO', 1, 1);"
            "insert into bombas (codbom, codtan, ilha) values ('01', '1', 1);"
            "insert into bombas_substituicao (id_bombas_substituicao, codbom, encerrante_antes,"
            " encerrante_depois, data, hora, cnpj_empresa_manutencao, cpf_tecnico, motivo,"
            " lacre_removido, lacre_aplicado, nome_interventor) values (7, '01', 1000.5, 1000.5,"
            " '2026-03-05',"
            " '15:16:17', '11.222.333/0001-44', '123.456.789-00', 'Troca', 'L1', 'L2', 'T'),"
            " (8, '01', 1, 1, '2026-03-08', '15:16:17', '', '', 'Fora', '', '', 'T');"
            "insert into pedido (codi, idecf, dtfiscal, hsmov, clie, data_abertura, hora_abertura,"
            " valortotal, coo_conferencia, idecf_conferencia, cupom) values"
            " ('00000001', 1, '2026-03-05', '08:00:00', null, null, null, 0, null, null, null),"
            " ('00000003', 1, '2026-03-05', '09:00:00', '000001', null, null, 0, null, null, null),"
            " ('00000004', 1, '2026-03-05', '09:30:00', '000001', null, null, 0, null, null, null),"
            " ('00000005', 1, '2026-03-05', '11:30:00', null, '2026-03-05', '11:00:00', 60, 78, 2,"
            " '1234');"
            "insert into abastecimentos (controle, bomba, codpro, data, datafiscal, hora,"
            " encerrante, ei, imprimiu, docu, litros, cupom, string_full) values"
            " (1, '01', '00001', '2026-03-05', '2026-03-05', '07:59:00', 2010.5, 2000, 'S',"
            " '00000001', 10.5, 123, 'R1'),"
            " (2, '01', '00001', '2026-03-05', '2026-03-05', '09:00:00', 2020.5, 2010.5, 'N',"
            " '00000002', 10, null, 'R2'),"
            " (3, '01', '00001', '2026-03-06', '2026-03-06', '09:10:00', 2021.5, 2020.5, 'A',"
            " null, 1, null, 'R3'),"
            " (4, '01', '00001', '2026-03-06', '2026-03-06', '09:20:00', 2022.5, 2021.5, 'X',"
            " null, 1, null, 'R4');"
            "insert into formaspagrecebida (pedido, nomeforma, valor) values"
            " ('00000003', 'TROCO', 12.5), ('00000004', 'TROCO', 3);"
            "insert into cartes (docu, codadm, cupom) values ('00000003', '01', '555'),"
            " ('00000003', '01', '556');"
            "insert into administradora (codadm, codigo_fornecedor) values ('01', '10');"
            "insert into fornecedores (for_cod_a, cgc) values ('10', '33.444.555/0001-66');"
            "insert into clientes (cli_cod_a, cpf) values ('000001', '987.654.321-00');"
            "insert into restaurante (mesa, data_abertura, hora_abertura, valor_itens,"
            " coo_conferencia, idecf_coo_conferencia) values (5, '2026-03-05', '10:00:00', 45.9,"
            " 77, 1), (6, '2026-03-05', '12:00:00', null, null, null);"
            "insert into restaurante_itens (mesa, codpro, quantidade, valor_unitario) values"
            " (5, '00001', 2, 5.5), (6, '00002', 1, 32.9)");
    }
};

// The period's first and last day, both included: A2 and C2 expect rows dated the 6th. The result
// of tryEncodeDate is dereferenced unchecked, which holds because both dates exist in the
// calendar.
TDate d1() { return TDate(*tryEncodeDate(2026, 3, 5)); }
TDate d2() { return TDate(*tryEncodeDate(2026, 3, 6)); }

// Expected product lines while the rows are still unsigned. Names are in upper case, codes are
// filled with zeros to 14, and the blanks of the six-character unit show as "?", so LITROS has no
// room for a mark. The letter before the rate follows cstsai: 060 gives F, 041 and an empty value
// give I, 090 gives S. Prices are in hundredths (5.5 becomes 550) unless a third decimal is
// needed, as 5.899 becomes 5899.
const std::string kP2 = "\rP2" + kCnpj + "00000000000001" + pad("GASOLINA COMUM", 50) + "LT????" +
                        "TTF" + "1700" + "000000000550" + "\rP2" + kCnpj + "00000000000002" +
                        pad("OLEO", 50) + "UN????" + "TTI" + "1800" + "000000005899" + "\rP2" +
                        kCnpj + "00000000000003" + pad("ARLA", 50) + "LITROS" + "TTS" + "0000" +
                        "000000000425" + "\rP2" + kCnpj + "00000000000004" + pad("AGUA", 50) +
                        "UN????" + "TTI" + "0000" + "000000000100";
// Expected stock lines for the same four products. Unlike the product lines they keep the name's
// own case and cut the unit to two characters, so LITROS becomes LI and does show marks. The
// quantity is a sign and nine digits in thousandths: -1.5 gives -000001500, and zero takes the
// plus sign.
const std::string kE2 = "\rE2" + kCnpj + "00000000000001" + pad("Gasolina comum", 50) + "LT????" +
                        "-000001500" + "\rE2" + kCnpj + "00000000000002" + pad("Oleo", 50) +
                        "UN????" + "+000000000" + "\rE2" + kCnpj + "00000000000003" +
                        pad("Arla", 50) + "LI????" + "+000002000" + "\rE2" + kCnpj +
                        "00000000000004" + pad("Agua", 50) + "UN????" + "+000000000";

// One item with a quantity of 3, written as +000003000. It lives at namespace scope so that the
// lambdas below can pass its address without capturing anything.
const std::vector<TItemEstoque> kLista{{"00001", "Gasolina", "LITROS", 3, ""}};

// One builder call and its whole expected output. The texts above must stay defined before the
// table that uses them, because objects of one source file are initialised in the order they are
// written.
struct Registro {
    const char* name;
    const char* extra;  // SQL run before the builder, or empty
    // Held as a function and not as a ready string, because the table is built before main, when
    // no database is open. The test body calls it once the rows are in place.
    std::function<std::string()> gera;
    // Compared with the entire output: a carriage return opens each record except U1, which starts
    // directly with its type, and nothing follows the last one.
    std::string esperado;
};

// Makes GoogleTest print the case's name in a failure; without it the struct would be dumped as
// raw bytes.
void PrintTo(const Registro& c, std::ostream* os) { *os << c.name; }

// Amounts are integers without a separator: in A2 150.5 becomes 000000015050, in C2 10.5 litres
// become 0000010500. A2 pads the payment name to 25 but does not cut a longer one. In C2 imprimiu
// decides the status: S gives EMITIDO CF, N gives EMITIDO NF, A gives AFERIÇÃO, whose two blanks
// are typed by hand because pad counts bytes. S2 merges open tables and orders by time, and a null
// total prints as zeros. S3 uses the barcode when there is one and the product code otherwise.
// E3None points the company at printer 9, which has no row, and expects an empty text.
const Registro kRegistros[] = {
    {"U1", "", [] { return TU1().GeraLinha(d1(), d2()); },
     "U1" + kCnpj + pad("123.456", 14) + pad("987", 14) + pad("POSTO CENTRAL", 50)},
    {"U1LongName", "update empresa set razao_social = repeat('N', 70)",
     [] { return TU1().GeraLinha(d1(), d2()); },
     "U1" + kCnpj + pad("123.456", 14) + pad("987", 14) + std::string(50, 'N')},
    {"A2", "", [] { return TA2().GeraLinhas(d1(), d2()); },
     "\rA2"
     "20260305" +
         pad("DINHEIRO", 25) + "1" + "000000015050" +
         "\rA2"
         "20260306" +
         "CARTAO DE CREDITO BANDEIRA XYZ" + "2" + "000000002000"},
    {"P2E2AllProducts", "", [] { return TREG_P2_E2().Geralinhas(d1(), d2(), true, nullptr); },
     kP2 + kE2},
    {"P2Alone", "", [] { return TP2().GeraLinhas(d1(), d2()); }, kP2},
    {"E2Alone", "", [] { return TE2().GeraLinhas(true, nullptr); }, kE2},
    // The list branch of the stock builder: blank-filled code, unit not cut to two.
    {"E2List", "", [] { return TE2().GeraLinhas(false, &kLista); },
     "\rE2" + kCnpj + pad("00001", 14) + pad("Gasolina", 50) + "LITROS" + "+000003000"},
    {"P2E2List", "", [] { return TREG_P2_E2().Geralinhas(d1(), d2(), false, &kLista); },
     kP2 + "\rE2" + kCnpj + "00000000000001" + pad("Gasolina", 50) + "LI????" + "+000003000"},
    {"E3", "", [] { return TE3().GeraLinha(); },
     "\rE3" + pad(kSerie2, 20) + "N" + "ECF-IF " + pad("EPSON", 20) + pad("TM-T81", 20) +
         "20260305" + "070809"},
    {"E3None", "update empresa set paf_ecf_ult_estoque = 9", [] { return TE3().GeraLinha(); }, ""},
    {"B2", "", [] { return TB2().GeraLinhas(d1(), d2()); },
     "\rB2" + kCnpj + "1  " + "1  " + "20260305" + "151617" + pad("Troca", 50) + "11222333000144" +
         "12345678900" + pad("L1", 15) + pad("L2", 15) + "000000001000500" + "000000001000500"},
    {"C2", "", [] { return TC2().GeraLinhas(d1(), d2()); },
     "\rC2" + kCnpj + pad("1", 15) + "1  1  1  " + pad("GASOLINA COMUM", 20) + "20260305" +
         "075900" + "000000002000000" + "000000002010500" + "EMITIDO CF" + pad(kSerie1, 20) +
         "20260305" + "080000" + "000123" + "000000" + "0000010500" + "\rC2" + kCnpj +
         pad("2", 15) + "1  1  1  " + pad("GASOLINA COMUM", 20) + "20260305" + "090000" +
         "000000002010500" + "000000002020500" + "EMITIDO NF" + sp(20 + 8 + 6) + "000000" +
         "000002" + "0000010000" + "\rC2" + kCnpj + pad("3", 15) + "1  1  1  " +
         pad("GASOLINA COMUM", 20) + "20260306" + "091000" + "000000002020500" + "000000002021500" +
         "AFERIÇÃO  " + sp(20 + 8 + 6) + "000000" + "000000" + "0000001000"},
    {"H2", "", [] { return TH2().GeraLInhas(d1(), d2()); },
     "\rH2"
     "33444555000166" +
         pad(kSerie1, 20) + "S" + "ECF-IF " + pad("BEMATECH", 20) + pad("MP-4000", 20) + "000555" +
         "000555" + "0000000001250" + "20260305" + "00098765432100" + "0000003" +
         "\rH2"
         "33444555000166" +
         pad(kSerie1, 20) + "S" + "ECF-IF " + pad("BEMATECH", 20) + pad("MP-4000", 20) + "000556" +
         "000556" + "0000000001250" + "20260305" + "00098765432100" + "0000003"},
    {"S2", "", [] { return TS2().GeraLinhas(d1(), d2()); },
     "\rS2" + kCnpj + "20260305" + "100000" + "A" + "0000000004590" + pad("77", 9) +
         pad(kSerie1, 20) + sp(9 + 20) + "\rS2" + kCnpj + "20260305" + "110000" + "F" +
         "0000000006000" + pad("78", 9) + pad(kSerie2, 20) + pad("1234", 9) + pad(kSerie1, 20) +
         "\rS2" + kCnpj + "20260305" + "120000" + "A" + "0000000000000" + sp(9 + 20 + 9 + 20)},
    {"S3", "", [] { return TS3().GeraLinhas(d1(), d2()); },
     "\rS3" + kCnpj + "20260305" + "100000" + pad("00001", 14) + pad("Gasolina comum", 100) +
         "0000200" + "LT " + "00000550" + "\rS3" + kCnpj + "20260305" + "120000" +
         pad("7891234567890", 14) + pad("Oleo", 100) + "0000100" + "UN " + "00003290"},
};

// Joins the seeded fixture to the table above, so SetUp runs again for each record and one case's
// extra SQL is followed by a new seeding before the next.
class RegistroTest : public PafEcfRegistrosTest, public ::testing::WithParamInterface<Registro> {};

TEST_P(RegistroTest, WritesTheLayoutsLines) {
    const Registro& c = GetParam();
    // Runs after SetUp, so it can change the seeded rows before the builder reads them. Most cases
    // have no such change and skip the statement.
    if (*c.extra != '\0') conn_.exec(c.extra);
    // Comparing the full text checks the number of lines, their order and the excluded rows
    // together with each field's width.
    EXPECT_EQ(c.gera(), c.esperado);
}

// The names become part of the test names, so they must be unique and contain no blanks or
// punctuation.
INSTANTIATE_TEST_SUITE_P(Records, RegistroTest, ::testing::ValuesIn(kRegistros),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PafEcfRegistrosTest, UnmarkedLineIsNinetyFourCharacters) {
    // The length is the sum of the fields: 2 for the type, 14 for the cnpj, 14 for each of the two
    // registrations and 50 for the name, which makes 94.
    EXPECT_EQ(TU1().GeraLinha(d1(), d2()).size(), 94u);
}

// Here the builder's own fields are the query's input: the day, the payment name and the type must
// be set before ValorA2Diario is called.
TEST_F(PafEcfRegistrosTest, DailyValueOfTheBuildersDayFormAndType) {
    struct Caso {
        const char* descricao;
        int tipo;
        double valor;
    };
    // The first case matches payment 1. The second keeps its name but asks for the other type, and
    // the third asks for a name with no row; both must give 0 and not an error.
    for (const Caso& c :
         {Caso{"DINHEIRO", 1, 150.5}, Caso{"DINHEIRO", 2, 0}, Caso{"CHEQUE", 1, 0}}) {
        // A new builder for each case, so no field or result of the previous one can carry over.
        TA2 a2;
        a2.Data = d1();
        a2.Descricao = c.descricao;
        a2.Codigo_Tipo = c.tipo;
        EXPECT_DOUBLE_EQ(a2.ValorA2Diario(), c.valor) << c.descricao << " " << c.tipo;
    }
}

// The seeded rows start without valid signatures, as the marks in the expected texts above show,
// so a text without "?" here can be credited to the re-signing.
TEST_F(PafEcfRegistrosTest, ResigningClearsEveryMark) {
    // Must run before the lines are built, since the builders show a mark for each product whose
    // stored signature does not fit its data.
    TREG_P2_E2().EncriptaTodos_P2_E2();
    const std::string linhas = TREG_P2_E2().Geralinhas(d1(), d2(), true, nullptr);
    EXPECT_EQ(linhas.find('?'), std::string::npos) << linhas;
    // The two builders are also called on their own, because they can be used without the combined
    // one and must agree with it about the marks.
    EXPECT_EQ(TP2().GeraLinhas(d1(), d2()).find('?'), std::string::npos);
    EXPECT_EQ(TE2().GeraLinhas(true, nullptr).find('?'), std::string::npos);
    // A product changed afterwards shows its marks again, the others stay clean.
    conn_.exec("update produtos set codpro = '00009' where codpro = '00004'");
    // The code is changed by plain SQL, so the product's signature is not renewed and no longer
    // fits the row.
    const std::string depois = TREG_P2_E2().Geralinhas(d1(), d2(), true, nullptr);
    // Looks for the product line under its new code with all four marks back in the unit field.
    EXPECT_NE(depois.find("00000000000009" + pad("AGUA", 50) + "UN????"), std::string::npos);
    // Gasolina comum, the product sold in LT, was not touched, so neither its product line nor its
    // stock line may be marked again.
    EXPECT_EQ(depois.find("LT?"), std::string::npos);
}

}  // namespace
}  // namespace talvery::model::test
