// The five single-record downloads against PostgreSQL and the stand-in: each table's request
// and row, deletes, replies with no record or several, and the inactive management account.
#include "sync/company/consultar_item_simples.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "service/process_end.hpp"
#include "standin/cloud_standin.hpp"
#include "sync/common/step_fixture.hpp"

namespace talvery::sync::test {
namespace {

using standin::Reply;

// One table: its step, its request, one record as the cloud sends it (`{id}` stands for the
// identifier) and the row it gives.
struct Tabela {
    const char* nome;
    // Points to the function that builds the step from the service's `Tdmp`; `baixar` calls it and
    // then runs the step it returns with the identifier and the kind of change.
    DownloadStep (*passo)(service::Tdmp&);
    const char* rotina;
    const char* funcao;
    // The identifier's member in the cloud's naming. It is the only member the request may hold:
    // for Comanda the whole body must be `{"CMD_CD_COMANDA":41}`.
    const char* membro;
    // Must contain `{id}`: `registro` passes the position it finds straight to `replace`, which
    // throws `std::out_of_range` when the mark is absent.
    const char* registro;
    const char* tabela;
    // The identifier's column in the local table, which need not carry the cloud's name:
    // `CCU_CD_CENTRO_CUSTO` is stored as `idt`.
    const char* chave;
    // Joined with `||`, which gives null as soon as one operand is null, so a column the step left
    // unfilled spoils the whole text instead of passing unnoticed.
    const char* colunas;  // the stored row, as one text
    const char* linha;    // ... of record 41
};

// GoogleTest finds this by argument type and prints the case's name in its messages instead of the
// struct's bytes.
void PrintTo(const Tabela& t, std::ostream* os) { *os << t.nome; }

// Puts the identifier in place of the first `{id}` only; 4 is the length of that mark. With 42,
// `{"CMD_CD_COMANDA":{id},...` becomes `{"CMD_CD_COMANDA":42,...`.
std::string registro(const Tabela& t, int id) {
    std::string r = t.registro;
    r.replace(r.find("{id}"), 4, std::to_string(id));
    return r;
}

// The expected text follows PostgreSQL's own formatting. For Complementos the quantity 1.5 comes
// back as 1.500, so 000001, Bacon, 17, 1.500, 3.25, k1 and true join into
// `000001Bacon171.5003.25k1true`. A changed column scale changes this text too.
const Tabela kTabelas[] = {
    {"CentroCusto", &centro_custo_consultar_item, "TALVERY_PDV", "CENTRO_CUSTO_CONSULTAR_ITEM",
     "CCU_CD_CENTRO_CUSTO",
     R"({"CCU_CD_CENTRO_CUSTO":{id},"CCU_DS_REFERENCIA":"01","CCU_DS_CENTRO_CUSTO":"Pista",)"
     R"("CCU_DS_MD5":"c1"})",
     "CENTROCUSTO", "idt", "codcc || centcu || ccu_ds_md5", "01Pistac1"},
    {"PlanoContaGerencial", &plano_conta_gerencial_consultar_item, "PLANO_CONTA_GERENCIAL",
     "CONSULTAR_ITEM", "PLG_CD_PLANO_CONTA",
     R"({"PLG_CD_PLANO_CONTA":{id},"PLG_DS_PLANO_CONTA":"Despesas","PLG_DS_NIVEL_HIERARQUIA":)"
     R"("1.2","PLG_FL_NATUREZA":"D","PLG_CD_TIPO":2,"PLG_BL_ATIVO":true,"PLG_DS_MD5":"p1"})",
     "plano_conta_gerencial", "plg_cd_plano_conta",
     "plg_ds_plano_conta || plg_ds_nivel_hierarquia || plg_fl_natureza || plg_cd_tipo || "
     "plg_ds_md5",
     "Despesas1.2D2p1"},
    {"Comanda", &consultar_comanda, "COMANDA", "CONSULTAR_PDV", "CMD_CD_COMANDA",
     R"({"CMD_CD_COMANDA":{id},"CMD_CD_REFERENCIA":12,"CMD_DS_CODIGO_BARRA":"789",)"
     R"("CMD_BL_EXTRAVIADA":true,"CMD_BL_CORTESIA":false,"CMD_DS_MD5":"m1",)"
     R"("CMD_CD_CENTRO_CUSTO":3})",
     "comanda", "cmd_cd_comanda",
     "cmd_cd_referencia || cmd_ds_codigo_barra || cmd_bl_extraviada || cmd_bl_cortesia || "
     "cmd_ds_md5 || cmd_cd_centro_custo",
     "12789truefalsem13"},
    {"Complementos", &consultar_complementos, "COMPLEMENTOS", "CONSULTAR_ITEM",
     "CPM_CD_COMPLEMENTO",
     R"({"CPM_CD_COMPLEMENTO":{id},"CPM_DS_REFERENCIA":"000001","CPM_DS_COMPLEMENTO":"Bacon",)"
     R"("CPM_CD_PRODUTO":17,"CPM_VL_QUANTIDADE":1.5,"CPM_VL_VALOR":3.25,"CPM_DS_MD5":"k1",)"
     R"("CPM_BL_GRATUITO":true})",
     "complementos", "cpm_cd_complemento",
     "cpm_ds_referencia || cpm_ds_complemento || cpm_cd_produto || cpm_vl_quantidade || "
     "cpm_vl_valor || cpm_ds_md5 || cpm_bl_gratuito",
     "000001Bacon171.5003.25k1true"},
    {"ObservacoesPreparo", &consultar_observacoes_preparo, "OBSERVACOES_PREPARO", "CONSULTAR_ITEM",
     "OBP_CD_OBSERVACAO",
     R"({"OBP_CD_OBSERVACAO":{id},"OBP_DS_REFERENCIA":"000002","OBP_DS_OBSERVACAO":"Sem sal",)"
     R"("OBP_DS_MD5":"o1"})",
     "observacoes_preparo", "obp_cd_observacao",
     "obp_ds_referencia || obp_ds_observacao || obp_ds_md5", "000002Sem salo1"},
};

class RegistroUnico : public StepTest, public ::testing::WithParamInterface<Tabela> {
  protected:
    const Tabela& t() const { return GetParam(); }
    std::string rota() const { return std::string(t().rotina) + "/" + t().funcao; }
    // `obj` goes into the reply as raw JSON, so a test can pass one record, an array of two or an
    // empty array. `RET` is 0 each time: these replies differ in their content, not in being
    // refused.
    void responde(const std::string& obj) {
        standin_.routine(t().rotina, t().funcao, Reply::json(R"({"RET":0,"OBJ":)" + obj + "}"));
    }
    // Builds a new step for every call, so nothing held in a step object carries over from one
    // download to the next.
    bool baixar(int id, Tmd5 tipo) { return t().passo(h_.dmp)(id, tipo); }
    std::int64_t linhas() { return count(t().tabela); }
    std::string linha(int id) {
        return valor(std::string("select ") + t().colunas + " from " + t().tabela + " where " +
                     t().chave + " = " + std::to_string(id));
    }
};

// Follows one record through its life: inserted from the reply, updated in place, then deleted,
// with a delete of an unknown identifier in between to show that the stored row is left alone.
TEST_P(RegistroUnico, InsertsUpdatesAndDeletesTheRecordByItsKey) {
    responde(registro(t(), 41));
    EXPECT_TRUE(baixar(41, Tmd5::_INSERT));
    EXPECT_EQ(linha(41), t().linha);
    const auto pedidos = standin_.received("POST", rota());
    ASSERT_EQ(pedidos.size(), 1u);
    // Compares the whole body, so an extra member or the number sent as text would fail.
    EXPECT_EQ(pedidos[0].body, std::string("{\"") + t().membro + "\":41}");

    responde(registro(t(), 41));
    EXPECT_TRUE(baixar(41, Tmd5::_UPDATE));
    // Still one row: the update has to find record 41 by its key and not add a second one.
    EXPECT_EQ(linhas(), 1);

    // An identifier that has no row changes nothing and asks nothing.
    EXPECT_TRUE(baixar(99, Tmd5::_DELETE));
    EXPECT_EQ(linhas(), 1);
    EXPECT_TRUE(baixar(41, Tmd5::_DELETE));
    EXPECT_EQ(linhas(), 0);
    // The two requests belong to the insert and the update; neither delete, of 99 or of 41, asked
    // the cloud for anything.
    EXPECT_EQ(standin_.count("POST", rota()), 2u);
    EXPECT_EQ(relatosDeErro(), 0u);
}

// Two records for one identifier end the process through `ProcessEnded`. Record 41 is among them,
// yet not even that one may be stored.
TEST_P(RegistroUnico, AReplyWithTwoRecordsWritesNothingAndReportsOnce) {
    responde("[" + registro(t(), 41) + "," + registro(t(), 42) + "]");

    EXPECT_THROW(baixar(41, Tmd5::_INSERT), service::ProcessEnded);

    EXPECT_EQ(linhas(), 0);
    EXPECT_EQ(relatosDeErro(), 1u);
    // The exception must not leave a transaction open on the step's connection.
    EXPECT_FALSE(h_.dmp.Conect.inTransaction());
}

// Unlike two records, an empty answer is no failure: the step returns true and only leaves a log
// line naming the table and the identifier.
TEST_P(RegistroUnico, AReplyWithoutARecordWritesNothingAndSaysWhich) {
    responde("[]");

    EXPECT_TRUE(baixar(41, Tmd5::_INSERT));

    EXPECT_EQ(linhas(), 0);
    EXPECT_EQ(contaLog(std::string("Registro não encontrado na resposta da nuvem. Tabela: ") +
                       t().tabela + " id: 41"),
              1u);
}

// The last argument names each case after `nome`, which therefore has to be unique and hold only
// characters GoogleTest accepts in a test name.
INSTANTIATE_TEST_SUITE_P(Tabelas, RegistroUnico, ::testing::ValuesIn(kTabelas),
                         [](const auto& info) { return std::string(info.param.nome); });

// An account the cloud sends inactive is deleted, never written.
struct CasoConta {
    const char* nome;
    // Whether account 41 already has a row when the download starts.
    bool armazenada;
    Tmd5 tipo;
};

void PrintTo(const CasoConta& c, std::ostream* os) { *os << c.nome; }

class ContaInativa : public StepTest, public ::testing::WithParamInterface<CasoConta> {};

TEST_P(ContaInativa, IsDeletedInsteadOfWritten) {
    // Account 50 is a bystander: it shows that the delete is limited to the account asked for.
    conn_.exec(
        "insert into plano_conta_gerencial (plg_cd_plano_conta, plg_ds_plano_conta, "
        "plg_ds_nivel_hierarquia, plg_fl_natureza) values (50, 'Outra', '1', 'C')");
    if (GetParam().armazenada) {
        conn_.exec(
            "insert into plano_conta_gerencial (plg_cd_plano_conta, plg_ds_plano_conta, "
            "plg_ds_nivel_hierarquia, plg_fl_natureza) values (41, 'Velha', '1', 'C')");
    }
    // Both cases get the same inactive record, so they differ only in the stored row and the kind
    // of change.
    standin_.routine("PLANO_CONTA_GERENCIAL", "CONSULTAR_ITEM",
                     Reply::json(R"({"RET":0,"OBJ":{"PLG_CD_PLANO_CONTA":41,)"
                                 R"("PLG_DS_PLANO_CONTA":"Despesas","PLG_BL_ATIVO":false}})"));

    EXPECT_TRUE(plano_conta_gerencial_consultar_item(h_.dmp)(41, GetParam().tipo));

    // One comparison covers both halves: 41 is gone, or never came, and 50 is still there.
    EXPECT_EQ(valor("select string_agg(plg_cd_plano_conta::text, ',') from "
                    "plano_conta_gerencial"),
              "50");
    // The final table alone could not tell a write followed by a delete from a plain delete; the
    // log must show neither an insert nor an update.
    EXPECT_TRUE(logged("INSERT").empty());
    EXPECT_TRUE(logged("UPDATE").empty());
    EXPECT_EQ(relatosDeErro(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Casos, ContaInativa,
                         ::testing::Values(CasoConta{"NovaInativaNaoGrava", false, Tmd5::_INSERT},
                                           CasoConta{"QueFicouInativaSai", true, Tmd5::_UPDATE}),
                         [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
}  // namespace talvery::sync::test
