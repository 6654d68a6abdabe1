// What the data access takes from the site's catalogue: an empty text bound for a column that
// refuses null with no default goes as the empty text, and a list insert writes once an element
// that the list names twice on a unique constraint or index.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "dao_test_fixture.hpp"
#include "framework/persistence/generic_dao.hpp"
#include "framework/persistence/incluir_cada.hpp"
#include "model/company/cidade.hpp"

namespace talvery::testing {
namespace {

using model::TCidade;

// Adds nothing of its own: the single insert, list insert and update under test are the inherited
// ones, and `List` is the inherited list that takes the pointers from cidade().
class TCidadeDao : public persistence::TGenericDAO<TCidade> {};

// Tests that call novaTabela() write through `nova_`; the others write through `conn_` with the
// context that DaoTest installed. Table changes and checks go through `conn_` in both cases.
class CatalogueRulesTest : public DaoTest {
  protected:
    // CIDADES made again with `schema` applied, and a new session on it: a session asks the
    // catalogue on its first write of a table.
    db::Connection& novaTabela(const char* schema) {
        // In the loops the session of the previous case is still open here. It must hold no open
        // transaction on CIDADES, or DROP TABLE would wait for its lock.
        conn_.exec("DROP TABLE CIDADES");
        conn_.exec("CREATE TABLE CIDADES (CODIGO integer PRIMARY KEY, NOME varchar(60),"
                   " UF varchar(2), ESTADO varchar(40))");
        if (*schema) conn_.exec(schema);
        // The context refers to the connection in `nova_`, and emplace destroys that connection,
        // so the context has to go first. On the first call both are empty and the reset does
        // nothing.
        contexto_.reset();
        nova_.emplace(params_);
        // The log callback discards its text, so statements run on the new session never reach
        // `logged`.
        contexto_.emplace(*nova_, [](std::string_view) {});
        return *nova_;
    }
    // Takes things down in reverse order: the context, the connection it uses, then the context of
    // the base class.
    void TearDown() override {
        contexto_.reset();
        nova_.reset();
        DaoTest::TearDown();
    }

    // Declared before `contexto_` so that, as members are destroyed in reverse order, the
    // connection outlives the context built on it.
    std::optional<db::Connection> nova_;
    std::optional<persistence::ScopedLocalContext> contexto_;

