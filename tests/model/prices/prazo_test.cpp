// Payment terms: the payment-kind and weekend-flag assignment rules, the generic insert,
// update, delete and read of PRAZOS, and the lookup by local code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/prices/prazo.hpp"
#include "model/prices/prazo_dao.hpp"
#include "prices_database.hpp"

namespace talvery::model::test {
namespace {

// The members go in as raw JSON text, so the caller supplies the quotes and commas. OBJ is a
// single object here and there is no RET member; the term loads from that alone.
std::string packet(const std::string& members) { return R"({"OBJ":{)" + members + "}}"; }

// The value lands between the quotes unescaped, so a value holding a quote or a backslash would
// break the packet.
std::string tipoPacket(const std::string& value) {
    return packet(R"("pra_fl_tipo":")" + value + R"(")");
}

struct TipoCase {
    const char* name;
    std::vector<std::string> assigned;  // one packet each, in order, on the same term
    const char* stored;
};

class PraFlTipo : public ::testing::TestWithParam<TipoCase> {};

TEST_P(PraFlTipo, KeepsTheWordOfAKnownCodeOnly) {
    TPrazo p;
    // Every packet lands on the same object, which is how a refused value can be told from one
    // that clears the field: after "T" then "X" the field still holds TEF.
    for (const auto& value : GetParam().assigned) p.loadJSONString(tipoPacket(value));
    EXPECT_EQ(p.pra_fl_tipo, GetParam().stored);
}

// Only an exact one-letter upper-case code is translated, and E translates to itself. A lower-case
// letter, a doubled letter, the full word or an empty text leaves the field as it was, which on a
// fresh term is the empty text.
INSTANTIATE_TEST_SUITE_P(
    Cases, PraFlTipo,
    ::testing::Values(TipoCase{"D", {"D"}, "DINHEIRO"}, TipoCase{"N", {"N"}, "NOTAS"},
                      TipoCase{"C", {"C"}, "CHEQUE"}, TipoCase{"R", {"R"}, "CARTÃO"},
                      TipoCase{"T", {"T"}, "TEF"}, TipoCase{"F", {"F"}, "CARTA"},
                      TipoCase{"V", {"V"}, "VALE"}, TipoCase{"P", {"P"}, "PRE"},
                      TipoCase{"I", {"I"}, "DIVERSOS"}, TipoCase{"O", {"O"}, "CHQTROCO"},
                      TipoCase{"B", {"B"}, "TRANSF"}, TipoCase{"E", {"E"}, "E"},
                      TipoCase{"LowerCase", {"d"}, ""}, TipoCase{"AWord", {"DINHEIRO"}, ""},
                      TipoCase{"Empty", {""}, ""}, TipoCase{"TwoLetters", {"DD"}, ""},
                      TipoCase{"UnknownKeepsThePrevious", {"T", "X"}, "TEF"},
                      TipoCase{"LastKnownWins", {"T", "D"}, "DINHEIRO"}),
    [](const auto& info) { return std::string(info.param.name); });

class PrazoDaoTest : public PricesDatabaseTest {
  protected:
    // Sets just the identifier, the local code and a fixed name; all other properties keep the
    // entity's defaults, so a test changes only what it is about.
    static TPrazo termo(TPrazo::Integer idt, const std::string& codigo) {
        TPrazo p;
        p.pra_cd_prazo = idt;
        p.pra_ds_referencia = codigo;
        p.pra_ds_prazo = "A VISTA";
        return p;
    }
};

struct FimDeSemanaCase {
    const char* name;
    const char* members;
    // Expected both in the property after loading and in the column after the insert.
    const char* flag;
};

class WeekendFlag : public PrazoDaoTest, public ::testing::WithParamInterface<FimDeSemanaCase> {};

TEST_P(WeekendFlag, TheLastOfTheTwinsDecidesAndOnlyTheTextIsStored) {
    // The case's members follow the key in the order written, and that order matters: each of the
    // two flag members overwrites the text flag when it is reached. Text "N" followed by boolean
    // true gives "S", the reverse order gives "N".
    TPrazo p(packet(R"("pra_cd_prazo":7,"pra_ds_referencia":"007",)" +
                    std::string(GetParam().members)));
    EXPECT_EQ(p.pra_fl_venc_fim_de_semana, GetParam().flag);
    ASSERT_TRUE(TPrazoDao::incluir(p, false));

    EXPECT_EQ(valor("select pra_fl_venc_fim_de_semana from prazos where idt = 7"),
              GetParam().flag);
    const auto lido = TPrazoDao::Read(7);
    EXPECT_EQ(lido->pra_fl_venc_fim_de_semana, GetParam().flag);
    // The boolean has no column of its own and the text does not set it on a read, so it is false
    // even when the stored flag is "S". Code working on a term read back has to look at the text.
    EXPECT_FALSE(lido->pra_bl_venc_fim_de_semana);
}

// Only a JSON boolean true gives "S"; the quoted text "true" counts as false and gives "N".
INSTANTIATE_TEST_SUITE_P(
    Cases, WeekendFlag,
    ::testing::Values(
        FimDeSemanaCase{"BooleanTrue", R"("pra_bl_venc_fim_de_semana":true)", "S"},
        FimDeSemanaCase{"BooleanFalse", R"("pra_bl_venc_fim_de_semana":false)", "N"},
        FimDeSemanaCase{"BooleanAsTextIsFalse", R"("pra_bl_venc_fim_de_semana":"true")", "N"},
        FimDeSemanaCase{"TextAfterBoolean",
                        R"("pra_bl_venc_fim_de_semana":true,"pra_fl_venc_fim_de_semana":"N")",
                        "N"},
        FimDeSemanaCase{"BooleanAfterText",
                        R"("pra_fl_venc_fim_de_semana":"N","pra_bl_venc_fim_de_semana":true)",
                        "S"},
        FimDeSemanaCase{"TextAlone", R"("pra_fl_venc_fim_de_semana":"S")", "S"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrazoDaoTest, InsertWritesZerosAsZeroEmptyTextsAsNullAndTheCardWordIntact) {
    TPrazo p(packet(R"("pra_cd_prazo":11,"pra_ds_referencia":"011","pra_fl_tipo":"R",)"
                    R"("pra_bl_gerar_cashback":true)"));
    p.pra_vl_pr_max_troco = 12.5;
    // The false argument keeps zeros as zeros in the row instead of turning them into nulls, which
    // the first three columns checked below depend on.
    ASSERT_TRUE(TPrazoDao::incluir(p, false));

    // The "is null" expressions come back as the texts "t" and "f", like the boolean columns, so
    // one row of texts covers nulls, flags and numbers. The checks below go by column position, so
    // a change to this list must be followed there.
    const auto row = conn_.exec(
        "select pra_cd_qtd_parcelas, pradias, pra_cd_prazo_tabela_preco, nompra is null, "
        "tpprazo, pra_vl_pr_max_troco, pra_bl_gerar_cashback, pra_bl_venda_outro_prazo, "
        "pra_ds_md5 is null from prazos where idt = 11");
    ASSERT_EQ(row.rows(), 1);
    EXPECT_EQ(row.getText(0, 0), "0");
    EXPECT_EQ(row.getText(0, 1), "0");
    EXPECT_EQ(row.getText(0, 2), "0");
    EXPECT_EQ(row.getText(0, 3), "t");  // an empty name is null
    EXPECT_EQ(row.getText(0, 4), "CARTÃO");
    // The column keeps two decimals, so 12.5 comes back as 12.50.
    EXPECT_EQ(row.getText(0, 5), "12.50");
    EXPECT_EQ(row.getText(0, 6), "t");
    EXPECT_EQ(row.getText(0, 7), "f");  // every mapped property is written, default or not
    EXPECT_EQ(row.getText(0, 8), "t");
    EXPECT_EQ(logged("INSERT INTO PRAZOS").size(), 1u);

    // The stored word is not a code: a term read back has no kind.
    const auto lido = TPrazoDao::Read(11);
    EXPECT_EQ(lido->pra_cd_prazo, 11);
    EXPECT_EQ(lido->pra_ds_referencia, "011");
    EXPECT_EQ(lido->pra_fl_tipo, "");
    EXPECT_DOUBLE_EQ(lido->pra_vl_pr_max_troco, 12.5);
    EXPECT_TRUE(lido->pra_bl_gerar_cashback);
}

TEST_F(PrazoDaoTest, UpdateFollowsTheCloudsCodeAndDeleteTakesTheRowByIdentifier) {
    // Two rows are needed: the second shows that the update and the delete below touch only the
    // row of their identifier.
    ASSERT_TRUE(TPrazoDao::incluir(termo(1, "001"), false));
    ASSERT_TRUE(TPrazoDao::incluir(termo(2, "002"), false));

    // Same identifier, new local code. The update finds the row by idt, so the code itself can
    // change from 001 to 009 without leaving a second row.
    TPrazo novo = termo(1, "009");
    novo.pra_ds_prazo = "CARTAO 30 DIAS";
    novo.pra_cd_qtd_parcelas = 3;
    ASSERT_TRUE(TPrazoDao::alterar(novo, false));
    EXPECT_EQ(valor("select codpra || '|' || nompra || '|' || pra_cd_qtd_parcelas "
                    "from prazos where idt = 1"),
              "009|CARTAO 30 DIAS|3");
    EXPECT_EQ(valor("select codpra from prazos where idt = 2"), "002");

    ASSERT_TRUE(TPrazoDao::excluir(novo));
    EXPECT_EQ(count("prazos"), 1);
    // A missing row gives an empty term with identifier 0, not a null pointer, so callers test the
    // identifier.
    EXPECT_EQ(TPrazoDao::Read(1)->pra_cd_prazo, 0);
    // The identifier can also be passed as text; "2" finds the row with idt 2.
    EXPECT_EQ(TPrazoDao::Read("2")->pra_ds_referencia, "002");
}

TEST_F(PrazoDaoTest, TheIdentifierIsUnique) {
    ASSERT_TRUE(TPrazoDao::incluir(termo(5, "005"), false));
    // Only the code differs from the first term, so the clash can come from the identifier alone.
    // It surfaces as an exception, not as a false result.
    EXPECT_ANY_THROW(TPrazoDao::incluir(termo(5, "006"), false));
}

TEST_F(PrazoDaoTest, ReadReferenciaMatchesTheCodeLiterally) {
    ASSERT_TRUE(TPrazoDao::incluir(termo(21, "0'1"), false));
    ASSERT_TRUE(TPrazoDao::incluir(termo(22, "001"), false));

    EXPECT_EQ(TPrazoDao::readReferencia("0'1")->pra_cd_prazo, 21);
    EXPECT_EQ(TPrazoDao::readReferencia("001")->pra_cd_prazo, 22);
    // Pasted between quotes as it stands, this text would make the condition true for every row.
    // Matched as a literal it equals no stored code, so the result is the empty term.
    const auto ausente = TPrazoDao::readReferencia("' or ''='");
    EXPECT_EQ(ausente->pra_cd_prazo, 0);
    EXPECT_EQ(ausente->pra_ds_referencia, "");

    const auto lines = logged("PRAZOS.CODPRA");
    // One statement for each of the three lookups; the first is the one for 0'1, whose quote
    // appears doubled in the log.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find("from PRAZOS"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("'0''1'"), std::string::npos) << lines[0];
}

}  // namespace
}  // namespace talvery::model::test
