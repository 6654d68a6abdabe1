// What the writer makes of a null bound for a column that refuses it, by the column's type and
// default as the catalogue has them, and of texts a database's encoding cannot hold: through
// the single insert, the list insert and the update, each stored value read back.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dao_test_fixture.hpp"
#include "framework/persistence/generic_dao.hpp"
#include "platform/database/errors.hpp"

namespace talvery::testing {
namespace {

using persistence::TGenericDAO;

// TESTE_COLUNAS as the fixture's schema makes it.
constexpr const char* kColunas =
    "CREATE TABLE TESTE_COLUNAS (col_cd_codigo integer PRIMARY KEY, col_ds_varchar varchar(20),"
    " col_ds_text text, col_ds_char char(5), col_nr_small smallint, col_nr_int integer,"
    " col_nr_big bigint, col_bl_flag boolean, col_vl_double double precision, col_vl_real real,"
    " col_vl_numeric numeric(15,2), col_dt_data date, col_tm_hora time, col_ts_stamp timestamp,"
    " col_ts_stamptz timestamptz, col_vl_money money, col_ds_bytes bytea)";

class NullRulesTest : public DaoTest {
  protected:
    // TESTE_COLUNAS made again with `alter` applied to `column`, and a new session on it: a
    // session asks the catalogue on its first write of a table.
    void novaTabela(const std::string& column, const std::string& alter) {
        contexto_.reset();
        nova_.reset();
        conn_.exec("DROP TABLE TESTE_COLUNAS");
        conn_.exec(kColunas);
        if (!alter.empty()) conn_.exec("ALTER TABLE TESTE_COLUNAS ALTER " + column + " " + alter);
        nova_.emplace(params_);
        contexto_.emplace(*nova_, [this](std::string_view t) { logged.emplace_back(t); });
    }
    void TearDown() override {
        contexto_.reset();
        nova_.reset();
        DaoTest::TearDown();
    }

    // A row with its key alone: every text empty, every number 0, every date none.
    static std::unique_ptr<TTesteColunas> vazia(int codigo) {
        auto c = std::make_unique<TTesteColunas>();
        c->col_cd_codigo = codigo;
        return c;
    }

    // The column's stored values of rows 1..3, "NULL" for null.
    std::string armazenado(const std::string& column) {
        return scalar("SELECT string_agg(coalesce(" + column +
                      "::text, 'NULL'), ' ' ORDER BY col_cd_codigo) FROM TESTE_COLUNAS");
    }

