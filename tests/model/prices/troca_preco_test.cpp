// Carrying an authorised price change out at the pumps: the nozzles still to change are
// listed, each confirmation writes the new price into the product and one nozzle, and the
// change is marked done once its last nozzle shows the new price.
#include "model/prices/troca_preco_dao.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/persistence/registry.hpp"
#include "model/fuel/registry.hpp"
#include "model/products/registry.hpp"
#include "prices_database.hpp"

namespace talvery::model::test {
namespace {

class TrocaPrecoTest : public PricesDatabaseTest {
  protected:
    void SetUp() override {
        PricesDatabaseTest::SetUp();
        registerProductEntities(persistence::EntityRegistry::global());
        registerFuelEntities(persistence::EntityRegistry::global());
        // Product 00007 on three nozzles with the old price (one of them without a price);
        // rows with IDT 0 stand for what an update by a missing key would overwrite.
        conn_.exec(
            "insert into produtos (idt, codpro, valvenda, descricao_resumida, ncm, ipp_dt_ini) "
            "values (11, '00007', 5, 'GASOLINA   ', '', null), (12, '00008', 4, 'ETANOL', '', "
            "null), (13, '00009', 3, 'DIESEL', '', null), (0, '00000', 1, 'ZERO  ', '', null)");
        conn_.exec(
            "insert into bombas (idt, codbom, codpro, codcb, preco, enc) values "
            "(21, 'B01  ', '00007', '01', 5, ''), (22, 'B02', '00007', '02', 5, null), "
            "(23, 'B03', '00007', '03', null, null), (24, 'B04', '00008', '04', 4, null), "
            "(25, 'B05', '00009', '05', null, null), (26, 'B06', '00050', '50', 2, null), "
            "(0, 'B00  ', '00000', '00', 1, '')");
        // 1: authorised and pending; 2: not authorised; 3: already carried out; 4: a new price
        // of 0, which a nozzle without a price already shows; 5: a product not stored.
        conn_.exec(
            "insert into preco_programado (controle, codpro, preco_previsto, situ, autorizada, "
            "codcb, turno, data_prevista) values "
            "(1, '00007', 5.399, 'N', 'S', ' X ', '1º TURNO  ', null), "
            "(2, '00008', 4.5, 'N', 'N', null, null, null), "
            "(3, '00008', 4.6, 'S', 'S', null, null, null), "
            "(4, '00009', 0, 'N', 'S', null, null, null), "
            "(5, '00050', 2.5, 'N', 'S', null, null, null)");
    }

