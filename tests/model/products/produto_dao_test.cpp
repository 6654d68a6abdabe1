// The product record through its data access on the site schema: every stored column survives
// a round trip, a row read and saved back keeps what the table held, and the lookup by local
// code matches the code literally.
#include "model/products/produto_dao.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/datetime.hpp"
#include "core/text.hpp"
#include "core/utf8.hpp"
#include "products_database.hpp"

namespace talvery::model::test {
namespace {

using persistence::MappedColumn;
using persistence::PropertyType;
using persistence::PropertyValue;

class ProdutoDaoTest : public ProductsDatabaseTest {
  protected:
    // Column name (lower case) -> its type as the server writes it.
    std::map<std::string, std::string> columnTypes() {
        const auto r = conn_.exec(
            "select a.attname, format_type(a.atttypid, a.atttypmod) from pg_attribute a "
            "where a.attrelid = 'public.produtos'::regclass and a.attnum > 0 "
            "and not a.attisdropped");
        std::map<std::string, std::string> out;
        for (int i = 0; i < r.rows(); ++i) out[r.getText(i, 0)] = r.getText(i, 1);
        return out;
    }

    // A product whose every stored property holds a value of its own that fits its column,
    // `seed` telling two such products apart. Stored directly, past the converting setters,
    // so that no column is left empty.
    TProduto filled(int seed) {
        const auto types = columnTypes();
        TProduto p;
        int i = 0;
        for (const MappedColumn& m : TProduto::staticClass().mappedColumns()) {
            ++i;
            const std::string type = types.at(text::lowerAscii(m.column));
            m.property->store(p, valueFor(m.property->type(), type, seed * 1000 + i));
        }
        p.pro_cd_produto = 41;
        return p;
    }

    static PropertyValue valueFor(PropertyType kind, const std::string& type, int n) {
        switch (kind) {
            case PropertyType::Integer:
                return PropertyValue(std::int32_t{n});
            case PropertyType::Double:
                return PropertyValue(n + 0.125);
            case PropertyType::Currency:
                return PropertyValue(Currency::fromScaled(n * Currency::kScale + 1234));
            case PropertyType::Boolean:
                return PropertyValue(n % 2 == 0);
            case PropertyType::Date:
                return PropertyValue(TDate(*tryEncodeDate(2026, 1 + n % 12, 1 + n % 28)));
            default:
                break;
        }
        if (type == "jsonb") {
            return PropertyValue(std::string(n % 2 == 0 ? R"({"idt": 7, "nome": "Gasolina"})"
                                                        : R"([1, 2, 3])"));
        }
        if (type == "character(1)") return PropertyValue(std::string(n % 2 == 0 ? "S" : "N"));
        // Texts with an accent and a quote, cut to the column's width in characters.
        const std::string value = "d'Água " + std::to_string(n) + " ção";
        const auto open = type.find('(');
        if (open == std::string::npos) return PropertyValue(value);
        const auto width = static_cast<std::size_t>(std::stoi(type.substr(open + 1)));
        return PropertyValue(std::string(utf8::leftCharacters(value, width)));
    }

