// Snake-case and camel-case name conversions.
#include "framework/persistence/names.hpp"

#include <gtest/gtest.h>

#include "support/case_name.hpp"

namespace talvery::persistence {
namespace {

// Pins the conversions between snake and camel case with one table of input and expected text per
// direction, both built on the same pair type. The two are not exact inverses: "NOME" becomes
// "nome", and an all-lower-case name such as "abc" comes back unchanged, so the capitals are lost.
struct NameCase {
    const char* from;
    const char* to;
};

class SnakeParaCamelTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(SnakeParaCamelTest, DropsUnderscoresAndRaisesTheNextLetter) {
    EXPECT_EQ(SnakeParaCamel(GetParam().from), GetParam().to);
}

// Letters not after an underscore come out lower-case, so PRF_CD gives prfCd. A leading underscore
// raises the first letter, and a trailing one just disappears.
INSTANTIATE_TEST_SUITE_P(Cases, SnakeParaCamelTest,
                         ::testing::Values(NameCase{"cid_cd_cidade", "cidCdCidade"},
                                           NameCase{"PRF_CD_PRAZO_FIDELIDADE",
                                                    "prfCdPrazoFidelidade"},
                                           NameCase{"NOME", "nome"}, NameCase{"_abc", "Abc"},
                                           NameCase{"abc_", "abc"}, NameCase{"", ""}),
                         [](const auto& info) {
                             const auto& p = info.param;
                             return talvery::test::indexedName(info.index, p.from);
                         });

class CamelParaSnakeTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(CamelParaSnakeTest, TurnsCapitalsIntoUnderscoreAndLetter) {
    EXPECT_EQ(CamelParaSnake(GetParam().from), GetParam().to);
}

// Each capital gets its own underscore, even in first place and in a run: "ID" gives "_i_d", not
// "id".
INSTANTIATE_TEST_SUITE_P(Cases, CamelParaSnakeTest,
                         ::testing::Values(NameCase{"cliCdCliente", "cli_cd_cliente"},
                                           NameCase{"ID", "_i_d"}, NameCase{"Nome", "_nome"},
                                           NameCase{"abc", "abc"}),
                         [](const auto& info) {
                             const auto& p = info.param;
                             return talvery::test::indexedName(info.index, p.from);
                         });

}  // namespace
}  // namespace talvery::persistence
