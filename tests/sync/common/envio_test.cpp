// The upload engine's loop over a run already read, the values a mark stores from the row as it
// was read again, and what a step does around each packet, on a table of the test's own.
#include "sync/common/envio.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "json/json.hpp"
#include "sync/common/step_fixture.hpp"

namespace talvery::sync::test {
namespace {

using standin::Reply;

constexpr std::string_view kRota = "TALVERY_PDV/TESTE_ENVIO";

// Orders (pedidos_teste) with their items (itens_teste): an order goes up with how many items
// it has, and its mark stores that count; a registered one stores the cloud's identifier.
class EnvioTest : public StepTest {
  protected:
    void SetUp() override {
        StepTest::SetUp();
        conn_.exec(
            "create table pedidos_teste (codi int primary key, idt int, itens_enviados int,"
            " enviado char(1) not null default 'N');"
            "create table itens_teste (codi int primary key, pedido int not null);"
            "insert into pedidos_teste (codi) values (1), (2);"
            "insert into itens_teste values (10, 1), (11, 1), (20, 2)");
        standin_.routine("TALVERY_PDV", "TESTE_ENVIO", Reply::json(R"({"RET":0,"ID":70})"));
    }

    static Pacote pacote(const Linha& l) {
        json::Value p = json::Value::object();
        for (const char* coluna : {"codi", "idt", "itens"}) {
            p.add(coluna, json::Value::number(std::int64_t{l.inteiro(coluna)}));
        }
        return p;
    }
    // The orders not sent, each with how many items it has.
    static Envio envio() {
        return {.tabela = "pedidos_teste",
                .chave = {{"codi"}},
                .selecao =
                    "select p.codi, coalesce(p.idt, 0) as idt, (select count(*)::int"
                    " from itens_teste i where i.pedido = p.codi) as itens"
                    " from pedidos_teste p"
                    " where p.enviado = 'N'",
                .ordem = "codi",
                .rotina = "TALVERY_PDV",
                .funcao = "TESTE_ENVIO",
                .pacote = pacote,
                .marca = {.conjunto = "enviado = 'S', itens_enviados = $1", .valores = {"itens"}}};
    }

