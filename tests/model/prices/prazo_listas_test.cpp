// The three child lists of a payment term (schedule, product-group links, card-administrator
// links): their list, delete and insert operations against the site schema.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "framework/persistence/utils_list.hpp"
#include "model/prices/prazo_administradora_dao.hpp"
#include "model/prices/prazo_programado_dao.hpp"
#include "model/prices/vinculo_prazo_produto_grupo_dao.hpp"
#include "prices_database.hpp"

namespace talvery::model::test {
namespace {

using persistence::TUtilsList;

// Rows as the download's list loader builds them from one reply member.
template <class T>
typename persistence::TGenericDAO<T>::List carregar(const std::string& array) {
    return TUtilsList<T>::loadFromDataJson(array);
}

// Two schedule rows with keys primeiro and primeiro + 1, so programados(1) gives 1 and 2. The
// first names term 999 and the second names no term; both must end up under the code passed to
// inclurListaEmPrazo.
std::string programados(int primeiro) {
    return R"([{"prp_ds_referencia":"999","prp_cd_vendas_de":"1","prp_cd_vendas_ate":"15",)"
           R"("prp_cd_vence":"20","prp_fl_venc_estendido":"S","prp_cd_prazo_programado":)" +
           std::to_string(primeiro) +
           R"(},{"prp_cd_vendas_de":"16","prp_cd_vendas_ate":"31","prp_cd_vence":"5",)"
           R"("prp_cd_prazo_programado":)" +
           std::to_string(primeiro + 1) + "}]";
}

// As with the schedule, the 999 in the first row must give way to the term passed to the insert.
std::string administradoras() {
    return R"([{"pad_cd_prazo":"999","pad_cd_administradora":"12"},)"
           R"({"pad_cd_administradora":"13"}])";
}

// Two links to groups 7 and 8 that carry their term themselves: vinculos(2, 20) gives links 20 and
// 21 under term 2.
std::string vinculos(int prazo, int primeiro) {
    const auto um = [&](int id, int grupo) {
        return R"({"vpg_cd_vinculo_produto_grupo":)" + std::to_string(id) +
               R"(,"vpg_cd_produto_grupo":)" + std::to_string(grupo) + R"(,"vpg_cd_prazo":)" +
               std::to_string(prazo) + "}";
    };
    return "[" + um(primeiro, 7) + "," + um(primeiro + 1, 8) + "]";
}

// One child list as the tests drive it: the term is 1 or 2, known by its code ("001") or by its
// cloud identifier, whichever the table names it by.
struct ChildCase {
    const char* name;
    const char* table;
    // Also tells termWhere whether the term is compared as a number or as a quoted code.
    const char* termColumn;
    std::function<void(int)> incluir;  // two rows under the term
    // Counts the rows through the DAO's own query, which the tests compare with a direct SQL
    // count.
    std::function<std::size_t(int)> listar;
    std::function<void(int)> excluir;
    // Takes no term: the lists that need one use "001", and the product-group insert has no such
    // parameter.
    std::function<void()> incluirVazia;
};

// Gives the three-character code only for terms of one digit: 2 becomes "002", but 10 would become
// "0010".
std::string codigo(int termo) { return "00" + std::to_string(termo); }

// The schedule reuses keys 1 and 2 under both terms. The product-group links need different keys
// per term, 10 and 11 for term 1 and 20 and 21 for term 2, because a link sent again under another
// term moves there instead of adding a row.
const ChildCase kChildren[] = {
    {"Schedule", "subprazo", "codpra",
     [](int t) { TPrazoProgramadoDao::inclurListaEmPrazo(codigo(t), carregar<TPrazoProgramado>(programados(1))); },
     [](int t) { return TPrazoProgramadoDao::getProgramadoPorPrazo(codigo(t)).size(); },
     [](int t) { TPrazoProgramadoDao::excluirListaPorPrazo(codigo(t)); },
     [] { TPrazoProgramadoDao::inclurListaEmPrazo("001", {}); }},
    {"AdministratorLinks", "prazo_administradora", "pad_cd_prazo",
     [](int t) { TPrazoAdministradoraDao::inclurListaEmPrazo(codigo(t), carregar<TPrazoAdministradora>(administradoras())); },
     [](int t) { return TPrazoAdministradoraDao::getAdministradoraPorPrazo(codigo(t)).size(); },
     [](int t) { TPrazoAdministradoraDao::excluirListaPorPrazo(codigo(t)); },
     [] { TPrazoAdministradoraDao::inclurListaEmPrazo("001", {}); }},
    {"ProductGroupLinks", "vinculo_prazo_produto_grupo", "vpg_cd_prazo",
     [](int t) { TVinculoPrazoProdutoGrupoDao::inclurLista(carregar<TVinculoPrazoProdutoGrupo>(vinculos(t, t * 10))); },
     [](int t) { return TVinculoPrazoProdutoGrupoDao::getPrazoPorPrazo(t).size(); },
     [](int t) { TVinculoPrazoProdutoGrupoDao::excluirListaPorPrazo(t); },
     [] { TVinculoPrazoProdutoGrupoDao::inclurLista({}); }},
};

class ChildList : public PricesDatabaseTest, public ::testing::WithParamInterface<ChildCase> {
  protected:
    // Builds the SQL condition for one term, such as codpra = '002' or vpg_cd_prazo = 2. The
    // column name is turned into a std::string first because comparing two char pointers would
    // compare addresses, not text.
    std::string termWhere(int termo) const {
        const std::string value = std::string(GetParam().termColumn) == "vpg_cd_prazo"
                                      ? std::to_string(termo)
                                      : "'" + codigo(termo) + "'";
        return std::string(GetParam().termColumn) + " = " + value;
    }
};

// Fills both terms before deleting one, so an operation that ignored its term would show in the
// other term's counts.
TEST_P(ChildList, ListDeleteAndInsertWorkOnOneTermOnly) {
    const ChildCase& c = GetParam();
    c.incluir(1);
    c.incluir(2);
    EXPECT_EQ(count(c.table, termWhere(1)), 2);
    EXPECT_EQ(count(c.table, termWhere(2)), 2);
    EXPECT_EQ(count(c.table), 4);  // every row went under the term it was given
    EXPECT_EQ(c.listar(1), 2u);

    c.excluir(1);
    EXPECT_EQ(count(c.table, termWhere(1)), 0);
    EXPECT_EQ(count(c.table, termWhere(2)), 2);
    // The DAO's list must agree with the SQL counts after the delete as well: nothing for term 1,
    // both rows for term 2.
    EXPECT_EQ(c.listar(1), 0u);
    EXPECT_EQ(c.listar(2), 2u);
}

TEST_P(ChildList, EmptyListsAndTermsWithoutRowsChangeNothing) {
    const ChildCase& c = GetParam();
    c.incluirVazia();
    // An empty list must send no statement at all, not even one without effect.
    EXPECT_TRUE(log_.empty());

    c.excluir(1);  // the list query runs, and nothing else
    // A fatal check, because the next line reads log_[0].
    ASSERT_EQ(log_.size(), 1u);
    EXPECT_NE(log_[0].find("select *"), std::string::npos) << log_[0];
    EXPECT_EQ(count(c.table), 0);
}

// The names become part of the test names, so they must be unique and made of letters and digits
// only.
INSTANTIATE_TEST_SUITE_P(Children, ChildList, ::testing::ValuesIn(kChildren),
                         [](const auto& info) { return std::string(info.param.name); });

struct FatorCase {
    const char* name;
    const char* member;  // the member's text in the packet, or nullptr for none
    // The expected content of the fator column as text, with "<null>" standing for an SQL null.
    const char* fator;
};

class ExtendedDueDate : public PricesDatabaseTest,
                        public ::testing::WithParamInterface<FatorCase> {};

// Stores one schedule row per case and checks the flag twice, in the fator column and in the
// record read back.
TEST_P(ExtendedDueDate, IsOneOnlyForSOrOne) {
    std::string row = R"({"prp_cd_prazo_programado":1)";
    // The member text is inserted as raw JSON, so it brings its own quotes: "S" in quotes is a
    // string, while null without them is a JSON null. With nullptr the member is left out, and the
    // row is closed on the next line either way.
    if (GetParam().member) row += std::string(R"(,"prp_fl_venc_estendido":)") + GetParam().member;
    TPrazoProgramadoDao::inclurListaEmPrazo("001", carregar<TPrazoProgramado>("[" + row + "}]"));

    EXPECT_EQ(valor("select fator from subprazo where codpra = '001'"), GetParam().fator);
    const auto lidos = TPrazoProgramadoDao::getProgramadoPorPrazo("001");
    ASSERT_EQ(lidos.size(), 1u);
    // For a null column only the stored value is checked, not what the record holds after reading
    // it.
    if (std::string(GetParam().fator) != "<null>") {
        EXPECT_EQ(lidos[0]->prp_fl_venc_estendido, GetParam().fator);
    }
}

// The match is exact: a lower-case s and the word SIM both give 0. An empty text, a null and a
// missing member leave the column null rather than 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExtendedDueDate,
    ::testing::Values(FatorCase{"S", R"("S")", "1"}, FatorCase{"One", R"("1")", "1"},
                      FatorCase{"N", R"("N")", "0"}, FatorCase{"Zero", R"("0")", "0"},
                      FatorCase{"LowerS", R"("s")", "0"}, FatorCase{"Yes", R"("SIM")", "0"},
                      FatorCase{"EmptyIsNeverAssigned", R"("")", "<null>"},
                      FatorCase{"NullIsNeverAssigned", "null", "<null>"},
                      FatorCase{"Missing", nullptr, "<null>"}),
    [](const auto& info) { return std::string(info.param.name); });

// Calling the setter directly with an empty text gives 0, unlike an empty text in the packet,
// which the loader never assigns.
TEST(ExtendedDueDateFromCode, EveryOtherTextIsZero) {
    TPrazoProgramado p;
    p.setPrpFlVencEstendido("");
    EXPECT_EQ(p.prp_fl_venc_estendido, "0");
    p.setPrpFlVencEstendido("1");
    EXPECT_EQ(p.prp_fl_venc_estendido, "1");
}

using AdministratorLinks = PricesDatabaseTest;

// Administrator 12 is sent twice for the same term, and both rows are kept because the insert does
// not merge duplicates.
TEST_F(AdministratorLinks, ThreeLinksOfOneTermAreThreeRowsAndOneDeleteTakesThemAll) {
    TPrazoAdministradoraDao::inclurListaEmPrazo(
        "001", carregar<TPrazoAdministradora>(
                   R"([{"pad_cd_administradora":"12"},{"pad_cd_administradora":"13"},)"
                   R"({"pad_cd_administradora":"12"}])"));
    TPrazoAdministradoraDao::inclurListaEmPrazo(
        "002", carregar<TPrazoAdministradora>(R"([{"pad_cd_administradora":"14"}])"));
    EXPECT_EQ(count("prazo_administradora", "pad_cd_prazo = '001'"), 3);
    // 12 + 13 + 12 = 37, so the repeated link was really stored twice; with one of them dropped
    // the sum would be 25.
    EXPECT_EQ(valor("select sum(pad_cd_administradora) from prazo_administradora "
                    "where pad_cd_prazo = '001'"),
              "37");
    const auto lidos = TPrazoAdministradoraDao::getAdministradoraPorPrazo("001");
    ASSERT_EQ(lidos.size(), 3u);
    // The packet named no term, so this code can only have come from the argument of the insert.
    EXPECT_EQ(lidos[0]->pad_cd_prazo, "001");
    EXPECT_EQ(lidos[1]->pad_cd_administradora, "13");

    // Clears the earlier statements so that the log shows only what the delete runs.
    log_.clear();
    TPrazoAdministradoraDao::excluirListaPorPrazo("001");
    // One DELETE is sent for each listed row, not one for the whole term. The search text has two
    // spaces after DELETE and must match the logged statement.
    EXPECT_EQ(logged("DELETE  FROM PRAZO_ADMINISTRADORA").size(), 3u);
    EXPECT_EQ(count("prazo_administradora", "pad_cd_prazo = '001'"), 0);
    EXPECT_EQ(count("prazo_administradora", "pad_cd_prazo = '002'"), 1);
}

TEST_F(AdministratorLinks, AValueThatIsNoIntegerFailsAndStopsTheList) {
    EXPECT_ANY_THROW(TPrazoAdministradoraDao::inclurListaEmPrazo(
        "001", carregar<TPrazoAdministradora>(
                   R"([{"pad_cd_administradora":"1a"},{"pad_cd_administradora":"12"}])")));
    // The bad value comes first, so an empty table shows that the valid 12 behind it was not
    // stored either.
    EXPECT_EQ(count("prazo_administradora"), 0);
}

using ProductGroupLinks = PricesDatabaseTest;

// Link 50 starts under term 1 with group 7 and is then sent twice for term 2 with group 8.
TEST_F(ProductGroupLinks, ALinkSentAgainUnderAnotherTermMovesToIt) {
    TVinculoPrazoProdutoGrupoDao::inclurLista(carregar<TVinculoPrazoProdutoGrupo>(
        R"([{"vpg_cd_vinculo_produto_grupo":50,"vpg_cd_produto_grupo":7,"vpg_cd_prazo":1}])"));

    // Term 2's replacement: its own links go, the link still filed under term 1 stays.
    for (int vez = 0; vez < 2; ++vez) {
        // In the first round this finds nothing, so the insert meets link 50 still under term 1
        // and has to move it. In the second round it removes the link from term 2 and the insert
        // starts from an empty table.
        TVinculoPrazoProdutoGrupoDao::excluirListaPorPrazo(2);
        EXPECT_NO_THROW(TVinculoPrazoProdutoGrupoDao::inclurLista(
            carregar<TVinculoPrazoProdutoGrupo>(R"([{"vpg_cd_vinculo_produto_grupo":50,)"
                                                R"("vpg_cd_produto_grupo":8,"vpg_cd_prazo":2}])")));
    }

    EXPECT_EQ(count("vinculo_prazo_produto_grupo"), 1);
    // Both the term and the group must be the new ones: moving the link also takes over its other
    // values.
    EXPECT_EQ(valor("select vpg_cd_prazo || '|' || vpg_cd_produto_grupo "
                    "from vinculo_prazo_produto_grupo where vpg_cd_vinculo_produto_grupo = 50"),
              "2|8");
    EXPECT_EQ(TVinculoPrazoProdutoGrupoDao::getPrazoPorPrazo(1).size(), 0u);
}

}  // namespace
}  // namespace talvery::model::test