    std::optional<db::Connection> nova_;
    std::optional<persistence::ScopedLocalContext> contexto_;
};

struct NullCase {
    const char* column;
    const char* alter;     // on the column before the writes; "" leaves it nullable
    const char* read;      // the column as it is read back (a cast where its text varies)
    const char* expected;  // the stored value of each of the three rows
};

// Row 1 by the single insert, rows 2 and 3 by one list insert, row 3 then updated: all with
// zeros written as null, so that every empty value, number or date is bound as null.
TEST_F(NullRulesTest, ANullForAColumnThatRefusesItIsItsDefaultElseItsTypesNeutralValue) {
    const NullCase cases[] = {
        // Nullable: null stays null, default or not.
        {"col_ds_varchar", "", "col_ds_varchar", "NULL NULL NULL"},
        {"col_nr_int", "SET DEFAULT 7", "col_nr_int", "NULL NULL NULL"},
        // NOT NULL with a default: the default, whatever its type.
        {"col_ds_varchar", "SET NOT NULL, ALTER col_ds_varchar SET DEFAULT 'S'", "col_ds_varchar",
         "S S S"},
        {"col_ds_char", "SET NOT NULL, ALTER col_ds_char SET DEFAULT 'N'", "col_ds_char", "N N N"},
        {"col_nr_int", "SET NOT NULL, ALTER col_nr_int SET DEFAULT 7", "col_nr_int", "7 7 7"},
        {"col_nr_big", "SET NOT NULL, ALTER col_nr_big SET DEFAULT 9000000000", "col_nr_big",
         "9000000000 9000000000 9000000000"},
        {"col_vl_numeric", "SET NOT NULL, ALTER col_vl_numeric SET DEFAULT 1.5", "col_vl_numeric",
         "1.50 1.50 1.50"},
        {"col_vl_double", "SET NOT NULL, ALTER col_vl_double SET DEFAULT 2", "col_vl_double",
         "2 2 2"},
        {"col_dt_data", "SET NOT NULL, ALTER col_dt_data SET DEFAULT '2000-01-02'", "col_dt_data",
         "2000-01-02 2000-01-02 2000-01-02"},
        {"col_dt_data", "SET NOT NULL, ALTER col_dt_data SET DEFAULT current_date",
         "(col_dt_data = current_date)", "true true true"},
        {"col_ds_bytes", "SET NOT NULL, ALTER col_ds_bytes SET DEFAULT '\\x01'", "col_ds_bytes",
         "\\x01 \\x01 \\x01"},
        // A value that is no null keeps it: false and midnight are values.
        {"col_bl_flag", "SET NOT NULL, ALTER col_bl_flag SET DEFAULT true", "col_bl_flag",
         "false false false"},
        // NOT NULL without a default: the type's neutral value.
        {"col_ds_varchar", "SET NOT NULL", "col_ds_varchar", "  "},
        {"col_ds_text", "SET NOT NULL", "'[' || col_ds_text || ']'", "[] [] []"},
        {"col_ds_char", "SET NOT NULL", "'[' || col_ds_char || ']'", "[] [] []"},
        {"col_nr_small", "SET NOT NULL", "col_nr_small", "0 0 0"},
        {"col_nr_int", "SET NOT NULL", "col_nr_int", "0 0 0"},
        {"col_nr_big", "SET NOT NULL", "col_nr_big", "0 0 0"},
        {"col_vl_double", "SET NOT NULL", "col_vl_double", "0 0 0"},
        {"col_vl_real", "SET NOT NULL", "col_vl_real", "0 0 0"},
        {"col_vl_numeric", "SET NOT NULL", "col_vl_numeric", "0.00 0.00 0.00"},
        {"col_vl_money", "SET NOT NULL", "col_vl_money::numeric", "0.00 0.00 0.00"},
        {"col_bl_flag", "SET NOT NULL", "col_bl_flag", "false false false"},
        {"col_dt_data", "SET NOT NULL", "col_dt_data", "1899-12-30 1899-12-30 1899-12-30"},
        {"col_tm_hora", "SET NOT NULL", "col_tm_hora", "00:00:00 00:00:00 00:00:00"},
        {"col_ts_stamp", "SET NOT NULL", "col_ts_stamp",
         "1899-12-30 00:00:00 1899-12-30 00:00:00 1899-12-30 00:00:00"},
        {"col_ds_bytes", "SET NOT NULL", "col_ds_bytes", "\\x \\x \\x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.column) + " " + c.alter);
        novaTabela(c.column, c.alter);
        ASSERT_TRUE(TGenericDAO<TTesteColunas>::incluir(*vazia(1), true));
        TGenericDAO<TTesteColunas>::List lista;
        lista.push_back(vazia(2));
        lista.push_back(vazia(3));
        ASSERT_TRUE(TGenericDAO<TTesteColunas>::incluir(lista, true));
        ASSERT_TRUE(TGenericDAO<TTesteColunas>::alterar(*vazia(3), true));
        EXPECT_EQ(armazenado(c.read), c.expected);
    }
}

TEST_F(NullRulesTest, AnUpdateOfANullPutsTheDefaultBackOverAnEarlierValue) {
    novaTabela("col_ds_varchar", "SET NOT NULL, ALTER col_ds_varchar SET DEFAULT 'S'");
    auto linha = vazia(1);
    linha->col_ds_varchar = "X";
    ASSERT_TRUE(TGenericDAO<TTesteColunas>::incluir(*linha));
    EXPECT_EQ(armazenado("col_ds_varchar"), "X");
    ASSERT_TRUE(TGenericDAO<TTesteColunas>::alterar(*vazia(1)));
    EXPECT_EQ(armazenado("col_ds_varchar"), "S");
}

TEST_F(NullRulesTest, TheLogShowsWhereTheDefaultIsTaken) {
    novaTabela("col_nr_int", "SET NOT NULL, ALTER col_nr_int SET DEFAULT 7");
    logged.clear();
    ASSERT_TRUE(TGenericDAO<TTesteColunas>::incluir(*vazia(1), true));
    ASSERT_FALSE(logged.empty());
    EXPECT_NE(logged.front().find("( 1,null,null,null, null,default, null,false,"),
              std::string::npos)
        << logged.front();
}

struct MemberCase {
    const char* column;
    const char* alter;     // on the column before the writes; "" leaves it nullable
    const char* member;    // the member's JSON text in each packet, nullptr for absent
    const char* read;      // the column as it is read back
    const char* other;     // what row 3 holds before its update, as SQL
    const char* expected;  // the stored value of each of the three rows
};

// Rows loaded from packets: row 1 by the single insert, rows 2 and 3 by one list insert, row 3
// then set to another value and updated from its packet. A member absent, null or empty leaves
// a number, a flag, a date or a text without a value, and a NOT NULL column's default applies,
// on the update too: the update writes the record as the cloud now has it, every column, as it
// does for a null text. A value the packet sent (false, 0) is written as it is.
TEST_F(NullRulesTest, AMemberThePacketLeftWithoutAValueTakesTheColumnsDefault) {
    const MemberCase cases[] = {
        {"col_bl_flag", "SET NOT NULL, ALTER col_bl_flag SET DEFAULT true", nullptr,
         "col_bl_flag", "false", "true true true"},
        {"col_bl_flag", "SET NOT NULL, ALTER col_bl_flag SET DEFAULT true", "null", "col_bl_flag",
         "false", "true true true"},
        {"col_bl_flag", "SET NOT NULL, ALTER col_bl_flag SET DEFAULT true", "\"\"",
         "col_bl_flag", "false", "true true true"},
        {"col_bl_flag", "SET NOT NULL, ALTER col_bl_flag SET DEFAULT true", "false",
         "col_bl_flag", "true", "false false false"},
        {"col_bl_flag", "SET NOT NULL", nullptr, "col_bl_flag", "true", "false false false"},
        // A nullable column keeps what the writer writes for the initial value.
        {"col_bl_flag", "SET DEFAULT true", nullptr, "col_bl_flag", "true", "false false false"},
        {"col_nr_small", "SET NOT NULL, ALTER col_nr_small SET DEFAULT 3", nullptr,
         "col_nr_small", "1", "3 3 3"},
        {"col_nr_small", "SET NOT NULL, ALTER col_nr_small SET DEFAULT 3", "0", "col_nr_small",
         "1", "0 0 0"},
        {"col_nr_int", "SET NOT NULL, ALTER col_nr_int SET DEFAULT 9600", nullptr, "col_nr_int",
         "1", "9600 9600 9600"},
        {"col_nr_int", "SET NOT NULL, ALTER col_nr_int SET DEFAULT 9600", "null", "col_nr_int",
         "1", "9600 9600 9600"},
        {"col_nr_int", "SET NOT NULL, ALTER col_nr_int SET DEFAULT 9600", "\"\"", "col_nr_int",
         "1", "9600 9600 9600"},
        {"col_nr_int", "SET NOT NULL, ALTER col_nr_int SET DEFAULT 9600", "0", "col_nr_int", "1",
         "0 0 0"},
        {"col_nr_int", "SET NOT NULL", nullptr, "col_nr_int", "1", "0 0 0"},
        {"col_nr_int", "SET DEFAULT 9600", nullptr, "col_nr_int", "1", "0 0 0"},
        {"col_nr_big", "SET NOT NULL, ALTER col_nr_big SET DEFAULT 9000000000", nullptr,
         "col_nr_big", "1", "9000000000 9000000000 9000000000"},
        {"col_vl_double", "SET NOT NULL, ALTER col_vl_double SET DEFAULT 2.5", "null",
         "col_vl_double", "1", "2.5 2.5 2.5"},
        {"col_vl_real", "SET NOT NULL, ALTER col_vl_real SET DEFAULT 1.5", nullptr,
         "col_vl_real", "1", "1.5 1.5 1.5"},
        {"col_vl_numeric", "SET NOT NULL, ALTER col_vl_numeric SET DEFAULT 1.5", "\"\"",
         "col_vl_numeric", "1", "1.50 1.50 1.50"},
        {"col_vl_numeric", "SET NOT NULL, ALTER col_vl_numeric SET DEFAULT 1.5", "0",
         "col_vl_numeric", "1", "0.00 0.00 0.00"},
        {"col_vl_numeric", "SET NOT NULL", nullptr, "col_vl_numeric", "1", "0.00 0.00 0.00"},
        {"col_vl_money", "SET NOT NULL, ALTER col_vl_money SET DEFAULT 3", nullptr,
         "col_vl_money::numeric", "1", "3.00 3.00 3.00"},
        {"col_ds_varchar", "SET NOT NULL, ALTER col_ds_varchar SET DEFAULT 'S'", nullptr,
         "col_ds_varchar", "'X'", "S S S"},
        {"col_ds_varchar", "SET NOT NULL, ALTER col_ds_varchar SET DEFAULT 'S'", "null",
         "col_ds_varchar", "'X'", "S S S"},
        {"col_ds_varchar", "SET NOT NULL", "\"\"", "'[' || col_ds_varchar || ']'", "'X'",
         "[] [] []"},
        {"col_ds_varchar", "", nullptr, "col_ds_varchar", "'X'", "NULL NULL NULL"},
        {"col_ds_text", "SET NOT NULL, ALTER col_ds_text SET DEFAULT 'T'", "\"\"", "col_ds_text",
         "'X'", "T T T"},
        {"col_ds_char", "SET NOT NULL, ALTER col_ds_char SET DEFAULT 'N'", nullptr,
         "col_ds_char", "'X'", "N N N"},
        {"col_ds_char", "SET NOT NULL, ALTER col_ds_char SET DEFAULT 'N'", "\"S\"",
         "col_ds_char", "'X'", "S S S"},
        {"col_dt_data", "SET NOT NULL, ALTER col_dt_data SET DEFAULT '2000-01-02'", nullptr,
         "col_dt_data", "'2010-01-01'", "2000-01-02 2000-01-02 2000-01-02"},
        {"col_dt_data", "SET NOT NULL, ALTER col_dt_data SET DEFAULT '2000-01-02'", "\"\"",
         "col_dt_data", "'2010-01-01'", "2000-01-02 2000-01-02 2000-01-02"},
        {"col_dt_data", "SET NOT NULL, ALTER col_dt_data SET DEFAULT '2000-01-02'",
         "\"2021-03-04\"", "col_dt_data", "'2010-01-01'", "2021-03-04 2021-03-04 2021-03-04"},
        {"col_dt_data", "SET NOT NULL", "null", "col_dt_data", "'2010-01-01'",
         "1899-12-30 1899-12-30 1899-12-30"},
        {"col_dt_data", "", nullptr, "col_dt_data", "'2010-01-01'", "NULL NULL NULL"},
        {"col_tm_hora", "SET NOT NULL, ALTER col_tm_hora SET DEFAULT '12:00'", nullptr,
         "col_tm_hora", "'01:00'", "12:00:00 12:00:00 12:00:00"},
        {"col_tm_hora", "SET NOT NULL, ALTER col_tm_hora SET DEFAULT '12:00'", "null",
         "col_tm_hora", "'01:00'", "12:00:00 12:00:00 12:00:00"},
        {"col_tm_hora", "SET NOT NULL", nullptr, "col_tm_hora", "'01:00'",
         "00:00:00 00:00:00 00:00:00"},
        {"col_ts_stamp", "SET NOT NULL, ALTER col_ts_stamp SET DEFAULT '2001-02-03 04:05:06'",
         "\"\"", "col_ts_stamp", "'2010-01-01'",
         "2001-02-03 04:05:06 2001-02-03 04:05:06 2001-02-03 04:05:06"},
        {"col_ts_stamp", "SET NOT NULL", nullptr, "col_ts_stamp", "'2010-01-01'",
         "1899-12-30 00:00:00 1899-12-30 00:00:00 1899-12-30 00:00:00"},
        {"col_ts_stamptz", "SET NOT NULL, ALTER col_ts_stamptz SET DEFAULT now()", nullptr,
         "(col_ts_stamptz > '2020-01-01')", "'2010-01-01'", "true true true"},
        {"col_ds_bytes", "SET NOT NULL, ALTER col_ds_bytes SET DEFAULT '\\x01'", nullptr,
         "col_ds_bytes", "'\\x02'", "\\x01 \\x01 \\x01"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.column) + " " + c.alter + " " + (c.member ? c.member : "-"));
        novaTabela(c.column, c.alter);
        const auto pacote = [&](int codigo) {
            std::string membros = "\"col_cd_codigo\":" + std::to_string(codigo);
            if (c.member) membros += std::string(",\"") + c.column + "\":" + c.member;
            return "{\"OBJ\":{" + membros + "}}";
        };
        const auto linha = [&](int codigo) {
            return TTesteColunas(std::string_view(pacote(codigo)));
        };
        ASSERT_TRUE(TGenericDAO<TTesteColunas>::incluir(linha(1)));
        TGenericDAO<TTesteColunas>::List lista;
        lista.push_back(std::make_unique<TTesteColunas>(std::string_view(pacote(2))));
        lista.push_back(std::make_unique<TTesteColunas>(std::string_view(pacote(3))));
        ASSERT_TRUE(TGenericDAO<TTesteColunas>::incluir(lista));
        conn_.exec("UPDATE TESTE_COLUNAS SET " + std::string(c.column) + " = " + c.other +
                   " WHERE col_cd_codigo = 3");
        ASSERT_TRUE(TGenericDAO<TTesteColunas>::alterar(linha(3)));
        EXPECT_EQ(armazenado(c.read), c.expected);
    }
}

struct RepeatCase {
    const char* name;
    const char* column;    // the unique index's column besides col_nr_int
    const char* setup;     // the columns' defaults
    const char* members;   // per element, the packet's members after the key, "|" between
    const char* expected;  // the stored rows, "col_cd_codigo:col_nr_int:column"
};

// A list insert leaves out an element equal to an earlier one on a unique index, comparing
// each by the value it will be stored with: a column that takes a constant default holds it,
// and one default evaluated once per statement (now()) equals itself; a default evaluated per
// row (nextval) makes no two elements equal. Without this the second refuses the statement.
TEST_F(NullRulesTest, AListedTwiceCheckComparesElementsByTheValueEachIsStoredWith) {
    constexpr const char* kFlag =
        "ALTER col_bl_flag SET NOT NULL, ALTER col_bl_flag SET DEFAULT true";
    const RepeatCase cases[] = {
        {"BothTakeTheDefault", "col_bl_flag", kFlag, R"("col_nr_int":5|"col_nr_int":5)",
         "1:5:true"},
        {"OneNamesTheDefault", "col_bl_flag", kFlag,
         R"("col_nr_int":5|"col_nr_int":5,"col_bl_flag":true)", "1:5:true"},
        {"OneNamesAnotherValue", "col_bl_flag", kFlag,
         R"("col_nr_int":5,"col_bl_flag":false|"col_nr_int":5)", "1:5:false 2:5:true"},
        {"ANumbersDefault", "col_vl_numeric",
         "ALTER col_vl_numeric SET NOT NULL, ALTER col_vl_numeric SET DEFAULT 2.50",
         R"("col_nr_int":5|"col_nr_int":5,"col_vl_numeric":2.5)", "1:5:2.50"},
        {"ATextsDefault", "col_ds_char",
         "ALTER col_ds_char SET NOT NULL, ALTER col_ds_char SET DEFAULT 'N'",
         R"("col_nr_int":5,"col_ds_char":"N"|"col_nr_int":5,"col_ds_char":"")", "1:5:N"},
        {"AStableDefault", "col_ts_stamp",
         "ALTER col_ts_stamp SET NOT NULL, ALTER col_ts_stamp SET DEFAULT now()",
         R"("col_nr_int":5|"col_nr_int":5)", "1:5:stamped"},
        {"APerRowDefault", "col_nr_big",
         "ALTER col_nr_big SET NOT NULL, ALTER col_nr_big SET DEFAULT nextval('teste_seq')",
         R"("col_nr_int":5|"col_nr_int":5)", "1:5:1 2:5:2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        contexto_.reset();
        nova_.reset();
        conn_.exec("DROP TABLE TESTE_COLUNAS");
        conn_.exec("DROP SEQUENCE IF EXISTS teste_seq");
        conn_.exec("CREATE SEQUENCE teste_seq");
        conn_.exec(kColunas);
        conn_.exec(std::string("ALTER TABLE TESTE_COLUNAS ") + c.setup);
        conn_.exec(std::string("CREATE UNIQUE INDEX teste_colunas_idx ON TESTE_COLUNAS "
                               "(col_nr_int, ") +
                   c.column + ")");
        nova_.emplace(params_);
        contexto_.emplace(*nova_, [this](std::string_view t) { logged.emplace_back(t); });
        TGenericDAO<TTesteColunas>::List lista;
        std::string_view rest = c.members;
        for (int codigo = 1; !rest.empty(); ++codigo) {
            const std::size_t bar = rest.find('|');
            const std::string membros(rest.substr(0, bar));
            rest = bar == std::string_view::npos ? std::string_view() : rest.substr(bar + 1);
            const std::string pacote =
                "{\"OBJ\":{\"col_cd_codigo\":" + std::to_string(codigo) + "," + membros + "}}";
            lista.push_back(std::make_unique<TTesteColunas>(std::string_view(pacote)));
        }
        ASSERT_TRUE(TGenericDAO<TTesteColunas>::incluir(lista));
        const std::string value = std::string(c.column) == "col_ts_stamp"
                                      ? "case when col_ts_stamp > '2020-01-01' then 'stamped' end"
                                      : std::string(c.column) + "::text";
        EXPECT_EQ(scalar("SELECT string_agg(col_cd_codigo || ':' || col_nr_int || ':' || " +
                         value + ", ' ' ORDER BY col_cd_codigo) FROM TESTE_COLUNAS"),
                  c.expected);
    }
}

// A value that is there goes to the column as before, its length checked by the column.
TEST_F(NullRulesTest, AValueForADefaultedColumnIsAssignedAsBefore) {
    novaTabela("col_ds_char", "SET NOT NULL, ALTER col_ds_char SET DEFAULT 'N'");
    auto linha = vazia(1);
    linha->col_ds_char = "ABCDE";
    ASSERT_TRUE(TGenericDAO<TTesteColunas>::incluir(*linha));
    EXPECT_EQ(armazenado("col_ds_char"), "ABCDE");
    linha->col_ds_char = "ABCDEF";
    try {
        TGenericDAO<TTesteColunas>::alterar(*linha);
        FAIL() << "a text too long was written";
    } catch (const db::DatabaseError& e) {
        EXPECT_EQ(e.sqlState(), "22001");
    }
}

// A type without a neutral value: the null goes as it is and the server refuses the row (the
// record is then left out by the download's own frame).
TEST_F(NullRulesTest, ATypeWithoutANeutralValueIsRefusedByTheServer) {
    conn_.exec("ALTER TABLE TESTE_VALORES ALTER val_ds_uuid SET NOT NULL");
    TTesteValores v;
    v.val_cd_codigo = 1;
    try {
        TGenericDAO<TTesteValores>::incluir(v);
        FAIL() << "the row was written";
    } catch (const db::DatabaseError& e) {
        EXPECT_EQ(e.sqlState(), "23502");
    }
}

struct EncodingCase {
    const char* name;
    const char* written;
    const char* stored;
    int lines;  // log lines of characters stored as "?", per row
};

// A database created in a single-byte encoding, as the older sites' were.
class EncodingTest : public DaoTest {
  protected:
    void storesWithQuestionMarks(const std::vector<EncodingCase>& cases) {
        int codigo = 0;
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            logged.clear();
            ++codigo;
            // One row by the single insert, one by the list insert, the first updated.
            ASSERT_TRUE(
                TGenericDAO<model::TCidade>::incluir(*cidade(codigo * 10, c.written, "SP")));
            TGenericDAO<model::TCidade>::List lista;
            lista.push_back(cidade(codigo * 10 + 1, c.written, "SP"));
            ASSERT_TRUE(TGenericDAO<model::TCidade>::incluir(lista));
            ASSERT_TRUE(
                TGenericDAO<model::TCidade>::alterar(*cidade(codigo * 10, c.written, "RJ")));
            for (const int k : {codigo * 10, codigo * 10 + 1}) {
                EXPECT_EQ(scalar("SELECT NOME FROM CIDADES WHERE CODIGO = " + std::to_string(k)),
                          c.stored);
            }
            EXPECT_EQ(static_cast<int>(linhasDeTroca().size()), c.lines * 3);
        }
    }
    std::vector<std::string> linhasDeTroca() const {
        std::vector<std::string> lines;
        for (const auto& l : logged) {
            if (l.starts_with("Caracteres sem equivalente na codificação")) lines.push_back(l);
        }
        return lines;
    }
};

// The test's database in the server encoding `Encoding`.
template <const char* Encoding>
class InEncoding : public EncodingTest {
  protected:
    void SetUp() override {
        encoding_ = Encoding;
        EncodingTest::SetUp();
    }
};
constexpr char kWin1252[] = "WIN1252";
constexpr char kLatin1[] = "LATIN1";
constexpr char kKoi8r[] = "KOI8R";
using Win1252Test = InEncoding<kWin1252>;
using Latin1Test = InEncoding<kLatin1>;
using Koi8Test = InEncoding<kKoi8r>;

TEST_F(Win1252Test, EachCharacterTheEncodingLacksIsStoredAsAQuestionMarkAndLoggedPerRow) {
    storesWithQuestionMarks({
        {"only what it holds", "São João € “aspas” – ½", "São João € “aspas” – ½", 0},
        {"an emoji", "Cliente VIP 😀 atenção", "Cliente VIP ? atenção", 1},
        {"several, of several scripts", "Ωmega ✓ 中文 Łódź", "?mega ? ?? ?ód?", 1},
    });
    ASSERT_FALSE(linhasDeTroca().empty());
    EXPECT_EQ(linhasDeTroca().front(),
              "Caracteres sem equivalente na codificação WIN1252 do banco gravados como "
              "\"?\" (6). Tabela: CIDADES chave: 30");
}

TEST_F(Latin1Test, AnotherSingleByteEncodingFollowsItsOwnCharacters) {
    // LATIN1 lacks the euro sign and the curly quotes WIN1252 holds.
    storesWithQuestionMarks({
        {"only what it holds", "São João ½ ÿ", "São João ½ ÿ", 0},
        {"what only WIN1252 holds", "€ “x”", "? ?x?", 1},
    });
}

TEST_F(Koi8Test, ACyrillicEncodingKeepsCyrillicAndLosesTheRest) {
    storesWithQuestionMarks({{"Cyrillic and Latin accents", "Привет é", "Привет ?", 1}});
}

class Utf8Test : public DaoTest {};

TEST_F(Utf8Test, AUtf8DatabaseStoresEveryCharacterAndSaysNothing) {
    EXPECT_EQ(conn_.charset(), nullptr);
    ASSERT_TRUE(TGenericDAO<model::TCidade>::incluir(*cidade(1, "VIP 😀 中文", "SP")));
    EXPECT_EQ(scalar("SELECT NOME FROM CIDADES"), "VIP 😀 中文");
    for (const auto& l : logged) EXPECT_FALSE(l.starts_with("Caracteres sem equivalente")) << l;
}

// A NUL (the JSON reader decodes \u0000 into one) is stored by no database: it is dropped on a
// UTF-8 database as on any other, the rest of the text stored, and the row says so once.
TEST_F(Utf8Test, ANulIsDroppedTheRestStoredAndEachRowSaysSo) {
    const std::string nome("VIP\0 ou\0tro", 11);
    ASSERT_TRUE(TGenericDAO<model::TCidade>::incluir(*cidade(1, nome, "SP")));
    TGenericDAO<model::TCidade>::List lista;
    lista.push_back(cidade(2, nome, "SP"));
    ASSERT_TRUE(TGenericDAO<model::TCidade>::incluir(lista));
    ASSERT_TRUE(TGenericDAO<model::TCidade>::alterar(*cidade(1, nome, "RJ")));
    EXPECT_EQ(scalar("SELECT string_agg(NOME, '|' ORDER BY CODIGO) FROM CIDADES"),
              "VIP outro|VIP outro");
    std::vector<std::string> linhas;
    for (const auto& l : logged) {
        if (l.find("NUL") != std::string::npos && !l.starts_with("INSERT") &&
            !l.starts_with("UPDATE")) {
            linhas.push_back(l);
        }
    }
    ASSERT_EQ(linhas.size(), 3u);
    EXPECT_EQ(linhas.front(),
              "Caracteres nulos (NUL) retirados do texto, que o banco não grava (2). Tabela: "
              "CIDADES chave: 1");
}

// A statement the writer did not build drops its NULs too, and the session counts them for a
// frame that says so per record.
TEST_F(Utf8Test, EveryStatementOfTheConnectionDropsItsNulsAndCountsThem) {
    const db::Fitted antes = conn_.charactersFitted();
    conn_.exec("INSERT INTO CIDADES (CODIGO, NOME) VALUES (1, $1)", {std::string("a\0b", 3)});
    conn_.execPrepared("INSERT INTO CIDADES (CODIGO, NOME) VALUES ($1, $2)",
                       {std::string("2"), std::string("c\0\0d", 4)});
    EXPECT_EQ(scalar("SELECT string_agg(NOME, '|' ORDER BY CODIGO) FROM CIDADES"), "ab|cd");
    const db::Fitted feito = conn_.charactersFitted() - antes;
    EXPECT_EQ(feito.dropped, 3u);
    EXPECT_EQ(feito.replaced, 0u);
}

// On a database that lacks characters too, the row's one line says both.
TEST_F(Win1252Test, ANulAndACharacterTheEncodingLacksMakeOneLine) {
    ASSERT_TRUE(
        TGenericDAO<model::TCidade>::incluir(*cidade(1, std::string("Ω\0mega 😀", 12), "SP")));
    EXPECT_EQ(scalar("SELECT NOME FROM CIDADES"), "?mega ?");
    ASSERT_EQ(linhasDeTroca().size(), 1u);
    EXPECT_EQ(linhasDeTroca().front(),
              "Caracteres sem equivalente na codificação WIN1252 do banco gravados como \"?\" "
              "(2); caracteres nulos (NUL) retirados do texto, que o banco não grava (1). "
              "Tabela: CIDADES chave: 1");
}

// A statement the writer did not build (a query with the text bound, or written in it) goes
// with the same characters as "?", rather than refused by the server.
TEST_F(Win1252Test, EveryStatementOfTheConnectionFitsItsTexts) {
    conn_.exec("INSERT INTO CIDADES (CODIGO, NOME) VALUES (1, $1)", {std::string("a 😀 b")});
    conn_.exec("INSERT INTO CIDADES (CODIGO, NOME) VALUES (2, 'c ✓ d')");
    conn_.execPrepared("INSERT INTO CIDADES (CODIGO, NOME) VALUES ($1, $2)",
                       {std::string("3"), std::string("e Ω")});
    EXPECT_EQ(scalar("SELECT string_agg(NOME, '|' ORDER BY CODIGO) FROM CIDADES"),
              "a ? b|c ? d|e ?");
}

}  // namespace
}  // namespace talvery::testing
