// The small product-side tables the cloud fills and the site keeps: locations and their items,
// suppliers and product image keys, written through their data access on the site schema the
// service builds, the way the download steps write them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "model/products/fornecedor_dao.hpp"
#include "model/products/produto_dao.hpp"
#include "model/products/produto_imagem_dao.hpp"
#include "model/products/produto_localizacao_dao.hpp"
#include "model/products/produto_localizacao_item_dao.hpp"
#include "platform/database/errors.hpp"
#include "products_database.hpp"

namespace talvery::model::test {
namespace {

// These are PostgreSQL's SQLSTATE codes: this one reports a text longer than its column, the next
// a broken foreign key. Comparing codes keeps the tests independent of the wording and language of
// the server's messages.
constexpr const char* kTooLong = "22001";
constexpr const char* kForeignKey = "23503";

// Fills every field these tests read back, with a fixed business unit and digest, so that a test
// states only the identifier and the description it is about.
TProdutoLocalizacao localizacao(int id, const std::string& descricao) {
    TProdutoLocalizacao l;
    l.plo_cd_localizacao = id;
    l.plo_cd_unidade_negocio = 3;
    l.plo_ds_localizacao = descricao;
    l.plo_ds_md5 = "d41d8cd98f00b204e9800998ecf8427e";
    return l;
}

TProdutoLocalizacaoItem item(int id, int local, int produto) {
    TProdutoLocalizacaoItem i;
    i.pli_cd_localizacao_item = id;
    i.pli_cd_localizacao = local;
    i.pli_cd_produto = produto;
    i.pli_ds_md5 = "0cc175b9c0f1b6a831c399e269772661";
    return i;
}

// The tax number is stored with its punctuation, 18 characters in all, and the tests expect it
// back in the same form.
TFornecedor fornecedor(int id, const std::string& referencia, const std::string& fantasia) {
    TFornecedor f;
    f.for_cd_fornecedor = id;
    f.for_ds_referencia = referencia;
    f.for_ds_cnpj_cpf = "12.345.678/0001-95";
    f.for_ds_fantasia = fantasia;
    f.for_ds_md5 = "92eb5ffee6ae2fec3ad71c777531578f";
    return f;
}

// The SQLSTATE of the database error `write` raises; empty when it raises none.
std::string sqlStateOf(const std::function<void()>& write) {
    // Only database errors are turned into a code. Any other exception passes through and fails
    // the test, so it cannot be mistaken for a refusal by the table.
    try {
        write();
    } catch (const db::DatabaseError& e) {
        return e.sqlState();
    }
    // The empty text differs from every expected code, so a write that unexpectedly succeeds fails
    // the comparison.
    return "";
}

class SiteTablesTest : public ProductsDatabaseTest {};

TEST_F(SiteTablesTest, LocationsAndItemsTakeEveryValueAsTheCloudSendsIt) {
    ASSERT_TRUE(TProdutoLocalizacaoDao::incluir(localizacao(7, "GONDOLA 3"), false));
    ASSERT_TRUE(TProdutoLocalizacaoItemDao::incluir(item(70, 7, 41), false));
    ASSERT_TRUE(TProdutoLocalizacaoItemDao::incluir(item(71, 7, 42), false));

    const auto lida = TProdutoLocalizacaoDao::Read(7);
    EXPECT_EQ(lida->plo_cd_localizacao, 7);
    EXPECT_EQ(lida->plo_cd_unidade_negocio, 3);
    EXPECT_EQ(lida->plo_ds_localizacao, "GONDOLA 3");
    EXPECT_EQ(lida->plo_ds_md5, "d41d8cd98f00b204e9800998ecf8427e");
    const auto lido = TProdutoLocalizacaoItemDao::Read(71);
    EXPECT_EQ(lido->pli_cd_localizacao, 7);
    EXPECT_EQ(lido->pli_cd_produto, 42);  // the cloud's identifier, not a local code
    EXPECT_EQ(lido->pli_ds_md5, "0cc175b9c0f1b6a831c399e269772661");

    // A changed description rewrites that row only; the items stay.
    auto mudada = localizacao(7, "GONDOLA 4");
    // The digest changes together with the description, so the check that follows shows that the
    // update writes both columns.
    mudada.plo_ds_md5 = "e1671797c52e15f763380b45e841ec32";
    ASSERT_TRUE(TProdutoLocalizacaoDao::alterar(mudada, false));
    // Joining the two columns checks them in a single read of the same row.
    EXPECT_EQ(scalar("select plo_ds_localizacao || '|' || plo_ds_md5 from produto_localizacao "
                     "where plo_cd_localizacao = 7"),
              "GONDOLA 4|e1671797c52e15f763380b45e841ec32");
    EXPECT_EQ(count("produto_localizacao_item", "pli_cd_localizacao = 7"), 2);

    // Removing an item leaves its location; removing the location removes its row.
    ASSERT_TRUE(TProdutoLocalizacaoItemDao::excluir(*TProdutoLocalizacaoItemDao::Read(70)));
    EXPECT_EQ(count("produto_localizacao_item", "true"), 1);
    EXPECT_EQ(count("produto_localizacao", "true"), 1);
    // Item 71 still names location 7 at this point, and the delete is expected to succeed all the
    // same: items do not hold their location back, unlike image rows, which block the removal of
    // their product.
    ASSERT_TRUE(TProdutoLocalizacaoDao::excluir(*TProdutoLocalizacaoDao::Read(7)));
    EXPECT_EQ(count("produto_localizacao", "true"), 0);
}

// Read returns an object even when no row matches, so callers recognise a missing record by its
// key of 0 and not by a null pointer.
TEST_F(SiteTablesTest, ReadOfAMissingIdentifierGivesKeyZeroAndItsDeleteRemovesNothing) {
    ASSERT_TRUE(TProdutoLocalizacaoDao::incluir(localizacao(7, "GONDOLA 3"), false));
    ASSERT_TRUE(TProdutoLocalizacaoItemDao::incluir(item(70, 7, 41), false));
    const auto local = TProdutoLocalizacaoDao::Read(8);
    const auto lido = TProdutoLocalizacaoItemDao::Read(80);
    EXPECT_EQ(local->plo_cd_localizacao, 0);
    EXPECT_EQ(local->plo_ds_localizacao, "");
    EXPECT_EQ(lido->pli_cd_localizacao_item, 0);
    // The object read for a missing row carries key 0, which matches no stored row. The counts
    // below show that passing it on to the delete leaves the existing rows alone.
    TProdutoLocalizacaoDao::excluir(*local);
    TProdutoLocalizacaoItemDao::excluir(*lido);
    EXPECT_EQ(count("produto_localizacao", "true"), 1);
    EXPECT_EQ(count("produto_localizacao_item", "true"), 1);
}

// Starts from a complete location and blanks only the digest, so the empty digest is the one thing
// its case can be testing.
TProdutoLocalizacao semDigesto() {
    auto l = localizacao(7, "GONDOLA");
    l.plo_ds_md5.clear();
    return l;
}

// Applies one change to an otherwise valid supplier. The parameter is a plain function pointer, so
// only a lambda that captures nothing can be passed.
TFornecedor with(void (*change)(TFornecedor&)) {
    auto f = fornecedor(5, "000005", "POSTO");
    change(f);
    return f;
}

// A record the table refuses: its insert, the table it goes to and the error.
struct RefusedCase {
    const char* name;
    // The insert is held as a function because the case table is built before a test's fixture is
    // set up. It may only run inside the test body, once the database is ready.
    std::function<void()> insert;
    const char* table;
    const char* sqlState;
};

// Dao is named by the caller and Entity is deduced from the argument. The lambda keeps its own
// copy of the record, since the argument is gone by the time the test calls it.
template <class Dao, class Entity>
std::function<void()> inserting(Entity entity) {
    return [entity] { Dao::incluir(entity, false); };
}

// A record with an empty text where the column is NOT NULL without a default: the insert,
// the table, and the condition its one row meets.
struct EmptyTextCase {
    const char* name;
    std::function<void()> insert;
    const char* table;
    // Used as the SQL condition of the count, so it can name more than one column: the trade name
    // case also checks that the reference kept its value.
    const char* stored;
};

// The parameter comes through WithParamInterface because the fixture already derives from the
// GoogleTest base class. TestWithParam would bring that base in a second time.
class EmptyText : public SiteTablesTest, public ::testing::WithParamInterface<EmptyTextCase> {};

TEST_P(EmptyText, IsStoredAsTheEmptyText) {
    // A refusal would raise an exception here and fail the test, and the count then shows that the
    // empty text was stored as '' and not as NULL, which an equality test never matches.
    GetParam().insert();
    EXPECT_EQ(count(GetParam().table, GetParam().stored), 1);
}

// Each case blanks one field and leaves the others valid, so a failure points to a single column.
INSTANTIATE_TEST_SUITE_P(
    Cases, EmptyText,
    ::testing::Values(
        EmptyTextCase{"LocationEmptyDescription",
                      inserting<TProdutoLocalizacaoDao>(localizacao(7, "")),
                      "produto_localizacao", "plo_ds_localizacao = ''"},
        EmptyTextCase{"LocationEmptyDigest", inserting<TProdutoLocalizacaoDao>(semDigesto()),
                      "produto_localizacao", "plo_ds_md5 = ''"},
        EmptyTextCase{"SupplierEmptyReference",
                      inserting<TFornecedorDao>(fornecedor(5, "", "POSTO")), "fornecedor",
                      "for_ds_referencia = ''"},
        EmptyTextCase{"SupplierEmptyTradeName",
                      inserting<TFornecedorDao>(fornecedor(5, "000005", "")), "fornecedor",
                      "for_ds_fantasia = '' and for_ds_referencia = '000005'"},
        EmptyTextCase{"SupplierEmptyTaxNumber",
                      inserting<TFornecedorDao>(with([](TFornecedor& f) { f.for_ds_cnpj_cpf = ""; })),
                      "fornecedor", "for_ds_cnpj_cpf = ''"},
        EmptyTextCase{"SupplierEmptyDigest",
                      inserting<TFornecedorDao>(with([](TFornecedor& f) { f.for_ds_md5 = ""; })),
                      "fornecedor", "for_ds_md5 = ''"}),
    [](const auto& info) { return std::string(info.param.name); });

// The mirror of the fixture above: the same deferred insert, but the write is expected to fail
// with a given code.
class RefusedRecord : public SiteTablesTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedRecord, IsRefusedByTheTableAndNothingIsStored) {
    // The expected code rules out a failure for some other reason, and the count afterwards shows
    // that no shortened text was stored in place of the refused one.
    EXPECT_EQ(sqlStateOf(GetParam().insert), GetParam().sqlState);
    EXPECT_EQ(count(GetParam().table, "true"), 0);
}

using Loc = TProdutoLocalizacaoDao;
using For = TFornecedorDao;

// The lengths sit just above what is stored elsewhere in these tests: 61 characters against a
// description of 60 that fits, and a reference of 7 against "F00005" with 6. The other fields stay
// valid, so only the length can cause the refusal.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedRecord,
    ::testing::Values(
        RefusedCase{"LocationDescription61", inserting<Loc>(localizacao(7, std::string(61, 'A'))),
                    "produto_localizacao", kTooLong},
        RefusedCase{"SupplierReference7", inserting<For>(fornecedor(5, "0000005", "POSTO")),
                    "fornecedor", kTooLong},
        RefusedCase{"SupplierTaxNumber21", inserting<For>(with([](TFornecedor& f) {
                        f.for_ds_cnpj_cpf = std::string(21, '1');
                    })),
                    "fornecedor", kTooLong},
        RefusedCase{"SupplierTradeName61",
                    inserting<For>(fornecedor(5, "000005", std::string(61, 'P'))), "fornecedor",
                    kTooLong}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SiteTablesTest, ADescriptionOfSixtyCharactersFits) {
    // The accepted side of the limit whose refused side is the 61-character case. Reading the
    // value back shows that all 60 characters were kept.
    ASSERT_TRUE(TProdutoLocalizacaoDao::incluir(localizacao(7, std::string(60, 'A')), false));
    EXPECT_EQ(TProdutoLocalizacaoDao::Read(7)->plo_ds_localizacao, std::string(60, 'A'));
}

// The supplier download's three forms: removal (read, then delete what was read), a new
// supplier (delete by its identifier, then insert) and a changed one (update).
TEST_F(SiteTablesTest, SupplierFormsReplaceChangeAndRemoveByIdentifier) {
    ASSERT_TRUE(TFornecedorDao::incluir(fornecedor(5, "000005", "ANTIGO"), false));
    ASSERT_TRUE(TFornecedorDao::incluir(fornecedor(6, "000006", "OUTRO"), false));

    const auto novo = fornecedor(5, "F00005", "NOVO");
    // The delete is given the new record, whose reference and name differ from the stored row. It
    // still removes the old row because it goes by the identifier, and that clears the way for the
    // insert.
    TFornecedorDao::excluir(novo);
    ASSERT_TRUE(TFornecedorDao::incluir(novo, false));
    EXPECT_EQ(count("fornecedor", "for_cd_fornecedor = 5"), 1);
    const auto lido = TFornecedorDao::Read(5);
    EXPECT_EQ(lido->for_ds_referencia, "F00005");
    EXPECT_EQ(lido->for_ds_fantasia, "NOVO");
    EXPECT_EQ(lido->for_ds_cnpj_cpf, "12.345.678/0001-95");

    // Changing a supplier that is not stored adds no row: the table keeps its two suppliers, and 9
    // is not among them. An update cannot stand in for the insert of a new supplier.
    TFornecedorDao::alterar(fornecedor(9, "000009", "NENHUM"), false);
    EXPECT_EQ(count("fornecedor", "true"), 2);
    EXPECT_EQ(count("fornecedor", "for_cd_fornecedor = 9"), 0);

    auto mudado = fornecedor(6, "000006", "MUDADO");
    ASSERT_TRUE(TFornecedorDao::alterar(mudado, false));
    EXPECT_EQ(TFornecedorDao::Read(6)->for_ds_fantasia, "MUDADO");

    const auto ausente = TFornecedorDao::Read(9);
    EXPECT_EQ(ausente->for_cd_fornecedor, 0);
    // A removal for a supplier the site never had follows the same read-then-delete path, and with
    // key 0 it removes nothing.
    TFornecedorDao::excluir(*ausente);
    EXPECT_EQ(count("fornecedor", "true"), 2);
    TFornecedorDao::excluir(*TFornecedorDao::Read(6));
    EXPECT_EQ(count("fornecedor", "true"), 1);
}

class ProductImages : public SiteTablesTest {
  protected:
    void SetUp() override {
        // The base set-up has to come first, as the insert that follows needs the connection and
        // the tables to be ready.
        SiteTablesTest::SetUp();
        // The image rows refer to products by idt, so both products must exist before a test can
        // add an image.
        conn_.exec("insert into produtos (idt, codpro) values (41, '00041'), (42, '00042')");
    }

