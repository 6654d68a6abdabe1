// The bank, account and transaction-account downloads against the site database and the
// stand-in: the version gate, what each compares, what each deletes, and failed or refused lists.
#include "sync/tills/contas_bancos.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "service/process_end.hpp"
#include "standin/cloud_standin.hpp"
#include "sync/common/step_fixture.hpp"

namespace talvery::sync::test {
namespace {

using standin::Fault;
using standin::Reply;

constexpr std::string_view kRotaBancos = "BANCO/CONSULTAR";

class BancosTest : public StepTest {
  protected:
    void SetUp() override {
        StepTest::SetUp();
        conn_.exec(
            "insert into banco (codban, nomban) values ('001', 'Nome local'), ('237', 'Saiu');"
            "update empresa set red_cd_vrs_banco = 3, red_cd_vrs_banco_local = 2");
    }
    std::string bancos() {
        return valor("select string_agg(codban || ':' || nomban, ',' order by codban) from banco");
    }
    std::string versaoLocal() { return valor("select red_cd_vrs_banco_local from empresa"); }

    static constexpr std::string_view kLista =
        R"({"RET":0,"OBJ":[{"BAN_DS_CODIGO_BANCO":"001","BAN_DS_BANCO":"Nome da nuvem"},)"
        R"({"BAN_DS_CODIGO_BANCO":"104","BAN_DS_BANCO":"Caixa"},)"
        R"({"BAN_DS_CODIGO_BANCO":"104","BAN_DS_BANCO":"Repetido"}]})";
};

TEST_F(BancosTest, EqualVersionsAskNothing) {
    conn_.exec("update empresa set red_cd_vrs_banco_local = 3");
    AtualizaBanco(h_.dmp)();
    EXPECT_EQ(standin_.count("POST", kRotaBancos), 0u);
    EXPECT_EQ(bancos(), "001:Nome local,237:Saiu");
}

TEST_F(BancosTest, InsertsOnlyNewCodesKeepsTheRestAndStoresOnlyTheLocalVersion) {
    // Another program changes the company row while the list is on its way.
    standin_.routine("BANCO", "CONSULTAR", [this](const standin::ReceivedRequest&) {
        db::Connection outro(params_);
        outro.exec("update empresa set unn_ds_versao_anp = 'de outro programa'");
        return Reply::json(std::string(kLista));
    });

    AtualizaBanco(h_.dmp)();

    EXPECT_EQ(bancos(), "001:Nome local,104:Caixa,237:Saiu");
    EXPECT_EQ(versaoLocal(), "3");
    EXPECT_EQ(valor("select unn_ds_versao_anp from empresa"), "de outro programa");
    EXPECT_EQ(relatosDeErro(), 0u);
    // Applied, the version asks nothing more.
    AtualizaBanco(h_.dmp)();
    EXPECT_EQ(standin_.count("POST", kRotaBancos), 1u);
}

// A list that fails, is refused or does not go in leaves the banks and the local version: the
// next cycle asks again. A failure reaches the error log, which reports it and ends the process;
// a list the site refuses is left out and reported, and the process goes on.
struct Falha {
    const char* nome;
    Reply resposta;
    bool relatada;
    // The site refuses the list: it is left out, logged and reported, and the process goes on.
    bool deixadaDeFora = false;
};

void PrintTo(const Falha& f, std::ostream* os) { *os << f.nome; }

class BancosFalha : public BancosTest, public ::testing::WithParamInterface<Falha> {};

TEST_P(BancosFalha, LeavesTheBanksAndTheLocalVersion) {
    standin_.routine("BANCO", "CONSULTAR", GetParam().resposta);

    EXPECT_EQ(terminou([&] { AtualizaBanco(h_.dmp)(); }),
              GetParam().relatada && !GetParam().deixadaDeFora);
    EXPECT_EQ(recusasLogadas(), GetParam().deixadaDeFora ? 1u : 0u);

    EXPECT_EQ(bancos(), "001:Nome local,237:Saiu");
    EXPECT_EQ(versaoLocal(), "2");
    EXPECT_EQ(relatosDeErro() > 0, GetParam().relatada);
    EXPECT_FALSE(h_.dmp.Conect.inTransaction());
}

INSTANTIATE_TEST_SUITE_P(
    Respostas, BancosFalha,
    ::testing::Values(
        Falha{"Erro500", Reply::text("falhou", 500), true},
        Falha{"NotJson", Reply::json("{}").failing(Fault::NotJson), false},
        Falha{"Refused", Reply::json(R"({"RET":2,"MEN":"negado"})"), false},
        // The second bank's code does not fit CODBAN: the first one goes back out too.
        Falha{"InsertFails",
              Reply::json(R"({"RET":0,"OBJ":[{"BAN_DS_CODIGO_BANCO":"104","BAN_DS_BANCO":"C"},)"
                          R"({"BAN_DS_CODIGO_BANCO":"10400","BAN_DS_BANCO":"Longo"}]})"),
              true, true}),
    [](const auto& info) { return std::string(info.param.nome); });

// The accounts 1, 3, 5 and 9 are stored; what a reply leaves.
struct CasoContas {
    const char* nome;
    Reply resposta;
    const char* contas;  // code:name of every account after the step, in code order
};

void PrintTo(const CasoContas& c, std::ostream* os) { *os << c.nome; }

class ContasTest : public StepTest, public ::testing::WithParamInterface<CasoContas> {};

std::string conta(int codigo, const char* nome, const char* md5) {
    return R"({"CON_CD_CONTA":)" + std::to_string(codigo) + R"(,"CON_DS_CONTA":")" + nome +
           R"(","CON_DS_REFERENCIA":"C)" + std::to_string(codigo) + R"(","CON_DS_MD5":")" + md5 +
           R"("})";
}

