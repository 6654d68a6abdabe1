// The three mirror-screen lists of a terminal: replaced per terminal, entries bound to the
// terminal and product they name.
#include <gtest/gtest.h>

#include "company_database.hpp"
#include "model/company/pdv_dao.hpp"
#include "model/company/tela_espelho_descanso_dao.hpp"
#include "model/company/tela_espelho_imagem_dao.hpp"
#include "model/company/tela_espelho_produto_dao.hpp"
#include "platform/database/errors.hpp"

namespace talvery::model::test {
namespace {

// How each family member fills its entry: key, order, item, terminal code.
template <class T>
struct Mirror;

// The item is a product key here, so it must exist in produtos before the entry can be inserted.
// The id serves as both key and order.
template <>
struct Mirror<TTelaEspelhoProduto> {
    using Dao = TTelaEspelhoProdutoDao;
    static constexpr const char* kTable = "tela_espelho_produto";
    static TTelaEspelhoProduto make(int id, int item, const char* pdv) {
        TTelaEspelhoProduto e;
        e.tep_cd_tela_espelho_produto = id;
        e.tep_cd_ordem = id;
        e.tep_cd_produto = item;
        e.pdv_ds_referencia = pdv;
        return e;
    }
};

// The item becomes part of a text key, so 51 gives "img-51" and no product row is involved.
template <>
struct Mirror<TTelaEspelhoImagem> {
    using Dao = TTelaEspelhoImagemDao;
    static constexpr const char* kTable = "tela_espelho_imagem";
    static TTelaEspelhoImagem make(int id, int item, const char* pdv) {
        TTelaEspelhoImagem e;
        e.tei_cd_tela_espelho_imagem = id;
        e.tei_cd_ordem = id;
        e.arq_ds_chave = "img-" + std::to_string(item);
        e.pdv_ds_referencia = pdv;
        return e;
    }
};

// Same shape as the image entry, with its own prefix: item 51 gives "idle-51".
template <>
struct Mirror<TTelaEspelhoDescanso> {
    using Dao = TTelaEspelhoDescansoDao;
    static constexpr const char* kTable = "tela_espelho_descanso";
    static TTelaEspelhoDescanso make(int id, int item, const char* pdv) {
        TTelaEspelhoDescanso e;
        e.ted_cd_tela_espelho_descanso = id;
        e.ted_cd_ordem = id;
        e.arq_ds_chave = "idle-" + std::to_string(item);
        e.pdv_ds_referencia = pdv;
        return e;
    }
};

// The shared fixture for all three entry types. It seeds terminals 001 and 002 and products 51 and
// 52, so a test that uses other codes is asking for a refusal.
template <class T>
class TelaEspelhoDaoTest : public CompanyDatabaseTest {
  protected:
    using M = Mirror<T>;
    using Dao = typename M::Dao;

    void SetUp() override {
        CompanyDatabaseTest::SetUp();
        // The first pair is spelled out so that the list's element type can be deduced; the second
        // converts to it.
        for (auto [id, codigo] : {std::pair{1, "001"}, {2, "002"}}) {
            TPdv p;
            p.pdv_cd_pdv = id;
            p.pdv_ds_referencia = codigo;
            ASSERT_TRUE(TPdvDao::incluir(p));
        }
        conn_.exec("insert into produtos (idt, codpro) values (51, '00051'), (52, '00052')");
    }
    // The code is placed in the SQL text as it stands, so pass plain codes without quotes.
    std::int64_t entriesOf(const char* pdv) {
        return count(M::kTable, std::string("pdv_ds_referencia = '") + pdv + "'");
    }
};

using Family = ::testing::Types<TTelaEspelhoProduto, TTelaEspelhoImagem, TTelaEspelhoDescanso>;
TYPED_TEST_SUITE(TelaEspelhoDaoTest, Family);

TYPED_TEST(TelaEspelhoDaoTest, AnEntrySurvivesInsertAndRead) {
    const TypeParam e = TestFixture::M::make(10, 51, "001");
    ASSERT_TRUE(TestFixture::Dao::incluir(e));
    auto back = TestFixture::Dao::Read(10);
    // Walking the mapped columns means a newly mapped column is compared too, without a change
    // here.
    for (const auto& m : TypeParam::staticClass().mappedColumns()) {
        EXPECT_EQ(m.property->get(*back), m.property->get(e)) << m.column;
    }
    // Key 11 was never inserted; Read answers with an object whose terminal code is empty.
    EXPECT_EQ(TestFixture::Dao::Read(11)->pdv_ds_referencia, "");
}

TYPED_TEST(TelaEspelhoDaoTest, ReplacingOneTerminalsListLeavesTheOtherTerminals) {
    ASSERT_TRUE(TestFixture::Dao::incluir(TestFixture::M::make(10, 51, "001")));
    ASSERT_TRUE(TestFixture::Dao::incluir(TestFixture::M::make(11, 52, "001")));
    ASSERT_TRUE(TestFixture::Dao::incluir(TestFixture::M::make(12, 51, "002")));
    TestFixture::Dao::excluirListaPorPdv("001");
    EXPECT_EQ(this->entriesOf("001"), 0) << "an empty downloaded list still empties it";
    EXPECT_EQ(this->entriesOf("002"), 1);
    ASSERT_TRUE(TestFixture::Dao::incluir(TestFixture::M::make(13, 52, "001")));
    EXPECT_EQ(this->entriesOf("001"), 1);
    // Spliced between quotes, this code would read '' or ''='' and match every row. Entries 12 and
    // 13 must both survive it.
    TestFixture::Dao::excluirListaPorPdv("' or ''='");
    EXPECT_EQ(this->count(TestFixture::M::kTable), 2) << "a code is a value, never SQL";
}

TYPED_TEST(TelaEspelhoDaoTest, AnItemTwiceForOneTerminalIsRefused) {
    ASSERT_TRUE(TestFixture::Dao::incluir(TestFixture::M::make(10, 51, "001")));
    // The key and order differ from the first entry, so it is the pair of item 51 and terminal 001
    // that collides. The same item for terminal 002 is accepted below.
    EXPECT_THROW(TestFixture::Dao::incluir(TestFixture::M::make(11, 51, "001")),
                 db::UniqueViolation);
    EXPECT_TRUE(TestFixture::Dao::incluir(TestFixture::M::make(12, 51, "002")));
}

TYPED_TEST(TelaEspelhoDaoTest, AnUnknownTerminalIsRefused) {
    EXPECT_THROW(TestFixture::Dao::incluir(TestFixture::M::make(10, 51, "009")),
                 db::ForeignKeyViolation);
}

// TEST_F builds identifiers from the fixture's name, so the template instance needs a plain one.
// The test stands outside the typed suite because only this entry type refers to a product.
class TelaEspelhoProdutoDaoTest : public TelaEspelhoDaoTest<TTelaEspelhoProduto> {};

TEST_F(TelaEspelhoProdutoDaoTest, AnUnknownProductIsRefused) {
    EXPECT_THROW(TTelaEspelhoProdutoDao::incluir(Mirror<TTelaEspelhoProduto>::make(10, 99, "001")),
                 db::ForeignKeyViolation);
}

}  // namespace
}  // namespace talvery::model::test
