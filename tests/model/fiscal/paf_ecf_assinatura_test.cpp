// The record signing against a real server: each signature signs and verifies on one site's
// rows, a change in the digested half breaks it and one in the other half does not, a stored
// digest in lower case never verifies, the product walk stops at a failing product, and the
// errors the sign operations swallow still reach the log.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "fiscal_database.hpp"
#include "model/fiscal/paf_ecf.hpp"

namespace talvery::model::test {
namespace {

// The size test must come first: with a tail longer than the text the unsigned subtraction would
// wrap and compare would throw out_of_range.
bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

class PafEcfTest : public FiscalDatabaseTest {
  protected:
    // Seeds one row or more for each signature and leaves the digest columns unset, so a row can't
    // verify before it is signed. The values are chosen for their edges: the company names printer
    // 2 as its stock printer, product 00001 has negative stock, product 00004 is inactive, and
    // fuelling 1 is tied to a sale through docu while fuelling 2 has none.
    void SetUp() override {
        FiscalDatabaseTest::SetUp();
        conn_.exec(
            "delete from empresa;"
            "insert into empresa (cnpj, inscricao_estadual, paf_ecf_ult_estoque,"
            " paf_data_ult_estoque, paf_hora_ult_estoque)"
            " values ('12.345.678/0001-90', '123.456.789', 2, '2026-03-05', '07:08:09');"
            "insert into softwarehouse (id, cnpj, ie, im, denominacao_empresa, nome_paf_ecf,"
            " versao_paf_ecf, codigo_md5_paf_ecf, versao_er_paf_ecf)"
            " values (1, '98765432000110', '111', '222', 'SOFTWARE LTDA', 'POSTO PAF', '1.0',"
            " 'ABCDEF', '02.06');"
            "insert into ecf (idecf, ecfordem, ecfserie, ecfmarca, ecfmodelo, mfd_adicional,"
            " tipo_ecf, versao_sb, data_instalacao_sb, horario_instalacao_ecf) values"
            " (1, '001', 'BE0911SC56011234567', 'BEMATECH', 'MP-4000', 'S', 'ECF-IF', '01.00.01',"
            " '2020-01-02', '101112'),"
            " (2, '002', 'EP0111SC56019999999', 'EPSON', 'TM-T81', 'N', 'ECF-IF', '01.00.02',"
            " '2021-01-02', '121314');"
            "insert into produtos (codpro, nompro, uni, cstsai, pericmse, valvenda,"
            " estoque_iniciodia, ativo) values"
            " ('00001', 'Gasolina comum aditivada', 'LT', '060', 17, 5.5, -2.5, 'S'),"
            " ('00002', 'Oleo lubrificante 20w50', 'UN', '000', 18, 32.9, 12, 'S'),"
            " ('00003', 'Arla 32', 'LT', '090', 0, 4.25, 0, 'S'),"
            " ('00004', 'Produto inativo', 'UN', '000', 0, 1, 0, 'N');"
            "insert into bombas (codbom, codtan, ilha) values ('01', '1', 1);"
            "insert into bombas_substituicao (id_bombas_substituicao, codbom, encerrante_antes,"
            " encerrante_depois, data, hora, cnpj_empresa_manutencao, cpf_tecnico, motivo,"
            " lacre_removido, lacre_aplicado, nome_interventor) values (7, '01', 1000.5, 1000.5,"
            " '2026-03-04', '15:16:17', '11.222.333/0001-44', '123.456.789-00', 'Troca de placa', "
            "'L1',"
            " 'L2', 'Tecnico');"
            "insert into pedido (codi, idecf, dtfiscal, hsmov) values"
            " ('00000001', 1, '2026-03-05', '08:00:00');"
            "insert into abastecimentos (controle, bomba, codpro, data, datafiscal, hora,"
            " encerrante, ei, imprimiu, docu, litros, cupom, string_full) values"
            " (1, '01', '00001', '2026-03-05', '2026-03-05', '07:59:00', 2010.5, 2000, 'S',"
            " '00000001', 10.5, 123, 'R1'),"
            " (2, '01', '00001', '2026-03-06', '2026-03-06', '09:00:00', 2020.5, 2010.5, null,"
            " null, 10, null, 'R2');"
            "insert into pafecf_a2 (id, datafiscal, nomeforma, valor, tipovenda) values"
            " (1, '2026-03-05', 'DINHEIRO', 150.5, 1), (2, '2026-03-05', 'CARTAO', 20, 2)");
    }

