// Programmed prices through the generic data access: the key drawn from the sequence, an
// update by that key, and the date and the time of day stored in their own column types.
#include "model/prices/preco_programado.hpp"

#include <gtest/gtest.h>

#include <string>

#include "core/datetime.hpp"
#include "framework/persistence/generic_dao.hpp"
#include "prices_database.hpp"

namespace talvery::model::test {
namespace {

using Dao = persistence::TGenericDAO<TPrecoProgramado>;

class PrecoProgramadoTest : public PricesDatabaseTest {
  protected:
    std::string controles() {
        return valor(
            "select coalesce(string_agg(controle::text, ',' order by controle), '') "
            "from preco_programado");
    }
};

TPrecoProgramado mudanca(int controle, const std::string& codpro, double preco) {
    TPrecoProgramado p;
    p.controle = controle;
    p.codpro = codpro;
    p.preco_previsto = preco;
    p.data_prevista = TDateTime(encodeDateTime({2026, 3, 5}));
    p.hora_prevista = TTime(encodeDateTime({.hour = 14, .minute = 30}));
    p.tipo_previsao = "A";
    p.situ = "N";
    p.vintoraweb = "N";
    p.autorizada = "N";
    return p;
}

TEST_F(PrecoProgramadoTest, AnInsertTakesTheSequencesValueWhateverTheObjectHolds) {
    conn_.exec("select setval('preco_programado_controle_seq', 40)");
    for (const int controle : {777, 0, -3}) {
        EXPECT_TRUE(Dao::incluir(mudanca(controle, "00007", 5.199), false)) << controle;
    }
    EXPECT_EQ(controles(), "41,42,43");
    EXPECT_EQ(count("preco_programado", "controle in (777, 0, -3)"), 0);
}

TEST_F(PrecoProgramadoTest, AnUpdateKeepsTheKeyAndRewritesTheOtherColumns) {
    ASSERT_TRUE(Dao::incluir(mudanca(0, "00007", 5.199), false));
    ASSERT_TRUE(Dao::incluir(mudanca(0, "00008", 6.5), false));
    const auto lida = Dao::Read(1);
    ASSERT_EQ(lida->controle, 1);
    ASSERT_EQ(lida->codpro, "00007");
    lida->preco_previsto = 5.349;
    lida->situ = "S";
    lida->idt = 900;
    lida->app_vl_tabela_preco = 5.5;
    EXPECT_TRUE(Dao::alterar(*lida, false));

    EXPECT_EQ(controles(), "1,2");
    EXPECT_EQ(valor("select preco_previsto::text || ' ' || situ || ' ' || idt || ' ' || "
                    "app_vl_tabela_preco::text from preco_programado where controle = 1"),
              "5.349 S 900 5.500");
    EXPECT_EQ(valor("select preco_previsto::text || ' ' || situ from preco_programado "
                    "where controle = 2"),
              "6.500 N");
    // Zeros stay zeros with zero as null off.
    EXPECT_EQ(valor("select app_vl_preco_venda_c::text from preco_programado where controle = 2"),
              "0.000");
}

// The test cluster's servers read dates month-first by default; the connection's own date
// style keeps the fifth of March the fifth of March.
TEST_F(PrecoProgramadoTest, TheDateAndTheTimeOfDayKeepTheirValues) {
    ASSERT_TRUE(Dao::incluir(mudanca(0, "00007", 5.199), false));
    EXPECT_EQ(valor("select data_prevista::text || ' ' || hora_prevista::text "
                    "from preco_programado"),
              "2026-03-05 14:30:00");
    ASSERT_EQ(logged("INSERT").size(), 1u);
    EXPECT_NE(logged("INSERT")[0].find("'05/03/2026 00:00:00','14:30:00'"), std::string::npos)
        << logged("INSERT")[0];

    const auto lida = Dao::Read(1);
    const DateTimeParts dia = decodeDateTime(lida->data_prevista.days());
    EXPECT_EQ((std::array{dia.year, dia.month, dia.day, dia.hour}), (std::array{2026, 3, 5, 0}));
    const DateTimeParts hora = decodeDateTime(lida->hora_prevista.days());
    EXPECT_EQ((std::array{hora.year, hora.month, hora.day, hora.hour, hora.minute, hora.second}),
              (std::array{1899, 12, 30, 14, 30, 0}));

    // Saved back whole, the time is still 14:30 and the day still the fifth.
    ASSERT_TRUE(Dao::alterar(*lida, false));
    EXPECT_EQ(valor("select data_prevista::text || ' ' || hora_prevista::text "
                    "from preco_programado"),
              "2026-03-05 14:30:00");
}

}  // namespace
}  // namespace talvery::model::test
