// The change-detection walk against the test cluster and the cloud stand-in, with a recording
// fake of the download steps: what is dispatched, the packet sent, the early stop.
#include "service/integration/md5.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "json/json.hpp"
#include "walk_fixture.hpp"

namespace talvery::service::TwsTalvery::test {
namespace {

using standin::Reply;
using Calls = std::vector<std::string>;

// One row of a cloud list: the record's key and its digest.
struct Linha {
    int id;
    std::string md5;
};

// A de-para reply: OBJ rows with the dataset's key and digest members.
std::string listaNuvem(std::string_view chave, std::string_view md5,
                       const std::vector<Linha>& linhas, std::string_view ret = "0") {
    // For one row 4 with digest n the result is {"RET":0,"OBJ":[{"key":4,"digest":"n"}]}, with the
    // given member names in place of key and digest. No rows give an empty OBJ. Texts are inserted
    // without escaping, so they must hold no quotes or backslashes.
    std::string obj;
    for (const Linha& l : linhas) {
        if (!obj.empty()) obj += ",";
        obj += "{\"" + std::string(chave) + "\":" + std::to_string(l.id) + ",\"" +
               std::string(md5) + "\":\"" + l.md5 + "\"}";
    }
    return "{\"RET\":" + std::string(ret) + ",\"OBJ\":[" + obj + "]}";
}

// The digest counts from zero while the ids start at primeiro: sequencia(3) gives 1 with m0, 2
// with m1 and 3 with m2. EarlyStopAt2000CountsTheRowWithoutAChange relies on this to seed a
// matching local row.
std::vector<Linha> sequencia(int quantos, int primeiro = 1) {
    std::vector<Linha> v;
    for (int i = 0; i < quantos; ++i) v.push_back({primeiro + i, "m" + std::to_string(i)});
    return v;
}

class Md5Walk : public WalkTest {
  protected:
    void administradoras(const std::vector<std::pair<int, const char*>>& linhas) {
        for (const auto& [id, md5] : linhas) {
            // A null pointer is bound as an SQL null, which is not the same case as an empty
            // digest.
            conn_.exec("insert into administradora (idt, adm_ds_md5) values ($1, $2)",
                       {std::to_string(id), md5 ? db::Param(md5) : db::Param()});
        }
    }

    void walkAdm(const std::string& resposta, bool fRemocao) {
        standin_.routine("TALVERY_PDV", "ADMINISTRADORA_CONSULTAR", Reply::json(resposta));
        BuscaIDT(h_.dmp, fake_.steps, "ADMINISTRADORA_CONSULTAR", depara_.jcdsAdministradora,
                 TTabela::ADM, fRemocao);
    }