    // Leaves the image row's own identifier unset; the rows still end up with different ones. A
    // failed ASSERT here ends only this helper, not the test that called it.
    static void imagem(int produto, const std::string& chave) {
        TProdutoImagem i;
        i.pdi_cd_produto = produto;
        i.pdi_ds_chave_imagem = chave;
        ASSERT_TRUE(TProdutoImagemDao::incluir(i, false));
    }
};

TEST_F(ProductImages, DeletarPorProdutoRemovesEveryRowOfThatProductOnly) {
    imagem(41, "img/41-a.png");
    imagem(41, "img/41-b.png");
    imagem(42, "img/42.png");
    // Product 41 has two images, so this shows that one call clears them all, while the row of
    // product 42 stays.
    TProdutoImagemDao::deletarPorProduto(41);
    EXPECT_EQ(count("produto_imagem", "pdi_cd_produto = 41"), 0);
    EXPECT_EQ(count("produto_imagem", "pdi_cd_produto = 42"), 1);
    // Deleting again when no rows are left raises no error, so a caller need not check first
    // whether the product has images.
    EXPECT_NO_THROW(TProdutoImagemDao::deletarPorProduto(41));
    // Both calls appear in the log, the second one too, so the delete is sent without first
    // looking for rows.
    EXPECT_EQ(logged("delete from produto_imagem where pdi_cd_produto =").size(), 2u);
}

// Nothing makes the pair of product and key unique, so a repeated insert adds a row. Code that
// replaces a product's images has to delete the old ones first.
TEST_F(ProductImages, TheSameRecordInsertedTwiceGivesTwoRows) {
    imagem(41, "img/41.png");
    imagem(41, "img/41.png");
    EXPECT_EQ(count("produto_imagem", "pdi_cd_produto = 41 and pdi_ds_chave_imagem = 'img/41.png'"),
              2);
    // The two rows differ only in the identifier they were given when stored.
    EXPECT_EQ(scalar("select count(distinct pdi_cd_produto_imagem) from produto_imagem"), "2");
}

TEST_F(ProductImages, AnImageForAProductThatIsNotThereIsRefused) {
    TProdutoImagem i;
    // The set-up stores only products 41 and 42, so 99 breaks the foreign key.
    i.pdi_cd_produto = 99;
    i.pdi_ds_chave_imagem = "img/99.png";
    EXPECT_EQ(sqlStateOf([&] { TProdutoImagemDao::incluir(i, false); }), kForeignKey);
}

// A removed product's image rows go first: its row is refused while they reference it.
TEST_F(ProductImages, RemovingAProductWithAPictureNeedsItsImageRowsGoneFirst) {
    imagem(41, "img/41.png");
    const auto produto = TProdutoDao::Read(41);
    // A missing product would read back with another code, and the delete below would then remove
    // nothing and raise no error. This check stops the test before that.
    ASSERT_EQ(produto->pro_cd_produto, 41);

    // The image row still refers to the product, so the database refuses the delete and the
    // product row stays.
    EXPECT_EQ(sqlStateOf([&] { TProdutoDao::excluir(*produto); }), kForeignKey);
    EXPECT_EQ(count("produtos", "idt = 41"), 1);

    // The same object is deleted again after its image rows are gone, and this time it succeeds.
    // The order of the two deletes is the only thing that changed.
    TProdutoImagemDao::deletarPorProduto(produto->pro_cd_produto);
    ASSERT_TRUE(TProdutoDao::excluir(*produto));
    EXPECT_EQ(count("produtos", "idt = 41"), 0);
    EXPECT_EQ(count("produto_imagem", "true"), 0);
}

}  // namespace
}  // namespace talvery::model::test
