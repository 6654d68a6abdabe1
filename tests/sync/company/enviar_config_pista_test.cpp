// The configuration-key upload against PostgreSQL and the stand-in: which keys go up as new and
// as changed, the invalid names flagged and removed, and that nothing is marked or deleted
// before the cloud accepted it.
#include "sync/company/enviar_config_pista.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "json/json.hpp"
#include "standin/cloud_standin.hpp"
#include "sync/common/step_fixture.hpp"

namespace talvery::sync::test {
namespace {

using standin::Reply;

constexpr const char* kIncluir = "TALVERY_PDV/INCLUIR_PDV_CONFIGURACAO";
constexpr const char* kAlterar = "TALVERY_PDV/ALTERAR_PDV_CONFIGURACAO";

// Terminal 001 is registered (IDT 11); terminal 009 has no PDV row, the cloud does not know it.
// Keys 1 and 2 are new (2 with a hyphen), 3 is new on terminal 009, 4 known and changed, 5 known
// and sent.
constexpr const char* kDados =
    "insert into pdv (idt, codpdv, pdv) values (11, '001', 'Caixa 1');"
    "insert into configpista (controle, codpdv, chave_configuracao, valor_configuracao, "
    "valor_padrao, descricao, tipo, grupo, pdc_cd_pdv_configuracao, integracaoweb) values "
    "(1, '001', 'TEMPO_ESPERA', '30', '10', 'Espera', 'I', 'Geral', null, 'S'), "
    "(2, '001', 'cor-tela', 'azul', '', null, 'T', 'Tela', null, 'S'), "
    "(3, '009', 'OUTRA', '1', '', null, 'I', 'Geral', null, 'N'), "
    "(4, '001', 'LIMITE_2', '5', '', null, 'I', 'Geral', 40, 'N'), "
    "(5, '001', 'Ativo', 'S', '', null, 'B', 'Geral', 41, 'S')";
// controle:identifier:flag:sent of every key.
constexpr const char* kEstado =
    "select string_agg(controle || ':' || coalesce(pdc_cd_pdv_configuracao::text, '-') || ':' || "
    "pdc_fl_situacao_chave || ':' || integracaoweb, ',' order by controle) from configpista";

class ConfigPista : public StepTest {
  protected:
    void SetUp() override {
        StepTest::SetUp();
        conn_.exec(kDados);
        // The new key's identifier is 100 + its local number.
        standin_.routine("TALVERY_PDV", "INCLUIR_PDV_CONFIGURACAO",
                         [](const standin::ReceivedRequest& r) {
                             const json::Value p = json::parse(r.body);
                             const auto controle = *p.find("PDC_CD_CONTROLE")->asInt64();
                             return Reply::json(R"({"RET":0,"OBJ":{"PDC_CD_PDV_CONFIGURACAO":)" +
                                                std::to_string(100 + controle) + "}}");
                         });
    }
    // The step run to its end; false when it (or the end of the process) stopped it.
    bool executou() {
        try {
            EnviarConfigPista(h_.dmp)();
        } catch (...) {
            return false;
        }
        return true;
    }
    std::vector<std::string> controles(const char* rota) const {
        std::vector<std::string> out;
        for (const auto& r : standin_.received("POST", rota)) {
            out.push_back(std::to_string(*json::parse(r.body).find("PDC_CD_CONTROLE")->asInt64()));
        }
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(ConfigPista, NewKeysAreRegisteredThenChangedOnesSentAndAnInvalidNameRemoved) {
    EXPECT_TRUE(executou());

    // 2 went up new, was flagged, went up once more with its flag and is gone.
    EXPECT_EQ(valor(kEstado), "1:101:N:S,3:-:N:N,4:40:N:S,5:41:N:S");
    EXPECT_EQ(controles(kIncluir), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(controles(kAlterar), (std::vector<std::string>{"2", "4"}));
    const auto novos = standin_.received("POST", kIncluir);
    const auto primeiro = std::find_if(novos.begin(), novos.end(), [](const auto& r) {
        return r.body.find(R"("PDC_CD_CONTROLE":1,)") != std::string::npos;
    });
    ASSERT_NE(primeiro, novos.end());
    EXPECT_EQ(primeiro->body,
              R"({"PDC_CD_PDV":11,"PDC_DS_CHAVE":"TEMPO_ESPERA","PDC_DS_VALOR":"30",)"
              R"("PDC_DS_VALOR_PADRAO":"10","PDC_DS_DESCRICAO":"Espera","PDC_FL_GRUPO":"I",)"
              R"("PDC_DS_GRUPO":"Geral","PDC_CD_CONTROLE":1,"PDC_FL_SITUACAO_CHAVE":"N"})");
    for (const auto& r : standin_.received("POST", kAlterar)) {
        const json::Value p = json::parse(r.body);
        const auto controle = *p.find("PDC_CD_CONTROLE")->asInt64();
        EXPECT_EQ(*p.find("PDC_CD_PDV_CONFIGURACAO")->asInt64(), controle == 2 ? 102 : 40);
        EXPECT_EQ(p.find("PDC_FL_SITUACAO_CHAVE")->text(), controle == 2 ? "E" : "N");
    }
    EXPECT_EQ(contaLog("Envia Config Pista"), 2u);
    EXPECT_EQ(contaLog("Envia Config Pista - alteracao"), 1u);
    EXPECT_EQ(relatosDeErro(), 0u);
}

TEST_F(ConfigPista, OnlyNamesOutsideLettersDigitsAndUnderscoreAreFlagged) {
    struct Caso {
        const char* nome;
        bool marcada;
    };
    const Caso casos[] = {{"ABC_123", false}, {"abc", false},     {"_x_", false},
                          {"9", false},       {"cor-tela", true}, {"com espaco", true},
                          {"a.b", true},      {"ação", true},     {"x%", true}};
    conn_.exec("delete from configpista");
    int controle = 10;
    for (const Caso& c : casos) {
        conn_.exec(
            "insert into configpista (controle, codpdv, chave_configuracao, "
            "pdc_cd_pdv_configuracao, integracaoweb) values ($1, '009', $2, 1, 'S')",
            {std::to_string(controle++), c.nome});
    }

    EnviarConfigPista_Alteracao(h_.dmp);

    for (const Caso& c : casos) {
        const db::Result r = conn_.exec(
            "select pdc_fl_situacao_chave || integracaoweb from configpista where "
            "chave_configuracao = $1",
            {std::string(c.nome)});
        EXPECT_EQ(r.getText(0, 0), c.marcada ? "EN" : "NS") << c.nome;
    }
}

// A reply that is not an acceptance marks nothing, whatever else it does to the cycle.
class AlteracaoNaoAceita : public ConfigPista, public ::testing::WithParamInterface<CasoRecusa> {};

TEST_P(AlteracaoNaoAceita, KeepsTheFlaggedKeyAndTheChangedOne) {
    standin_.routine("TALVERY_PDV", "ALTERAR_PDV_CONFIGURACAO", GetParam().resposta);

    EXPECT_EQ(executou(), !GetParam().terminaNoMotor);

    EXPECT_EQ(valor(kEstado), "1:101:N:S,2:102:E:N,3:-:N:N,4:40:N:N,5:41:N:S");
}

INSTANTIATE_TEST_SUITE_P(Casos, AlteracaoNaoAceita, ::testing::ValuesIn(casosDeRecusa()),
                         nomeDaRecusa);

// An accepted reply that names no identifier above 0 leaves the key new: stored as 0 it would
// count as known and go up later as a change of key 0.
class NovaSemIdentificador : public ConfigPista,
                             public ::testing::WithParamInterface<const char*> {};

TEST_P(NovaSemIdentificador, LeavesTheKeyNewForTheNextCycle) {
    standin_.routine("TALVERY_PDV", "INCLUIR_PDV_CONFIGURACAO", Reply::json(GetParam()));

    EXPECT_TRUE(executou());

    // Key 2 is flagged all the same, but unknown to the cloud it is not sent as a change.
    EXPECT_EQ(valor(kEstado), "1:-:N:S,2:-:E:N,3:-:N:N,4:40:N:S,5:41:N:S");
    EXPECT_EQ(controles(kAlterar), (std::vector<std::string>{"4"}));
    EXPECT_EQ(contaLog("Configuração do PDV sem identificador na resposta da nuvem"), 2u);
}

INSTANTIATE_TEST_SUITE_P(Respostas, NovaSemIdentificador,
                         ::testing::Values(R"({"RET":0})", R"({"RET":0,"OBJ":{}})",
                                           R"({"RET":0,"OBJ":{"PDC_CD_PDV_CONFIGURACAO":0}})",
                                           R"({"RET":0,"OBJ":{"PDC_CD_PDV_CONFIGURACAO":-3}})"));

}  // namespace
}  // namespace talvery::sync::test