    void expectStored(const TProduto& expected) {
        const auto back = TProdutoDao::Read(expected.pro_cd_produto);
        for (const MappedColumn& m : TProduto::staticClass().mappedColumns()) {
            EXPECT_EQ(m.property->get(*back), m.property->get(expected)) << m.column;
        }
    }
};

TEST_F(ProdutoDaoTest, EveryStoredColumnSurvivesInsertReadUpdateAndDelete) {
    const FormatSettings saved = formatSettings();
    // Decimals reach the server with a point whatever separator the process writes.
    for (const char separator : {',', '.'}) {
        SCOPED_TRACE(std::string("decimal separator ") + separator);
        formatSettings().decimalSeparator = separator;
        const TProduto first = filled(1);
        ASSERT_TRUE(TProdutoDao::incluir(first));
        expectStored(first);

        const TProduto second = filled(2);
        ASSERT_TRUE(TProdutoDao::alterar(second));
        expectStored(second);

        ASSERT_TRUE(TProdutoDao::excluir(second));
        EXPECT_EQ(TProdutoDao::Read(second.pro_cd_produto)->pro_cd_produto, 0);
        EXPECT_EQ(count("produtos"), 0);
    }
    formatSettings() = saved;
}

// A row the site's programs wrote, as it differs from what the converting writes would make.
struct StoredRowCase {
    const char* name;
    const char* codpro;
    const char* columns;  // "col = value" assignments
};

void PrintTo(const StoredRowCase& c, std::ostream* os) { *os << c.name; }

class StoredRowTest : public ProdutoDaoTest,
                      public ::testing::WithParamInterface<StoredRowCase> {};

TEST_P(StoredRowTest, APriceChangeWritesBackEveryOtherColumnAsItWas) {
    const auto& c = GetParam();
    ASSERT_TRUE(TProdutoDao::incluir(filled(1)));
    conn_.exec(std::string("update produtos set codpro = '") + c.codpro + "', " + c.columns);
    const auto before = produtoRow(41);

    auto p = TProdutoDao::ReadReferencia(c.codpro);
    ASSERT_EQ(p->pro_cd_produto, 41);
    p->pun_vl_preco_venda = 6.19;
    ASSERT_TRUE(TProdutoDao::alterar(*p));

    auto after = produtoRow(41);
    EXPECT_EQ(after.at("valvenda"), "6.1900");
    after["valvenda"] = before.at("valvenda");
    EXPECT_EQ(after, before);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, StoredRowTest,
    ::testing::Values(
        StoredRowCase{"Fuel", "00017",
                      "tpprod = 'COMBUSTIVEL', possui_lmc = 'S', desconto = 'S', perdesconto = 0"},
        StoredRowCase{"SixCharacterCodeAndLongShortName", "000123",
                      "tpprod = 'KIT', possui_lmc = 'N', desconto = 'N', perdesconto = 2.5, "
                      "descricao_resumida = 'Kit troca de óleo com filtro'"}),
    [](const auto& info) { return std::string(info.param.name); });

struct LookupCase {
    const char* name;
    const char* code;
    int idt;  // 0: no product
};

void PrintTo(const LookupCase& c, std::ostream* os) { *os << c.name; }

class ReadReferenciaTest : public ProdutoDaoTest,
                           public ::testing::WithParamInterface<LookupCase> {};

TEST_P(ReadReferenciaTest, FindsTheProductWhoseLocalCodeIsExactlyTheValue) {
    conn_.exec(
        "insert into produtos (idt, codpro, pro_ds_referencia, nompro) values "
        "(1, '12345', '012345', 'Gasolina comum'), (2, 'd''Agu', 'xd''Agu', 'Água'), "
        "(3, 'a TProduto.pro_ds_produto', null, 'Palavra'), "
        "(4, 'a PRODUTOS.NOMPRO', null, 'Traduzida')");
    const auto& c = GetParam();
    const auto p = TProdutoDao::ReadReferencia(c.code);
    EXPECT_EQ(p->pro_cd_produto, c.idt);
    EXPECT_EQ(p->pro_ds_referencia, c.idt == 0 ? std::string() : std::string(c.code));
    // Logged as translated, the value in quotes.
    std::string literal;
    for (const char* s = c.code; *s; ++s) literal += *s == '\'' ? "''" : std::string(1, *s);
    EXPECT_EQ(logged(" SELECT *  FROM PRODUTOS   WHERE PRODUTOS.CODPRO  =  '" + literal + "'")
                  .size(),
              1u)
        << (log_.empty() ? "" : log_.back());
}

INSTANTIATE_TEST_SUITE_P(
    Codes, ReadReferenciaTest,
    ::testing::Values(LookupCase{"Found", "12345", 1},
                      LookupCase{"CodeWithAQuote", "d'Agu", 2},
                      LookupCase{"ClassWordsAreNoSql", "a TProduto.pro_ds_produto", 3},
                      LookupCase{"Missing", "99999", 0},
                      LookupCase{"PrefixIsNoMatch", "1234", 0},
                      LookupCase{"QuoteThatWouldEndTheLiteral", "' or ''='", 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace talvery::model::test
