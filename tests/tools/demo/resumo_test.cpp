// The run summary's arithmetic: what a pair of photos counts as accepted, held back, inserted,
// updated and deleted, and how the record and the log are split into the sites' cycles.
#include "demo/resumo.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace talvery::demo {
namespace {

struct CasoFotos {
    const char* nome;
    bool chave;
    std::map<std::string, std::string> linhasAntes, linhasDepois;  // key -> digest
    std::map<std::string, std::string> flagAntes, flagDepois;      // key -> flag
    std::size_t aceitas, retidas, inseridas, alteradas, excluidas;
};

Foto foto(bool chave, const std::map<std::string, std::string>& linhas,
          const std::map<std::string, std::string>& flag) {
    Foto f;
    TabelaFoto& t = f.tabelas["pedido"];
    t.chave = chave;
    t.linhas = linhas;
    if (!flag.empty()) t.flags["integracaoweb"] = flag;
    return f;
}

class Fotos : public ::testing::TestWithParam<CasoFotos> {};

TEST_P(Fotos, CountWhatTheCycleChanged) {
    const CasoFotos& c = GetParam();
    CicloSite ciclo;
    compararFotos(foto(c.chave, c.linhasAntes, c.flagAntes),
                  foto(c.chave, c.linhasDepois, c.flagDepois), ciclo);
    EXPECT_EQ(ciclo.totalAceitas(), c.aceitas);
    EXPECT_EQ(ciclo.totalRetidas(), c.retidas);
    const Mudancas m = ciclo.totalBaixadas();
    EXPECT_EQ(m.inseridas, c.inseridas);
    EXPECT_EQ(m.alteradas, c.alteradas);
    EXPECT_EQ(m.excluidas, c.excluidas);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Fotos,
    ::testing::Values(
        // A sale accepted (its flag and its cloud number changed), one held back, one kept.
        CasoFotos{"UploadMarksAndHoldsBack",
                  true,
                  {{"1", "a"}, {"2", "b"}, {"3", "c"}},
                  {{"1", "a2"}, {"2", "b"}, {"3", "c"}},
                  {{"1", "N"}, {"2", "N"}, {"3", "S"}},
                  {{"1", "S"}, {"2", "N"}, {"3", "S"}},
                  1,
                  1,
                  0,
                  0,
                  0},
        // A download inserted one row, changed one and deleted one.
        CasoFotos{"DownloadChanges",
                  true,
                  {{"1", "a"}, {"2", "b"}},
                  {{"2", "b2"}, {"3", "c"}},
                  {},
                  {},
                  0,
                  0,
                  1,
                  1,
                  1},
        // Without a key the marked row reads as gone and new: one accepted, nothing applied.
        CasoFotos{"KeylessMarkedRow",
                  false,
                  {{"a#1", "a"}},
                  {{"a2#1", "a2"}},
                  {{"a#1", "N"}},
                  {{"a2#1", "S"}},
                  1,
                  0,
                  0,
                  0,
                  0},
        // Without a key a changed row without a flag is one update.
        CasoFotos{"KeylessChangedRow",
                  false,
                  {{"a#1", "a"}, {"b#1", "b"}},
                  {{"a#1", "a"}, {"c#1", "c"}},
                  {},
                  {},
                  0,
                  0,
                  0,
                  1,
                  0}),
    [](const auto& info) { return std::string(info.param.nome); });

struct CasoFlag {
    const char* coluna;
    const char* valor;  // nullptr for null
    const char* esperado;
};

class Flags : public ::testing::TestWithParam<CasoFlag> {};

TEST_P(Flags, ReadInTheSenseOfTheUpload) {
    const std::string valor = GetParam().valor ? GetParam().valor : "";
    EXPECT_EQ(valorFlag(GetParam().coluna, GetParam().valor ? &valor : nullptr),
              GetParam().esperado);
}

// Sent flags read as stored (a Boolean as S or f); the change marks the other way round, so a
// cleared mark counts as accepted and a mark still set as held back.
INSTANTIATE_TEST_SUITE_P(Casos, Flags,
                         ::testing::Values(CasoFlag{"integracaoweb", "S", "S"},
                                           CasoFlag{"integracaoweb", "N", "N"},
                                           CasoFlag{"integracaoweb", nullptr, ""},
                                           CasoFlag{"vintoraweb", "F", "F"},
                                           CasoFlag{"vda_bl_integrada", "true", "S"},
                                           CasoFlag{"not_bl_assinatura_enviada", "false", "f"},
                                           CasoFlag{"pdv_bl_alterado", "true", "N"},
                                           CasoFlag{"pdv_bl_alterado", "false", "S"},
                                           CasoFlag{"pdv_bl_alterado", nullptr, "S"},
                                           CasoFlag{"bandeira_tef_configurada", "S", "N"},
                                           CasoFlag{"bic_fl_multiplicador_atualizado", "N", "S"}));

// Two sites, two cycles, the second site's first run reporting an error: each run's calls and
// log lines go to the site whose connect line opened it.
TEST(Resumo, SplitsTheRecordAndTheLogIntoEachSitesCycles) {
    const std::vector<Chamada> registro = {
        {"POST", "TALVERY_PDV/TOKEN", "{}"},
        {"POST", "TALVERY_PDV/VENDA_INCLUIR_NOVO", R"([{"a":1},{"a":2}])"},
        {"POST", "TALVERY_PDV/TOKEN", "{}"},
        {"POST", "TALVERY_PDV/PRODUTO_CONSULTAR", "{}"},
        {"POST", "TALVERY_PDV/ERRO_PDV_INCLUIR", R"({"ERP_DS_EXCEPTION":"falhou o produto"})"},
        {"POST", "TALVERY_PDV/TOKEN", "{}"},
        {"POST", "TALVERY_PDV/TOKEN", "{}"},
        {"POST", "NOTA/INCLUIR_PDV", R"({"OBJ":[1,2,3]})"},
    };
    const std::string log =
        "10:00 POSTGRES:h:1:a\n10:01 ok\n10:02 POSTGRES:h:1:b\n10:03 falhou o produto\n"
        "10:04 POSTGRES:h:1:a\n10:05 POSTGRES:h:1:b\n";
    const std::vector<SiteRun> sites = {{"a", "POSTGRES:h:1:a", {Foto(), Foto(), Foto()}},
                                        {"b", "POSTGRES:h:1:b", {Foto(), Foto(), Foto()}}};

    const auto ciclos = resumir(sites, registro, log);

    ASSERT_EQ(ciclos.at("a").size(), 2u);
    ASSERT_EQ(ciclos.at("b").size(), 2u);
    EXPECT_EQ(ciclos.at("a")[0].enviadas,
              (std::map<std::string, std::size_t>{{"TALVERY_PDV/VENDA_INCLUIR_NOVO", 2}}));
    EXPECT_EQ(ciclos.at("a")[0].chamadas, 2u);
    EXPECT_TRUE(ciclos.at("a")[0].relatosErro.empty());
    EXPECT_EQ(ciclos.at("b")[0].relatosErro, (std::vector<std::string>{"falhou o produto"}));
    EXPECT_EQ(ciclos.at("b")[0].linhasErro, 1u);
    EXPECT_EQ(ciclos.at("b")[0].totalEnviadas(), 0u);
    EXPECT_EQ(ciclos.at("a")[1].totalEnviadas(), 0u);
    EXPECT_EQ(ciclos.at("b")[1].enviadas,
              (std::map<std::string, std::size_t>{{"NOTA/INCLUIR_PDV", 3}}));
}

}  // namespace
}  // namespace talvery::demo