TEST_P(ContasTest, InsertsUpdatesChangedDigestsAndDeletesWhatAListDoesNotName) {
    conn_.exec(
        "insert into conta (con_cd_conta, con_ds_conta, con_ds_referencia, con_ds_md5) values"
        " (1, 'Um', 'C1', 'm1'), (3, 'Tres', 'C3', 'm3'), (5, 'Cinco', 'C5', 'm5'),"
        " (9, 'Nove', 'C9', 'm9')");
    standin_.routine("CONTA", "CONSULTAR_CONTA_PDV", GetParam().resposta);

    terminou([&] { AtualizaConta(h_.dmp)(); });

    EXPECT_EQ(valor("select string_agg(con_cd_conta || ':' || con_ds_conta, ',' order by"
                    " con_cd_conta) from conta"),
              GetParam().contas);
    EXPECT_FALSE(h_.dmp.Conect.inTransaction());
}

const std::string kTresMesmoDigest = conta(3, "Tres renomeada", "m3");

INSTANTIATE_TEST_SUITE_P(
    Respostas, ContasTest,
    ::testing::Values(
        // 3 keeps its name under its unchanged digest; 9's new digest rewrites it; 12 is new.
        CasoContas{"ThreeNineAndANewOne",
                   Reply::json(R"({"RET":0,"OBJ":[)" + kTresMesmoDigest + "," +
                               conta(9, "Nove nova", "n9") + "," + conta(12, "Doze", "m12") + "]}"),
                   "3:Tres,9:Nove nova,12:Doze"},
        CasoContas{"ThreeAndNine",
                   Reply::json(R"({"RET":0,"OBJ":[)" + conta(3, "Tres", "m3") + "," +
                               conta(9, "Nove", "m9") + "]}"),
                   "3:Tres,9:Nove"},
        CasoContas{"EmptyList", Reply::json(R"({"RET":0,"OBJ":[]})"), "1:Um,3:Tres,5:Cinco,9:Nove"},
        CasoContas{"Refused", Reply::json(R"({"RET":2,"MEN":"negado"})"),
                   "1:Um,3:Tres,5:Cinco,9:Nove"},
        CasoContas{"Erro500", Reply::text("falhou", 500), "1:Um,3:Tres,5:Cinco,9:Nove"},
        CasoContas{"NotJson", Reply::json("{}").failing(Fault::NotJson),
                   "1:Um,3:Tres,5:Cinco,9:Nove"}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST_F(StepTest, AnAccountWhoseDigestIsUnchangedIsNotRewritten) {
    conn_.exec(
        "insert into conta (con_cd_conta, con_ds_conta, con_ds_referencia, con_ds_md5) values"
        " (3, 'Tres', 'C3', 'm3')");
    standin_.routine("CONTA", "CONSULTAR_CONTA_PDV",
                     Reply::json(R"({"RET":0,"OBJ":[)" + conta(3, "Outro nome", "m3") + "]}"));

    AtualizaConta(h_.dmp)();

    EXPECT_EQ(logged("UPDATE CONTA").size(), 0u);
    EXPECT_EQ(valor("select con_ds_conta from conta"), "Tres");
    EXPECT_EQ(relatosDeErro(), 0u);
}

TEST_F(StepTest, TransactionAccountsCompareFourFieldsAndAreNeverDeleted) {
    conn_.exec(
        "insert into plano_conta_transacao values (1, 10, 'D', 'Sangria', 52),"
        " (2, 20, 'C', 'Suprimento', 19), (4, 40, 'D', 'Fora da lista', 7)");
    standin_.routine(
        "PLANO_CONTA_TRANSACAO", "CONSULTAR",
        Reply::json(R"({"RET":0,"OBJ":[)"
                    // the same four values, and a member the site does not store
                    R"({"PCT_CD_PLANO_CONTA_TRANSACAO":1,"PCT_CD_PLANO_CONTA_GERENCIAL":10,)"
                    R"("PCT_FL_TIPO":"D","PCT_DS_TIPO":"Sangria","PCT_CD_TIPO":52,)"
                    R"("PCT_DS_OBSERVACAO":"nova"},)"
                    R"({"PCT_CD_PLANO_CONTA_TRANSACAO":2,"PCT_CD_PLANO_CONTA_GERENCIAL":21,)"
                    R"("PCT_FL_TIPO":"C","PCT_DS_TIPO":"Suprimento","PCT_CD_TIPO":19},)"
                    R"({"PCT_CD_PLANO_CONTA_TRANSACAO":3,"PCT_CD_PLANO_CONTA_GERENCIAL":30,)"
                    R"("PCT_FL_TIPO":"C","PCT_DS_TIPO":"Nova","PCT_CD_TIPO":8}]})"));

    AtualizaPlanoContaTransacao(h_.dmp)();

    EXPECT_EQ(valor("select string_agg(pct_cd_plano_conta_transacao || ':' ||"
                    " pct_cd_plano_conta_gerencial || ':' || pct_ds_tipo, ','"
                    " order by pct_cd_plano_conta_transacao)"
                    " from plano_conta_transacao"),
              "1:10:Sangria,2:21:Suprimento,3:30:Nova,4:40:Fora da lista");
    EXPECT_EQ(logged("UPDATE plano_conta_transacao").size(), 1u);
    EXPECT_EQ(relatosDeErro(), 0u);
}

}  // namespace
}  // namespace talvery::sync::test
