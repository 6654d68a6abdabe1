// A record the site database refuses, through the running program's cycles on one database: the
// walk leaves it out, reports it once, goes on and runs every step after it; the record is
// stored in the first cycle after the site stops refusing it. A failure that is not the record's
// still ends the process.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "json/json.hpp"
#include "sync/common/cycle_fixture.hpp"

namespace talvery::sync::test {
namespace {

using standin::Reply;

constexpr std::string_view kRelato = "TALVERY_PDV/ERRO_PDV_INCLUIR";
constexpr std::string_view kLinhaRecusa = "Registro recusado pelo banco do site, deixado de fora: ";

// Products 501 to 504, listed and served with the digest "m1"; 504's sub-group is a text that
// is no number, which its entity does not load.
void servirProdutos(standin::CloudStandin& s) {
    std::string lista;
    for (int id : {501, 502, 503, 504}) {
        lista += (lista.empty() ? "" : ",") +
                 (R"({"pro_cd_produto":)" + std::to_string(id) + R"(,"pro_ds_referencia":"000)" +
                  std::to_string(id) + R"(","pro_ds_md5":"m1"})");
    }
    s.routine("TALVERY_PDV", "PRODUTO_CONSULTAR",
              Reply::json(R"({"RET":0,"OBJ":[)" + lista + "]}"));
    s.routine("PRODUTO", "CONSULTAR_PDV", [](const standin::ReceivedRequest& r) {
        const json::Value pedido = json::parse(r.body);
        std::string id;
        for (const auto& m : pedido.members()) {
            if (const auto n = m.value.asInt64()) id = std::to_string(*n);
        }
        const std::string malFormado = id == "504" ? R"(,"pro_cd_produto_sub_grupo":"doze")" : "";
        return Reply::json(
            R"({"RET":0,"OBJ":{"pro_cd_produto":)" + id + R"(,"pro_ds_referencia":"000)" + id +
            R"(","pro_ds_produto":"Oleo )" + id + R"(","pro_ds_md5":"m1")" + malFormado +
            R"(},"CODIGO_BARRAS":[{"pcb_ds_produto_codigo_barra":"789)" + id + R"("}]})");
    });
}

class RecusaCicloTest : public CycleTest {
  protected:
    void SetUp() override {
        CycleTest::SetUp();
        aplicarListas();
        servirProdutos(standin);
    }

    // The routes the stand-in received since `desde` requests, each once.
    std::set<std::string> rotas(std::size_t desde) const {
        std::set<std::string> r;
        const auto recebidos = standin.received();
        for (std::size_t i = desde; i < recebidos.size(); ++i) r.insert(recebidos[i].path);
        return r;
    }
    std::string produtos() {
        return scalar(
            "select string_agg(idt || ':' || codpro || ':' || coalesce(nompro, '') ||"
            " ':' || coalesce(pro_ds_md5, ''), ',' order by idt) from produtos");
    }
    std::size_t recusas() const { return ocorrencias(logText(), kLinhaRecusa); }
};

