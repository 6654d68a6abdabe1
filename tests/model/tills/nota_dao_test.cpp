// The note images of uploaded sales (TNotaDao) against FINANCEIRO and PEDIDO as the base and
// the script lists build them.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "model/tills/nota_dao.hpp"
#include "tills_database.hpp"

namespace talvery::model::test {
namespace {

class AssinaturasTest : public TillsDatabaseTest {
  protected:
    // Sale 00000001 is uploaded; 00000002 cancelled; 00000003 and 00000004 not accepted.
    void SetUp() override {
        TillsDatabaseTest::SetUp();
        conn_.exec(
            "insert into pedido (codi, integracaoweb, situ, ven_cd_venda) values"
            " ('00000001', 'S', null, 321), ('00000002', 'S', 'X', 322),"
            " ('00000003', 'N', null, null), ('00000004', null, null, null)");
    }

    std::vector<std::string> listados() {
        std::vector<std::string> out;
        for (auto q = TNotaDao::ConsultarAssinaturasPendentes(); !q.eof(); q.next()) {
            out.push_back(q.asString("codi"));
        }
        return out;
    }
};

TEST_F(AssinaturasTest, OnlyUnsentImagesOfUploadedLiveSales) {
    conn_.exec(
        "insert into financeiro (codi, docu, nota_base64, not_ds_assinatura_base64,"
        " not_ds_foto_placa, not_bl_assinatura_enviada) values"
        " (1, '00000001', 'bm90YQ==', null, null, false),"
        " (2, '00000001', null, 'YXNz', null, false),"
        " (3, '00000001', null, null, '\\x0102', false),"
        " (4, '00000001', null, null, null, false),"
        " (5, '00000001', 'bm90YQ==', null, null, true),"
        " (6, '00000002', 'bm90YQ==', null, null, false),"
        " (7, '00000003', 'bm90YQ==', null, null, false),"
        " (8, '00000004', 'bm90YQ==', null, null, false),"
        " (9, '00000009', 'bm90YQ==', null, null, false)");
    auto lista = listados();
    std::sort(lista.begin(), lista.end());
    EXPECT_EQ(lista, (std::vector<std::string>{"1", "2", "3"}));
    // The images never reach the log.
    EXPECT_TRUE(log_.empty());
}

TEST_F(AssinaturasTest, AtMostAHundredAtATimeTheRestLater) {
    conn_.exec("insert into financeiro (codi, docu, nota_base64)"
               " select g, '00000001', 'bm90YQ==' from generate_series(1, 250) g");
    std::set<std::string> vistos;
    for (const std::size_t esperado : {100u, 100u, 50u, 0u}) {
        const auto lista = listados();
        EXPECT_EQ(lista.size(), esperado);
        for (const auto& codi : lista) {
            EXPECT_TRUE(vistos.insert(codi).second) << codi;
            TNotaDao::ConfirmaEnvioAssinatura(codi);
        }
    }
    EXPECT_EQ(vistos.size(), 250u);
    EXPECT_EQ(count("financeiro", "not_bl_assinatura_enviada"), 250);
}

TEST_F(AssinaturasTest, APhotoComesAsBase64InLinesOf76AndTheTextsAsStored) {
    conn_.exec(
        "insert into financeiro (codi, docu, nota_base64, not_ds_assinatura_base64,"
        " not_ds_foto_placa) values (12, '00000001', 'bm90YQ==', 'YXNz',"
        " (select string_agg(set_byte('\\x00'::bytea, 0, g), ''::bytea order by g)"
        " from generate_series(0, 99) g))");
    auto q = TNotaDao::ConsultarAssinaturasPendentes();
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.asInteger("codi"), 12);
    EXPECT_EQ(q.asInteger("ven_cd_venda"), 321);
    EXPECT_EQ(q.asString("nota_base64"), "bm90YQ==");
    EXPECT_EQ(q.asString("not_ds_assinatura_base64"), "YXNz");
    EXPECT_EQ(q.asString("not_ds_foto_placa"),
              "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8gISIjJCUmJygpKissLS4vMDEyMzQ1Njc4\n"
              "OTo7PD0+P0BBQkNERUZHSElKS0xNTk9QUVJTVFVWV1hZWltcXV5fYGFiYw==");
}

TEST_F(AssinaturasTest, ConfirmingMarksOnlyThatNoteAndAnUnknownCodeNothing) {
    conn_.exec("insert into financeiro (codi, docu, nota_base64) values"
               " (1, '00000001', 'bm90YQ=='), (2, '00000001', 'bm90YQ==')");
    TNotaDao::ConfirmaEnvioAssinatura("999");
    EXPECT_EQ(count("financeiro", "not_bl_assinatura_enviada"), 0);
    TNotaDao::ConfirmaEnvioAssinatura("2");
    EXPECT_EQ(listados(), std::vector<std::string>{"1"});
    EXPECT_EQ(logged("update FINANCEIRO"),
              (std::vector<std::string>{
                  "update FINANCEIRO set not_bl_assinatura_enviada = true where CODI = '999' ",
                  "update FINANCEIRO set not_bl_assinatura_enviada = true where CODI = '2' "}));
}

}  // namespace
}  // namespace talvery::model::test
