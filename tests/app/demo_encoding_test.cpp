// The demo's data set on site databases created in WIN1252, as the older sites were, with texts
// of three downloads holding characters outside it: the first cycle ends normally on both
// sites, each such character stored as "?" and one log line per row that lost any.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <string_view>

#include "app/demo_data_set.hpp"
#include "standin/demo_data.hpp"

namespace talvery::app::test {
namespace {

// A route of the data set whose replies have `de` replaced by `para`.
struct Troca {
    const char* rotina;
    const char* funcao;
    const char* de;
    const char* para;
};

const Troca kTrocas[] = {
    {"CLIENTE", "CONSULTAR_PDV", "Cliente com frota", "Cliente 😀 com frota"},
    {"TALVERY_PDV", "CONSULTAR_ITEM_PDV", "Ana Souza", "Ana Souza ✓"},
    {"POS", "CONSULTAR_ITEM", "POS da pista", "POS da pista Ω"},
};

class DemoWin1252 : public DemoDataSetTest {
  protected:
    void SetUp() override {
        codificacaoSites_ = "WIN1252";
        DemoDataSetTest::SetUp();
        for (const Troca& t : kTrocas) {
            const standin::Handler arquivo = standin::routeFileHandler(
                pastaStandin() / "POST" / t.rotina / (std::string(t.funcao) + ".json"));
            standin.routine(t.rotina, t.funcao,
                            [arquivo, t](const standin::ReceivedRequest& pedido) {
                                standin::Reply r = arquivo(pedido);
                                for (std::size_t at = r.body.find(t.de); at != std::string::npos;
                                     at = r.body.find(t.de, at + 1)) {
                                    r.body.replace(at, std::string_view(t.de).size(), t.para);
                                }
                                return r;
                            });
        }
    }
};

TEST_F(DemoWin1252, TheFirstCycleStoresWhatTheSitesCannotHoldAsQuestionMarks) {
    for (const std::string& nome : sites()) {
        EXPECT_EQ(valor(nome, "show server_encoding"), "WIN1252");
        // Every record the running site holds comes down again.
        invalidarDigestos(site(nome));
    }

    ASSERT_EQ(ciclo(), EXIT_SUCCESS) << logText();
    ASSERT_FALSE(fim.has_value()) << logText();
    EXPECT_EQ(standin.count("POST", "TALVERY_PDV/ERRO_PDV_INCLUIR"), 0u) << logText();

    for (const std::string& nome : sites()) {
        SCOPED_TRACE(nome);
        EXPECT_EQ(valor(nome, "select left(avisofrentista, 19) from clientes where idt = 12"),
                  "Cliente ? com frota");
        EXPECT_EQ(valor(nome, "select nome from funcionarios where idt = 1"), "Ana Souza ?");
        EXPECT_EQ(valor(nome, "select pos_ds_descricao from pos where pos_cd_pos = 3"),
                  "POS da pista ?");
    }
    const std::string log = logText();
    const std::string linha =
        "Caracteres sem equivalente na codificação WIN1252 do banco gravados como \"?\" (1). ";
    for (const char* registro :
         {"Tabela: CLIENTES chave: 12", "Tabela: FUNCIONARIOS chave: 1", "Tabela: POS chave: 3"}) {
        EXPECT_EQ(sync::test::ocorrencias(log, linha + registro), sites().size())
            << registro << "\n"
            << log;
    }
}

}  // namespace
}  // namespace talvery::app::test
