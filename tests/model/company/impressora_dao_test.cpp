// Print triggers and the products they print, in impressora_disparo and produto_impressora.
#include <gtest/gtest.h>

#include "company_database.hpp"
#include "model/company/impressora_disparo_dao.hpp"
#include "model/company/produto_impressora_dao.hpp"

namespace talvery::model::test {
namespace {

// Checks print triggers and the product links that hang on them, stored in two tables. A trigger
// is built from cloud JSON, inserted, read by its printer number and updated. Links are inserted
// as a list under one printer number, which replaces whatever number they carried, and take keys
// that continue from the largest one in the table. Tests compare the objects read back or query
// the tables directly.
class ImpressoraDisparoDaoTest : public CompanyDatabaseTest {};

TEST_F(ImpressoraDisparoDaoTest, ATriggerFromTheCloudSurvivesInsertReadAndUpdate) {
    TImpressoraDisparo i(
        R"({"OBJ":{"IMD_CD_IMPRESSORA":4,"IMD_DS_PORTA":"/dev/usb/lp0","IMD_DS_MODELO":"EPSON",)"
        R"("IMD_BL_CORTA_PAPEL":true,"IMD_CD_VELOCIDADE_PORTA":9600,"IMD_CD_ESPACO_LINHAS":1,)"
        R"("IMD_CD_LINHAS_ENTRE_CUPONS":2,"IMD_DS_MD5":"abc","IMD_BL_PEDIDO_COZINHA":true,)"
        R"("IMD_CD_IMPRESSORA_DISPARO":9}})");
    ASSERT_TRUE(TImpressoraDisparoDao::incluir(i));
    // The column spells linha in the singular while the JSON name has linhas, so the value is
    // checked under the column's own name.
    EXPECT_EQ(scalar("select imd_cd_linha_entre_cupons from impressora_disparo"), "2");
    // The key is the printer number 4, not the cloud identifier 9 that came in the same JSON.
    auto back = TImpressoraDisparoDao::Read(4);
    for (const auto& m : TImpressoraDisparo::staticClass().mappedColumns()) {
        EXPECT_EQ(m.property->get(*back), m.property->get(i)) << m.column;
    }
    EXPECT_EQ(back->imd_cd_impressora_disparo, 0) << "the cloud identifier is not stored";
    i.imd_bl_pedido_cozinha = false;
    ASSERT_TRUE(TImpressoraDisparoDao::alterar(i));
    EXPECT_FALSE(TImpressoraDisparoDao::Read(4)->imd_bl_pedido_cozinha);
    // Number 5 was never inserted; the read gives an empty object, not a null pointer.
    EXPECT_EQ(TImpressoraDisparoDao::Read(5)->imd_ds_porta, "");
}

class ProdutoImpressoraDaoTest : public CompanyDatabaseTest {
  protected:
    static TProdutoImpressoraDao::List links(std::initializer_list<const char*> references) {
        TProdutoImpressoraDao::List list;
        for (const char* r : references) {
            auto link = std::make_unique<TProdutoImpressora>();
            link->pro_ds_referencia = r;
            link->pmd_cd_impressora = 999;  // replaced by the trigger inserted under
            list.push_back(std::move(link));
        }
        return list;
    }
};

TEST_F(ProdutoImpressoraDaoTest, LinksInsertedIntoAnEmptyTableTakeTheKeysOneTwoThree) {
    // The stored code is the reference without its first letter, whichever letter that is: X00007
    // becomes 00007. The rest stays text, so its leading zeros survive and P12 is not padded.
    TProdutoImpressoraDao::inclurListaEmImpressora(4, links({"P54321", "P12", "X00007"}));
    auto r = conn_.exec(
        "select pmd_cd_produto_impressora, pmd_ds_produto, pmd_cd_impressora "
        "from produto_impressora order by 1");
    ASSERT_EQ(r.rows(), 3);
    const char* codes[] = {"54321", "12", "00007"};
    for (int row = 0; row < 3; ++row) {
        // Keys start at 1 in an empty table and follow the order of the list, so row 0 has key 1
        // and row 2 has key 3.
        EXPECT_EQ(r.getInt32(row, 0), row + 1);
        EXPECT_EQ(r.getText(row, 1), codes[row]);
        EXPECT_EQ(r.getInt32(row, 2), 4);
    }
}

TEST_F(ProdutoImpressoraDaoTest, ATriggersLinksAreReadAndDeletedWithoutTouchingOthers) {
    TProdutoImpressoraDao::inclurListaEmImpressora(4, links({"P00001", "P00002"}));
    TProdutoImpressoraDao::inclurListaEmImpressora(5, links({"P00003"}));
    auto of4 = TProdutoImpressoraDao::getProdutoImpressora(4);
    ASSERT_EQ(of4.size(), 2u);
    EXPECT_EQ(of4[0]->pmd_cd_impressora, 4);
    EXPECT_TRUE(TProdutoImpressoraDao::getProdutoImpressora(6).empty());

    TProdutoImpressoraDao::excluirListaPorImpressora(6);
    EXPECT_EQ(count("produto_impressora"), 3) << "a trigger without links deletes nothing";
    TProdutoImpressoraDao::excluirListaPorImpressora(4);
    EXPECT_EQ(count("produto_impressora"), 1);
    EXPECT_EQ(TProdutoImpressoraDao::getProdutoImpressora(5).size(), 1u);
}

TEST_F(ProdutoImpressoraDaoTest, TheNextKeyFollowsTheLargestKey) {
    // The values go in by column position: key 40, product code, printer number.
    conn_.exec("insert into produto_impressora values (40, '00040', 5)");
    // Asking for the next key does not use it up: the insert below still takes 41, one above the
    // 40 already there.
    EXPECT_EQ(TProdutoImpressoraDao::GetKeyGenerateValue(), "41");
    TProdutoImpressoraDao::inclurListaEmImpressora(4, links({"P00001"}));
    EXPECT_EQ(count("produto_impressora", "pmd_cd_produto_impressora = 41"), 1);
}

}  // namespace
}  // namespace talvery::model::test