    // Any update of the table fails from now on.
    void refuseUpdates(const std::string& table) {
        // The trigger fires before each updated row, so an update that matches no row still
        // succeeds; callers must sign a key that exists. Inserts are untouched. The trigger is
        // created without "or replace", so a second call for the same table in one test would
        // fail.
        conn_.exec(
            "create or replace function recusa_assinatura() returns trigger language plpgsql as"
            " $$ begin raise exception 'assinatura recusada'; end $$");
        conn_.exec("create trigger recusa before update on " + table +
                   " for each row execute function recusa_assinatura()");
    }

    // Looks for the fragment anywhere in a line, so a prefix or the server's own message around it
    // does not matter.
    bool logHas(const std::string& fragment) const {
        return std::any_of(log_.begin(), log_.end(), [&](const std::string& line) {
            return line.find(fragment) != std::string::npos;
        });
    }

    TPAFECF paf_;
};

// One signature as data: how to sign and verify it, and the SQL parts that reach its stored
// digest. The texts are spliced into statements unescaped, so they must be valid SQL as they
// stand.
struct Signature {
    const char* name;
    std::function<bool(TPAFECF&)> sign;
    std::function<bool(TPAFECF&)> verify;
    const char* table;
    const char* digest;  // the stored digest column, with the row's condition
    const char* where;
    const char* change;  // a change of a column in the digested half
};

// GoogleTest finds this by argument-dependent lookup and shows the name for a failing case;
// otherwise it would print the struct's raw bytes.
void PrintTo(const Signature& c, std::ostream* os) { *os << c.name; }

// Three entries are less direct than the rest. E2 is broken through the company's CNPJ, which
// opens its text, not through the product. E3 takes no key and is checked on printer 2, the
// company's stock printer. ECF signs with 0 and verifies printer 1, because its argument does not
// choose the printer. For A2 the text "05/03/2026DINHEIRO150,51" has 24 characters, of which the
// digest covers "05/03/2026DI", so another payment name shows but another amount would not.
const Signature kSignatures[] = {
    {"A2", [](TPAFECF& p) { return p.EncriptaA2(1); },
     [](TPAFECF& p) { return p.VerificaHashA2(1); }, "pafecf_a2", "md5", "id = 1",
     "update pafecf_a2 set nomeforma = 'CHEQUE' where id = 1"},
    {"Produto", [](TPAFECF& p) { return p.EncriptaProduto("00001"); },
     [](TPAFECF& p) { return p.VerificaHashProduto("00001"); }, "produtos", "md5",
     "codpro = '00001'", "update produtos set nompro = 'Etanol' where codpro = '00001'"},
    {"E2", [](TPAFECF& p) { return p.EncriptaE2("00001"); },
     [](TPAFECF& p) { return p.VerificaHashE2("00001"); }, "produtos", "md5e2", "codpro = '00001'",
     "update empresa set cnpj = '99.345.678/0001-90'"},
    {"E3", [](TPAFECF& p) { return p.EncriptaE3(); }, [](TPAFECF& p) { return p.VerificaHashE3(); },
     "ecf", "md5e3", "idecf = 2", "update ecf set ecfserie = 'OUTRA' where idecf = 2"},
    {"SubstituicaoBombas", [](TPAFECF& p) { return p.EncriptaSubstituicaoBombas(7); },
     [](TPAFECF& p) { return p.VerificaHashSubstituicaoBombas(7); }, "bombas_substituicao", "md5",
     "id_bombas_substituicao = 7",
     "update bombas_substituicao set data = '2026-03-03' where id_bombas_substituicao = 7"},
    {"ECF", [](TPAFECF& p) { return p.EncriptaECF(0); },
     [](TPAFECF& p) { return p.VerificaHashECF(1); }, "ecf", "md5", "idecf = 1",
     "update ecf set tipo_ecf = 'ECF-PDV' where idecf = 1"},
    {"Abastecimento", [](TPAFECF& p) { return p.EncriptaAbastecimento(1); },
     [](TPAFECF& p) { return p.VerificaHashAbastecimento(1); }, "abastecimentos", "md5",
     "controle = 1", "update abastecimentos set hora = '08:59:00' where controle = 1"},
};

class SignatureTest : public PafEcfTest, public ::testing::WithParamInterface<Signature> {
  protected:
    // Reads the digest straight from the table, apart from the verify operation. The coalesce
    // turns a null digest into empty text, which then fails the length check.
    std::string stored() {
        return scalar(std::string("select coalesce(") + GetParam().digest + ", '') from " +
                      GetParam().table + " where " + GetParam().where);
    }
};

TEST_P(SignatureTest, SignedRowVerifies) {
    const Signature& s = GetParam();
    // An unsigned row must answer false; otherwise the last check of this test would prove nothing
    // about signing.
    EXPECT_FALSE(s.verify(paf_));
    ASSERT_TRUE(s.sign(paf_));
    const std::string digest = stored();
    EXPECT_EQ(digest.size(), 32u);
    // Capitals are part of the stored format, since verification tells upper from lower case.
    EXPECT_EQ(digest.find_first_not_of("0123456789ABCDEF"), std::string::npos) << digest;
    EXPECT_TRUE(s.verify(paf_));
}

TEST_P(SignatureTest, ChangedRowFails) {
    const Signature& s = GetParam();
    ASSERT_TRUE(s.sign(paf_));
    // The change goes round the sign operation, so the row keeps its old digest while verification
    // builds the text from the new values.
    conn_.exec(s.change);
    EXPECT_FALSE(s.verify(paf_));
}

TEST_P(SignatureTest, LowerCaseDigestNeverVerifies) {
    const Signature& s = GetParam();
    ASSERT_TRUE(s.sign(paf_));
    // Just the letters' case changes, so the failure comes from the comparison and not from the
    // row. This works as long as the digest holds at least one letter A to F.
    conn_.exec(std::string("update ") + s.table + " set " + s.digest + " = lower(" + s.digest +
               ") where " + s.where);
    EXPECT_FALSE(s.verify(paf_));
}

// GoogleTest accepts only ASCII letters, digits and underscores in these names, and they must be
// unique, so the name fields hold no blanks or accents.
INSTANTIATE_TEST_SUITE_P(Tables, SignatureTest, ::testing::ValuesIn(kSignatures),
                         [](const auto& info) { return std::string(info.param.name); });

// One change made after product 00001 was signed, and whether the old digest still holds.
struct ProductChange {
    const char* name;
    const char* change;
    const char* codpro;  // the product verified after the change
    bool stillVerifies;
};

void PrintTo(const ProductChange& c, std::ostream* os) { *os << c.name; }

class ProductDigestTest : public PafEcfTest, public ::testing::WithParamInterface<ProductChange> {};

// The text has 105 characters, so 210 bytes in UTF-16, and the digest takes the first 105 bytes:
// 52 characters and one byte of the next. That covers the 14 of the CNPJ, the 14 of the code and
// the first 24 of the 50-wide name. Unit, tax code, rate and price lie behind it.
TEST_P(ProductDigestTest, CoversOnlyTheTextsFirstHalf) {
    const ProductChange& c = GetParam();
    ASSERT_TRUE(paf_.EncriptaProduto("00001"));
    conn_.exec(c.change);
    EXPECT_EQ(paf_.VerificaHashProduto(c.codpro), c.stillVerifies);
}

// The Code case renames the row, so its old digest moves along and is checked under 00009.
// NameStart alters the first letters; as the name is padded to 50, the text keeps its length and
// the halves stay where they were.
INSTANTIATE_TEST_SUITE_P(
    Changes, ProductDigestTest,
    ::testing::Values(
        ProductChange{"Price", "update produtos set valvenda = 9.99 where codpro = '00001'",
                      "00001", true},
        ProductChange{"Unit", "update produtos set uni = 'KG' where codpro = '00001'", "00001",
                      true},
        ProductChange{"TaxCode", "update produtos set cstsai = '040' where codpro = '00001'",
                      "00001", true},
        ProductChange{"Cnpj", "update empresa set cnpj = '12.345.678/0009-90'", "00001", false},
        ProductChange{"Code", "update produtos set codpro = '00009' where codpro = '00001'",
                      "00009", false},
        ProductChange{
            "NameStart",
            "update produtos set nompro = 'Etanol comum aditivada' where codpro = '00001'", "00001",
            false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PafEcfTest, ProductTextIsItsLineFields) {
    // HashProduto fills three parts: Hash is the text built from the row, MD5Campo the digest
    // stored in it and MD5Hash the digest worked out now. Before signing, the stored one is empty
    // while the other is already there.
    TRMD5BANCO r;
    paf_.HashProduto("00001", r);
    // The CNPJ loses its marks, the code is filled with zeros to 14, and the name is put in
    // capitals and padded to 50. Rate 17 becomes 1700 with two decimals, and price 5.5 becomes 550
    // in twelve digits.
    EXPECT_EQ(r.Hash,
              "12345678000190"
              "00000000000001" +
                  FormaP("GASOLINA COMUM ADITIVADA", 50) +
                  "LT    "
                  "TT"
                  "060"
                  "1700"
                  "000000000550");
    EXPECT_EQ(r.MD5Campo, "");
    EXPECT_EQ(r.MD5Hash, TPAFECF::EncriptaStringMD5(r.Hash));
}

struct PriceCase {
    const char* name;
    const char* valvenda;
    const char* pericmse;
    const char* tail;  // aliquota and unit price
};

void PrintTo(const PriceCase& c, std::ostream* os) { *os << c.name; }

class ProductNumbersTest : public PafEcfTest, public ::testing::WithParamInterface<PriceCase> {};

// Only the last 16 characters are compared: four for the rate, twelve for the price.
TEST_P(ProductNumbersTest, FormTheLastFields) {
    conn_.exec(std::string("update produtos set valvenda = ") + GetParam().valvenda +
               ", pericmse = " + GetParam().pericmse + " where codpro = '00001'");
    TRMD5BANCO r;
    paf_.HashProduto("00001", r);
    EXPECT_TRUE(endsWith(r.Hash, GetParam().tail)) << r.Hash;
}

INSTANTIATE_TEST_SUITE_P(
    Prices, ProductNumbersTest,
    ::testing::Values(PriceCase{"TwoDecimals", "5.5", "17", "1700000000000550"},
                      PriceCase{"ThreeDecimals", "5.899", "12.5", "1250000000005899"},
                      PriceCase{"Grouped", "1", "1234.5", "3450000000000100"},
                      PriceCase{"Null", "null", "null", "0000000000000000"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PafEcfTest, StockTextCarriesSignAndAbsoluteQuantity) {
    TRMD5BANCO r;
    paf_.HashE2("00001", r);
    // The name keeps its small letters here, unlike in the product text. Stock of -2.5 is split
    // into a sign and nine digits with three decimals, 000002500.
    EXPECT_EQ(r.Hash,
              "12345678000190"
              "00000000000001" +
                  FormaP("Gasolina comum aditivada", 50) +
                  "LT    "
                  "-"
                  "000002500");
    // A unit longer than two characters is cut to two before it is padded to six, so LITRO gives
    // "LI" and four blanks. Zero stock carries a plus sign.
    conn_.exec("update produtos set uni = 'LITRO', estoque_iniciodia = 0 where codpro = '00001'");
    paf_.HashE2("00001", r);
    EXPECT_TRUE(endsWith(r.Hash, "LI    +000000000")) << r.Hash;
}

// These forms go into the digested texts, so a change in how a column is rendered would make
// digests already stored fail. Trailing zeros go, the decimal mark is a comma, blanks at both ends
// are trimmed, null is empty text, and a timestamp keeps its time even at midnight.
TEST_F(PafEcfTest, ColumnsRenderUnderTheFormatSettings) {
    const db::Result r = conn_.exec(
        "select 12.5000::numeric(15,4), 2.0000::numeric(15,4), 1.5::float8, 7::integer,"
        " date '2026-03-05', time '07:08:09', timestamp '2026-03-05 00:00:00',"
        " '  x  '::varchar, 'ab  '::char(4), null::integer, -0.25::numeric");
    const char* expected[] = {
        "12,5", "2",  "1,5", "7",    "05/03/2026", "07:08:09", "05/03/2026 00:00:00",
        "x",    "ab", "",    "-0,25"};
    // An assertion, because the loop indexes expected by the result's column number and must not
    // run past its end.
    ASSERT_EQ(r.columns(), static_cast<int>(std::size(expected)));
    for (int c = 0; c < r.columns(); ++c) EXPECT_EQ(TextoColuna(r, 0, c), expected[c]) << c;
}

TEST_F(PafEcfTest, RowTextsJoinTheColumnsAsRead) {
    // The same record is passed to each call below, so the exact comparisons also show that a call
    // replaces the old text and does not add to it.
    TRMD5BANCO r;
    paf_.HashA2(1, r);
    // The parts follow each other with no separator: the day, the name, 150,5 and then the sale
    // type 1.
    EXPECT_EQ(r.Hash, "05/03/2026DINHEIRO150,51");
    // The product name is put in capitals and cut to 20 characters. The last three parts, day,
    // time and printer serial, come from the sale that docu points to.
    paf_.HashAbastecimento(1, r);
    EXPECT_EQ(r.Hash,
              "1"
              "1"
              "01"
              "01"
              "GASOLINA COMUM ADITI"
              "05/03/2026"
              "07:59:00"
              "2010,5"
              "2000"
              "S"
              "00000001"
              "10,5"
              "123"
              "12.345.678/0001-90"
              "05/03/2026"
              "08:00:00"
              "BE0911SC56011234567");
    // Without a sale the sale's three parts are empty.
    paf_.HashAbastecimento(2, r);
    // The tail is the 10 litres, an empty coupon number and the company's CNPJ with its marks;
    // nothing follows it.
    EXPECT_TRUE(endsWith(r.Hash, "1012.345.678/0001-90")) << r.Hash;
    // The company's CNPJ is reduced to digits here, while the maintenance firm's CNPJ and the
    // technician's CPF keep their marks. The intervener's name is not part of the text.
    paf_.HashSubstituicaoBombas(7, r);
    EXPECT_EQ(r.Hash,
              "12345678000190"
              "01"
              "04/03/2026"
              "15:16:17"
              "Troca de placa"
              "11.222.333/0001-44"
              "123.456.789-00"
              "L1"
              "L2"
              "1000,5"
              "1000,5"
              "1");
    // Takes no key: the printer, day and time of the last stock all come from the company's row,
    // here printer 2.
    paf_.HashE3(r);
    EXPECT_EQ(r.Hash,
              "EP0111SC56019999999"
              "N"
              "ECF-IF"
              "EPSON"
              "TM-T81"
              "05/03/2026"
              "07:08:09");
    // Joins the printer's columns with the company's and the software house's. Of the 153
    // characters, the printer's own take 68, so the digested half ends inside the company's CNPJ
    // and the software house's columns fall outside it.
    paf_.HashECF(1, r);
    EXPECT_EQ(r.Hash,
              "BE0911SC56011234567"
              "S"
              "ECF-IF"
              "BEMATECH"
              "MP-4000"
              "01.00.01"
              "02/01/2020"
              "101112"
              "001"
              "12.345.678/0001-90"
              "123.456.789"
              "98765432000110"
              "111"
              "222"
              "SOFTWARE LTDA"
              "POSTO PAF"
              "1.0"
              "ABCDEF"
              "02.06");
}

// A key that finds no row leaves both text and stored digest empty, and that must answer false and
// not pass as two equal values.
TEST_F(PafEcfTest, KeyWithoutRowNeverVerifies) {
    TRMD5BANCO r;
    paf_.HashA2(99, r);
    EXPECT_EQ(r.Hash, "");
    EXPECT_EQ(r.MD5Campo, "");
    EXPECT_FALSE(paf_.VerificaHashA2(99));
    EXPECT_FALSE(paf_.VerificaHashProduto("99999"));
}

TEST_F(PafEcfTest, EncriptaEcfSignsEveryPrinterWhateverItsArgument) {
    EXPECT_TRUE(paf_.EncriptaECF(12345));
    EXPECT_TRUE(paf_.VerificaHashECF(1));
    EXPECT_TRUE(paf_.VerificaHashECF(2));
    // Different digests show that each printer was signed from its own columns, not with one value
    // copied to both.
    EXPECT_NE(scalar("select md5 from ecf where idecf = 1"),
              scalar("select md5 from ecf where idecf = 2"));
    conn_.exec("delete from ecf");
    // With no printer to sign, the answer is false, so false does not always mean that the
    // database refused.
    EXPECT_FALSE(paf_.EncriptaECF(1));
}

TEST_F(PafEcfTest, EncriptaE3WritesEveryPrinter) {
    ASSERT_TRUE(paf_.EncriptaE3());
    EXPECT_EQ(count("ecf", "md5e3 is not null"), 2);
    // Unlike ECF, one digest built from the stock printer goes into each printer's row; the count
    // of 2 includes printer 2 itself.
    EXPECT_EQ(count("ecf", "md5e3 = (select md5e3 from ecf where idecf = 2)"), 2);
}

TEST_F(PafEcfTest, WalksSignWhatTheySelect) {
    paf_.EncriptaMd5TodosA2();
    EXPECT_TRUE(paf_.VerificaHashA2(1));
    EXPECT_TRUE(paf_.VerificaHashA2(2));
    paf_.EncriptaMd5TodasBombasSubst();
    EXPECT_TRUE(paf_.VerificaHashSubstituicaoBombas(7));
    // This walk takes one day. Fuelling 2 is of 6 March and gets signed; fuelling 1, of the day
    // before, must keep its null digest.
    paf_.EncriptaTodosAbastecimentos(TDate(*tryEncodeDate(2026, 3, 6)));
    EXPECT_TRUE(paf_.VerificaHashAbastecimento(2));
    EXPECT_EQ(count("abastecimentos", "controle = 1 and md5 is null"), 1);
    paf_.EncriptaMd5TodosProdutos();
    for (const char* codpro : {"00001", "00002", "00003"}) {
        EXPECT_TRUE(paf_.VerificaHashProduto(codpro)) << codpro;
        EXPECT_TRUE(paf_.VerificaHashE2(codpro)) << codpro;
    }
    // The product walk writes both digests of a product and passes over the inactive one.
    EXPECT_EQ(count("produtos", "codpro = '00004' and md5 is null and md5e2 is null"), 1);
}

TEST_F(PafEcfTest, FailingProductEndsTheWalkAfterItsSecondTry) {
    // Refuses a single product and lets the others through. The "return new" matters: a before-row
    // trigger that returned null would silently skip their updates.
    conn_.exec(
        "create function recusa_produto() returns trigger language plpgsql as $$ begin"
        " if new.codpro = '00002' then raise exception 'produto recusado'; end if;"
        " return new; end $$");
    conn_.exec(
        "create trigger recusa before update on produtos for each row"
        " execute function recusa_produto()");
    paf_.EncriptaMd5TodosProdutos();
    EXPECT_TRUE(paf_.VerificaHashProduto("00001"));
    EXPECT_TRUE(paf_.VerificaHashE2("00001"));
    // Product 00003 would sign without trouble, so its null digests show that the walk ended at
    // 00002 and did not go on to the next code.
    EXPECT_EQ(count("produtos", "codpro = '00003' and md5 is null and md5e2 is null"), 1);
    // Counts log lines that are exactly the code. The error reports below also contain 00002, but
    // as part of a longer line.
    EXPECT_EQ(std::count(log_.begin(), log_.end(), std::string("00002")), 1);
    const auto reported = std::count_if(log_.begin(), log_.end(), [](const std::string& l) {
        return l.find("Erro: Erro Encriptando Produto!00002\r") != std::string::npos &&
               l.find("produto recusado") != std::string::npos;
    });
    // One report for each try. The operation's message and the server's must stand in the same log
    // entry to be counted.
    EXPECT_EQ(reported, 2);
}

struct Swallowed {
    const char* name;
    const char* table;
    std::function<bool(TPAFECF&)> sign;
    const char* logged;
};

void PrintTo(const Swallowed& c, std::ostream* os) { *os << c.name; }

class SwallowedErrorTest : public PafEcfTest, public ::testing::WithParamInterface<Swallowed> {};

// The call must return false and not throw, so the log is the one place where the cause can be
// seen. Both the operation's own message and the text raised by the trigger have to be there.
TEST_P(SwallowedErrorTest, AnswersFalseAndLogsIt) {
    refuseUpdates(GetParam().table);
    EXPECT_FALSE(GetParam().sign(paf_));
    EXPECT_TRUE(logHas(GetParam().logged)) << GetParam().logged;
    EXPECT_TRUE(logHas("assinatura recusada"));
}

// The message carries the key after the exclamation mark, except for E3 and ECF, which are not
// signed by key. The carriage return closes that part, so key 1 can't be mistaken for 10.
INSTANTIATE_TEST_SUITE_P(
    Operations, SwallowedErrorTest,
    ::testing::Values(
        Swallowed{"A2", "pafecf_a2", [](TPAFECF& p) { return p.EncriptaA2(1); },
                  "Erro Encriptando A2!1\r"},
        Swallowed{"E2", "produtos", [](TPAFECF& p) { return p.EncriptaE2("00001"); },
                  "Erro Encriptando E2!00001\r"},
        Swallowed{"E3", "ecf", [](TPAFECF& p) { return p.EncriptaE3(); }, "Erro Encriptando E3!\r"},
        Swallowed{"SubstituicaoBombas", "bombas_substituicao",
                  [](TPAFECF& p) { return p.EncriptaSubstituicaoBombas(7); },
                  "Erro Encriptando Substituição de Bombas!7\r"},
        Swallowed{"Abastecimento", "abastecimentos",
                  [](TPAFECF& p) { return p.EncriptaAbastecimento(1); },
                  "Erro Encriptando Abastecimento!1\r"},
        Swallowed{"Produto", "produtos", [](TPAFECF& p) { return p.EncriptaProduto("00001"); },
                  "Erro: Erro Encriptando Produto!00001\r"},
        Swallowed{"ECF", "ecf", [](TPAFECF& p) { return p.EncriptaECF(1); },
                  "Erro: Erro Encriptando ECF!\r"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PafEcfTest, LineBuildersStoreTheirDigests) {
    // P2 writes md5 and E2 writes md5e2 as given, with no digest worked out here; the test also
    // expects today's date as the product's last movement.
    TP2::Encripta("00001", "0123456789ABCDEF0123456789ABCDEF");
    TE2::Encripta("00001", "FEDCBA9876543210FEDCBA9876543210");
    // One joined text checks the three columns at once; if one were null, the whole text would be
    // null and the comparison would fail.
    EXPECT_EQ(scalar("select md5 || '|' || md5e2 || '|' || (data_ultima_movimentacao ="
                     " current_date) from produtos where codpro = '00001'"),
              "0123456789ABCDEF0123456789ABCDEF|FEDCBA9876543210FEDCBA9876543210|true");
    refuseUpdates("produtos");
    // These calls give no result to test, so a refused update can be seen only in the log. Their
    // messages name the record type but not the product.
    TP2::Encripta("00001", "X");
    TE2::Encripta("00001", "X");
    EXPECT_TRUE(logHas("Erro: Erro Encriptando P2!\r"));
    EXPECT_TRUE(logHas("Erro: Erro Encriptando E2!\r"));
}

}  // namespace
}  // namespace talvery::model::test
