// Data-access classes' own class-word queries: translation, bound values and their log copy,
// what is logged and what is not, and building entities from query rows.
#include <gtest/gtest.h>

#include "dao_test_fixture.hpp"
#include "framework/persistence/generic_dao.hpp"
#include "model/company/cidade.hpp"
#include "platform/database/errors.hpp"

namespace talvery::testing {
namespace {

using model::TCidade;
using persistence::SqlParam;
using persistence::TGenericDAO;

// A data-access class with queries of its own, and a replaced delete.
class TCidadeDao : public TGenericDAO<TCidade> {
  public:
    // The query is written in class words, which are translated before it runs: `TCidade` becomes
    // CIDADES and `TCidade.cid_ds_uf` becomes CIDADES.UF. The value travels apart from the text,
    // as `$1`.
    static List porUf(std::string_view uf) {
        return readList(
            "select * from TCidade where TCidade.cid_ds_uf = $1 order by TCidade.cid_cd_cidade",
            {uf});
    }
    // Keeps the other overloads; a city in use is never deleted.
    using TGenericDAO<TCidade>::excluir;
    // Static, so the compiler picks it by the class named in the call: only calls through
    // TCidadeDao meet the check. City 1 gives false without any statement being run; other cities
    // go on to the generic delete.
    static bool excluir(const TCidade& Obj) {
        if (Obj.cid_cd_cidade == 1) return false;
        return TGenericDAO<TCidade>::excluir(Obj);
    }
};

class DaoQueriesTest : public DaoTest {
  protected:
    // The base goes first because it creates CIDADES. The rows are inserted directly on `conn_`,
    // past the data access, so `logged` is still empty when a test begins.
    void SetUp() override {
        DaoTest::SetUp();
        conn_.exec(
            "INSERT INTO CIDADES VALUES (1, 'Centro', 'SP', NULL), (2, 'Norte', 'SP', "
            "'São Paulo'), (3, 'Sul', 'RS', NULL)");
    }
};

TEST_F(DaoQueriesTest, ReadListTranslatesBindsAndLogsTheQueryWithItsValues) {
    const auto list = TCidadeDao::porUf("SP");
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->cid_ds_cidade, "Centro");
    EXPECT_EQ(list[1]->cid_ds_estado, "São Paulo");
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0],
              "select * from CIDADES  where CIDADES.UF  = 'SP' order by CIDADES.CODIGO  \r\n");
}

// Pasted into the text, this value would turn the condition into one that is true for all three
// cities. Bound, it is compared whole with UF and matches none. Only the log copy writes it as a
// literal, with its quotes doubled.
TEST_F(DaoQueriesTest, AValueWithQuotesIsOnlyAValue) {
    const auto list = TCidadeDao::porUf("SP' or '1'='1");
    EXPECT_TRUE(list.empty());  // an empty owning list
    EXPECT_EQ(logged.at(0),
              "select * from CIDADES  where CIDADES.UF  = 'SP'' or ''1''=''1' "
              "order by CIDADES.CODIGO  \r\n");
}

TEST_F(DaoQueriesTest, ReadObjectTakesTheFirstRowOrGivesANewObject) {
    // Cities 2 and 3 both match, and the ordering makes 2 the first row.
    const auto c = TCidadeDao::ReadObject(
        "select * from TCidade where TCidade.cid_cd_cidade > $1 order by TCidade.cid_cd_cidade",
        {1});
    EXPECT_EQ(c->cid_cd_cidade, 2);
    EXPECT_EQ(logged.at(0),
              "select * from CIDADES  where CIDADES.CODIGO  > 1 order by CIDADES.CODIGO  \r\n");
    // No row gives a fresh object rather than null, so a caller recognises a missing city by its
    // key still being 0.
    const auto none =
        TCidadeDao::ReadObject("select * from TCidade where TCidade.cid_cd_cidade = $1", {99});
    EXPECT_EQ(none->cid_cd_cidade, 0);
    EXPECT_EQ(none->cid_ds_cidade, "");
}

TEST_F(DaoQueriesTest, ExecutaSqlIsNotLoggedAndStandsOnTheFirstRow) {
    auto q = TCidadeDao::executaSql(
        "select TCidade.cid_cd_cidade, TCidade.cid_ds_cidade from TCidade order by 1");
    EXPECT_TRUE(logged.empty());
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.asInteger("CODIGO"), 1);
    // Column names are found whatever their case: CODIGO is asked for in upper case and `nome` in
    // lower case.
    EXPECT_EQ(q.asString("nome"), "Centro");
    q.next();
    const auto second = TCidadeDao::desmontaObj(q);
    EXPECT_EQ(second->cid_cd_cidade, 2);
    EXPECT_EQ(second->cid_ds_uf, "");  // a column the query lacks is passed over
    // The cursor stood on the second of three rows: one step reaches the third and the next passes
    // the end.
    q.next();
    q.next();
    EXPECT_TRUE(q.eof());
}

