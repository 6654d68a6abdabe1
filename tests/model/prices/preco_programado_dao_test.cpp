// Scheduled-price lookups by the cloud's identifier of the change, alone or with the product,
// and the download's use of them: insert under a new key when nothing matches, else update by
// the key the lookup read.
#include "model/prices/preco_programado_dao.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "prices_database.hpp"
#include "support/case_name.hpp"

namespace talvery::model::test {
namespace {

using Lookup = std::function<std::unique_ptr<TPrecoProgramado>()>;

struct LookupCase {
    const char* name;
    // Stored as a callable because the table of cases is built before any test runs; the lookup
    // must wait until the fixture has a connection and the rows are in place.
    Lookup lookup;
    int controle;  // the row expected, 0 for none
};

// The pairs separate near misses. Change 400 exists only with product 00011, so asking for 00012
// finds nothing while the change alone finds row 8. An empty code matches row 4 and not row 5,
// whose code is null; identifier 0 matches row 6 and not row 7, whose identifier is null.
const LookupCase kLookups[] = {
    {"ChangeAndProduct", [] { return TPrecoProgramadoDao::ReadIDT_Produto(100, "00008"); }, 2},
    {"ProductNotInTheChange", [] { return TPrecoProgramadoDao::ReadIDT_Produto(100, "00009"); }, 0},
    {"UnknownChange", [] { return TPrecoProgramadoDao::ReadIDT_Produto(999, "00007"); }, 0},
    {"OtherProductOnlyByChange", [] { return TPrecoProgramadoDao::ReadIDT_Produto(400, "00012"); }, 0},
    {"ChangeAlone", [] { return TPrecoProgramadoDao::ReadIDT(400); }, 8},
    {"CodeWithAQuote", [] { return TPrecoProgramadoDao::ReadIDT_Produto(200, "A'B"); }, 3},
    {"EmptyCodeIsNotNull", [] { return TPrecoProgramadoDao::ReadIDT_Produto(300, ""); }, 4},
    {"ZeroIdentifierIsNotNull", [] { return TPrecoProgramadoDao::ReadIDT_Produto(0, "00009"); }, 6},
    {"NullIdentifierNeverFound", [] { return TPrecoProgramadoDao::ReadIDT_Produto(0, "00010"); }, 0},
    {"ZeroChangeAlone", [] { return TPrecoProgramadoDao::ReadIDT(0); }, 6},
};

class PrecoProgramadoLookup : public PricesDatabaseTest,
                              public ::testing::WithParamInterface<LookupCase> {};

TEST_P(PrecoProgramadoLookup, FindsTheStoredRowOrGivesTheEmptyEntity) {
    conn_.exec(
        "insert into preco_programado (controle, idt, codpro, preco_previsto, situ, autorizada, "
        "vintoraweb, data_prevista) values "
        "(1, 100, '00007', 5.199, 'N', 'S', 'S', '2026-03-05'), "
        "(2, 100, '00008', 6.25, 'N', 'S', 'S', '2026-03-05'), "
        "(3, 200, 'A''B', 1, 'N', 'N', 'N', null), (4, 300, '', 2, 'N', 'N', 'N', null), "
        "(5, 300, null, 3, 'N', 'N', 'N', null), (6, 0, '00009', 4, 'N', 'N', 'N', null), "
        "(7, null, '00010', 5, 'N', 'N', 'N', null), (8, 400, '00011', 7, 'S', 'S', 'S', null)");
    const LookupCase& c = GetParam();
    const auto lida = c.lookup();
    // A lookup without a match still returns an object, so callers can use the result without
    // testing the pointer.
    ASSERT_NE(lida, nullptr);
    EXPECT_EQ(lida->controle, c.controle);
    // The insert above names the table too, so a count of one also relies on statements run
    // directly on conn_ staying out of the log.
    ASSERT_EQ(logged("preco_programado").size(), 1u);
    // The key tells found from not found. An identifier of 0 does not, because row 6 is a real row
    // with idt 0.
    if (c.controle == 0) {
        EXPECT_EQ(lida->idt, 0);
        EXPECT_EQ(lida->codpro, "");
        EXPECT_EQ(lida->situ, "");
        EXPECT_EQ(lida->preco_previsto, 0);
        return;
    }
    EXPECT_EQ(std::to_string(lida->idt), valor("select idt from preco_programado where controle = " +
                                               std::to_string(c.controle)));
    // Compared with the trimmed column, since the entity holds the code without padding.
    EXPECT_EQ(lida->codpro, valor("select trim(codpro) from preco_programado where controle = " +
                                  std::to_string(c.controle)));
}

INSTANTIATE_TEST_SUITE_P(Lookups, PrecoProgramadoLookup, ::testing::ValuesIn(kLookups),
                         [](const auto& info) { return std::string(info.param.name); });

using PrecoProgramadoDownload = PricesDatabaseTest;

TEST_F(PrecoProgramadoDownload, TheQuoteIsDoubledInTheLoggedStatement) {
    TPrecoProgramadoDao::ReadIDT_Produto(200, "A'B");
    ASSERT_EQ(log_.size(), 1u);
    // Matched as exact text, down to the three spaces before WHERE.
    EXPECT_NE(log_[0].find("FROM preco_programado   WHERE idt = 200 and codpro = 'A''B'"),
              std::string::npos)
        << log_[0];
}

// The download's pattern for one product line of a change: a new line is inserted under a key
// drawn from the sequence, a known one updated by the key the lookup read.
TEST_F(PrecoProgramadoDownload, InsertsUnderANewKeyThenUpdatesByTheKeyRead) {
    // After setval to 20 the next value drawn is 21, which fixes the keys expected below.
    conn_.exec("select setval('preco_programado_controle_seq', 20)");
    const auto gravar = [](const std::string& codpro, double preco) {
        // The same object serves both paths: it carries the stored row with its key when the line
        // is known and is empty otherwise.
        auto linha = TPrecoProgramadoDao::ReadIDT_Produto(500, codpro);
        linha->codpro = codpro;
        linha->preco_previsto = preco;
        // Works as the test for a new line because the change looked up is 500: a row that was
        // found carries that positive identifier, while the empty entity has 0.
        if (linha->idt <= 0) {
            linha->idt = 500;
            linha->vintoraweb = "N";
            linha->situ = "N";
            linha->autorizada = "N";
            return TPrecoProgramadoDao::incluir(*linha, false);
        }
        // The row is addressed by the controle the lookup read. The three flags are not set on
        // this path, so an update keeps the values already stored.
        return TPrecoProgramadoDao::alterar(*linha, false);
    };
    ASSERT_TRUE(gravar("00007", 5.199));
    ASSERT_TRUE(gravar("00008", 6.5));
    ASSERT_TRUE(gravar("00007", 5.249));
    // The first two calls insert keys 21 and 22; the third finds 00007 again and changes its price
    // from 5.199 to 5.249 under key 21. The column keeps three decimals, so 6.5 shows as 6.500.
    EXPECT_EQ(valor("select string_agg(controle || ':' || codpro || ':' || preco_previsto || ':' "
                    "|| situ, ',' order by controle) from preco_programado"),
              "21:00007:5.249:N,22:00008:6.500:N");
    EXPECT_EQ(TPrecoProgramadoDao::ReadIDT_Produto(500, "00008")->controle, 22);
}

}  // namespace
}  // namespace talvery::model::test
