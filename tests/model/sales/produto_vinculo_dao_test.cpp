// A product's complement and preparation-note links replaced as the product download replaces
// them, inside its transaction, against the tables the script lists build; and the read of a
// product's links on the program's own start-up path.
#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app/aplicacao.hpp"
#include "model/sales/produto_complementos_dao.hpp"
#include "model/sales/produto_observacoes_preparo_dao.hpp"
#include "platform/database/errors.hpp"
#include "sales_database.hpp"
#include "service/service_fixture.hpp"

namespace talvery::model::test {
namespace {

// One link: its identifier, its product and the complement or note it offers.
struct Vinculo {
    int id;
    // The product the record itself carries. The insert files a link under the product it is
    // given, so this may differ: {11, 9, 101} received for product 7 is expected back as 11, 7,
    // 101.
    int produto;
    int alvo;
};

// One link table and its data access, seen through the same three operations.
struct Tabela {
    // Becomes the first half of the test's name, so it has to stay alphanumeric and differ between
    // tables.
    const char* name;
    const char* table;
    // The order matters twice: the seed insert pairs these names with id, produto and alvo by
    // position, and rows() joins them in the same order for comparison with texts().
    const char* columns;  // key, product, target
    // Plain function pointers let one test body drive both data access classes, which share no
    // base here. Dao functions that already fit are stored directly, the others through the
    // templates below.
    void (*excluirListaPorProduto)(int);
    void (*incluirListaEmProduto)(int, const std::vector<Vinculo>&);
    std::size_t (*getRegistroPorProduto)(int);
};

// Builds the entity list a Dao expects from plain links. The three member pointers tell it which
// property takes the key, the product and the target, so the same body serves entities whose
// columns have different prefixes.
template <class Dao, auto Id, auto Produto, auto Alvo>
void incluir(int produto, const std::vector<Vinculo>& vinculos) {
    typename Dao::List list;
    for (const Vinculo& v : vinculos) {
        // The entity type is taken from the list's own smart pointer type, so it need not be
        // passed as a further template argument.
        auto& e =
            list.emplace_back(std::make_unique<typename Dao::List::value_type::element_type>());
        (*e).*Id = v.id;
        (*e).*Produto = v.produto;
        (*e).*Alvo = v.alvo;
    }
    // The list holds unique_ptr elements and cannot be copied, so its ownership has to be handed
    // over by a move.
    Dao::incluirListaEmProduto(produto, std::move(list));
}

// Reduces the read to a count, because the two Daos return lists of different entity types and the
// table of operations needs one signature.
template <class Dao>
std::size_t lidos(int produto) {
    return Dao::getRegistroPorProduto(produto).size();
}

const Tabela kComplementos{
    "Complementos",
    "produto_complementos",
    "pcm_cd_produto_complementos, pcm_cd_produto, pcm_cd_complemento",
    &TProdutoComplementosDao::excluirListaPorProduto,
    &incluir<TProdutoComplementosDao, &TProdutoComplementos::pcm_cd_produto_complementos,
             &TProdutoComplementos::pcm_cd_produto, &TProdutoComplementos::pcm_cd_complemento>,
    &lidos<TProdutoComplementosDao>};
const Tabela kObservacoes{
    "ObservacoesPreparo",
    "produto_observacoes_preparo",
    "pop_cd_produto_observacoes, pop_cd_produto, pop_cd_observacao",
    &TProdutoObservacoesPreparoDao::excluirListaPorProduto,
    &incluir<TProdutoObservacoesPreparoDao, &TProdutoObservacoesPreparo::pop_cd_produto_observacoes,
             &TProdutoObservacoesPreparo::pop_cd_produto,
             &TProdutoObservacoesPreparo::pop_cd_observacao>,
    &lidos<TProdutoObservacoesPreparoDao>};

// The cases below spell this product as a literal 7 in their rows, so changing it here means
// changing them too.
constexpr int kProduto = 7;

struct SubstituicaoCase {
    const char* name;
    std::vector<Vinculo> stored;
    // False leaves the stored rows in place, which shows what the insert does on its own.
    bool clear;  // excluirListaPorProduto before the insert
    std::vector<Vinculo> received;
    // What the table holds afterwards (ordered by key); when the insert fails, the stored rows,
    // since the download's rollback leaves nothing of it.
    std::vector<Vinculo> expected;
    // Delete statements expected in the log, one per stored link of the product: three links of
    // product 7 give 3, while a link of product 8 adds none.
    std::size_t deletes;
    // Insert statements, not rows: three received links still count 1, an empty list counts 0, and
    // an insert the database refuses counts as well.
    std::size_t inserts;
    // True when the insert must end in a db::UniqueViolation.
    bool fails;
};

// Each case runs against each table, so the seven cases give fourteen tests. A case must therefore
// hold for both tables and may not depend on column names.
class Substituicao : public SalesDatabaseTest,
                     public ::testing::WithParamInterface<std::tuple<Tabela, SubstituicaoCase>> {
  protected:
    const Tabela& tabela() const { return std::get<0>(GetParam()); }
    const SubstituicaoCase& caso() const { return std::get<1>(GetParam()); }

    // Reads each row as one text such as "2,8,101". The sort is on that joined text, not on the
    // numeric key, so an expected list has to follow text order: "10,7,100" would come before
    // "2,8,101".
    std::vector<std::string> rows() {
        const auto r = conn_.exec(std::string("select concat_ws(',', ") + tabela().columns +
                                  ") from " + tabela().table + " order by 1");
        std::vector<std::string> out;
        for (int i = 0; i < r.rows(); ++i) out.push_back(r.getText(i, 0));
        return out;
    }
    // Gives links the same comma-joined form as rows(), in the order listed, without sorting them.
    static std::vector<std::string> texts(const std::vector<Vinculo>& vinculos) {
        std::vector<std::string> out;
        for (const Vinculo& v : vinculos) {
            out.push_back(std::to_string(v.id) + "," + std::to_string(v.produto) + "," +
                          std::to_string(v.alvo));
        }
        return out;
    }
};

TEST_P(Substituicao, LeavesExactlyTheReceivedLinksUnderTheProduct) {
    // These seed rows stay out of the statement counts checked at the end: OnlyTheProductsLinksGo
    // stores three rows and expects 0 inserts.
    for (const Vinculo& v : caso().stored) {
        conn_.exec(std::string("insert into ") + tabela().table + " (" + tabela().columns +
                   ") values (" + std::to_string(v.id) + ", " + std::to_string(v.produto) + ", " +
                   std::to_string(v.alvo) + ")");
    }
    const std::string table = tabela().table;
    {
        // The inner block bounds the transaction. When the insert throws, commit is skipped and tx
        // ends at the closing brace, which must come before rows(): PostgreSQL refuses further
        // queries in a failed transaction until it is rolled back.
        db::Transaction tx(conn_);
        try {
            // Clearing comes first because received links may reuse stored identifiers. With 1 and
            // 2 stored and 1 and 2 received, an insert without the clear would hit the unique key.
            if (caso().clear) tabela().excluirListaPorProduto(kProduto);
            tabela().incluirListaEmProduto(kProduto, caso().received);
            // Reached only when the insert did not throw, so a case that should fail is reported
            // here instead of passing unnoticed.
            EXPECT_FALSE(caso().fails) << "the insert went through";
            tx.commit();
        } catch (const db::UniqueViolation&) {
            // Only a unique violation counts as the expected failure. Another exception type
            // leaves the test body, and GoogleTest reports it as a failure.
            EXPECT_TRUE(caso().fails);
        }
    }
    EXPECT_EQ(rows(), texts(caso().expected));
    // The two spaces after DELETE belong to the statement text being searched for; with a single
    // space the search would look for a different text.
    EXPECT_EQ(logged("DELETE  FROM " + table).size(), caso().deletes);
    // A delete without a condition would also take other products' links, so each one logged must
    // carry a WHERE.
    for (const auto& d : logged("DELETE  FROM " + table)) {
        EXPECT_NE(d.find("WHERE"), std::string::npos) << d;
    }
    EXPECT_EQ(logged("INSERT INTO " + table).size(), caso().inserts);
    // The clear first reads the product's links, once, even when there are none:
    // NoLinksNoStatements expects this one read and 0 deletes. Without the clear no such read may
    // appear, so the insert does not look up what is stored.
    EXPECT_EQ(logged("from " + table + "  where").size(), caso().clear ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Links, Substituicao,
    ::testing::Combine(
        ::testing::Values(kComplementos, kObservacoes),
        ::testing::Values(SubstituicaoCase{"NoLinksNoStatements", {}, true, {}, {}, 0, 0, false},
                          SubstituicaoCase{"OnlyTheProductsLinksGo",
                                           {{1, 7, 100}, {2, 8, 101}, {3, 7, 102}},
                                           true,
                                           {},
                                           {{2, 8, 101}},
                                           2,
                                           0,
                                           false},
                          SubstituicaoCase{"EveryElementUnderTheProduct",
                                           {},
                                           false,
                                           {{10, 7, 100}, {11, 9, 101}, {12, 0, 102}},
                                           {{10, 7, 100}, {11, 7, 101}, {12, 7, 102}},
                                           0,
                                           1,
                                           false},
                          SubstituicaoCase{"ThreeStoredTwoNew",
                                           {{1, 7, 100}, {2, 7, 101}, {3, 7, 102}},
                                           true,
                                           {{4, 7, 103}, {5, 7, 104}},
                                           {{4, 7, 103}, {5, 7, 104}},
                                           3,
                                           1,
                                           false},
                          SubstituicaoCase{"LeftoverIdsClearedThenReused",
                                           {{1, 7, 100}, {2, 7, 101}},
                                           true,
                                           {{1, 7, 200}, {2, 7, 201}},
                                           {{1, 7, 200}, {2, 7, 201}},
                                           2,
                                           1,
                                           false},
                          SubstituicaoCase{"LeftoverIdsNotClearedBreakTheInsert",
                                           {{1, 7, 100}},
                                           false,
                                           {{1, 7, 200}},
                                           {{1, 7, 100}},
                                           0,
                                           1,
                                           true},
                          // One identifier listed twice is written once: the first stands.
                          SubstituicaoCase{"OneIdTwiceIsWrittenOnce",
                                           {{1, 7, 100}, {2, 8, 101}},
                                           true,
                                           {{5, 7, 200}, {5, 7, 201}},
                                           {{2, 8, 101}, {5, 7, 200}},
                                           1,
                                           1,
                                           false})),
    [](const auto& info) {
        // Gives names such as Complementos_ThreeStoredTwoNew, which tell in the test report which
        // table failed with which case.
        return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    });

class Leitura : public SalesDatabaseTest, public ::testing::WithParamInterface<Tabela> {};

TEST_P(Leitura, GivesEveryLinkOfTheProductOnly) {
    // The links carry product 0 and are filed under the product passed as argument. If the insert
    // kept the 0, the reads by 7 and 8 would find nothing.
    GetParam().incluirListaEmProduto(kProduto, {{1, 0, 100}, {2, 0, 101}});
    GetParam().incluirListaEmProduto(8, {{3, 0, 102}});
    EXPECT_EQ(GetParam().getRegistroPorProduto(kProduto), 2u);
    EXPECT_EQ(GetParam().getRegistroPorProduto(8), 1u);
    // A product without links gives an empty list, not an error.
    EXPECT_EQ(GetParam().getRegistroPorProduto(9), 0u);
}

INSTANTIATE_TEST_SUITE_P(Links, Leitura, ::testing::Values(kComplementos, kObservacoes),
                         [](const auto& info) { return std::string(info.param.name); });

// The sales fixture's registry is not the program's: here the program's own start-up
// registers the classes, and the read's class words reach the server as the table's names.
class VinculoNoInicio : public CompanyDatabaseTest {};

TEST_F(VinculoNoInicio, TheReadIsTranslatedAfterTheServicesOwnRegistration) {
    // With no column list the values go in by the table's own column order: key, product, target.
    // Each read below must pick its row by the second value.
    conn_.exec("insert into produto_complementos values (1, 7, 100), (2, 8, 101)");
    conn_.exec("insert into produto_observacoes_preparo values (3, 7, 200)");
    // Declared before the application so that it is destroyed after it: the application works
    // under this directory until its own destructor has run.
    service::test::TempRoot raiz;
    // The process-end callback does nothing, so a call to it cannot stop the test run.
    app::Aplicacao aplicacao(raiz.path(), service::ProcessEnd([](int) {}));
    // The application gets a second connection to the same test database. The rows above were
    // inserted through conn_ outside a transaction, so they are already visible to it.
    aplicacao.dmp().Conect = db::Connection(params_);

    const auto complementos = TProdutoComplementosDao::getRegistroPorProduto(7);
    ASSERT_EQ(complementos.size(), 1u);
    EXPECT_EQ(complementos[0]->pcm_cd_complemento, 100);
    const auto observacoes = TProdutoObservacoesPreparoDao::getRegistroPorProduto(7);
    ASSERT_EQ(observacoes.size(), 1u);
    EXPECT_EQ(observacoes[0]->pop_cd_observacao, 200);

    // Taken after both reads, since the checks below look for the statements those reads wrote to
    // the log.
    const std::string log = logsBelow(raiz.path());
    EXPECT_NE(log.find("select * from produto_complementos  where"
                       " produto_complementos.pcm_cd_produto  = 7"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("from produto_observacoes_preparo  where"
                       " produto_observacoes_preparo.pop_cd_produto  = 7"),
              std::string::npos);
    // Looks at the whole log, not just the two statements above: a class name left untranslated in
    // either read would show up here.
    EXPECT_EQ(log.find("TProduto"), std::string::npos);
}

}  // namespace
}  // namespace talvery::model::test