TEST_F(RecusaCicloTest, ARefusedRecordIsLeftOutReportedOnceAndStoredOnceTheSiteTakesIt) {
    conn_.exec("alter table produtos add constraint produtos_recusa_teste check (idt <> 502)");
    criar();

    // First cycle: 502 is refused, 504 does not load, the others are stored, and every step after
    // it runs.
    const std::size_t antes = standin.received().size();
    EXPECT_EQ(umCiclo(), EXIT_SUCCESS);
    ASSERT_FALSE(fim.has_value()) << logText();
    const std::set<std::string> primeiro = rotas(antes);
    EXPECT_EQ(produtos(), "501:00501:Oleo 501:m1,503:00503:Oleo 503:m1");
    EXPECT_EQ(scalar("select string_agg(cbarra, ',' order by cbarra) from produto_cbarra"),
              "789501,789503");
    EXPECT_EQ(recusas(), 2u);
    const std::string log = logText();
    EXPECT_NE(log.find(std::string(kLinhaRecusa)), std::string::npos);
    EXPECT_NE(log.find("produtos_recusa_teste"), std::string::npos) << log;
    EXPECT_NE(log.find("Tabela: PRODUTOS chave: 502"), std::string::npos) << log;
    // The record that does not load into its entity is left out the same way.
    EXPECT_NE(log.find("Erro ao carregar JSON"), std::string::npos) << log;
    EXPECT_NE(log.find("Tabela: PRODUTOS chave: 504"), std::string::npos) << log;
    const auto relatos = standin.received("POST", kRelato);
    ASSERT_EQ(relatos.size(), 2u);
    std::string corpos;
    for (const auto& r : relatos) corpos += r.body + "\n";
    EXPECT_EQ(ocorrencias(corpos, "produtos_recusa_teste"), 1u) << corpos;
    EXPECT_EQ(ocorrencias(corpos, "chave: 502"), 1u) << corpos;
    EXPECT_EQ(ocorrencias(corpos, "chave: 504"), 1u) << corpos;

    // Second cycle, the site still refusing: offered again, logged, not reported again.
    EXPECT_EQ(umCiclo(), EXIT_SUCCESS);
    ASSERT_FALSE(fim.has_value()) << logText();
    EXPECT_EQ(recusas(), 4u);
    EXPECT_EQ(standin.count("POST", kRelato), 2u);
    EXPECT_EQ(produtos(), "501:00501:Oleo 501:m1,503:00503:Oleo 503:m1");

    // The site takes it: the next cycle stores it, and runs what the first one ran.
    conn_.exec("alter table produtos drop constraint produtos_recusa_teste");
    const std::size_t depois = standin.received().size();
    EXPECT_EQ(umCiclo(), EXIT_SUCCESS);
    ASSERT_FALSE(fim.has_value()) << logText();
    EXPECT_EQ(produtos(), "501:00501:Oleo 501:m1,502:00502:Oleo 502:m1,503:00503:Oleo 503:m1");
    EXPECT_EQ(scalar("select string_agg(cbarra, ',' order by cbarra) from produto_cbarra"),
              "789501,789502,789503");
    // 504 still does not load: logged, not reported again.
    EXPECT_EQ(recusas(), 5u);
    EXPECT_EQ(standin.count("POST", kRelato), 2u);
    // Every route of a cycle that refused nothing was reached in the cycle that refused one.
    std::set<std::string> faltam;
    for (const std::string& r : rotas(depois)) {
        if (!primeiro.contains(r)) faltam.insert(r);
    }
    EXPECT_TRUE(faltam.empty()) << testing::PrintToString(faltam);
    EXPECT_GT(primeiro.size(), 10u);
}

// A failure that says nothing about the record's values, raised while the record is written.
struct CasoFatal {
    const char* nome;
    const char* corpo;  // the body of a trigger on produtos, in plpgsql
};

class FalhaCicloTest : public RecusaCicloTest, public ::testing::WithParamInterface<CasoFatal> {};

TEST_P(FalhaCicloTest, StillEndsTheProcess) {
    conn_.exec(std::string("create function produtos_falha_teste() returns trigger language plpgsql"
                           " as $$begin ") +
               GetParam().corpo +
               " return new; end$$; create trigger produtos_falha_teste before insert on"
               " produtos for each row execute function produtos_falha_teste()");
    criar();
    try {
        cicloNestaThread();
    } catch (const service::ProcessEnded&) {
    }
    EXPECT_TRUE(fim.has_value());
    const std::string log = logText();
    EXPECT_EQ(ocorrencias(log, kLinhaRecusa), 0u) << log;
    EXPECT_NE(log.find("Reinicia Processo"), std::string::npos) << log;
    EXPECT_EQ(scalar("select count(*) from produtos"), "0");
}

INSTANTIATE_TEST_SUITE_P(
    Falhas, FalhaCicloTest,
    ::testing::Values(CasoFatal{"TabelaInexistente", "perform 1 from produtos_inexistente;"},
                      CasoFatal{"ServidorEncerrou",
                                "perform pg_terminate_backend(pg_backend_pid());"}),
    [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
}  // namespace talvery::sync::test