    std::string pedidos() {
        return valor(
            "select string_agg(codi || ':' || enviado || coalesce(itens_enviados::text, '-') ||"
            " ':' || coalesce(idt::text, '-'), ',' order by codi) from pedidos_teste");
    }
    std::vector<std::string> corpos() {
        std::vector<std::string> c;
        for (const auto& r : standin_.received("POST", std::string(kRota))) c.push_back(r.body);
        return c;
    }
};

TEST_F(EnvioTest, ARunAlreadyReadTellsWhatItFoundBeforeItsRowsGo) {
    const Envio pedidos = envio();
    EnvioEmCurso envios(h_.dmp, pedidos);
    EXPECT_EQ(envios.linhas(), 2u);
    EXPECT_EQ(standin_.count("POST", std::string(kRota)), 0u);

    EXPECT_EQ(EnviaPendentes(envios), 2u);

    EXPECT_EQ(corpos(), (std::vector<std::string>{R"({"codi":1,"idt":0,"itens":2})",
                                                  R"({"codi":2,"idt":0,"itens":1})"}));
    EXPECT_EQ(this->pedidos(), "1:S2:-,2:S1:-");
}

// The count stored is the one that went up; one that changed on its way is not stored, and the
// next pass sends and stores the new one. In a registration the values follow the identifier.
TEST_F(EnvioTest, AMarkStoresTheValuesItsPacketCarried) {
    bool mudou = false;
    standin_.beforeReply([&](const standin::ReceivedRequest&, const Reply&) {
        if (mudou) return;
        mudou = true;
        db::Connection outra(params_);
        outra.exec("insert into itens_teste values (12, 1)");
    });

    EnviaPendentes(h_.dmp, envio());
    EXPECT_EQ(pedidos(), "1:N-:-,2:S1:-");

    Envio registro = envio();
    registro.marca = {.conjunto = "enviado = 'S', idt = $1, itens_enviados = $2",
                      .identifica = "idt = $1",
                      .valores = {"itens"}};
    registro.identificador = [](const RespostaEnvio&, const Linha&) -> std::int64_t { return 70; };
    EnviaPendentes(h_.dmp, registro);

    EXPECT_EQ(pedidos(), "1:S3:70,2:S1:-");
    ASSERT_EQ(corpos().size(), 3u);
    EXPECT_EQ(corpos()[2], R"({"codi":1,"idt":0,"itens":3})");
}

// Around each packet: what goes, every reply (a refused one too), what a reply marks (0 keeps a
// registration's stored identifier here; none leaves the row pending), and what follows a mark.
TEST_F(EnvioTest, AStepSaysWhatEachReplyGivesAndDoesSomethingAroundEachPacket) {
    conn_.exec("insert into pedidos_teste (codi, idt) values (3, 33), (4, null)");
    standin_.routine("TALVERY_PDV", "TESTE_ENVIO", [](const standin::ReceivedRequest& r) {
        return r.body.find(R"("codi":1,)") != std::string::npos
                   ? Reply::json(R"({"RET":2,"MEN":"recusado"})")
                   : Reply::json(R"({"RET":0})");
    });
    Envio registro = envio();
    registro.marca = {.conjunto =
                          "enviado = 'S', idt = coalesce(nullif($1, 0), idt),"
                          " itens_enviados = $2",
                      .identifica = "idt = $1",
                      .valores = {"itens"}};
    registro.identificador = [](const RespostaEnvio&, const Linha&) -> std::int64_t { return 0; };
    std::vector<std::string> feito;
    EnvioEmCurso envios(h_.dmp, registro);

    const std::size_t marcadas = EnviaPendentes(
        envios,
        {.antes = [&](const Pacote& p) { feito.push_back("antes " + p.texto); },
         .respondida =
             [&](const RespostaEnvio& r) { feito.push_back("respondida " + r.retorno.texto); },
         .aceita = [&](const RespostaEnvio& r, const Linha& l) -> std::optional<std::int64_t> {
             feito.push_back("aceita " + l.texto("codi"));
             if (!r.aceito || l.texto("codi") == "4") return std::nullopt;
             return 0;
         },
         .depois = [&](const RespostaEnvio&) { feito.push_back("depois"); }});

    EXPECT_EQ(marcadas, 2u);
    EXPECT_EQ(pedidos(), "1:N-:-,2:S1:-,3:S0:33,4:N-:-");
    EXPECT_EQ(feito, (std::vector<std::string>{
                         R"(antes {"codi":1,"idt":0,"itens":2})",
                         R"(respondida {"RET":2,"MEN":"recusado"})",
                         R"(antes {"codi":2,"idt":0,"itens":1})",
                         R"(respondida {"RET":0})",
                         "aceita 2",
                         "depois",
                         R"(antes {"codi":3,"idt":33,"itens":0})",
                         R"(respondida {"RET":0})",
                         "aceita 3",
                         "depois",
                         R"(antes {"codi":4,"idt":0,"itens":0})",
                         R"(respondida {"RET":0})",
                         "aceita 4",
                     }));
    EXPECT_EQ(contaLog("Registro recusado pela nuvem, fica pendente: "), 1u);
}

// The confirmation by key of an operation that has one makes the upload's own mark, as the engine
// names it; an upload whose mark stores what went up has none.
TEST_F(EnvioTest, AMarkByKeyIsTheUploadsOwnMark) {
    Envio porChave = envio();
    porChave.marca = {.conjunto = "enviado = 'S'"};
    EXPECT_TRUE(MarcaPelaChave(h_.dmp, porChave, {2}));
    EXPECT_FALSE(MarcaPelaChave(h_.dmp, porChave, {3}));
    EXPECT_EQ(pedidos(), "1:N-:-,2:S-:-");

    EXPECT_THROW(MarcaPelaChave(h_.dmp, envio(), {1}), Error);
    EXPECT_THROW(MarcaPelaChave(h_.dmp, porChave, {}), Error);
    EXPECT_EQ(pedidos(), "1:N-:-,2:S-:-");
}

}  // namespace
}  // namespace talvery::sync::test