    // One `CODIGO:NOME:UF:[ESTADO]` per row, in key order. The brackets tell an empty ESTADO,
    // `[]`, from a null one: concatenating null gives null, which coalesce turns into `NULL`. An
    // empty table gives an empty string, since string_agg over no rows is null. It reads through
    // `conn_`, so rows written by `nova_` show only once committed.
    std::string cidadesNaTabela() {
        return scalar(
            "SELECT coalesce(string_agg(CODIGO || ':' || coalesce(NOME, 'NULL') || ':' || "
            "coalesce(UF, 'NULL') || ':' || coalesce('[' || ESTADO || ']', 'NULL'), ' ' "
            "ORDER BY CODIGO), '') FROM CIDADES");
    }
};

struct VazioCase {
    const char* name;
    const char* schema;      // run on CIDADES before any write
    const char* tableAfter;  // after inserting 1 with an empty ESTADO, a list of 2 and 3 with
                             // empty ESTADO and updating 1 with an empty NOME
};

// With only ESTADO refusing null, row 1 goes in as `1:A:SP:[]`, and the update with an empty NOME
// makes it `1:NULL:SP:[]`. With NOME refusing null as well, the same update gives `1::SP:[]`.
TEST_F(CatalogueRulesTest, AnEmptyTextIsNullUnlessTheColumnRefusesNullWithoutADefault) {
    const VazioCase cases[] = {
        {"a column that takes null", "", "1:NULL:SP:NULL 2:B:SP:NULL 3:C:SP:NULL"},
        {"a column that refuses null", "ALTER TABLE CIDADES ALTER ESTADO SET NOT NULL",
         "1:NULL:SP:[] 2:B:SP:[] 3:C:SP:[]"},
        {"two such columns", "ALTER TABLE CIDADES ALTER ESTADO SET NOT NULL,"
                             " ALTER NOME SET NOT NULL",
         "1::SP:[] 2:B:SP:[] 3:C:SP:[]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        novaTabela(c.schema);
        ASSERT_TRUE(TCidadeDao::incluir(*cidade(1, "A", "SP", "")));
        TCidadeDao::List lista;
        lista.push_back(cidade(2, "B", "SP", ""));
        lista.push_back(cidade(3, "C", "SP", ""));
        ASSERT_TRUE(TCidadeDao::incluir(lista));
        ASSERT_TRUE(TCidadeDao::alterar(*cidade(1, "", "SP", "")));
        EXPECT_EQ(cidadesNaTabela(), c.tableAfter);
    }
}

TEST_F(CatalogueRulesTest, TheLogShowsTheEmptyTextWhereItIsWritten) {
    // Has to come before the first write, because that is when the session asks the catalogue
    // about the table.
    conn_.exec("ALTER TABLE CIDADES ALTER ESTADO SET NOT NULL");
    ASSERT_TRUE(TCidadeDao::incluir(*cidade(4, "", "SP", "")));
    ASSERT_FALSE(logged.empty());
    EXPECT_EQ(logged.back(),
              "INSERT INTO CIDADES ( CODIGO,NOME,UF,ESTADO ) VALUES ( 4,null,'SP','' ) ");
}

TEST_F(CatalogueRulesTest, ATableTheCatalogueLacksIsAskedAgainOnceItExists) {
    // The first insert then finds no table. That empty answer must not be kept for the session:
    // the second insert would bind null for ESTADO and the server would refuse it.
    conn_.exec("DROP TABLE CIDADES");
    EXPECT_ANY_THROW(TCidadeDao::incluir(*cidade(1, "A", "SP", "")));
    conn_.exec("CREATE TABLE CIDADES (CODIGO integer PRIMARY KEY, NOME varchar(60),"
               " UF varchar(2), ESTADO varchar(40) NOT NULL)");
    ASSERT_TRUE(TCidadeDao::incluir(*cidade(1, "A", "SP", "")));
    EXPECT_EQ(cidadesNaTabela(), "1:A:SP:[]");
}

struct RepetidoCase {
    const char* name;
    const char* schema;  // run on CIDADES before the list insert
    std::vector<std::vector<std::string>> lista;  // codigo, nome, uf, estado
    const char* tableAfter;
};

// In the partial index case neither row has UF `RJ`, so the index covers neither and both must be
// written although ESTADO repeats. In the two-column case row 2 shares only NOME with row 1 and
// stays, while row 3 repeats both columns and is dropped.
TEST_F(CatalogueRulesTest, AListInsertWritesOnceWhatItNamesTwiceOnAUniqueConstraint) {
    const RepetidoCase cases[] = {
        {"the key twice: the first stands", "",
         {{"1", "A", "SP", "x"}, {"2", "B", "SP", "x"}, {"1", "C", "RJ", "x"}},
         "1:A:SP:[x] 2:B:SP:[x]"},
        {"a unique constraint over two columns",
         "ALTER TABLE CIDADES ADD CONSTRAINT cidades_nome_uf_un UNIQUE (NOME, UF)",
         {{"1", "A", "SP", "x"}, {"2", "A", "RJ", "x"}, {"3", "A", "SP", "y"}},
         "1:A:SP:[x] 2:A:RJ:[x]"},
        {"a unique index", "CREATE UNIQUE INDEX cidades_estado_idx ON CIDADES (ESTADO)",
         {{"1", "A", "SP", "x"}, {"2", "B", "SP", "x"}, {"3", "C", "SP", "y"}},
         "1:A:SP:[x] 3:C:SP:[y]"},
        {"nulls are distinct", "CREATE UNIQUE INDEX cidades_estado_idx ON CIDADES (ESTADO)",
         {{"1", "A", "SP", ""}, {"2", "B", "SP", ""}},
         "1:A:SP:NULL 2:B:SP:NULL"},
        {"a partial index is left to the server",
         "CREATE UNIQUE INDEX cidades_estado_idx ON CIDADES (ESTADO) WHERE UF = 'RJ'",
         {{"1", "A", "SP", "x"}, {"2", "B", "SP", "x"}},
         "1:A:SP:[x] 2:B:SP:[x]"},
        {"a deferred constraint",
         "ALTER TABLE CIDADES ADD CONSTRAINT cidades_nome_un UNIQUE (NOME)"
         " DEFERRABLE INITIALLY DEFERRED",
         {{"1", "A", "SP", "x"}, {"2", "A", "RJ", "y"}},
         "1:A:SP:[x]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        db::Connection& nova = novaTabela(c.schema);
        TCidadeDao::List lista;
        for (const auto& e : c.lista) lista.push_back(cidade(std::stoi(e[0]), e[1], e[2], e[3]));
        // The explicit transaction matters for the deferred constraint: the server checks it at
        // commit, so a repeated NOME would pass the insert and fail there.
        nova.begin();
        ASSERT_TRUE(TCidadeDao::incluir(lista));
        nova.commit();
        EXPECT_EQ(cidadesNaTabela(), c.tableAfter);
    }
}

// Element 2 repeats NOME and UF of the first, and the third repeats its key, so only 1 and 3 are
// written, with one logged statement each.
TEST_F(CatalogueRulesTest, OneStatementPerElementLeavesOutWhatTheListNamesTwice) {
    conn_.exec("ALTER TABLE CIDADES ADD CONSTRAINT cidades_nome_uf_un UNIQUE (NOME, UF)");
    TCidadeDao::List lista;
    lista.push_back(cidade(1, "A", "SP", "x"));
    lista.push_back(cidade(2, "A", "SP", "y"));
    lista.push_back(cidade(1, "B", "RJ", "z"));
    lista.push_back(cidade(3, "C", "SP", ""));
    logged.clear();
    ASSERT_TRUE(persistence::incluirCada(lista));
    EXPECT_EQ(cidadesNaTabela(), "1:A:SP:[x] 3:C:SP:NULL");
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_EQ(logged[0], "INSERT INTO CIDADES ( CODIGO,NOME,UF,ESTADO ) VALUES ( 1,'A','SP','x' ) ");
    EXPECT_TRUE(persistence::incluirCada(TCidadeDao::List{}));
}

}  // namespace
}  // namespace talvery::testing