TEST_F(DaoQueriesTest, ExecutaUpdateInsertLogsAndExecutaInsertUpdateDoesNot) {
    // The translation drops the table name from the columns here, as the logged text shows.
    // PostgreSQL does not accept a table name before a column in SET.
    TCidadeDao::executaUpdateInsert(
        "update TCidade set TCidade.cid_ds_estado = $1 where TCidade.cid_ds_uf = $2",
        {"Rio Grande do Sul", "RS"});
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0], "update CIDADES  set ESTADO  = 'Rio Grande do Sul' where UF  = 'RS' ");
    EXPECT_EQ(scalar("SELECT ESTADO FROM CIDADES WHERE CODIGO = 3"), "Rio Grande do Sul");

    // An empty SqlParam binds null. The result tells whether a row was touched: true for city 3,
    // false for the delete below, where no city has code 99.
    EXPECT_TRUE(TCidadeDao::executaInsertUpdate(
        "update TCidade set TCidade.cid_ds_estado = $1 where TCidade.cid_cd_cidade = $2",
        {SqlParam(), 3}));
    EXPECT_FALSE(TCidadeDao::executaInsertUpdate(
        "delete from TCidade where TCidade.cid_cd_cidade = $1", {99}));
    EXPECT_EQ(logged.size(), 1u);
    EXPECT_EQ(scalar("SELECT ESTADO FROM CIDADES WHERE CODIGO = 3"), "NULL");
}

TEST_F(DaoQueriesTest, TheLogCopyRendersEachKindOfValue) {
    const persistence::SqlParams params = {7,
                                           -2.5,
                                           true,
                                           "it's",
                                           SqlParam(),
                                           SqlParam::secret("segredo"),
                                           TDate(encodeDateTime({2024, 2, 1})),
                                           TDateTime(encodeDateTime({2024, 2, 1, 10, 0, 0, 0}))};
    // Eight values are given, so `$9` has none and stays as it is, and so does the `$1` inside
    // quotes, which is text and not a placeholder. The secret is masked. A TDate is written year
    // first and a TDateTime day first.
    EXPECT_EQ(
        persistence::renderForLog("a $1 b $2 c $3 d $4 e $5 f $6 g $7 h $8 i $9 j '$1'", params),
        "a 7 b -2.5 c true d 'it''s' e null f '*****' g '2024-02-01' h "
        "'01/02/2024 10:00:00' i $9 j '$1'");
}

TEST_F(DaoQueriesTest, ADerivedDaoReplacesAnOperationAndKeepsTheOthers) {
    TCidade c;
    c.cid_cd_cidade = 1;
    EXPECT_FALSE(TCidadeDao::excluir(c));
    c.cid_cd_cidade = 2;
    EXPECT_TRUE(TCidadeDao::excluir(c));
    TCidadeDao::List list;
    list.push_back(std::make_unique<TCidade>());
    list.back()->cid_cd_cidade = 3;
    // Reaches the inherited list overload, which the using declaration keeps visible; without it
    // the replaced delete would hide that overload and this call would not compile. City 1 is the
    // one row left.
    EXPECT_TRUE(TCidadeDao::excluir(list));
    EXPECT_EQ(count("CIDADES"), 1);
}

struct StoreCase {
    const char* name;
    const char* query;
    std::function<bool(const TCidade&)> check;
};

// The alias in each query decides which property receives the value. Numbers and booleans take the
// server's text form, so 2.50 keeps its final zero and true becomes `t`. The bigint 9 is stored as
// a number because it fits an Integer.
TEST_F(DaoQueriesTest, ARowValueIsStoredAsItsTextWhenOnlyTheTextFits) {
    const StoreCase cases[] = {
        {"integer into text", "select 7 as NOME",
         [](const TCidade& c) { return c.cid_ds_cidade == "7"; }},
        {"bigint into integer", "select 9::bigint as CODIGO",
         [](const TCidade& c) { return c.cid_cd_cidade == 9; }},
        {"numeric into text", "select 2.50::numeric(5,2) as UF",
         [](const TCidade& c) { return c.cid_ds_uf == "2.50"; }},
        {"boolean into text", "select true as ESTADO",
         [](const TCidade& c) { return c.cid_ds_estado == "t"; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto q = TCidadeDao::executaSql(c.query);
        EXPECT_TRUE(c.check(*TCidadeDao::desmontaObj(q)));
    }
}

// None of the three can become an Integer: `abc` is no number, 2.5 has a fraction and 9000000000
// is above 2147483647.
TEST_F(DaoQueriesTest, ARowValueThatFitsNeitherWayFailsWithTheColumnName) {
    const char* queries[] = {"select 'abc'::text as CODIGO", "select 2.5::float8 as CODIGO",
                             "select 9000000000::bigint as CODIGO"};
    for (const char* query : queries) {
        SCOPED_TRACE(query);
        auto q = TCidadeDao::executaSql(query);
        try {
            TCidadeDao::desmontaObj(q);
            // ADD_FAILURE records the failure and goes on, so the remaining queries are still
            // tried; FAIL would leave the test here.
            ADD_FAILURE() << "no error";
        } catch (const persistence::FieldTypeError& e) {
            EXPECT_STREQ(e.what(), "Tipo do campo não suportado. Campo:CODIGO");
        }
    }
}

TEST_F(DaoQueriesTest, WithoutAnInstalledConnectionTheDataAccessSaysSo) {
    // Removes the context that SetUp installed while `conn_` stays open, so the error comes from
    // the missing context and not from the server.
    persistence::LocalContext::clear();
    EXPECT_THROW(TCidadeDao::Read(1), db::UsageError);
}

}  // namespace
}  // namespace talvery::testing
