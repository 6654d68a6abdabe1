// The customer record without a database: the customer-code formatting at each width, the two
// derived flags, and the document and limit helpers.
#include "model/customers/cliente_bean.hpp"

#include <gtest/gtest.h>

#include <string>

namespace talvery::model {
namespace {

// Restores the process-wide width after each test.
class WidthScope {
  public:
    // The old width is saved in the initialiser list, which runs before the body overwrites the
    // global. Moving the save into the body after the assignment would make the destructor restore
    // the new width.
    explicit WidthScope(std::int32_t width) : previous_(TamanhoCodigoCliente) {
        TamanhoCodigoCliente = width;
    }
    // Runs on every way out of the test body, an early return from a failed assertion included, so
    // a width of 0 or 6 does not leak into a later test.
    ~WidthScope() { TamanhoCodigoCliente = previous_; }

  private:
    std::int32_t previous_;
};

struct FormatCase {
    const char* name;
    std::int32_t width;
    const char* code;
    const char* expected;
};

void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }

class FormataCodigoClienteTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormataCodigoClienteTest, BringsTheCodeToTheWidth) {
    const auto& c = GetParam();
    // Must exist before the call below and outlive it, because the formatting reads the width from
    // the global and takes only the code as an argument.
    WidthScope scope(c.width);
    EXPECT_EQ(FormataCodigoCliente(c.code), c.expected);
}

// Short codes are filled with zeros on the left after blanks are trimmed, and long ones lose
// characters on the left: "1234567" at width 5 gives "34567". Width counts characters, not bytes:
// "ção" is three characters but five bytes in UTF-8, so counting bytes would add no zeros. Width 0
// leaves nothing, even of "0".
INSTANTIATE_TEST_SUITE_P(
    Widths, FormataCodigoClienteTest,
    ::testing::Values(FormatCase{"Five_FourDigits", 5, "1234", "01234"},
                      FormatCase{"Five_TwoDigitsInBlanks", 5, " 12 ", "00012"},
                      FormatCase{"Five_NoCustomer", 5, "0", "00000"},
                      FormatCase{"Five_Empty", 5, "", "00000"},
                      FormatCase{"Five_SevenKeepsTheLastFive", 5, "1234567", "34567"},
                      FormatCase{"Five_AccentsCountAsOneCharacter", 5, "ção", "00ção"},
                      FormatCase{"Five_CutKeepsWholeCharacters", 5, "abçdéfg", "çdéfg"},
                      FormatCase{"Six_FourDigits", 6, "1234", "001234"},
                      FormatCase{"Six_NoCustomer", 6, "0", "000000"},
                      FormatCase{"Six_SevenKeepsTheLastSix", 6, "1234567", "234567"},
                      FormatCase{"Zero_Code", 0, "1234", ""},
                      FormatCase{"Zero_NoCustomer", 0, "0", ""},
                      FormatCase{"Zero_Empty", 0, "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

struct FlagCase {
    const char* name;
    const char* value;
    bool derived;
};

void PrintTo(const FlagCase& c, std::ostream* os) { *os << c.name; }

// The identification flag and the fleet flag with what each derives, exact and case-sensitive.
const FlagCase kIdentificado[] = {{"N", "N", true},
                                  {"LowerN", "n", false},
                                  {"S", "S", false},
                                  {"Empty", "", false}};
// The letter that sets this flag is "S", whereas the identification flag derives true from "N".
const FlagCase kForaDaFrota[] = {{"S", "S", true}, {"LowerS", "s", false}, {"N", "N", false}};

class ConsumidorFinalTest : public ::testing::TestWithParam<FlagCase> {};
class PermitePlacaTest : public ::testing::TestWithParam<FlagCase> {};

// The setter has two effects, keeping the text as given and recomputing the derived flag, and both
// are checked for each value.
TEST_P(ConsumidorFinalTest, FollowsTheIdentificationFlag) {
    TClienteBean c;
    c.setCliFlClienteIdentificado(GetParam().value);
    EXPECT_EQ(c.cli_fl_cliente_identificado, GetParam().value);
    EXPECT_EQ(c.ConsumidorFinal, GetParam().derived);
}

TEST_P(PermitePlacaTest, FollowsTheFleetFlag) {
    TClienteBean c;
    c.setPermitecarrosforafrota(GetParam().value);
    EXPECT_EQ(c.permitecarrosforafrota, GetParam().value);
    EXPECT_EQ(c.PermitePlacaDeForaDaFrota, GetParam().derived);
}

// Shared by both suites below, which is possible because they use the same parameter type.
const auto kFlagName = [](const auto& info) { return std::string(info.param.name); };
INSTANTIATE_TEST_SUITE_P(Flags, ConsumidorFinalTest, ::testing::ValuesIn(kIdentificado),
                         kFlagName);
INSTANTIATE_TEST_SUITE_P(Flags, PermitePlacaTest, ::testing::ValuesIn(kForaDaFrota), kFlagName);

TEST(TClienteBeanTest, ADirectConsumidorFinalLastsUntilTheNextFlagWrite) {
    TClienteBean c;
    c.setCliFlClienteIdentificado("S");
    c.ConsumidorFinal = true;
    EXPECT_TRUE(c.ConsumidorFinal);
    // Writes the value the field already holds. The flag is still recomputed, so a setter that
    // returned early on an unchanged value would leave the direct `true` in place and fail here.
    c.setCliFlClienteIdentificado("S");
    EXPECT_FALSE(c.ConsumidorFinal);
}

TEST(TClienteBeanTest, TheDocumentIsTheCnpjElseTheCpf) {
    TClienteBean c;
    EXPECT_EQ(c.CNPJ_CPF(), "");
    c.cli_ds_cpf = "12345678909";
    EXPECT_EQ(c.CNPJ_CPF(), "12345678909");
    // The other document is still set at this point, so this shows which one wins when both are
    // present, not merely that each can be returned.
    c.cli_ds_cnpj = "12345678000195";
    EXPECT_EQ(c.CNPJ_CPF(), "12345678000195");
}

TEST(TClienteBeanTest, TheReleasedVolumeIsNeverNegative) {
    TClienteBean c;
    // Naming `std::pair` in the first element fixes the type of the list, and the bare braces
    // after it convert to that type. A held -3.5 is released as 0, while 12.25 passes unchanged.
    for (const auto& [held, released] : {std::pair{-3.5, 0.0}, {0.0, 0.0}, {12.25, 12.25}}) {
        c.cli_vl_limite_disponivel_litro = held;
        EXPECT_EQ(c.getLimiteLiberadoLitro(), released) << held;
    }
    // The prepaid balance has no such floor: a negative amount is returned as it is.
    c.cun_vl_saldo_pre_pago = -7.5;
    EXPECT_EQ(c.getLimiteLiberadoPrePago(), -7.5);
}

}  // namespace
}  // namespace talvery::model
