// The pieces every step shares, against PostgreSQL and the stand-in: the acceptance rule, the
// row upload, the by-member list reader, the whole-table statements and the download frame.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/company/cidade.hpp"
#include "model/company/tela_espelho_imagem.hpp"
#include "platform/http/errors.hpp"
#include "service/process_end.hpp"
#include "sync/common/aceite.hpp"
#include "sync/common/baixa_registro.hpp"
#include "sync/common/envio.hpp"
#include "sync/common/lista_membro.hpp"
#include "sync/common/step_fixture.hpp"
#include "sync/common/tabela.hpp"

namespace talvery::sync::test {
namespace {

using standin::Fault;
using standin::Reply;

// One reply body judged by the acceptance rule: `sucesso` is what the HTTP client reported for the
// call, `retorno` the body it got, and `aceito` the verdict expected from the two together.
struct CasoAceite {
    const char* nome;
    bool sucesso;
    const char* retorno;
    bool aceito;
};

class Aceite : public ::testing::TestWithParam<CasoAceite> {};

TEST_P(Aceite, OnlyTheCloudsJsonWithoutAFailureCodeOrNoBodyAccepts) {
    EXPECT_EQ(RespostaAceita(GetParam().sucesso, GetParam().retorno), GetParam().aceito);
}

// RET decides when it is there: 0 accepts as a number or as text, while 2 or the unreadable "x"
// refuses. An object without RET is accepted, but an array is refused although it is valid JSON.
// ClienteFalhou carries RET 0 and is still refused, so a failed call outweighs its body.
INSTANTIATE_TEST_SUITE_P(
    Respostas, Aceite,
    ::testing::Values(CasoAceite{"Ret0", true, R"({"RET":0})", true},
                      CasoAceite{"Ret0Texto", true, R"({"RET":"0","OBJ":[]})", true},
                      CasoAceite{"SemRet", true, R"({"OBJ":{}})", true},
                      CasoAceite{"SemCorpo", true, "", true},
                      CasoAceite{"Recusado", true, R"({"RET":2})", false},
                      CasoAceite{"RetNaoNumerico", true, R"({"RET":"x"})", false},
                      CasoAceite{"PaginaDeErro", true, "<html>proxy</html>", false},
                      CasoAceite{"Lista", true, "[]", false},
                      CasoAceite{"ClienteFalhou", false, R"({"RET":0})", false}),
    [](const auto& info) { return std::string(info.param.nome); });

json::Value pacoteDe(int n) {
    json::Value p = json::Value::object();
    p.add("N", json::Value::number(static_cast<std::int64_t>(n)));
    return p;
}

// `selecao` takes rows with enviado 'N' and `marca` sets 'S', so a confirmed row drops out of the
// next selection while a refused one stays in it. Ordering by n ties the scripted replies to the
// rows: the first reply goes to row 1, the second to row 2.
Envio envioDeLinhas() {
    return {.tabela = "linhas_teste",
            .chave = {{"n"}},
            .selecao = "select n from linhas_teste where enviado = 'N'",
            .ordem = "n",
            .rotina = "TALVERY_PDV",
            .funcao = "INCLUIR_TESTE",
            .pacote = [](const Linha& l) -> Pacote { return pacoteDe(l.inteiro("n")); },
            .marca = {.conjunto = "enviado = 'S'"}};
}

class SharedPieces : public StepTest {
  protected:
    // Rows 1..n of a table of the test's own, each going up alone as {"N":n} (envioDeLinhas).
    void criaLinhas(int n) {
        // The column default leaves the new rows pending, so criaLinhas(5) gives rows 1 to 5, all
        // with enviado 'N'.
        conn_.exec(
            "create table linhas_teste (n int primary key, enviado char(1) not null default 'N');"
            "insert into linhas_teste (n) select generate_series(1, " +
            std::to_string(n) + ")");
    }
    // The ordered aggregate makes the result one fixed text, such as "1,4,5". With no row sent the
    // aggregate is null and valor returns "<null>".
    std::string enviadas() {
        return valor(
            "select string_agg(n::text, ',' order by n) from linhas_teste where enviado = 'S'");
    }
};

TEST_F(SharedPieces, RowUploadConfirmsOnlyAcceptedRowsAndSendsEveryRow) {
    criaLinhas(5);
    standin_.routine("TALVERY_PDV", "INCLUIR_TESTE",
                     std::vector<Reply>{Reply::json(R"({"RET":0})"), Reply::json(R"({"RET":2})"),
                                        Reply::json("ok").failing(Fault::NotJson),
                                        Reply::text("", 200), Reply::json(R"({"RET":0})")});

    const std::size_t aceitas = EnviaPendentes(h_.dmp, envioDeLinhas());

    EXPECT_EQ(aceitas, 3u);
    EXPECT_EQ(enviadas(), "1,4,5");
    const auto recebidos = standin_.received("POST", "TALVERY_PDV/INCLUIR_TESTE");
    // The size is asserted, not just expected, because the next check indexes the list and must
    // not run on a shorter one.
    ASSERT_EQ(recebidos.size(), 5u);
    EXPECT_EQ(recebidos[1].body, R"({"N":2})");
    // The refused row waits alone, reported once; an unreadable reply is no refusal.
    EXPECT_EQ(relatosDeErro(), 1u);
}

// A send returns its own reply, a refused one's too, and each step that reads the replies of
// the engine's loop gets the one of its own row.
TEST_F(SharedPieces, EverySendReturnsItsOwnReplyToItsCaller) {
    standin_.routine("TALVERY_PDV", "INCLUIR_TESTE",
                     std::vector<Reply>{Reply::json(R"({"RET":0,"OBJ":{"ID":11}})"),
                                        Reply::json(R"({"RET":2})"),
                                        Reply::json("ok").failing(Fault::NotJson)});

    const RespostaEnvio aceito = EnviaAceito(h_.dmp, "TALVERY_PDV", "INCLUIR_TESTE", pacoteDe(1));
    const RespostaEnvio recusado =
        EnviaAceito(h_.dmp, "TALVERY_PDV", "INCLUIR_TESTE", pacoteDe(2));
    const RespostaEnvio ilegivel =
        EnviaAceito(h_.dmp, "TALVERY_PDV", "INCLUIR_TESTE", pacoteDe(3));

    EXPECT_TRUE(aceito.aceito);
    EXPECT_EQ(aceito.retorno.texto, R"({"RET":0,"OBJ":{"ID":11}})");
    // The parsed reply can be walked down to a nested member, which is how a step picks up the ID
    // the cloud assigned; the number 11 reads as the text "11".
    EXPECT_EQ(aceito.retorno.objeto().find("OBJ")->find("ID")->text(), "11");
    EXPECT_FALSE(recusado.aceito);
    EXPECT_EQ(recusado.retorno.texto, R"({"RET":2})");
    EXPECT_FALSE(ilegivel.aceito);
    EXPECT_EQ(ilegivel.retorno.texto, standin::kNotJsonBody);
    EXPECT_FALSE(ilegivel.retorno.valor.has_value());

    criaLinhas(3);
    // Installing the routine again replaces the list used by the three single sends, so row 1 of
    // the loop starts with ID 21.
    standin_.routine("TALVERY_PDV", "INCLUIR_TESTE",
                     std::vector<Reply>{Reply::json(R"({"RET":0,"OBJ":{"ID":21}})"),
                                        Reply::json(R"({"RET":2})"),
                                        Reply::json(R"({"RET":0,"OBJ":{"ID":23}})")});
    std::vector<std::string> lidos;
    const Envio envio = envioDeLinhas();
    EnvioEmCurso envios(h_.dmp, envio);
    // The callback sees the reply together with its row and decides on the marking. For row 2 it
    // returns nullopt, which leaves the row pending; for rows 1 and 3 it records the text and
    // returns 0, and they are marked. Hence both `lidos` and the table name rows 1 and 3.
    EnviaPendentes(envios, {.aceita = [&](const RespostaEnvio& resposta,
                                          const Linha& l) -> std::optional<std::int64_t> {
                       if (!resposta.aceito) return std::nullopt;
                       lidos.push_back(l.texto("n") + ":" + resposta.retorno.texto);
                       return 0;
                   }});
    EXPECT_EQ(lidos, (std::vector<std::string>{R"(1:{"RET":0,"OBJ":{"ID":21}})",
                                                R"(3:{"RET":0,"OBJ":{"ID":23}})"}));
    EXPECT_EQ(enviadas(), "1,3");
}

// A failed call ends the upload there: the error log reports it and ends the process, or the
// transport error reaches the caller. The failing reply repeats; the client repeats a server
// error three times, and curl resends once when a kept-alive connection closes before any
// reply, so that row arrives twice.
struct CasoFalha {
    const char* nome;
    Reply resposta;
    // POSTs expected over the whole upload, counting the accepted one of row 1.
    std::size_t envios;
    // True when the failure comes out as ProcessEnded through the error log, false when the
    // transport error itself reaches the caller.
    bool fimProcesso;
};

// WithParamInterface adds the parameter without a second ::testing::Test base, which TestWithParam
// would bring in beside the one the fixture already has.
class RowUploadFailure : public SharedPieces, public ::testing::WithParamInterface<CasoFalha> {};

TEST_P(RowUploadFailure, ConfirmsNothingAndStopsTheUpload) {
    criaLinhas(3);
    // Row 1 is accepted and row 2 meets the failure. The last reply repeats, so the resends of row
    // 2 fail as well, and the exact request count below shows that row 3 was not sent.
    standin_.routine("TALVERY_PDV", "INCLUIR_TESTE",
                     std::vector<Reply>{Reply::json(R"({"RET":0})"), GetParam().resposta});
    const auto enviar = [&] { EnviaPendentes(h_.dmp, envioDeLinhas()); };

    if (GetParam().fimProcesso) {
        EXPECT_THROW(enviar(), service::ProcessEnded);
        EXPECT_TRUE(h_.endedWith.has_value());
        EXPECT_EQ(relatosDeErro(), 1u);
    } else {
        EXPECT_THROW(enviar(), std::exception);
        // std::exception is a broad match, so this check is what shows that the process was not
        // ended on this path.
        EXPECT_FALSE(h_.endedWith.has_value());
    }
    EXPECT_EQ(enviadas(), "1");
    EXPECT_EQ(standin_.count("POST", "TALVERY_PDV/INCLUIR_TESTE"), GetParam().envios);
}

// Erro500 expects 1 for row 1 plus 4 for row 2, its first send and three repeats, so 5.
// ConexaoFechada expects 1 plus 2, the first send and curl's single resend, so 3.
INSTANTIATE_TEST_SUITE_P(
    Falhas, RowUploadFailure,
    ::testing::Values(CasoFalha{"Erro500", Reply::text("falhou", 500), 1 + 4, true},
                      CasoFalha{"ConexaoFechada", Reply::json("").failing(Fault::CloseWithoutReply),
                                1 + 2, false}),
    [](const auto& info) { return std::string(info.param.nome); });

// `chaves` holds the image keys expected from `retorno`, in the order of the list.
struct CasoMembro {
    const char* nome;
    const char* retorno;
    std::vector<int> chaves;
};

class MemberList : public StepTest, public ::testing::WithParamInterface<CasoMembro> {};

TEST_P(MemberList, ReadsBothFormsAlike) {
    std::vector<int> chaves;
    for (const auto& e : ListaDoMembro<model::TTelaEspelhoImagem>(GetParam().retorno, "IMAGENS")) {
        chaves.push_back(e->tei_cd_tela_espelho_imagem);
    }
    EXPECT_EQ(chaves, GetParam().chaves);
}

// The list may be a bare array, an envelope with the array in OBJ, or column names in CAM with one
// row of values per record in DAD, where [[3],[4]] gives keys 3 and 4. The CAM name is in lower
// case and still fills the same field. A missing or null member reads as an empty list, not as an
// error.
INSTANTIATE_TEST_SUITE_P(
    Formas, MemberList,
    ::testing::Values(CasoMembro{"ArrayNu",
                                 R"({"IMAGENS":[{"TEI_CD_TELA_ESPELHO_IMAGEM":3},)"
                                 R"({"TEI_CD_TELA_ESPELHO_IMAGEM":4}]})",
                                 {3, 4}},
                      CasoMembro{"Pacote",
                                 R"({"IMAGENS":{"RET":0,"OBJ":[{"TEI_CD_TELA_ESPELHO_IMAGEM":3},)"
                                 R"({"TEI_CD_TELA_ESPELHO_IMAGEM":4}]}})",
                                 {3, 4}},
                      CasoMembro{
                          "ColunasELinhas",
                          R"({"IMAGENS":{"CAM":["tei_cd_tela_espelho_imagem"],"DAD":[[3],[4]]}})",
                          {3, 4}},
                      CasoMembro{"Ausente", R"({"OUTRO":[]})", {}},
                      CasoMembro{"Nulo", R"({"IMAGENS":null})", {}}),
    [](const auto& info) { return std::string(info.param.nome); });

// A body that cannot be read as an object is an error, unlike an object that merely lacks the
// member; a caller can therefore tell a broken reply from an empty list.
TEST_F(SharedPieces, MemberListOfAReplyThatIsNoObjectThrows) {
    EXPECT_THROW(ListaDoMembro<model::TTelaEspelhoImagem>("<html>", "IMAGENS"), std::exception);
}

// The list is read before the stored rows go: a reply that does not read deletes nothing.
TEST_F(SharedPieces, ListReplacementOfAReplyThatDoesNotReadDeletesNothing) {
    // The callback passed below stands for the deletion of the stored rows; the flag records
    // whether it ran.
    bool apagou = false;
    EXPECT_THROW(SubstituiLista<model::TTelaEspelhoImagem>("<html>", "IMAGENS",
                                                           [&] { apagou = true; }),
                 std::exception);
    EXPECT_FALSE(apagou);
}

TEST_F(SharedPieces, WholeTableStatementsTakeOnlyPlainNames) {
    EXPECT_FALSE(TabelaTemLinhas(h_.dmp, "cidades"));
    conn_.exec("insert into cidades (codigo, nome) values (1, 'Itu'), (2, 'Salto')");
    // One schema qualifier is allowed, so "public.cidades" reaches the same table as "cidades".
    EXPECT_TRUE(TabelaTemLinhas(h_.dmp, "public.cidades"));
    LimpaTabela(h_.dmp, "cidades");
    EXPECT_EQ(count("cidades"), 0);
    // Each name breaks the plain form in its own way: "1cidades" starts with a digit, "a.b.c" has
    // a dot too many, and the quoted name is refused although it would denote the real table. Both
    // functions must throw before touching the table.
    for (const char* nome : {"cidades; drop table pdv", "", "1cidades", "a.b.c", "\"cidades\""}) {
        EXPECT_THROW(TabelaTemLinhas(h_.dmp, nome), Error) << nome;
        EXPECT_THROW(LimpaTabela(h_.dmp, nome), Error) << nome;
    }
}

TEST_F(SharedPieces, TransactionFrameRollsBackAndHandsTheErrorToTheErrorLog) {
    // A body that returns normally is committed and the frame answers true; this row is the one
    // still counted at the end.
    const bool gravou = BaixaEmTransacao(h_.dmp, {"cidades"}, [&] {
        h_.dmp.Conect.exec("insert into cidades (codigo, nome) values (1, 'Itu')");
    });
    EXPECT_TRUE(gravou);
    // The insert succeeds before the throw, so there is something to roll back. The caller sees
    // ProcessEnded instead of the runtime_error, whose text survives in the log.
    EXPECT_THROW(BaixaEmTransacao(h_.dmp, {"cidades"},
                                  [&] {
                                      h_.dmp.Conect.exec(
                                          "insert into cidades (codigo, nome) values (2, 'Salto')");
                                      throw std::runtime_error("falha no meio");
                                  }),
                 service::ProcessEnded);
    EXPECT_EQ(count("cidades"), 1);
    // The count is read through `conn_`, where an uncommitted insert would be missing too, so the
    // rollback is confirmed on the module's own connection.
    EXPECT_FALSE(h_.dmp.Conect.inTransaction());
    EXPECT_EQ(relatosDeErro(), 1u);
    EXPECT_EQ(contaLog("falha no meio"), 1u);
}

// ProcessEnded is already the end of the process, so the frame undoes the insert and passes it on
// without sending an error report, unlike the runtime_error in the test before.
TEST_F(SharedPieces, TransactionFrameLetsTheEndOfTheProcessPassAfterTheRollback) {
    EXPECT_THROW(EmTransacao(h_.dmp,
                             [&] {
                                 h_.dmp.Conect.exec(
                                     "insert into cidades (codigo, nome) values (2, 'Salto')");
                                 throw service::ProcessEnded{1};
                             }),
                 service::ProcessEnded);
    EXPECT_EQ(count("cidades"), 0);
    EXPECT_EQ(relatosDeErro(), 0u);
}

struct CasoBaixa {
    const char* nome;
    Tmd5 tipo;
    const char* retorno;
    const char* cidades;  // the stored codes and names afterwards
    // True when the log must say that the reply held no record for the requested id.
    bool semRegistro;
};

class RecordDownload : public StepTest, public ::testing::WithParamInterface<CasoBaixa> {};

TEST_P(RecordDownload, WritesTheRecordByItsOperation) {
    // Row 7 is the target of the update and the delete. Row 8 is a bystander that must come
    // through every case unchanged.
    conn_.exec("insert into cidades (codigo, nome) values (7, 'Velha'), (8, 'Outra')");
    standin_.routine("CIDADE", "CONSULTAR_ITEM", Reply::json(GetParam().retorno));
    Baixa<model::TCidade> baixa;
    baixa.tabela = "CIDADES";
    // The pointer to member tells the generic download which field of the entity is its key.
    baixa.chave = &model::TCidade::cid_cd_cidade;
    baixa.buscar = [this](int id) {
        return BuscaPorId(h_.dmp, "CIDADE", "CONSULTAR_ITEM", "CID_CD_CIDADE", id);
    };
    // The insert cases ask for 9, which is free; the update and delete cases ask for 7, which is
    // stored.
    const int id = GetParam().tipo == Tmd5::_INSERT ? 9 : 7;

    // True is expected even where the record is not found: that outcome is logged and counts as
    // handled.
    EXPECT_TRUE(BaixaRegistro(h_.dmp, id, GetParam().tipo, baixa));

    // Without the coalesce a null name would make the whole concatenation null, and string_agg
    // would silently drop that row from the text.
    EXPECT_EQ(valor("select string_agg(codigo || ':' || coalesce(nome, ''), ',' order by codigo) "
                    "from cidades"),
              GetParam().cidades);
    EXPECT_EQ(contaLog("Registro não encontrado na resposta da nuvem. Tabela: CIDADES id: " +
                       std::to_string(id)),
              GetParam().semRegistro ? 1u : 0u);
    const auto pedidos = standin_.received("POST", "CIDADE/CONSULTAR_ITEM");
    // A delete needs nothing but the id, so the cloud is not asked for the record.
    if (GetParam().tipo == Tmd5::_DELETE) {
        EXPECT_TRUE(pedidos.empty());
    } else {
        ASSERT_EQ(pedidos.size(), 1u);
        EXPECT_EQ(pedidos[0].body, "{\"CID_CD_CIDADE\":" + std::to_string(id) + "}");
    }
    EXPECT_EQ(relatosDeErro(), 0u);
}

// Inclui adds 9 beside the stored rows, Altera renames 7 and Exclui removes it. SemRegistro gets
// an empty array and ChaveZero an object without its key; both count as no record, so
// "7:Velha,8:Outra" stays as it was and the message is logged once.
INSTANTIATE_TEST_SUITE_P(
    Operacoes, RecordDownload,
    ::testing::Values(
        CasoBaixa{"Inclui", Tmd5::_INSERT,
                  R"({"RET":0,"OBJ":{"CID_CD_CIDADE":9,"CID_DS_CIDADE":"Itu"}})",
                  "7:Velha,8:Outra,9:Itu", false},
        CasoBaixa{"Altera", Tmd5::_UPDATE,
                  R"({"RET":0,"OBJ":{"CID_CD_CIDADE":7,"CID_DS_CIDADE":"Nova"}})", "7:Nova,8:Outra",
                  false},
        CasoBaixa{"Exclui", Tmd5::_DELETE, "{}", "8:Outra", false},
        CasoBaixa{"SemRegistro", Tmd5::_INSERT, R"({"RET":0,"OBJ":[]})", "7:Velha,8:Outra", true},
        CasoBaixa{"ChaveZero", Tmd5::_UPDATE, R"({"RET":0,"OBJ":{"CID_DS_CIDADE":"Nova"}})",
                  "7:Velha,8:Outra", true}),
    [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
}  // namespace talvery::sync::test
