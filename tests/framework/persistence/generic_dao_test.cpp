// The generic data access's own statements: what each one logs, what it does to the table,
// the literal and null rules, generated keys, reading rows back and credential masking.
#include "framework/persistence/generic_dao.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "all_types_entity.hpp"
#include "dao_test_fixture.hpp"
#include "core/datetime.hpp"
#include "framework/persistence/sql_literal.hpp"
#include "model/company/cidade.hpp"
#include "platform/database/errors.hpp"

namespace talvery::testing {
namespace {

using model::TCidade;
using persistence::TGenericDAO;

// A named handle on the data access of one mapped class. Its operations are called as statics, so
// the tests build only cities and lists of cities. What a call did is then judged from three
// sides: its return value, the text left in logged, and the table as read back through scalar or
// count. Statements the tests run themselves through conn_.exec do not enter logged, so rows can
// be prepared without disturbing the log checks.
class TCidadeDao : public TGenericDAO<TCidade> {};

// Builds a list of cities from bare codes, with names derived from the code: 5 gives "Cidade 5" in
// SP. The list owns its cities. The prepared-query test relies on that derived name when it reads
// city 5 back.
TCidadeDao::List cidades(std::initializer_list<int> codigos) {
    TCidadeDao::List list;
    for (int c : codigos) list.push_back(cidade(c, "Cidade " + std::to_string(c), "SP"));
    return list;
}

class GenericDaoTest : public DaoTest {
  protected:
    // Puts the whole table into one comparable string, sorted by code so that the physical order
    // of the rows does not matter. The inner coalesce is needed because joining a NULL with ||
    // gives NULL, and string_agg would then drop the row. The outer one turns the NULL that
    // string_agg gives for an empty table into an empty string.
    std::string cidadesNaTabela() {
        return scalar(
            "SELECT coalesce(string_agg(CODIGO || ':' || NOME || ':' || UF || ':' || "
            "coalesce(ESTADO, 'NULL'), ' ' ORDER BY CODIGO), '') FROM CIDADES");
    }
};

// One operation with its three expected outcomes. A false result goes with an unchanged table: the
// statement ran and was logged, but its key matched no row.
struct CidadeCase {
    const char* name;
    std::function<bool()> operation;
    const char* logged;      // the one statement the operation logs
    bool result;             // what it returns
    const char* tableAfter;  // CIDADES after it, from 7:Centro:SP:NULL and 8:Norte:SP:NULL
};

// The expected texts are compared character by character, so their odd blanks count. A single
// insert has blanks inside its parentheses and one after them; a list insert has two blanks before
// its first row and none at the end.
TEST_F(GenericDaoTest, EachCidadeStatementIsLoggedInItsLiteralFormAndDoesItsWork) {
    const CidadeCase cases[] = {
        {"insert one", [] { return TCidadeDao::incluir(*cidade(9, "Sul", "RS")); },
         "INSERT INTO CIDADES ( CODIGO,NOME,UF,ESTADO ) VALUES ( 9,'Sul','RS',null ) ", true,
         "7:Centro:SP:NULL 8:Norte:SP:NULL 9:Sul:RS:NULL"},
        {"insert a list",
         [] {
             TCidadeDao::List list;
             list.push_back(cidade(9, "Sul", "RS"));
             list.push_back(cidade(10, "Leste", "MG", "Minas Gerais"));
             return TCidadeDao::incluir(list);
         },
         "INSERT INTO CIDADES ( CODIGO,NOME,UF,ESTADO ) VALUES  (9,'Sul','RS',null),"
         "(10,'Leste','MG','Minas Gerais')",
         true, "7:Centro:SP:NULL 8:Norte:SP:NULL 9:Sul:RS:NULL 10:Leste:MG:Minas Gerais"},
        {"update", [] { return TCidadeDao::alterar(*cidade(7, "Centro Novo", "PR")); },
         "UPDATE CIDADES SET  NOME = 'Centro Novo',UF = 'PR',ESTADO = null WHERE CODIGO = 7", true,
         "7:Centro Novo:PR:NULL 8:Norte:SP:NULL"},
        {"update of a missing row", [] { return TCidadeDao::alterar(*cidade(99, "X", "SP")); },
         "UPDATE CIDADES SET  NOME = 'X',UF = 'SP',ESTADO = null WHERE CODIGO = 99", false,
         "7:Centro:SP:NULL 8:Norte:SP:NULL"},
        {"delete one", [] { return TCidadeDao::excluir(*cidade(7, "", "")); },
         "DELETE  FROM CIDADES WHERE CODIGO = 7", true, "8:Norte:SP:NULL"},
        {"delete of a missing row", [] { return TCidadeDao::excluir(*cidade(99, "", "")); },
         "DELETE  FROM CIDADES WHERE CODIGO = 99", false, "7:Centro:SP:NULL 8:Norte:SP:NULL"},
        {"delete a list",
         [] {
             // These objects are named "Cidade 7" and "Cidade 8" while the stored rows are Centro
             // and Norte. The rows go all the same, since a delete looks at the key alone.
             return TCidadeDao::excluir(cidades({7, 8}));
         },
         "DELETE  FROM CIDADES WHERE CODIGO in (7,8)", true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the same two rows, so the cases do not depend on their order in
        // the table above.
        conn_.exec("DELETE FROM CIDADES");
        conn_.exec(
            "INSERT INTO CIDADES VALUES (7, 'Centro', 'SP', NULL), (8, 'Norte', 'SP', NULL)");
        // Drops the statement logged by the previous case; without this the size check below would
        // fail from the second case on.
        logged.clear();
        EXPECT_EQ(c.operation(), c.result);
        // Must stop the test on failure, because the next line indexes the first entry.
        ASSERT_EQ(logged.size(), 1u);
        EXPECT_EQ(logged[0], c.logged);
        EXPECT_EQ(cidadesNaTabela(), c.tableAfter);
    }
}

// The order of calls matters: the single delete frees key 7 before the list insert uses it again,
// and the list delete leaves the table empty for the count that follows.
TEST_F(GenericDaoTest, TheDocumentedCidadeExamplesAreLoggedWordForWord) {
    ASSERT_TRUE(TCidadeDao::incluir(*cidade(7, "Centro", "SP")));
    ASSERT_TRUE(TCidadeDao::alterar(*cidade(7, "Centro", "SP")));
    ASSERT_TRUE(TCidadeDao::excluir(*cidade(7, "Centro", "SP")));
    TCidadeDao::List list;
    list.push_back(cidade(7, "Centro", "SP"));
    list.push_back(cidade(8, "Norte", "SP"));
    ASSERT_TRUE(TCidadeDao::incluir(list));
    ASSERT_TRUE(TCidadeDao::excluir(list));
    const std::vector<std::string> expected = {
        "INSERT INTO CIDADES ( CODIGO,NOME,UF,ESTADO ) VALUES ( 7,'Centro','SP',null ) ",
        "UPDATE CIDADES SET  NOME = 'Centro',UF = 'SP',ESTADO = null WHERE CODIGO = 7",
        "DELETE  FROM CIDADES WHERE CODIGO = 7",
        "INSERT INTO CIDADES ( CODIGO,NOME,UF,ESTADO ) VALUES  (7,'Centro','SP',null),"
        "(8,'Norte','SP',null)",
        "DELETE  FROM CIDADES WHERE CODIGO in (7,8)",
    };
    EXPECT_EQ(logged, expected);
    EXPECT_EQ(count("CIDADES"), 0);

    // Read is not logged; what runs is the documented SELECT with the key bound.
    TCidadeDao::Read(7);
    // The log still has its five entries, so the read added none.
    EXPECT_EQ(logged.size(), expected.size());
    // pg_prepared_statements shows the statements of the current session only, so this query has
    // to run on the connection the data access uses. It also shows the two forms side by side: the
    // log carries literals, while the server received placeholders such as $1.
    EXPECT_EQ(scalar("SELECT count(*) FROM pg_prepared_statements WHERE statement = "
                     "'SELECT CODIGO,NOME,UF,ESTADO FROM CIDADES WHERE CODIGO = $1'"),
              "1");
    // A single-row insert is already prepared at its first run: one such insert was made above,
    // and its statement is present. The blank at the end belongs to the text.
    EXPECT_EQ(scalar("SELECT count(*) FROM pg_prepared_statements WHERE statement = "
                     "'INSERT INTO CIDADES ( CODIGO,NOME,UF,ESTADO ) VALUES ( $1,$2,$3,$4 ) '"),
              "1");
}

TEST_F(GenericDaoTest, ReadByKeyIsNotLoggedAndFillsEveryMappedProperty) {
    // The name is stored with blanks on both sides to show that trimming happens on reading, not
    // in the table.
    conn_.exec("INSERT INTO CIDADES VALUES (7, '  Centro ', 'SP', 'São Paulo')");
    const auto c = TCidadeDao::Read(7);
    EXPECT_TRUE(logged.empty());
    EXPECT_EQ(c->cid_cd_cidade, 7);
    EXPECT_EQ(c->cid_ds_cidade, "Centro");  // text read trimmed
    EXPECT_EQ(c->cid_ds_uf, "SP");
    EXPECT_EQ(c->cid_ds_estado, "São Paulo");
    EXPECT_EQ(TCidadeDao::Read("7")->cid_ds_uf, "SP");  // a text argument reads the same row
}

// A missing row gives neither null nor an exception. The caller gets an object with code 0 and
// empty texts, so a caller that must tell a missing row from a stored one can ask existe.
TEST_F(GenericDaoTest, ReadOfAMissingKeyGivesANewObject) {
    conn_.exec("INSERT INTO CIDADES VALUES (7, 'Centro', 'SP', NULL)");
    const auto c = TCidadeDao::Read(999);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->cid_cd_cidade, 0);
    EXPECT_EQ(c->cid_ds_cidade, "");
    EXPECT_EQ(c->cid_ds_uf, "");
    EXPECT_EQ(c->cid_ds_estado, "");
}

// Whether a key has its row, asked without reading it: unlogged, as Read.
TEST_F(GenericDaoTest, ExisteAnswersForTheKeyAsReadFindsIt) {
    // The key is accepted as number or text, as Read accepts it, and 999 has no row.
    conn_.exec("INSERT INTO CIDADES VALUES (7, 'Centro', 'SP', NULL)");
    EXPECT_TRUE(TCidadeDao::existe(7));
    EXPECT_TRUE(TCidadeDao::existe("7"));
    EXPECT_FALSE(TCidadeDao::existe(999));
    EXPECT_TRUE(logged.empty());
}

// The doubling of quotes belongs to the logged literal alone. The value that reaches the table is
// the raw text, so reading it back must give exactly what was put in, including a text that
// already holds two quotes in a row.
TEST_F(GenericDaoTest, TextsWithQuotesAreLoggedDoubledAndStoredIntact) {
    const std::string texts[] = {"copo d'água", "'; DROP TABLE CIDADES; --", "a''b", "fim'"};
    int codigo = 1;
    for (const auto& text : texts) {
        SCOPED_TRACE(text);
        logged.clear();
        ASSERT_TRUE(TCidadeDao::incluir(*cidade(codigo, text, "SP")));
        std::string doubled;
        // Works out the expected literal independently of the data access: "fim'" becomes "fim''",
        // and "a''b" becomes "a''''b".
        for (char ch : text) doubled += ch == '\'' ? std::string("''") : std::string(1, ch);
        EXPECT_EQ(logged.at(0), "INSERT INTO CIDADES ( CODIGO,NOME,UF,ESTADO ) VALUES ( " +
                                    std::to_string(codigo) + ",'" + doubled + "','SP',null ) ");
        EXPECT_EQ(TCidadeDao::Read(codigo)->cid_ds_cidade, text);
        ++codigo;
    }
    // Four texts, four rows: the one that spells out a DROP TABLE was stored as data like the
    // others.
    EXPECT_EQ(count("CIDADES"), 4);
}

TEST_F(GenericDaoTest, ACityWithTheQuotedNameIsLoggedAsTheSystemAlwaysDid) {
    TCidadeDao::incluir(*cidade(1, "copo d'água", "SP"));
    EXPECT_EQ(
        logged.at(0),
        "INSERT INTO CIDADES ( CODIGO,NOME,UF,ESTADO ) VALUES ( 1,'copo d''água','SP',null ) ");
}

// TESTE_TIPOS columns after an insert of an object at its initial values (the key column
// takes the sequence).
struct NullCase {
    const char* column;
    const char* withoutZeroAsNull;
    const char* withZeroAsNull;
};

// The same untouched object is inserted twice, first with the second argument false and then with
// true, giving rows 1 and 2. Numbers change from 0 to NULL between the two. The flag, the
// timestamp and the time keep their zero values in both, while the empty text and the zero date
// are NULL in both.
TEST_F(GenericDaoTest, ZeroValuesFollowTheNullRules) {
    const NullCase cases[] = {
        {"tst_cd_grande", "0", "NULL"},
        {"tst_vl_double", "0", "NULL"},
        {"tst_vl_real", "0", "NULL"},
        {"tst_vl_moeda", "0.0000", "NULL"},
        {"tst_ds_texto", "NULL", "NULL"},
        {"tst_bl_ativo", "f", "f"},
        {"tst_ts_evento", "1899-12-30 00:00:00", "1899-12-30 00:00:00"},
        {"tst_dt_movimento", "NULL", "NULL"},
        {"tst_tm_hora", "00:00:00", "00:00:00"},
        {"tst_cd_zero_antes", "NULL", "NULL"},   // ZeroIsNull before its FieldName
        {"tst_cd_zero_depois", "0", "NULL"},     // ZeroIsNull after it counts for nothing
        {"tst_cd_estrangeira", "NULL", "NULL"},  // ForeingKey
        {"tst_vl_truncado", "0", "NULL"},
    };
    // The object's own key is never set; the keys 1 and 2 in the logged statements come from the
    // sequence.
    TTesteTipos obj;
    ASSERT_TRUE(TGenericDAO<TTesteTipos>::incluir(obj, false));
    ASSERT_TRUE(TGenericDAO<TTesteTipos>::incluir(obj, true));
    EXPECT_EQ(logged.at(0),
              "INSERT INTO TESTE_TIPOS ( tst_cd_inteiro,tst_cd_grande,tst_vl_double,tst_vl_real,"
              "tst_vl_moeda,tst_ds_texto,tst_bl_ativo,tst_ts_evento,tst_dt_movimento,tst_tm_hora,"
              "tst_cd_zero_antes,tst_cd_zero_depois,tst_cd_estrangeira,tst_vl_truncado,SITU ) "
              "VALUES ( 1,0,0,0,0,null,false,'30/12/1899 00:00:00',null,'00:00:00', null,0, "
              "null,0,null ) ");
    // A null produced by a zero rule is written with a blank before it, as in "2, null", while the
    // null of an empty text or date has none. The comparison is exact, so both spellings must be
    // kept.
    EXPECT_EQ(logged.at(1),
              "INSERT INTO TESTE_TIPOS ( tst_cd_inteiro,tst_cd_grande,tst_vl_double,tst_vl_real,"
              "tst_vl_moeda,tst_ds_texto,tst_bl_ativo,tst_ts_evento,tst_dt_movimento,tst_tm_hora,"
              "tst_cd_zero_antes,tst_cd_zero_depois,tst_cd_estrangeira,tst_vl_truncado,SITU ) "
              "VALUES ( 2, null, null, null, null,null,false,'30/12/1899 00:00:00',null,"
              "'00:00:00', null, null, null, null,null ) ");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        const std::string column = c.column;
        // scalar gives a database NULL as the text "NULL", which is why the cases can hold plain
        // strings.
        EXPECT_EQ(scalar("SELECT " + column + " FROM TESTE_TIPOS WHERE tst_cd_inteiro = 1"),
                  c.withoutZeroAsNull);
        EXPECT_EQ(scalar("SELECT " + column + " FROM TESTE_TIPOS WHERE tst_cd_inteiro = 2"),
                  c.withZeroAsNull);
    }
}

// Two rules are separated here. The foreign key at 0 becomes null even though the second argument
// of alterar is false, because its mapping asks for it; the float at 0 follows that argument and
// stays 0.
TEST_F(GenericDaoTest, AZeroForeignKeyIsNullInUpdatesButAZeroFloatIsNot) {
    conn_.exec("INSERT INTO TESTE_CONTROLE VALUES (1, 1, 'x')");
    TTesteTipos obj;
    obj.tst_cd_inteiro = 5;
    obj.tst_cd_estrangeira = 0;
    obj.tst_vl_double = 0;
    TGenericDAO<TTesteTipos>::incluir(obj);  // key 1 from the sequence
    // The insert did not write the generated key back, so the object still holds 5. It has to be
    // set to 1, the key the row really has, or the update would match nothing and return false.
    obj.tst_cd_inteiro = 1;
    obj.tst_ds_texto = "x";
    logged.clear();
    ASSERT_TRUE(TGenericDAO<TTesteTipos>::alterar(obj, false));
    EXPECT_EQ(
        logged.at(0),
        "UPDATE TESTE_TIPOS SET  tst_cd_grande = 0,tst_vl_double = 0,tst_vl_real = 0,"
        "tst_vl_moeda = 0,tst_ds_texto = 'x',tst_bl_ativo = false,"
        "tst_ts_evento = '30/12/1899 00:00:00',tst_dt_movimento = null,"
        "tst_tm_hora = '00:00:00',tst_cd_zero_antes =  null,tst_cd_zero_depois = 0,"
        "tst_cd_estrangeira =  null,tst_vl_truncado = 0,SITU = null WHERE tst_cd_inteiro = 1");
    EXPECT_EQ(scalar("SELECT tst_cd_estrangeira FROM TESTE_TIPOS"), "NULL");
    EXPECT_EQ(scalar("SELECT tst_vl_double FROM TESTE_TIPOS"), "0");
}

TEST_F(GenericDaoTest, ValuesAreWrittenInTheirLiteralForms) {
    // The format settings are shared by the whole process, so they are copied here and put back
    // right after the insert, before the comparisons and the tests that run later.
    const FormatSettings saved = formatSettings();
    formatSettings().decimalSeparator = ',';
    TTesteTipos obj;
    obj.tst_cd_grande = -9'000'000'000LL;
    obj.tst_vl_double = 1234.5;
    obj.tst_vl_real = 0.1;
    obj.tst_vl_moeda = Currency::fromDouble(12.3456);
    // Beyond the range of a 64-bit integer, which ends near 9.2e18. It must be written as 1E20 and
    // come back unchanged.
    obj.tst_vl_truncado = 1e20;
    obj.tst_bl_ativo = true;
    obj.tst_ts_evento = TDateTime(encodeDateTime({2024, 2, 1, 13, 45, 7, 0}));
    obj.tst_dt_movimento = TDate(encodeDateTime({2024, 2, 1}));
    // A time is the fraction of a day, and 1899-12-30 is day zero, so this date adds nothing to
    // it: 08:05:09 is 29109 seconds of 86400, about 0.337.
    obj.tst_tm_hora = TTime(encodeDateTime({1899, 12, 30, 8, 5, 9, 0}));
    obj.tst_cd_estrangeira = 3;
    obj.tst_fl_situacao = "S";
    ASSERT_TRUE(TGenericDAO<TTesteTipos>::incluir(obj));
    formatSettings() = saved;
    // The timestamp is written day first, so '01/02/2024' is the first of February, while the pure
    // date is written year first as '2024-02-01'. Both must reach the same day, which the reads
    // below confirm.
    EXPECT_EQ(logged.at(0),
              "INSERT INTO TESTE_TIPOS ( tst_cd_inteiro,tst_cd_grande,tst_vl_double,tst_vl_real,"
              "tst_vl_moeda,tst_ds_texto,tst_bl_ativo,tst_ts_evento,tst_dt_movimento,tst_tm_hora,"
              "tst_cd_zero_antes,tst_cd_zero_depois,tst_cd_estrangeira,tst_vl_truncado,SITU ) "
              "VALUES ( 1,-9000000000,1234.5,0.1,12.3456,null,true,'01/02/2024 13:45:07',"
              "'2024-02-01','08:05:09', null,0,3,1E20,'S' ) ");
    // The row is read by key 1, the first value of the sequence, as the object itself does not
    // learn its key.
    const auto back = TGenericDAO<TTesteTipos>::Read(1);
    EXPECT_EQ(back->tst_cd_grande, -9'000'000'000LL);
    EXPECT_EQ(back->tst_vl_double, 1234.5);
    EXPECT_EQ(back->tst_vl_moeda, Currency::fromDouble(12.3456));
    EXPECT_EQ(back->tst_vl_truncado, 1e20);
    EXPECT_TRUE(back->tst_bl_ativo);
    EXPECT_EQ(back->tst_ts_evento, obj.tst_ts_evento);
    EXPECT_EQ(back->tst_dt_movimento, obj.tst_dt_movimento);
    EXPECT_EQ(back->tst_tm_hora, obj.tst_tm_hora);
    EXPECT_EQ(back->tst_fl_situacao, "S");  // char(1) read as trimmed text
}

TEST_F(GenericDaoTest, ASequenceKeyQueryGivesTheFirstKeyAndLeavesTheObjectAlone) {
    // setval marks 40 as already used, so the next value is 41.
    conn_.exec("SELECT setval('teste_tipos_seq', 40)");
    TTesteTipos obj;
    obj.tst_cd_inteiro = 7;
    ASSERT_TRUE(TGenericDAO<TTesteTipos>::incluir(obj));
    EXPECT_EQ(obj.tst_cd_inteiro, 7);
    // rfind with position 0 can match only at the start of the string, so a result of 0 means the
    // text begins with this prefix.
    EXPECT_EQ(logged.at(0).rfind("INSERT INTO TESTE_TIPOS ( tst_cd_inteiro,", 0), 0u);
    EXPECT_NE(logged.at(0).find("VALUES ( 41,0,"), std::string::npos);
    EXPECT_EQ(scalar("SELECT tst_cd_inteiro FROM TESTE_TIPOS"), "41");
    logged.clear();
    // Asking for a key runs the key query again: 41 went to the insert, so this call gets 42. Like
    // a read, it leaves no trace in the log.
    EXPECT_EQ(TGenericDAO<TTesteTipos>::GetKeyGenerateValue(), "42");
    EXPECT_TRUE(logged.empty());
    EXPECT_EQ(TCidadeDao::GetKeyGenerateValue(), "");  // no GeneratedQry
}

// The same object is inserted twice without touching its key. The first row finds an empty table
// and gets 1; the second gets 2 because the first is already stored.
TEST_F(GenericDaoTest, AMaxPlusOneKeyQueryNumbersRowsOneAfterTheOther) {
    TTesteMaximo obj;
    obj.max_ds_nome = "a";
    ASSERT_TRUE(TGenericDAO<TTesteMaximo>::incluir(obj));
    obj.max_ds_nome = "b";
    ASSERT_TRUE(TGenericDAO<TTesteMaximo>::incluir(obj));
    EXPECT_EQ(logged.at(1),
              "INSERT INTO TESTE_MAXIMO ( max_cd_codigo,max_ds_nome ) VALUES ( 2,'b' ) ");
    EXPECT_EQ(scalar("SELECT string_agg(max_cd_codigo || max_ds_nome, ',' ORDER BY max_cd_codigo) "
                     "FROM TESTE_MAXIMO"),
              "1a,2b");
}

// With a key query based on the highest stored key, working it out for all three rows before
// storing one would give 1 three times. The rows must come out as 1, 2 and 3, in the order of the
// list.
TEST_F(GenericDaoTest, AListOfAClassWithAKeyQueryGivesEachRowItsOwnKey) {
    TGenericDAO<TTesteMaximo>::List list;
    for (const char* nome : {"a", "b", "c"}) {
        list.push_back(std::make_unique<TTesteMaximo>());
        list.back()->max_ds_nome = nome;
    }
    ASSERT_TRUE(TGenericDAO<TTesteMaximo>::incluir(list));
    EXPECT_EQ(scalar("SELECT string_agg(max_cd_codigo || max_ds_nome, ',' ORDER BY max_cd_codigo) "
                     "FROM TESTE_MAXIMO"),
              "1a,2b,3c");
}

// Here the key query exists but does not decide the key of an insert: the object's 12 is stored
// although the query would give 41, one above the stored 40.
TEST_F(GenericDaoTest, AKeyFieldInAnotherCaseKeepsTheObjectsKeyAndConditionsBothKeys) {
    conn_.exec("INSERT INTO TESTE_CONTROLE VALUES (40, 3, 'antes')");
    TTesteControle obj;
    obj.controle = 12;
    obj.cid_cd_cartao_identfid = 3;
    obj.descricao = "novo";
    ASSERT_TRUE(TGenericDAO<TTesteControle>::incluir(obj));
    EXPECT_EQ(logged.at(0),
              "INSERT INTO TESTE_CONTROLE ( controle,cid_cd_cartao_identfid,descricao ) "
              "VALUES ( 12,3,'novo' ) ");
    // Still 41 after the insert, since 12 does not raise the highest key.
    EXPECT_EQ(TGenericDAO<TTesteControle>::GetKeyGenerateValue(), "41");

    obj.descricao = "alterado";
    // Both key columns go into the WHERE and stay out of the SET, so an update changes the
    // description alone and cannot move the row to another key.
    ASSERT_TRUE(TGenericDAO<TTesteControle>::alterar(obj));
    EXPECT_EQ(logged.at(1),
              "UPDATE TESTE_CONTROLE SET  descricao = 'alterado' "
              "WHERE controle = 12 AND cid_cd_cartao_identfid = 3");
    EXPECT_EQ(scalar("SELECT string_agg(controle || ':' || descricao, ',' ORDER BY controle) "
                     "FROM TESTE_CONTROLE"),
              "12:alterado,40:antes");

    ASSERT_TRUE(TGenericDAO<TTesteControle>::excluir(obj));
    EXPECT_EQ(logged.at(2),
              "DELETE  FROM TESTE_CONTROLE WHERE controle = 12 AND cid_cd_cartao_identfid = 3");
    EXPECT_EQ(count("TESTE_CONTROLE"), 1);
}

// The keys are compared as pairs. Two separate lists, controle in (1,2) and the card in (2,1),
// would also match the row (1,1), which has to survive here as 'a'.
TEST_F(GenericDaoTest, AListDeleteOfATwoKeyClassDeletesExactlyItsRows) {
    conn_.exec("INSERT INTO TESTE_CONTROLE VALUES (1, 1, 'a'), (1, 2, 'b'), (2, 1, 'c')");
    TGenericDAO<TTesteControle>::List list;
    for (auto [c, k] : {std::pair{1, 2}, std::pair{2, 1}}) {
        list.push_back(std::make_unique<TTesteControle>());
        list.back()->controle = c;
        list.back()->cid_cd_cartao_identfid = k;
    }
    ASSERT_TRUE(TGenericDAO<TTesteControle>::excluir(list));
    EXPECT_EQ(logged.at(0),
              "DELETE  FROM TESTE_CONTROLE WHERE (controle,cid_cd_cartao_identfid) in "
              "((1,2),(2,1))");
    EXPECT_EQ(scalar("SELECT string_agg(descricao, ',') FROM TESTE_CONTROLE"), "a");
}

// An empty list has nothing to write and would give malformed SQL such as "in ()", so it counts as
// success without a statement.
TEST_F(GenericDaoTest, EmptyListsReturnTrueAndRunNothing) {
    const TCidadeDao::List empty;
    EXPECT_TRUE(TCidadeDao::incluir(empty));
    EXPECT_TRUE(TCidadeDao::excluir(empty));
    EXPECT_TRUE(logged.empty());
}

// A statement can carry at most 65 535 parameters. With four per row, 16 383 rows use 65 532 and
// one more would pass the limit. The 40 000 rows therefore split into 16 383, 16 383 and 7 234.
TEST_F(GenericDaoTest, LongListsAreSplitUnderTheParameterLimitInOrderAndInOneTransaction) {
    // Four columns: 16 383 rows per INSERT, so this list takes three statements.
    constexpr int kRows = 40'000;
    TCidadeDao::List list;
    for (int i = 1; i <= kRows; ++i) list.push_back(cidade(i, "C" + std::to_string(i), "SP"));
    {
        // The caller's transaction has to enclose the parts of the list. If incluir committed a
        // part by itself, its rows would outlive this block and the count after it would not be 0.
        db::Transaction tx(conn_);
        ASSERT_TRUE(TCidadeDao::incluir(list));
        EXPECT_EQ(count("CIDADES"), kRows);
        // Left without commit: every part of the list goes with the transaction.
    }
    EXPECT_EQ(count("CIDADES"), 0);
    // The split is invisible in the log, which shows the list as a single statement however many
    // were sent.
    ASSERT_EQ(logged.size(), 1u);  // one statement in the log, as one list insert
    EXPECT_EQ(logged[0].rfind("INSERT INTO CIDADES ( CODIGO,NOME,UF,ESTADO ) VALUES  (1,'C1',", 0),
              0u);

    logged.clear();
    // The same keys can be inserted again only because the rollback removed the first run
    // completely.
    ASSERT_TRUE(TCidadeDao::incluir(list));
    // Compares name and code within each row, which a plain count would not do: values shifted by
    // one place where two statements meet would leave the number of rows right but break the
    // pairing.
    EXPECT_EQ(scalar("SELECT count(*) FROM CIDADES WHERE NOME = 'C' || CODIGO"),
              std::to_string(kRows));

    // Deletes bind one value per row: 65 535 per statement, so 70 000 keys take two.
    TCidadeDao::List keys;
    // Only the first 40 000 of these keys have a row. The others match nothing, and the delete
    // still returns true. The split is 65 535 and 4 465 keys.
    for (int i = 1; i <= 70'000; ++i) keys.push_back(cidade(i, "", ""));
    logged.clear();
    ASSERT_TRUE(TCidadeDao::excluir(keys));
    EXPECT_EQ(count("CIDADES"), 0);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].rfind("DELETE  FROM CIDADES WHERE CODIGO in (1,2,3,", 0), 0u);
}

// Masking applies to the log text alone. Which columns are masked is not a plain search for a
// word: the pin is hidden, while tok_ds_spin, whose name also contains "pin", is shown like the
// login.
TEST_F(GenericDaoTest, CredentialsAreStoredInClearAndMaskedInTheLog) {
    TTesteToken t;
    t.tok_cd_codigo = 1;
    // The quote in the password checks that masking replaces the whole literal, with no remainder
    // after the quote.
    t.tok_ds_senha = "s3gr'edo";
    t.tok_ds_token = "tk-123";
    t.tok_ds_client_secret = "cs-456";
    t.tok_ds_pin = "1234";
    t.tok_ds_spin = "giro";
    t.tok_ds_login = "joao";
    t.tok_tx_certificado = "MIIC-pfx";
    ASSERT_TRUE(TGenericDAO<TTesteToken>::incluir(t));
    EXPECT_EQ(logged.at(0),
              "INSERT INTO TESTE_TOKEN ( tok_cd_codigo,tok_ds_senha,tok_ds_token,"
              "tok_ds_client_secret,tok_ds_pin,tok_ds_spin,tok_ds_login,tok_tx_certificado ) "
              "VALUES ( 1,'*****','*****','*****','*****','giro','joao','*****' ) ");
    t.tok_ds_senha = "outra";
    // An empty credential is logged as null, not as asterisks, so the log still tells that none
    // was stored.
    t.tok_ds_token = "";
    ASSERT_TRUE(TGenericDAO<TTesteToken>::alterar(t));
    EXPECT_EQ(logged.at(1),
              "UPDATE TESTE_TOKEN SET  tok_ds_senha = '*****',tok_ds_token = null,"
              "tok_ds_client_secret = '*****',tok_ds_pin = '*****',tok_ds_spin = 'giro',"
              "tok_ds_login = 'joao',tok_tx_certificado = '*****' WHERE tok_cd_codigo = 1");
    // The token is left out because it is NULL by now, and joining it with || would make the whole
    // result NULL.
    EXPECT_EQ(scalar("SELECT tok_ds_senha || '|' || tok_ds_client_secret || '|' || tok_ds_pin "
                     "FROM TESTE_TOKEN"),
              "outra|cs-456|1234");
    const auto back = TGenericDAO<TTesteToken>::Read(1);
    EXPECT_EQ(back->tok_ds_senha, "outra");
    for (const auto& line : logged) {
        EXPECT_EQ(line.find("outra"), std::string::npos);
        // Searches for the part before the quote, since a leaked literal would have the quote
        // doubled and a search for the full password would miss it.
        EXPECT_EQ(line.find("s3gr"), std::string::npos);
    }
}

// The one column of each server type the reader meets, as Read gives it back.
struct ColumnCase {
    const char* column;
    std::function<bool(const TTesteColunas&)> check;
};

// Row 1 has a value in each column and row 2 has only its key. Types the reader does not convert
// must leave the property at its initial value without making the read fail.
TEST_F(GenericDaoTest, ReadGivesEachColumnTypeItsValueAndPassesOverTheRest) {
    conn_.exec(
        "INSERT INTO TESTE_COLUNAS VALUES (1, '  var ', E'\\ttexto\\n', 'ab', 12, -34, "
        "9000000000, true, 2.5, 1.5, 1234.56, '2024-02-01', '13:45:07', "
        "'2024-02-01 13:45:07.250', '2024-02-01 13:45:07-03', 12.5, 'xyz')");
    conn_.exec("INSERT INTO TESTE_COLUNAS (col_cd_codigo) VALUES (2)");
    const auto full = TGenericDAO<TTesteColunas>::Read(1);
    const auto nulls = TGenericDAO<TTesteColunas>::Read(2);
    // Worked out once outside the table and captured by the lambdas. The hour is placed on
    // 1899-12-30, day zero, so that it is the bare fraction of a day a time property holds.
    const double day = encodeDateTime({2024, 2, 1});
    const double hour = encodeDateTime({1899, 12, 30, 13, 45, 7, 0});
    // The text loses its tab and line break as well as blanks, and char(5) loses the padding the
    // server adds to 'ab'. For timestamptz only a non-zero value is required, because the hour
    // depends on the time zone of the session.
    const ColumnCase cases[] = {
        {"varchar", [](const auto& o) { return o.col_ds_varchar == "var"; }},
        {"text", [](const auto& o) { return o.col_ds_text == "texto"; }},
        {"char(5)", [](const auto& o) { return o.col_ds_char == "ab"; }},
        {"smallint", [](const auto& o) { return o.col_nr_small == 12; }},
        {"integer", [](const auto& o) { return o.col_nr_int == -34; }},
        {"bigint", [](const auto& o) { return o.col_nr_big == 9'000'000'000LL; }},
        {"boolean", [](const auto& o) { return o.col_bl_flag; }},
        {"double", [](const auto& o) { return o.col_vl_double == 2.5; }},
        {"real", [](const auto& o) { return o.col_vl_real == 1.5; }},
        {"numeric", [](const auto& o) { return o.col_vl_numeric == 1234.56; }},
        {"date", [day](const auto& o) { return o.col_dt_data.days() == day; }},
        {"time", [hour](const auto& o) { return o.col_tm_hora.days() == hour; }},
        {"timestamp",
         [](const auto& o) {
             return o.col_ts_stamp.days() == encodeDateTime({2024, 2, 1, 13, 45, 7, 250});
         }},
        {"timestamptz", [](const auto& o) { return !o.col_ts_stamptz.isZero(); }},
        {"money (passed over)", [](const auto& o) { return o.col_vl_money == 0; }},
        {"bytea (passed over)", [](const auto& o) { return o.col_ds_bytes.empty(); }},
    };
    // Gives the initial values to compare with, so the test does not repeat what the class sets
    // for its texts.
    const TTesteColunas fresh;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        EXPECT_TRUE(c.check(*full));
    }
    // Every NULL reads as a new object's value.
    EXPECT_EQ(nulls->col_ds_varchar, fresh.col_ds_varchar);
    EXPECT_EQ(nulls->col_ds_char, fresh.col_ds_char);
    EXPECT_EQ(nulls->col_nr_small, 0);
    EXPECT_EQ(nulls->col_nr_big, 0);
    EXPECT_FALSE(nulls->col_bl_flag);
    EXPECT_EQ(nulls->col_vl_numeric, 0);
    EXPECT_TRUE(nulls->col_dt_data.isZero());
    EXPECT_TRUE(nulls->col_ts_stamptz.isZero());
}

TEST_F(GenericDaoTest, EveryColumnTypeRoundTripsThroughInsertAndRead) {
    TTesteColunas o;
    o.col_cd_codigo = 3;
    o.col_ds_varchar = "v";
    o.col_ds_text = "t";
    o.col_ds_char = "c";
    o.col_nr_small = 5;
    o.col_nr_int = 6;
    o.col_nr_big = 7;
    o.col_bl_flag = true;
    // 0.25 and 0.5 are exact in binary, so they can be compared for equality even after passing
    // through a single-precision column.
    o.col_vl_double = 0.25;
    o.col_vl_real = 0.5;
    o.col_vl_numeric = 9.75;
    o.col_dt_data = TDate(encodeDateTime({2025, 12, 31}));
    o.col_tm_hora = TTime(encodeDateTime({1899, 12, 30, 23, 59, 58, 0}));
    o.col_ts_stamp = TDateTime(encodeDateTime({2025, 12, 31, 23, 59, 58, 0}));
    o.col_ts_stamptz = o.col_ts_stamp;
    ASSERT_TRUE(TGenericDAO<TTesteColunas>::incluir(o));
    const auto b = TGenericDAO<TTesteColunas>::Read(3);
    EXPECT_EQ(b->col_ds_varchar, "v");
    EXPECT_EQ(b->col_ds_char, "c");
    EXPECT_EQ(b->col_nr_small, 5);
    EXPECT_EQ(b->col_nr_big, 7);
    EXPECT_EQ(b->col_vl_real, 0.5);
    EXPECT_EQ(b->col_vl_numeric, 9.75);
    EXPECT_EQ(b->col_dt_data, o.col_dt_data);
    EXPECT_EQ(b->col_tm_hora, o.col_tm_hora);
    EXPECT_EQ(b->col_ts_stamp, o.col_ts_stamp);
    EXPECT_EQ(b->col_ts_stamptz, o.col_ts_stamptz);
}

// A class marked as single row has no key condition: the update names no row and sets the code
// like any other column, and Read finds the row whatever argument it gets.
TEST_F(GenericDaoTest, ASingleRowTableIsUpdatedAndReadWithoutCondition) {
    conn_.exec("INSERT INTO TESTE_EMPRESA VALUES (1, 'Posto')");
    TTesteEmpresa e;
    e.emp_cd_empresa = 1;
    e.emp_ds_nome = "Posto Novo";
    ASSERT_TRUE(TGenericDAO<TTesteEmpresa>::alterar(e));
    EXPECT_EQ(logged.at(0),
              "UPDATE TESTE_EMPRESA SET  emp_cd_empresa = 1,emp_ds_nome = 'Posto Novo' ");
    EXPECT_EQ(TGenericDAO<TTesteEmpresa>::Read("qualquer")->emp_ds_nome, "Posto Novo");
    TGenericDAO<TTesteEmpresa>::List list;
    list.push_back(std::make_unique<TTesteEmpresa>());
    // Without a key the delete would have no condition and empty the table, so it is refused with
    // an exception instead of being sent.
    EXPECT_THROW(TGenericDAO<TTesteEmpresa>::excluir(list), persistence::UnsafeStatementError);
    EXPECT_EQ(count("TESTE_EMPRESA"), 1);
}

// The objects hold codes that exist in the table, yet without a key column no WHERE can be built.
// The refusal comes before logging and before anything is sent, so the log is empty and both rows
// are intact.
TEST_F(GenericDaoTest, AClassWhoseKeyIsNoColumnIsRefusedUpdateAndDelete) {
    conn_.exec("INSERT INTO TESTE_SOLTA VALUES (1, 'a'), (2, 'b')");
    TTesteSolta s;
    s.sol_cd_codigo = 1;
    s.sol_ds_nome = "x";
    EXPECT_THROW(TGenericDAO<TTesteSolta>::alterar(s), persistence::UnsafeStatementError);
    EXPECT_THROW(TGenericDAO<TTesteSolta>::excluir(s), persistence::UnsafeStatementError);
    TGenericDAO<TTesteSolta>::List list;
    list.push_back(std::make_unique<TTesteSolta>());
    EXPECT_THROW(TGenericDAO<TTesteSolta>::excluir(list), persistence::UnsafeStatementError);
    EXPECT_TRUE(logged.empty());
    EXPECT_EQ(scalar("SELECT string_agg(sol_ds_nome, ',' ORDER BY sol_cd_codigo) FROM TESTE_SOLTA"),
              "a,b");
}

// A number goes into a column of another type as its literal would: 12.5 into an integer
// column rounds as INSERT ... VALUES (12.5) does, instead of failing on '12.5'.
TEST_F(GenericDaoTest, BoundNumbersAreAssignedLikeTheirLiterals) {
    // The halves are the telling values. As a numeric literal 12.5 rounds away from zero to 13,
    // while a double-precision value would round to the even 12; 13.5 gives 14 either way, and
    // -2.5 gives -3 against -2.
    const double values[] = {12.5, 13.5, -2.5, 0.4, 7, 1e3, 99999.99};
    int key = 0;
    for (const double v : values) {
        SCOPED_TRACE(v);
        std::string literal;
        persistence::sql::appendFloat(literal, v);
        TTesteValores t;
        t.val_cd_codigo = ++key;
        t.val_vl_inteiro = v;
        t.val_vl_moeda = Currency::fromDouble(v);
        t.val_cd_decimal = v;
        ASSERT_TRUE(TGenericDAO<TTesteValores>::incluir(t));
        // The reference row: the same number written as a literal by plain SQL, under a key 100
        // higher. Row 1 is compared with row 101, row 2 with row 102, so the server itself
        // supplies the expected rounding.
        conn_.exec("INSERT INTO TESTE_VALORES (val_cd_codigo, val_vl_inteiro, val_vl_moeda) "
                   "VALUES (" + std::to_string(100 + key) + "," + literal + "," + literal + ")");
        EXPECT_EQ(scalar("SELECT val_vl_inteiro || '|' || val_vl_moeda FROM TESTE_VALORES "
                         "WHERE val_cd_codigo = " + std::to_string(key)),
                  scalar("SELECT val_vl_inteiro || '|' || val_vl_moeda FROM TESTE_VALORES "
                         "WHERE val_cd_codigo = " + std::to_string(100 + key)));
        // The update must also accept a fraction for the integer column, as 13.5 in the first
        // round.
        t.val_vl_inteiro = v + 1;
        ASSERT_TRUE(TGenericDAO<TTesteValores>::alterar(t));
    }
    // A class-word statement's own numbers are bound the same way.
    TGenericDAO<TTesteValores>::executaUpdateInsert(
        "update TESTE_VALORES set val_vl_inteiro = $1 where val_cd_codigo = $2", {12.5, 1});
    EXPECT_EQ(scalar("SELECT val_vl_inteiro FROM TESTE_VALORES WHERE val_cd_codigo = 1"), "13");
    // Texts, dates and flags stay untyped: the server reads them as it reads a quoted literal.
    TGenericDAO<TTesteValores>::executaUpdateInsert(
        "update TESTE_VALORES set val_ds_data = $1, val_cd_decimal = $2 where val_cd_codigo = $3",
        {TDate(encodeDateTime({2024, 3, 5, 0, 0, 0, 0})), std::string("2.5"), 1});
    EXPECT_EQ(scalar("SELECT val_ds_data || '|' || val_cd_decimal FROM TESTE_VALORES "
                     "WHERE val_cd_codigo = 1"),
              "2024-03-05|2.50");
}

struct ReadAsTextCase {
    const char* column;
    const char* value;     // SQL expression stored
    const char* expected;  // the text property afterwards
};

// uuid and JSON columns are read as their text; dates and times in the process-wide format.
TEST_F(GenericDaoTest, TextPropertiesReadUuidJsonAndDatesAsText) {
    const ReadAsTextCase cases[] = {
        {"val_ds_uuid", "'0f8fad5b-d9cb-469f-a165-70867728950e'",
         "0f8fad5b-d9cb-469f-a165-70867728950e"},
        {"val_ds_json", R"('{"a": [1, 2]}')", R"({"a": [1, 2]})"},
        {"val_ds_jsonb", R"('{"b":1,"a":"x"}')", R"({"a": "x", "b": 1})"},
        {"val_ds_data", "DATE '2024-03-05'", "05/03/2024"},
        {"val_ds_hora", "TIME '14:30:09'", "14:30:09"},
        {"val_ds_momento", "TIMESTAMP '2024-03-05 14:30:09'", "05/03/2024 14:30:09"},
        {"val_ds_data", "NULL", ""},
    };
    int key = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        // The value is joined in as an SQL expression, not bound, so that a case can give a typed
        // literal such as DATE '2024-03-05' or a bare NULL.
        conn_.exec("INSERT INTO TESTE_VALORES (val_cd_codigo, " + std::string(c.column) +
                   ") VALUES (" + std::to_string(++key) + ", " + c.value + ")");
        const auto t = TGenericDAO<TTesteValores>::Read(key);
        // The property is found by its column name, which lets one loop cover the different
        // fields. std::get throws if the property does not hold text, so the type is checked along
        // with the value.
        const auto* p = TTesteValores::staticClass().findProperty(c.column);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(std::get<std::string>(p->get(*t)), c.expected);
    }
    // Read and saved back whole, the row keeps what it held.
    const auto t = TGenericDAO<TTesteValores>::Read(1);
    ASSERT_TRUE(TGenericDAO<TTesteValores>::alterar(*t));
    EXPECT_EQ(scalar("SELECT val_ds_uuid FROM TESTE_VALORES WHERE val_cd_codigo = 1"),
              "0f8fad5b-d9cb-469f-a165-70867728950e");
}

// The object matches the stored row (7, 1), but the class declares no key, so neither operation
// can single that row out and both are refused.
TEST_F(GenericDaoTest, AKeylessClassThatIsNotSingleRowHasNoOneObjectUpdateOrDelete) {
    conn_.exec("INSERT INTO TESTE_PRAZO VALUES (7, 1), (7, 2), (8, 1)");
    TTestePrazo p;
    p.pra_cd_funcionario = 7;
    p.pra_cd_prazo = 1;
    EXPECT_THROW(TGenericDAO<TTestePrazo>::alterar(p), persistence::UnsafeStatementError);
    EXPECT_THROW(TGenericDAO<TTestePrazo>::excluir(p), persistence::UnsafeStatementError);
    // The single-row class is the half-way case: its update without a condition is allowed, as
    // shown earlier, but its delete is refused.
    TTesteEmpresa e;
    EXPECT_THROW(TGenericDAO<TTesteEmpresa>::excluir(e), persistence::UnsafeStatementError);
    EXPECT_TRUE(logged.empty());
    EXPECT_EQ(count("TESTE_PRAZO"), 3);
    // Inserting stays open to it.
    EXPECT_TRUE(TGenericDAO<TTestePrazo>::incluir(p));
}

// The statement is logged before it is run, so a failed one can still be found in the log. The
// server's duplicate-key error reaches the caller as its own exception type, not as a false
// result.
TEST_F(GenericDaoTest, ARejectedStatementReachesTheCallerAfterItWasLogged) {
    ASSERT_TRUE(TCidadeDao::incluir(*cidade(7, "Centro", "SP")));
    EXPECT_THROW(TCidadeDao::incluir(*cidade(7, "Outra", "SP")), db::UniqueViolation);
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_NE(logged[1].find("'Outra'"), std::string::npos);
}

TEST_F(GenericDaoTest, RepeatedStatementsArePreparedOncePerShape) {
    for (int i = 1; i <= 5; ++i) TCidadeDao::incluir(*cidade(i, "C", "SP"));
    for (int i = 1; i <= 5; ++i) TCidadeDao::alterar(*cidade(i, "D", "SP"));
    for (int i = 1; i <= 5; ++i) TCidadeDao::Read(i);
    // Fifteen calls share three statement texts, one each for insert, update and select, because
    // the values are bound and do not change the text.
    EXPECT_EQ(conn_.preparedCount(), 3u);
    // A session whose statements were discarded prepares them again.
    conn_.exec("DEALLOCATE ALL");
    EXPECT_TRUE(TCidadeDao::incluir(*cidade(6, "C", "SP")));
    EXPECT_EQ(count("CIDADES"), 6);
}

// The text of a list statement depends on its number of rows, so preparing at once could fill the
// session with statements used a single time. Waiting for the second run keeps those out.
TEST_F(GenericDaoTest, QueriesAndListWritesArePreparedFromTheirSecondRun) {
    const std::string byUf = "select * from TCidade where TCidade.cid_ds_uf = $1";
    // Lists of two throughout this part, so that the second insert and the second delete have the
    // same text as the first.
    TCidadeDao::incluir(cidades({1, 2}));
    TCidadeDao::readList(byUf, {std::string_view("SP")});
    EXPECT_EQ(conn_.preparedCount(), 0u);
    TCidadeDao::incluir(cidades({3, 4}));
    EXPECT_EQ(TCidadeDao::readList(byUf, {std::string_view("SP")}).size(), 4u);
    // Two at this point: the insert of two rows and the query, each now run for the second time.
    EXPECT_EQ(conn_.preparedCount(), 2u);
    TCidadeDao::excluir(cidades({1, 2}));
    TCidadeDao::excluir(cidades({3, 4}));
    // The first delete added nothing; the second one brought the count to three.
    EXPECT_EQ(conn_.preparedCount(), 3u);
    EXPECT_EQ(count("CIDADES"), 0);

    // A column added while the service runs does not break the prepared query.
    conn_.exec("ALTER TABLE CIDADES ADD COLUMN EXTRA integer");
    TCidadeDao::incluir(cidades({5}));
    const auto list = TCidadeDao::readList(byUf, {std::string_view("SP")});
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->cid_ds_cidade, "Cidade 5");
}

