// The term price tables (prazo_tabela_preco) as the term download keeps them: created by the
// first term that refers to a table, rewritten by the next, refused without a name, and their
// validity window kept as the wall-clock times the cloud sent.
#include <gtest/gtest.h>

#include <string>

#include "model/prices/prazo_tabela_preco.hpp"
#include "prices_database.hpp"

namespace talvery::model::test {
namespace {

// A reply of the cloud for table `id`; `extra` adds or replaces members.
std::string resposta(int id, const std::string& nome, const std::string& extra = "") {
    std::string obj = R"({"ptb_cd_prazo_tabela_preco":)" + std::to_string(id);
    if (!nome.empty()) obj += R"(,"ptb_ds_prazo_tabela_preco":")" + nome + "\"";
    obj += R"(,"ptb_ds_referencia":"T07","ptb_cd_usuario":3,"ptb_ts_evento":"01/03/2026 10:00:00",)"
           R"("ptb_ds_dias_permitidos":"12345")" +
           extra + "}";
    return R"({"RET":"0","OBJ":[)" + obj + "]}";
}

class TermPriceTables : public PricesDatabaseTest {
  protected:
    // What the download does for a term that refers to a table: the local row, by Read, decides
    // between insert and update of what the cloud sent.
    void gravar(int id, const std::string& texto) {
        const auto local = TPrazoTabelaPrecoDao::Read(id);
        const TPrazoTabelaPreco recebida(texto);
        if (recebida.ptb_cd_prazo_tabela_preco <= 0) return;
        if (local->ptb_cd_prazo_tabela_preco > 0) {
            TPrazoTabelaPrecoDao::alterar(recebida, false);
        } else {
            TPrazoTabelaPrecoDao::incluir(recebida, false);
        }
    }
};

TEST_F(TermPriceTables, TheFirstTermThatRefersToATableInsertsItTheSecondUpdatesIt) {
    EXPECT_EQ(TPrazoTabelaPrecoDao::Read(7)->ptb_cd_prazo_tabela_preco, 0);  // no row yet
    gravar(7, resposta(7, "ATACADO"));
    EXPECT_EQ(logged("INSERT INTO prazo_tabela_preco").size(), 1u);
    gravar(7, resposta(7, "VAREJO", R"(,"ptb_bl_hora_dia":true)"));
    EXPECT_EQ(logged("UPDATE prazo_tabela_preco").size(), 1u);
    EXPECT_EQ(logged("INSERT INTO prazo_tabela_preco").size(), 1u);

    EXPECT_EQ(count("prazo_tabela_preco"), 1);
    const auto lida = TPrazoTabelaPrecoDao::Read(7);
    EXPECT_EQ(lida->ptb_cd_prazo_tabela_preco, 7);
    EXPECT_EQ(lida->ptb_ds_prazo_tabela_preco, "VAREJO");
    EXPECT_EQ(lida->ptb_ds_referencia, "T07");
    EXPECT_EQ(lida->ptb_cd_usuario, 3);
    EXPECT_EQ(lida->ptb_ds_dias_permitidos, "12345");
    EXPECT_TRUE(lida->ptb_bl_hora_dia);
    EXPECT_EQ(lida->ptb_ts_evento, TDateTime(encodeDateTime({2026, 3, 1, 10, 0, 0, 0})));

    gravar(8, R"({"RET":"0","OBJ":[]})");  // a reply without a record writes nothing
    EXPECT_EQ(count("prazo_tabela_preco"), 1);
}

TEST_F(TermPriceTables, TheHourFlagFalseIsStoredFalse) {
    gravar(7, resposta(7, "ATACADO", R"(,"ptb_bl_hora_dia":false)"));
    EXPECT_EQ(valor("select ptb_bl_hora_dia from prazo_tabela_preco"), "f");
}

// The name is NOT NULL without a default: a table without one is stored with the empty text.
TEST_F(TermPriceTables, ATableWithoutANameIsStoredWithTheEmptyName) {
    gravar(7, resposta(7, ""));
    EXPECT_EQ(valor("select '[' || ptb_ds_prazo_tabela_preco || ']' from prazo_tabela_preco"
                    " where ptb_cd_prazo_tabela_preco = 7"),
              "[]");
}

TEST_F(TermPriceTables, ATableTheSiteRefusesIsRolledBackWithTheTermsWork) {
    {
        db::Transaction tx(conn_);
        conn_.exec("insert into prazos (idt, codpra) values (4, '004')");  // the term itself
        EXPECT_ANY_THROW({
            gravar(7, resposta(7, std::string(61, 'N')));  // the name holds 60
            tx.commit();
        });
    }
    EXPECT_EQ(count("prazo_tabela_preco"), 0);
    EXPECT_EQ(count("prazos"), 0);
}

struct ZonaCase {
    const char* nome;
    const char* zona;  // the connection's TimeZone while the row is written and read
    const char* utc;   // the instant stored, shown in UTC
};

class ValidityWindow : public TermPriceTables, public ::testing::WithParamInterface<ZonaCase> {};

TEST_P(ValidityWindow, ReadsBackTheWallClockTimesSent) {
    conn_.exec(std::string("set TimeZone = '") + GetParam().zona + "'");
    gravar(7, resposta(7, "ATACADO",
                       R"(,"ptb_ts_validade_inicial":"15/03/2026 08:30:00",)"
                       R"("ptb_ts_validade_final":"31/12/2026 23:59:59")"));
    const auto lida = TPrazoTabelaPrecoDao::Read(7);
    EXPECT_EQ(lida->ptb_ts_validade_inicial, TDateTime(encodeDateTime({2026, 3, 15, 8, 30, 0, 0})));
    EXPECT_EQ(lida->ptb_ts_validade_final, TDateTime(encodeDateTime({2026, 12, 31, 23, 59, 59, 0})));

    // An instant, placed by the zone of the connection that wrote it.
    conn_.exec("set TimeZone = 'UTC'");
    EXPECT_EQ(valor("select to_char(ptb_ts_validade_inicial, 'DD/MM/YYYY HH24:MI:SS') "
                    "from prazo_tabela_preco"),
              GetParam().utc);
}

INSTANTIATE_TEST_SUITE_P(Zones, ValidityWindow,
                         ::testing::Values(ZonaCase{"Utc", "UTC", "15/03/2026 08:30:00"},
                                           ZonaCase{"SaoPaulo", "America/Sao_Paulo",
                                                    "15/03/2026 11:30:00"}),
                         [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
}  // namespace talvery::model::test