    // Gives the body of the latest request, so a test with two walks must check the first packet
    // before it starts the second. "<nada>" means that no request came.
    std::string pacoteEnviado(const std::string& rotinaFuncao) {
        const auto got = standin_.received("POST", rotinaFuncao);
        return got.empty() ? std::string("<nada>") : got.back().body;
    }
};

TEST_F(Md5Walk, DispatchesDeletesThenInsertsAndUpdatesInCloudOrder) {
    // Compared with the cloud list below, 5 is missing there and is deleted, 4 is new, 2 differs
    // (b against x) and 1 is equal. Row 3 has no local digest while the cloud sends "1", and this
    // counts as unchanged. Row 0 is missing from the cloud too but is not deleted.
    administradoras({{1, "a"}, {2, "b"}, {3, nullptr}, {5, "z"}, {0, "q"}});
    walkAdm(
        listaNuvem("adm_cd_administradora", "adm_ds_md5", {{4, "n"}, {1, "a"}, {3, "1"}, {2, "x"}}),
        false);
    // Deletions come first; the other changes follow the order of the cloud list, so 4 comes
    // before 2.
    EXPECT_EQ(fake_.calls, (Calls{"administradora_consultar_item(5,_DELETE)",
                                  "administradora_consultar_item(4,_INSERT)",
                                  "administradora_consultar_item(2,_UPDATE)"}));
    const auto linhas = log();
    // Matches complete log lines, so the first progress line must end after its count, without a
    // percentage.
    auto contem = [&](const std::string& l) {
        return std::find(linhas.begin(), linhas.end(), l) != linhas.end();
    };
    EXPECT_TRUE(contem("COMPARANDO ADMINISTRADORA_CONSULTAR"));
    EXPECT_TRUE(contem("Deleta ADMIDT :5"));
    // The number after "id:" is a total here: one insert and one update.
    EXPECT_TRUE(contem("Total de Registros para integrar Tabela: ADM id: 2"));
    EXPECT_TRUE(contem("Insere Registro tabela: ADM id: 4"));
    EXPECT_TRUE(contem("Quantidade de Registros Atualizado Tabela: ADM Qtd: 1"));
    EXPECT_TRUE(contem("Atualiza Registro Registro: ADM id: 2"));
    // 50% fits 2 changes out of the 4 rows in the cloud list, not out of the 2 pending changes.
    EXPECT_TRUE(contem("Quantidade de Registros Atualizado Tabela: ADM Qtd: 2 Percentual:50%"));
    // The table holds five rows and the packet still says 1, so REGISTROS tells whether there are
    // rows, not how many.
    EXPECT_EQ(pacoteEnviado("TALVERY_PDV/ADMINISTRADORA_CONSULTAR"), R"({"REGISTROS":1})");
}

// An empty cloud list with its reply code, the forced-removal switch and the calls expected from
// it.
struct CasoListaVazia {
    const char* nome;
    const char* resposta;
    bool fRemocao;
    Calls esperado;
};

class Md5EmptyList : public Md5Walk, public ::testing::WithParamInterface<CasoListaVazia> {};

TEST_P(Md5EmptyList, DeletesOnlyWithForcedRemovalAndASuccessfulReply) {
    // Both rows are missing from the empty list, so each would be deleted if nothing held the walk
    // back.
    administradoras({{7, "a"}, {8, "b"}});
    walkAdm(GetParam().resposta, GetParam().fRemocao);
    EXPECT_EQ(fake_.calls, GetParam().esperado);
}

// An empty list clears the local table just when removal is forced and the cloud did not report a
// failure. A reply without RET counts as a success; RET 1 blocks the deletion even when removal is
// forced.
INSTANTIATE_TEST_SUITE_P(
    Casos, Md5EmptyList,
    ::testing::Values(CasoListaVazia{"SemRemocaoForcada", R"({"RET":0,"OBJ":[]})", false, {}},
                      CasoListaVazia{"RemocaoForcada",
                                     R"({"RET":0,"OBJ":[]})",
                                     true,
                                     {"administradora_consultar_item(7,_DELETE)",
                                      "administradora_consultar_item(8,_DELETE)"}},
                      CasoListaVazia{"RemocaoForcadaSemRet",
                                     R"({"OBJ":[]})",
                                     true,
                                     {"administradora_consultar_item(7,_DELETE)",
                                      "administradora_consultar_item(8,_DELETE)"}},
                      CasoListaVazia{
                          "RemocaoForcadaComFalhaDaNuvem", R"({"RET":1,"OBJ":[]})", true, {}}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST_F(Md5Walk, RegistrosIsZeroForAnEmptyTableAndForIntegrationPerTerminal) {
    // No row has been inserted yet, so this walk covers the empty table.
    walkAdm(listaNuvem("adm_cd_administradora", "adm_ds_md5", {}), false);
    EXPECT_EQ(pacoteEnviado("TALVERY_PDV/ADMINISTRADORA_CONSULTAR"), R"({"REGISTROS":0})");
    administradoras({{1, "a"}});
    // The table now holds a row, which alone would give 1 as in the dispatch test; this flag of
    // the company brings it back to 0.
    conn_.exec("update empresa set unn_bl_integra_por_pdv = true");
    walkAdm(listaNuvem("adm_cd_administradora", "adm_ds_md5", {}), false);
    EXPECT_EQ(pacoteEnviado("TALVERY_PDV/ADMINISTRADORA_CONSULTAR"), R"({"REGISTROS":0})");
}

// pendentes is the length of the cloud list. The local table is empty, so each row is a pending
// insert; aplicados is how many of them are dispatched, and reset tells whether the cloud is
// informed of the early stop.
struct CasoParada {
    const char* nome;
    TTabela tabela;
    int pendentes;
    std::size_t aplicados;
    bool reset;
};

class Md5EarlyStop : public Md5Walk, public ::testing::WithParamInterface<CasoParada> {};

TEST_P(Md5EarlyStop, StopsAndReportsOnceEnoughChangesAreApplied) {
    const CasoParada& c = GetParam();
    // Answered in each case, so that a count of zero means the walk did not call it, not that the
    // route was missing.
    standin_.routine("TALVERY_PDV", "RESET_REGISTROS_ALTERADOS", Reply::json(R"({"RET":0})"));
    // The parameter chooses between two tables, and with it the dataset, the function name and the
    // names of the key and digest members. These must belong together, or the walk would look for
    // members that the reply does not have.
    const bool comanda = c.tabela == TTabela::CMD;
    TJsonClientDataSet& jcds = comanda ? depara_.jcdsComanda : depara_.jcdsCupomDesconto;
    const char* funcao = comanda ? "COMANDA_CONSULTAR" : "CUPOM_DESCONTO_CONSULTAR";
    standin_.routine(
        "TALVERY_PDV", funcao,
        Reply::json(listaNuvem(comanda ? "CMD_CD_COMANDA" : "CUD_CD_CUPOM_DESCONTO",
                               comanda ? "CMD_DS_MD5" : "CUD_DS_MD5", sequencia(c.pendentes))));
    BuscaIDT(h_.dmp, fake_.steps, funcao, jcds, c.tabela, false);
    // One call per applied row, since nothing is deleted from an empty table.
    EXPECT_EQ(fake_.calls.size(), c.aplicados);
    EXPECT_EQ(standin_.count("POST", "TALVERY_PDV/RESET_REGISTROS_ALTERADOS"), c.reset ? 1u : 0u);
    if (c.reset) {
        EXPECT_EQ(pacoteEnviado("TALVERY_PDV/RESET_REGISTROS_ALTERADOS"), "{}");
    }
}

// Coupons stop early: 199 pending run through, 200 and 1000 stop after 200, and 2000 stop after
// 321. The reset is sent even with exactly 200, where no row is left over. Comandas have no such
// limit and run to the end at each size.
INSTANTIATE_TEST_SUITE_P(
    Casos, Md5EarlyStop,
    ::testing::Values(CasoParada{"Cupons199", TTabela::CUD, 199, 199, false},
                      CasoParada{"Cupons200", TTabela::CUD, 200, 200, true},
                      CasoParada{"Cupons1000", TTabela::CUD, 1000, 200, true},
                      CasoParada{"Cupons2000", TTabela::CUD, 2000, 321, true},
                      CasoParada{"Comandas199", TTabela::CMD, 199, 199, false},
                      CasoParada{"Comandas200", TTabela::CMD, 200, 200, false},
                      CasoParada{"Comandas1000", TTabela::CMD, 1000, 1000, false},
                      CasoParada{"Comandas2000", TTabela::CMD, 2000, 2000, false}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST_F(Md5Walk, EarlyStopAt2000CountsTheRowWithoutAChange) {
    // Row 321 of the cloud list is unchanged, so the walk stops there after 320 changes.
    for (int id = 321; id <= 321; ++id) {
        // The digest must equal the one that sequencia gives to id 321, which is m320, so that the
        // row counts as unchanged.
        conn_.exec("insert into cupom_desconto (cud_cd_cupom_desconto, cud_ds_md5, cud_ds_descricao,"
                   " cud_dt_cupom, cud_vl_valor, cud_cd_inclusao) values ($1, $2, 'c', now(), 0, 0)",
                   {std::to_string(id), "m" + std::to_string(id - 1)});
    }
    // 2001 rows less the unchanged one leave 2000 pending, the same amount as in the case
    // Cupons2000.
    auto linhas = sequencia(2001);
    standin_.routine("TALVERY_PDV", "RESET_REGISTROS_ALTERADOS", Reply::json(R"({"RET":0})"));
    standin_.routine("TALVERY_PDV", "CUPOM_DESCONTO_CONSULTAR",
                     Reply::json(listaNuvem("CUD_CD_CUPOM_DESCONTO", "CUD_DS_MD5", linhas)));
    BuscaIDT(h_.dmp, fake_.steps, "CUPOM_DESCONTO_CONSULTAR", depara_.jcdsCupomDesconto,
             TTabela::CUD, false);
    // The walk still ends at the 321st row, but that row needed no step, so there is one call
    // fewer than in Cupons2000.
    EXPECT_EQ(fake_.calls.size(), 320u);
    EXPECT_EQ(fake_.calls.back(), "consultar_cupom_desconto(320,_INSERT)");
}

TEST_F(Md5Walk, IncrementalCustomerFormPostsTheTimeAndEveryLocalId) {
    // Row 0 is there to show that it is left out of the list sent to the cloud.
    for (const auto& [id, md5] :
         std::vector<std::pair<int, const char*>>{{10, "a"}, {11, "b"}, {0, "z"}}) {
        conn_.exec("insert into clientes (idt, cli_ds_md5) values ($1, $2)",
                   {std::to_string(id), std::string(md5)});
    }
    // Against the local rows, 12 is new, 10 differs (x against a) and 11 is equal. The excluded
    // list names 0, which must be ignored, and 13, which is passed on as a deletion although no
    // such local row exists.
    standin_.route(
        "POST", "CLIENTE/CONSULTAR/PDV",
        Reply::json(
            R"({"ITENS":[{"cli_cd_cliente":12,"cli_ds_md5":"n"},)"
            R"({"cli_cd_cliente":10,"cli_ds_md5":"x"},{"cli_cd_cliente":11,"cli_ds_md5":"b"}],)"
            R"("ITENS_EXCLUIDOS":[{"cli_cd_cliente":0},{"cli_cd_cliente":13}]})"));
    const TDateTime quando(encodeDateTime({2026, 4, 5, 8, 30, 15, 250}));
    ComparaMd5UltimaIntegracao(h_.dmp, fake_.steps, "CLIENTE/CONSULTAR/PDV", depara_.jcdsCliente,
                               depara_.jcdsClientesExcluidos, TTabela::CLI, quando);
    // The time is sent as it stands, with milliseconds and a Z, and without a shift between zones.
    EXPECT_EQ(pacoteEnviado("CLIENTE/CONSULTAR/PDV"),
              R"({"ultimaIntegracao":"2026-04-05T08:30:15.250Z","listaExclusao":[10,11]})");
    // Deletions, then the items in the order of the reply.
    EXPECT_EQ(fake_.calls,
              (Calls{"cliente_consultar_item(13,_DELETE)", "cliente_consultar_item(12,_INSERT)",
                     "cliente_consultar_item(10,_UPDATE)"}));
}

TEST_F(Md5Walk, IncrementalFormWithNoLocalCustomerSendsAnEmptyList) {
    standin_.route("POST", "CLIENTE/CONSULTAR/PDV",
                   Reply::json(R"({"ITENS":[],"ITENS_EXCLUIDOS":[]})"));
    ComparaMd5UltimaIntegracao(h_.dmp, fake_.steps, "CLIENTE/CONSULTAR/PDV", depara_.jcdsCliente,
                               depara_.jcdsClientesExcluidos, TTabela::CLI, TDateTime{});
    // A zero TDateTime is 30 December 1899, and this is what goes out when no earlier integration
    // is known. The list is sent empty, not left out.
    EXPECT_EQ(pacoteEnviado("CLIENTE/CONSULTAR/PDV"),
              R"({"ultimaIntegracao":"1899-12-30T00:00:00.000Z","listaExclusao":[]})");
    EXPECT_TRUE(fake_.calls.empty());
}

TEST_F(Md5Walk, IncrementalFormDispatchesNothingFromAFailedReply) {
    h_.dmp.log().iniciarIntegracaoVendas();  // the error is then only logged
    // Two replies for two walks: the first succeeds, the second fails with status 500.
    standin_.route("POST", "CLIENTE/CONSULTAR/PDV",
                   std::vector<Reply>{Reply::json(R"({"ITENS":[{"cli_cd_cliente":12}],)"
                                                  R"("ITENS_EXCLUIDOS":[{"cli_cd_cliente":13}]})"),
                                      Reply::json(R"({"MEN":"falhou"})", 500)});
    auto walk = [&] {
        ComparaMd5UltimaIntegracao(h_.dmp, fake_.steps, "CLIENTE/CONSULTAR/PDV",
                                   depara_.jcdsCliente, depara_.jcdsClientesExcluidos, TTabela::CLI,
                                   TDateTime{});
    };
    // Fills the datasets. Customer 12 carries no digest and is still inserted, since it is not in
    // the local table.
    walk();
    ASSERT_EQ(fake_.calls,
              (Calls{"cliente_consultar_item(13,_DELETE)", "cliente_consultar_item(12,_INSERT)"}));
    // The recording steps store nothing, so 12 is still missing locally. A second walk over the
    // records left in the dataset would dispatch it again, and the emptied list would show that.
    fake_.calls.clear();
    walk();
    EXPECT_TRUE(fake_.calls.empty());
    EXPECT_EQ(depara_.jcdsCliente.RecordCount(), 1u);  // left as it was
}

// Calls the table helpers directly, without a database. For ECF there is neither a query nor a
// step, and the result is false.
TEST(Md5Tables, EcfHasNoQueryAndNoStep) {
    sync::testing::RecordingSteps fake;
    EXPECT_EQ(getQryMd5(TTabela::ECF), "");
    EXPECT_FALSE(atualizabancolocal(fake.steps, TTabela::ECF, 1, Tmd5::_INSERT));
    EXPECT_TRUE(fake.calls.empty());
    // A false result does not mean that no step ran: the next line finds the call to Promocao.
    EXPECT_TRUE(atualizabancolocal(fake.steps, TTabela::PRM, 1, Tmd5::_DELETE) == false);
    EXPECT_EQ(fake.calls, (Calls{"Promocao(1,_DELETE)"}));
    EXPECT_EQ(NomeTabela(TTabela::POSS), "POSS");
}

}  // namespace
}  // namespace talvery::service::TwsTalvery::test