// Column positions are kept per preparation: a table rebuilt under a prepared SELECT * moves its
// columns, and the read after it must find them where they stand now.
TEST_F(GenericDaoTest, AReadByKeyFindsColumnsThatMovedUnderItsPreparedStatement) {
    const std::string byCode = "select * from TCidade where TCidade.cid_cd_cidade = $1";
    TCidadeDao::incluir(*cidade(1, "Campinas", "SP", "São Paulo"));
    // Enough runs for the query to be prepared and then read through its kept column positions
    // before the table changes.
    for (int run = 0; run < 3; ++run) {
        EXPECT_EQ(TCidadeDao::ReadObject(byCode, {1})->cid_ds_uf, "SP");
    }
    // Dropping and adding the column moves it to the end: CODIGO, NOME, UF, ESTADO becomes CODIGO,
    // UF, ESTADO, NOME. Reading by the old positions would put the UF into the name and the state
    // into the UF.
    conn_.exec("ALTER TABLE CIDADES DROP COLUMN NOME");
    conn_.exec("ALTER TABLE CIDADES ADD COLUMN NOME varchar(60)");
    conn_.exec("UPDATE CIDADES SET NOME = 'Sumaré'");
    // Read twice, to cover both the run that meets the changed table and the one that follows it
    // with the renewed positions.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        const auto read = TCidadeDao::ReadObject(byCode, {1});
        EXPECT_EQ(read->cid_ds_cidade, "Sumaré");
        EXPECT_EQ(read->cid_ds_uf, "SP");
        EXPECT_EQ(read->cid_ds_estado, "São Paulo");
    }
}

}  // namespace
}  // namespace talvery::testing
