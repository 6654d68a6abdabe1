// The upload engine's declaration forms against PostgreSQL and the stand-in: child rows read as
// their entities, an upload without a mark of its row's own, the count and packet log lines, and
// a limit of rows per run that a row read again for its mark does not feel.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "json/json.hpp"
#include "model/prices/cartao.hpp"
#include "standin/cloud_standin.hpp"
#include "sync/common/envio.hpp"
#include "sync/common/step_fixture.hpp"

namespace talvery::sync::test {
namespace {

using standin::Reply;

constexpr std::string_view kRota = "TALVERY_PDV/TESTE_ENVIO";

// The rows of a table of the test's own, each with the cards (CARTES) whose DOCU is its id.
class EnvioDeclaradoTest : public StepTest {
  protected:
    void SetUp() override {
        StepTest::SetUp();
        // `enviado` defaults to 'N', so a row is pending from its insert and only an upload's mark
        // turns it to 'S'.
        conn_.exec(
            "create table envio_teste (id integer primary key, nome text,"
            " enviado character(1) not null default 'N')");
        // A RET of 0 is the accepting reply. A test that needs a refusal registers the same
        // routine again with its own reply.
        standin_.routine("TALVERY_PDV", "TESTE_ENVIO", Reply::json(R"({"RET":0})"));
    }
    void linha(int id, const std::string& nome) {
        conn_.exec("insert into envio_teste (id, nome) values ($1, $2)",
                   {std::to_string(id), nome});
    }
    // `docu` holds the parent's id as text, which is why the selection in `comCartoes` compares it
    // with `t.id::text`. The card starts at 'N', and that is what makes its parent eligible there.
    void cartao(int controle, int id, const std::string& valor) {
        conn_.exec(
            "insert into cartes (controle, docu, valor, car_fl_enviado) values ($1, $2, $3,"
            " 'N')",
            {std::to_string(controle), std::to_string(id), valor});
    }
    // The packet of one row: its name and its cards' keys and values, read as entities.
    static Pacote pacoteComCartoes(const Linha& l) {
        json::Value p = json::Value::object();
        p.add("NOME", json::Value::string(l.texto("nome")));
        json::Value cartoes = json::Value::array();
        const Filhas filhas = l.filhas("cartoes");
        for (std::size_t i = 0; i < filhas.size(); ++i) {
            // Each child row is read through the entity's fields rather than by column name.
            // `std::to_string` writes the floating-point value with six decimals, so a card 11 of
            // 10.5 goes up as "11:10.500000"; the expected bodies depend on that format.
            const auto c = filhas.entidade<model::TCartao>(i);
            cartoes.push(json::Value::string(std::to_string(c->car_cd_referencia) + ":" +
                                             std::to_string(c->car_vl_cartao)));
        }
        p.add("CARTOES", std::move(cartoes));
        return p;
    }
    // The selection looks at the cards and not at the parent's `enviado`: a parent is pending
    // while one of its cards is still 'N', even when `marca` is empty and the parent itself is
    // never written. The child query uses the entity's names, whereas `pai`, `tabela`, `chave` and
    // `marca` use those of the table CARTES. Its `any($1)` takes the keys of several parents in
    // one read.
    Envio comCartoes(Marca marca) const {
        return {.tabela = "envio_teste",
                .chave = {{.coluna = "id"}},
                .selecao =
                    "select id, nome from envio_teste t where exists (select 1 from cartes c"
                    " where c.docu = t.id::text and c.car_fl_enviado = 'N')",
                .ordem = "id",
                .filhos = {{.nome = "cartoes",
                            .sql = "select TCartao.* from TCartao where"
                                   " TCartao.ven_ds_referencia = any($1)"
                                   " order by TCartao.car_cd_referencia",
                            .pai = "docu",
                            .tabela = "CARTES",
                            .chave = "controle",
                            .marca = "car_fl_enviado = 'S'"}},
                .rotina = "TALVERY_PDV",
                .funcao = "TESTE_ENVIO",
                .pacote = pacoteComCartoes,
                .marca = marca};
    }
    std::vector<std::string> corpos() const {
        std::vector<std::string> c;
        for (const auto& r : standin_.received("POST", kRota)) c.push_back(r.body);
        return c;
    }
    // Parents come first, then cards, as "id:flag" pairs in key order, such as "1:S,2:S
    // 11:S,12:S,21:S". With no cards `string_agg` yields null, and the second half reads "<null>".
    std::string estado() {
        return valor("select string_agg(id || ':' || enviado, ',' order by id) from envio_teste") +
               " " +
               valor(
                   "select string_agg(controle || ':' || car_fl_enviado, ',' order by controle)"
                   " from cartes");
    }
};

TEST_F(EnvioDeclaradoTest, ChildRowsGoUpAsTheirEntitiesAndAreMarkedWithTheirParent) {
    linha(1, "um");
    linha(2, "dois");
    cartao(11, 1, "10.5");
    cartao(12, 1, "20");
    cartao(21, 2, "7");

    // The result counts parent rows, not cards: three cards went up, but in two packets.
    EXPECT_EQ(EnviaPendentes(h_.dmp, comCartoes({.conjunto = "enviado = 'S'"})), 2u);

    EXPECT_EQ(corpos(), (std::vector<std::string>{
                            R"({"NOME":"um","CARTOES":["11:10.500000","12:20.000000"]})",
                            R"({"NOME":"dois","CARTOES":["21:7.000000"]})"}));
    EXPECT_EQ(estado(), "1:S,2:S 11:S,12:S,21:S");
}

// Without a mark of its own the row is left as it was (its version too) while the child rows
// it carried are marked; a row changed on its way marks nothing of its children.
TEST_F(EnvioDeclaradoTest, WithoutAMarkOfItsOwnOnlyTheChildRowsAreMarked) {
    linha(1, "um");
    linha(2, "dois");
    cartao(11, 1, "10");
    cartao(21, 2, "7");
    // `xmin` identifies the transaction that wrote the row's current version, so even an update
    // that stores the same values would change it. Comparing it proves that no write took place,
    // which comparing the columns could not.
    const std::string versao = valor("select xmin::text from envio_teste where id = 1");
    bool mudou = false;
    // The hook runs once the request has arrived and before its reply, so the row changes after
    // its packet was built and before its mark. The flag is needed because the second run's body,
    // "dois mudado", contains "dois" too and would set off another update.
    standin_.beforeReply([&](const standin::ReceivedRequest& r, const Reply&) {
        if (mudou || r.body.find("dois") == std::string::npos) return;
        mudou = true;
        db::Connection outra(params_);
        outra.exec("update envio_teste set nome = 'dois mudado' where id = 2");
    });

    // Row 1 counts as sent although its `enviado` stays 'N'; row 2, changed on its way, does not
    // count.
    EXPECT_EQ(EnviaPendentes(h_.dmp, comCartoes({})), 1u);

    EXPECT_EQ(estado(), "1:N,2:N 11:S,21:N");
    EXPECT_EQ(valor("select xmin::text from envio_teste where id = 1"), versao);
    EXPECT_EQ(contaLog("Registro alterado durante o envio; fica pendente: Tabela: envio_teste"
                       " chave: 2"),
              1u);

    // Row 1 is no longer selected, since its only card is now 'S'. Row 2 still has card 21 at 'N'
    // and goes up again with its new name.
    EXPECT_EQ(EnviaPendentes(h_.dmp, comCartoes({})), 1u);
    EXPECT_EQ(corpos().back(), R"({"NOME":"dois mudado","CARTOES":["21:7.000000"]})");
    EXPECT_EQ(estado(), "1:N,2:N 11:S,21:S");
}

// Nothing to mark at all: an accepted row counts, nothing is written.
TEST_F(EnvioDeclaradoTest, WithoutAnyMarkAnAcceptedRowCountsAndNothingIsWritten) {
    linha(1, "um");
    linha(2, "dois");
    // The reply depends on the body, so one run sees both an acceptance and a refusal: a RET other
    // than 0 refuses "dois".
    standin_.routine("TALVERY_PDV", "TESTE_ENVIO", [](const standin::ReceivedRequest& r) {
        return Reply::json(r.body.find("dois") != std::string::npos ? R"({"RET":2})"
                                                                    : R"({"RET":0})");
    });
    const std::string versoes =
        valor("select string_agg(xmin::text, ',' order by id) from envio_teste");

    EXPECT_EQ(EnviaPendentes(h_.dmp, {.tabela = "envio_teste",
                                      .chave = {{.coluna = "id"}},
                                      .selecao = "select id, nome from envio_teste",
                                      .rotina = "TALVERY_PDV",
                                      .funcao = "TESTE_ENVIO",
                                      .pacote = [](const Linha& l) -> Pacote { return l.json(); }}),
              1u);

    // Both rows were sent, the refused one included. The upload sets no `.ordem`, so the check is
    // on the number of requests and not on their sequence.
    EXPECT_EQ(corpos().size(), 2u);
    EXPECT_EQ(valor("select string_agg(xmin::text, ',' order by id) from envio_teste"), versoes);
    EXPECT_EQ(contaLog("Registro recusado pela nuvem, fica pendente: "), 1u);
}

TEST_F(EnvioDeclaradoTest, TheCountOfPendingRowsAndEachPacketGoToTheLog) {
    linha(1, "um");
    linha(2, "dois");

    EnviaPendentes(h_.dmp, {.tabela = "envio_teste",
                            .chave = {{.coluna = "id"}},
                            .selecao = "select id, nome from envio_teste where enviado = 'N'",
                            .ordem = "id",
                            .registraContagem = "Linhas de teste pendentes:",
                            .rotina = "TALVERY_PDV",
                            .funcao = "TESTE_ENVIO",
                            .registraPacote = "Teste - Envio: ",
                            .pacote = [](const Linha& l) -> Pacote { return l.json(); },
                            .marca = {.conjunto = "enviado = 'S'"}});

    const auto m = mensagens();
    std::vector<std::string> linhas;
    for (const auto& t : m) {
        // The program logs other messages during a run; only those starting with the two prefixes
        // given to the upload are compared.
        if (t.starts_with("Linhas de teste pendentes:") || t.starts_with("Teste - Envio: ")) {
            linhas.push_back(t);
        }
    }
    EXPECT_EQ(linhas, (std::vector<std::string>{"Linhas de teste pendentes:2",
                                                R"(Teste - Envio: {"ID":1,"NOME":"um"})",
                                                R"(Teste - Envio: {"ID":2,"NOME":"dois"})"}));
    EXPECT_EQ(estado(), "1:S,2:S <null>");
}

// The limit takes the first rows of the order; the rows the till adds ahead of them on their
// way do not hide them from their marks.
TEST_F(EnvioDeclaradoTest, ALimitTakesThatManyRowsAndARowReadAgainIsFoundWhateverItSays) {
    // The ids start at 2 to leave 0 and 1 free for the rows inserted ahead of them during the run.
    linha(2, "dois");
    linha(3, "tres");
    linha(4, "quatro");
    bool inseriu = false;
    // Inserts only at the first reply, because a second insert of ids 0 and 1 would break the
    // primary key. From then on the first two pending rows by id are 0 and 1, so a re-read that
    // applied the limit of 2 again would miss rows 2 and 3 and leave them unmarked.
    standin_.beforeReply([&](const standin::ReceivedRequest&, const Reply&) {
        if (inseriu) return;
        inseriu = true;
        db::Connection outra(params_);
        outra.exec("insert into envio_teste (id, nome) values (0, 'zero'), (1, 'um')");
    });
    const Envio envio{.tabela = "envio_teste",
                      .chave = {{.coluna = "id"}},
                      .selecao = "select id, nome from envio_teste where enviado = 'N'",
                      .ordem = "id",
                      .limite = 2,
                      .rotina = "TALVERY_PDV",
                      .funcao = "TESTE_ENVIO",
                      .pacote = [](const Linha& l) -> Pacote { return l.json(); },
                      .marca = {.conjunto = "enviado = 'S'"}};

    EXPECT_EQ(EnviaPendentes(h_.dmp, envio), 2u);
    EXPECT_EQ(estado(), "0:N,1:N,2:S,3:S,4:N <null>");

    // The limit starts afresh with each run: 0 and 1 now lead the order and use it up, so row 4
    // waits again although it was pending before them.
    EXPECT_EQ(EnviaPendentes(h_.dmp, envio), 2u);
    EXPECT_EQ(estado(), "0:S,1:S,2:S,3:S,4:N <null>");
    EXPECT_EQ(corpos().size(), 4u);
}

}  // namespace
}  // namespace talvery::sync::test
