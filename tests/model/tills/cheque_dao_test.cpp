// The cheques of one voucher, one pre-paid credit or one value exchange (TChequeDao) against
// cheques as the base and the script lists build it: each read lists its own kind only.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/error.hpp"
#include "json/json.hpp"
#include "model/tills/cheque_dao.hpp"
#include "support/case_name.hpp"
#include "tills_database.hpp"

namespace talvery::model::test {
namespace {

using Consulta = TChequeDao::List (*)(std::string_view);

// Checks that the three TChequeDao reads, by voucher, by pre-paid credit and by value exchange,
// keep to their own kind of cheque. The fixture stores nine cheques, and two parameterised suites
// then call the reads through a function pointer: one compares the control numbers returned, the
// other expects a ConversionError with nothing sent to the server. A last test looks at the fields
// of a single cheque. Both suites also look at log_, which does not contain the fixture's own
// inserts, so its size counts the statements of the read alone. Changing a row here can alter the
// expected sets of several cases.
class ChequesTest : public TillsDatabaseTest {
  protected:
    // Every cheque but 8 and 9 carries the same voucher, credit and exchange links: only its
    // kind letter (and, for "T", its value) decides which read lists it.
    void SetUp() override {
        TillsDatabaseTest::SetUp();
        conn_.exec(
            "insert into cheques (controle, cheque, movto, bompar, banco, agencia, cnpj,"
            " cliente, valor, chq_ds_cmc7, numero_vale, cd_prepago, chq_fl_tipo_inclusao, obs,"
            " chq_ds_doc_troca_valores) values"
            " (1, '000101', '2026-03-05 09:00:00', '2026-04-05', '341', '0123', '12345678901',"
            "  'Maria Souza', 10, '<34101234<0180000101>', 12345, 77, 'V', 'pago no caixa', 'TV1'),"
            " (2, '000102', '2026-03-05', null, null, null, null, 'Joao', 20, null, 12345, 77, 'E',"
            "  null, 'TV1'),"
            " (3, '000103', '2026-03-05', null, null, null, null, 'Ana', 30, null, 12345, 77, 'T',"
            "  null, 'TV1'),"
            " (4, '000104', '2026-03-05', null, null, null, null, null, 0, null, 12345, 77, 'T',"
            "  null, 'TV1'),"
            " (5, '000105', '2026-03-05', null, null, null, null, null, -5, null, 12345, 77, 'T',"
            "  null, 'TV1'),"
            " (6, '000106', '2026-03-05', null, null, null, null, null, 40, null, 12345, 77, null,"
            "  null, 'TV1'),"
            " (7, '000107', '2026-03-05', null, null, null, null, null, 40, null, 12345, 77, 'N',"
            "  null, 'TV1'),"
            " (8, '000108', '2026-03-05', null, null, null, null, null, 50, null, 3000000001, null,"
            "  'V', null, null),"
            " (9, '000109', '2026-03-05', null, null, null, null, null, 0.01, null, null, null, 'T',"
            "  null, 'TV2')");
    }
};

// Reduces a result to its control numbers, so that a comparison does not depend on row order.
// Being a set, it does not show a cheque returned twice.
std::set<int> controles(const TChequeDao::List& cheques) {
    std::set<int> out;
    for (const auto& c : cheques) out.insert(c->chq_cd_controle);
    return out;
}

// One call with the cheques it must return. The read itself is part of the data, which lets one
// test body serve all three reads.
struct LeituraCase {
    const char* name;
    Consulta consulta;
    const char* argumento;
    // Control numbers from the fixture's insert; empty when the read must find nothing.
    std::set<int> esperados;
};

// GoogleTest finds this by overload and prints the case's name in a failure instead of the raw
// bytes of the struct.
void PrintTo(const LeituraCase& c, std::ostream* os) { *os << c.name; }

class ChequesPorVinculo : public ChequesTest, public ::testing::WithParamInterface<LeituraCase> {};

// Besides the cheques, this holds each read to exactly one statement, also when the result is
// empty.
TEST_P(ChequesPorVinculo, EachReadListsTheChequesOfItsOwnKindAndLink) {
    const auto& c = GetParam();
    EXPECT_EQ(controles(c.consulta(c.argumento)), c.esperados);
    EXPECT_EQ(log_.size(), 1u);
}

// Cheques 1 to 7 share voucher 12345, credit 77 and exchange TV1, so the link alone would return
// seven. For TV1 the kind T leaves 3, 4 and 5 with values 30, 0 and -5, and the positive value
// leaves 3. Using 77 as a voucher and 12345 as a credit shows that the two link columns are not
// mixed up. Numeric links are compared as numbers, so 0012345 finds cheque 1, whereas an exchange
// is compared as text, so tv1 does not find TV1.
INSTANTIATE_TEST_SUITE_P(
    Casos, ChequesPorVinculo,
    ::testing::Values(
        LeituraCase{"VoucherOnlyTheVCheque", &TChequeDao::ConsultaChequesPorVale, "12345", {1}},
        LeituraCase{"VoucherWithLeadingZeros", &TChequeDao::ConsultaChequesPorVale, "0012345",
                    {1}},
        LeituraCase{"VoucherWithBlanksAround", &TChequeDao::ConsultaChequesPorVale, " 12345 ",
                    {1}},
        LeituraCase{"VoucherAbove32Bits", &TChequeDao::ConsultaChequesPorVale, "3000000001", {8}},
        LeituraCase{"VoucherWithoutCheques", &TChequeDao::ConsultaChequesPorVale, "77", {}},
        LeituraCase{"PrePaidOnlyTheECheque", &TChequeDao::ConsultaChequesPorPrePago, "77", {2}},
        LeituraCase{"PrePaidWithLeadingZeros", &TChequeDao::ConsultaChequesPorPrePago, "0077",
                    {2}},
        LeituraCase{"PrePaidWithoutCheques", &TChequeDao::ConsultaChequesPorPrePago, "12345",
                    {}},
        LeituraCase{"ExchangeOnlyTheTChequeOfAPositiveValue",
                    &TChequeDao::ConsultaChequesPorTrocaValores, "TV1", {3}},
        LeituraCase{"ExchangeOfACent", &TChequeDao::ConsultaChequesPorTrocaValores, "TV2", {9}},
        LeituraCase{"ExchangeComparedAsText", &TChequeDao::ConsultaChequesPorTrocaValores, "tv1",
                    {}},
        LeituraCase{"ExchangeWithAQuote", &TChequeDao::ConsultaChequesPorTrocaValores,
                    "TV1' or '1'='1", {}}),
    talvery::test::caseName<LeituraCase>);

// A read with an argument it must refuse. There is no expected set because the call ends in an
// exception.
struct ArgumentoInvalidoCase {
    const char* name;
    Consulta consulta;
    const char* argumento;
};

void PrintTo(const ArgumentoInvalidoCase& c, std::ostream* os) { *os << c.name; }

// Uses the same stored cheques, so an argument that slipped through would meet real rows.
class ChequesArgumentoInvalido : public ChequesTest,
                                 public ::testing::WithParamInterface<ArgumentoInvalidoCase> {};

// A link that is not a whole decimal number of its width fails as the server would have failed
// it, but before any statement: the text never reaches the server.
TEST_P(ChequesArgumentoInvalido, RaisesBeforeAnyStatement) {
    const auto& c = GetParam();
    EXPECT_THROW(c.consulta(c.argumento), ConversionError);
    // The exception alone could also come after a round trip; the empty log shows the conversion
    // failed first.
    EXPECT_TRUE(log_.empty());
}

// The width differs per link. A voucher is read at 64 bits, so 9223372036854775808, one above the
// largest signed value, is refused. A credit is read at 32 bits, so 3000000000 is refused here
// although a voucher of that size is accepted. 0x4D would be 77, a credit that exists, but only
// decimal digits count.
INSTANTIATE_TEST_SUITE_P(
    Casos, ChequesArgumentoInvalido,
    ::testing::Values(
        ArgumentoInvalidoCase{"VoucherEmpty", &TChequeDao::ConsultaChequesPorVale, ""},
        ArgumentoInvalidoCase{"VoucherLetters", &TChequeDao::ConsultaChequesPorVale, "12a"},
        ArgumentoInvalidoCase{"VoucherFraction", &TChequeDao::ConsultaChequesPorVale, "12.5"},
        ArgumentoInvalidoCase{"VoucherInjection", &TChequeDao::ConsultaChequesPorVale,
                              "1 or 1=1"},
        ArgumentoInvalidoCase{"VoucherBeyond64Bits", &TChequeDao::ConsultaChequesPorVale,
                              "9223372036854775808"},
        ArgumentoInvalidoCase{"PrePaidEmpty", &TChequeDao::ConsultaChequesPorPrePago, ""},
        ArgumentoInvalidoCase{"PrePaidBeyond32Bits", &TChequeDao::ConsultaChequesPorPrePago,
                              "3000000000"},
        ArgumentoInvalidoCase{"PrePaidHexadecimal", &TChequeDao::ConsultaChequesPorPrePago,
                              "0x4D"}),
    talvery::test::caseName<ArgumentoInvalidoCase>);

// A cheque as the uploads read it: both name properties from the one column, the kind letter
// from its one-character column, the voucher number at 64 bits, the cloud fields at 0.
TEST_F(ChequesTest, AChequeIsReadWhole) {
    const auto cheques = TChequeDao::ConsultaChequesPorVale("12345");
    // Stops the test here if the cheque is missing, since the next line takes the first element.
    ASSERT_EQ(cheques.size(), 1u);
    // A reference into the list, which must therefore stay in scope for as long as the fields are
    // read.
    const TCheque& c = *cheques[0];
    EXPECT_EQ(c.chq_ds_cheque, "000101");
    EXPECT_EQ(c.chq_ds_emitente, "Maria Souza");
    EXPECT_EQ(c.chq_ds_cliente, "Maria Souza");
    EXPECT_EQ(c.chq_fl_tipo_inclusao, "V");
    EXPECT_EQ(c.chq_cd_numero_vale, 12345);
    EXPECT_EQ(c.chq_cd_prepago, 77);
    // The column is numeric, and 10 is compared exactly because a whole number of this size has no
    // rounding.
    EXPECT_EQ(c.chq_vl_cheque, 10);
    EXPECT_EQ(c.chq_ds_banco, "341");
    EXPECT_EQ(c.chq_ds_agencia, "0123");
    EXPECT_EQ(c.chq_ds_cnpj_cpf, "12345678901");
    EXPECT_EQ(c.chq_ds_cmc7, "<34101234<0180000101>");
    EXPECT_EQ(c.chq_tx_obs, "pago no caixa");
    EXPECT_EQ(c.chq_ds_doc_troca_valores, "TV1");
    EXPECT_FALSE(c.chq_dt_cheque.isZero());
    EXPECT_FALSE(c.chq_dt_bom_para.isZero());
    EXPECT_EQ(c.chq_cd_banco, 0);
    EXPECT_EQ(c.chq_cd_caixa, 0);
    EXPECT_EQ(c.chq_cd_cliente, 0);
    EXPECT_EQ(c.chq_cd_funcionario, 0);

    // 3000000001 is above 2147483647, the largest signed 32-bit number, so a narrower field
    // anywhere between column, property and JSON would change it.
    const auto grande = TChequeDao::ConsultaChequesPorVale("3000000001");
    ASSERT_EQ(grande.size(), 1u);
    EXPECT_EQ(grande[0]->chq_cd_numero_vale, 3000000001LL);
    EXPECT_NE(json::write(grande[0]->AsJsonObject()).find(R"("CHQ_CD_NUMERO_VALE":3000000001)"),
              std::string::npos);

    // The number is bound as a number; the log shows it bare.
    EXPECT_EQ(logged("numero_vale  = 12345 and").size(), 1u) << log_[0];
}

}  // namespace
}  // namespace talvery::model::test