    std::string situacao(int controle) {
        return valor("select situ from preco_programado where controle = " +
                     std::to_string(controle));
    }
    std::string precosBicos() {
        return valor("select string_agg(idt || ':' || coalesce(preco::text, '-'), ',' order by "
                     "idt) from bombas");
    }
    // Every listed entity as controle:nozzle:product:price, sorted.
    std::string listadas() {
        std::vector<std::string> linhas;
        for (const auto& t : TTrocaPrecoDao::getTrocas()) {
            linhas.push_back(std::to_string(t->prp_cd_troca_preco) + ":" + t->prp_ds_cb + ":" +
                             t->prp_cd_produto + ":" + std::to_string(t->prp_vl_preco));
        }
        std::sort(linhas.begin(), linhas.end());
        std::string out;
        for (const auto& l : linhas) out += (out.empty() ? "" : ",") + l;
        return out;
    }
    TTrocaPrecoDao::List trocasDe(int controle) {
        TTrocaPrecoDao::List out;
        for (auto& t : TTrocaPrecoDao::getTrocas()) {
            if (t->prp_cd_troca_preco == controle) out.push_back(std::move(t));
        }
        std::sort(out.begin(), out.end(),
                  [](const auto& a, const auto& b) { return a->prp_ds_cb < b->prp_ds_cb; });
        return out;
    }
};

TEST_F(TrocaPrecoTest, ListsOneEntityPerNozzleOfAnAuthorisedPendingChange) {
    const auto trocas = trocasDe(1);
    ASSERT_EQ(trocas.size(), 3u);
    EXPECT_EQ(trocas[0]->prp_ds_cb, "01");
    EXPECT_EQ(trocas[2]->prp_ds_cb, "03");
    EXPECT_EQ(trocas[0]->prp_cd_produto, "00007");
    EXPECT_DOUBLE_EQ(trocas[0]->prp_vl_preco, 5.399);
    EXPECT_EQ(trocas[0]->prp_fl_situacao, "");
    EXPECT_EQ(trocas[0]->alp_fl_confirmacao_pdv, "");
    // Not authorised, carried out, or already at its price of 0 (a null price counts as 0): never
    // listed. The change of a product not stored is listed by its nozzle.
    const std::string todas = listadas();
    EXPECT_EQ(todas, "1:01:00007:5.399000,1:02:00007:5.399000,1:03:00007:5.399000,"
                     "5:50:00050:2.500000");
    EXPECT_TRUE(TTrocaPrecoDao::todosBicosAlterados(4));
    EXPECT_FALSE(TTrocaPrecoDao::todosBicosAlterados(1));
    // The two listings are logged, the counts are not.
    EXPECT_EQ(logged("BOMBAS").size(), 2u);
}

TEST_F(TrocaPrecoTest, TheChangeIsCarriedOutWithItsLastNozzle) {
    auto trocas = trocasDe(1);
    ASSERT_EQ(trocas.size(), 3u);

    trocas[0]->confirmaTroca();
    EXPECT_EQ(situacao(1), "N");
    EXPECT_EQ(valor("select valvenda from produtos where idt = 11"), "5.3990");
    EXPECT_EQ(precosBicos(), "0:1.0000,21:5.3990,22:5.0000,23:-,24:4.0000,25:-,26:2.0000");
    EXPECT_EQ(trocasDe(1).size(), 2u);

    // The product's price is written on every call, whatever it holds by then.
    conn_.exec("update produtos set valvenda = 9 where idt = 11");
    trocas[1]->confirmaTroca();
    EXPECT_EQ(valor("select valvenda from produtos where idt = 11"), "5.3990");
    EXPECT_EQ(situacao(1), "N");

    trocas[2]->confirmaTroca();
    EXPECT_EQ(situacao(1), "S");
    EXPECT_EQ(precosBicos(), "0:1.0000,21:5.3990,22:5.3990,23:5.3990,24:4.0000,25:-,26:2.0000");
    EXPECT_TRUE(trocasDe(1).empty());
    EXPECT_TRUE(TTrocaPrecoDao::todosBicosAlterados(1));
    // The writes are logged as the price alone, by the row's key.
    EXPECT_EQ(logged("UPDATE PRODUTOS").size(), 3u);
    ASSERT_EQ(logged("UPDATE BOMBAS").size(), 3u);
    EXPECT_EQ(logged("UPDATE BOMBAS")[0], "UPDATE BOMBAS  SET PRECO  = 5.399 WHERE IDT  = 21 ");
}

// Only the price is written: the rows' other columns keep their stored values, and the change
// row keeps its own apart from its state.
TEST_F(TrocaPrecoTest, TheConfirmedRowsKeepTheirOtherColumns) {
    for (const auto& t : trocasDe(1)) t->confirmaTroca();
    ASSERT_EQ(situacao(1), "S");
    EXPECT_EQ(valor("select '[' || descricao_resumida || '][' || ncm || '][' || "
                    "coalesce(ipp_dt_ini::text, 'null') || ']' from produtos where idt = 11"),
              "[GASOLINA   ][][null]");
    EXPECT_EQ(valor("select '[' || codbom || '][' || enc || ']' from bombas where idt = 21"),
              "[B01  ][]");
    EXPECT_EQ(valor("select preco_previsto || ' ' || autorizada || ' ' || codpro "
                    "from preco_programado where controle = 1"),
              "5.399 S 00007");
}

// A product or nozzle that the lookup does not find is not written (the rows with IDT 0 stay
// as they were), the skip is logged, and the change stays pending.
TEST_F(TrocaPrecoTest, AMissingProductOrNozzleIsSkippedAndTheChangeStaysPending) {
    const auto semProduto = trocasDe(5);
    ASSERT_EQ(semProduto.size(), 1u);
    semProduto[0]->confirmaTroca();
    EXPECT_EQ(logged("produto 00050").size(), 1u);
    EXPECT_EQ(valor("select preco from bombas where idt = 26"), "2.5000");
    EXPECT_EQ(situacao(5), "N");

    TTrocaPreco semBico;
    semBico.prp_cd_troca_preco = 1;
    semBico.prp_cd_produto = "00007";
    semBico.prp_ds_cb = "77";
    semBico.prp_vl_preco = 5.399;
    semBico.confirmaTroca();
    EXPECT_EQ(logged("bico 77").size(), 1u);
    EXPECT_EQ(situacao(1), "N");

    EXPECT_EQ(valor("select valvenda || ' ' || descricao_resumida || '|' from produtos "
                    "where idt = 0"),
              "1.0000 ZERO  |");
    EXPECT_EQ(valor("select preco || ' ' || codbom || '|' || enc from bombas where idt = 0"),
              "1.0000 B00  |");
}

// A change recorded without the confirmation flag asks the till to confirm it.
TEST_F(TrocaPrecoTest, TheConfirmationFlagDefaultsToYes) {
    const auto lida = TTrocaPrecoDao::Read(1);
    EXPECT_EQ(lida->alp_fl_confirmacao_pdv, "S");
    EXPECT_EQ(lida->prp_fl_autorizada, "S");
    EXPECT_EQ(lida->prp_ds_cb, "X");
}

TEST(TrocaPrecoFlag, TheBooleanSetsTheOneLetterFlag) {
    TTrocaPreco t;
    t.setAlpBlConfirmacaoPdv(true);
    EXPECT_EQ(t.alp_fl_confirmacao_pdv, "S");
    t.setAlpBlConfirmacaoPdv(false);
    EXPECT_EQ(t.alp_fl_confirmacao_pdv, "N");
    EXPECT_FALSE(t.alp_bl_confirmacao_pdv);
}

}  // namespace
}  // namespace talvery::model::test
