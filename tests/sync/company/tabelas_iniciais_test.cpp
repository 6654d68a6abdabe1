// The city and SAT-device bootstraps against the site database and the stand-in: filled once from
// the cloud's list, asked for only while empty or owed a record it refused, that record left out
// alone, and the devices' secrets kept out of the log.
#include "sync/company/tabelas_iniciais.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "service/process_end.hpp"
#include "standin/cloud_standin.hpp"
#include "sync/common/step_fixture.hpp"

namespace talvery::sync::test {
namespace {

using standin::Reply;

struct Preenche {
    const char* nome;
    Step (*passo)(service::Tdmp&);
    const char* tabela;
    const char* rotina;
    const char* funcao;
    const char* lista;                  // the cloud's list of two records
    const char* recusada;               // a list whose second record the table refuses (too wide)
    const char* corrigida;              // the same list with that record fitting
    const char* chaves;                 // the SQL that lists the table's rows by key
    const char* recusadaDepois;         // its result after `recusada`
    const char* corrigidaDepois;        // its result after `corrigida`
    const char* conteudo;               // the SQL that lists the table's rows
    const char* depois;                 // its result after `lista`
    const char* umaLinha;               // the SQL that gives the table one row
    std::vector<std::string> segredos;  // what the log must never show
};

void PrintTo(const Preenche& p, std::ostream* os) { *os << p.nome; }

const Preenche kCidades{
    "Cidades",
    &AtualizarTabelaCidade,
    "cidades",
    "CIDADE",
    "COMBOBOX",
    R"({"RET":0,"OBJ":[{"CID_CD_CIDADE":4314902,"CID_DS_CIDADE":"Porto Alegre","CID_DS_UF":"RS",)"
    R"("CID_DS_ESTADO":"Rio Grande do Sul"},{"CID_CD_CIDADE":3550308,"CID_DS_CIDADE":"São Paulo",)"
    R"("CID_DS_UF":"SP","CID_DS_ESTADO":"São Paulo"}]})",
    R"({"RET":0,"OBJ":[{"CID_CD_CIDADE":1,"CID_DS_CIDADE":"A"},)"
    R"({"CID_CD_CIDADE":2,"CID_DS_CIDADE":"B","CID_DS_UF":"RSX"}]})",
    R"({"RET":0,"OBJ":[{"CID_CD_CIDADE":1,"CID_DS_CIDADE":"A"},)"
    R"({"CID_CD_CIDADE":2,"CID_DS_CIDADE":"B","CID_DS_UF":"RS"}]})",
    "select string_agg(codigo || coalesce(uf, ''), ',' order by codigo) from cidades",
    "1",
    "1,2RS",
    "select string_agg(codigo || ':' || nome || ':' || uf, ',' order by codigo) from cidades",
    "3550308:São Paulo:SP,4314902:Porto Alegre:RS",
    "insert into cidades (codigo, nome) values (1, 'Uma')",
    {}};

const Preenche kSat{
    "Sat",
    &AtualizaSatEquipamento,
    "sat_equipamento",
    "SAT_EQUIPAMENTO",
    "CONSULTAR",
    R"({"RET":0,"OBJ":[{"sae_cd_sat_equipamento":71,"sae_ds_sat_equipamento":"Caixa 1",)"
    R"("sae_tx_chave_ac":"CHAVE-AC-SECRETA","sae_tx_codigo_ativacao":"ATIVA-SECRETO",)"
    R"("sae_ds_tcp_ip":"10.0.0.5","sae_ds_porta_tcp":"1234",)"
    R"("sae_ds_mfe_chave_requisicao":"REQ-SECRETA",)"
    R"("sae_ds_mfe_chave_acesso_validador":"VALIDADOR-SECRETO","sae_cd_referencia":5},)"
    R"({"sae_cd_sat_equipamento":72,"sae_ds_sat_equipamento":"Caixa 2","sae_cd_referencia":6}]})",
    R"({"RET":0,"OBJ":[{"sae_cd_sat_equipamento":71,"sae_tx_codigo_ativacao":"ATIVA-SECRETO",)"
    R"("sae_tx_chave_ac":"CHAVE-AC-SECRETA","sae_cd_referencia":5},)"
    R"({"sae_cd_sat_equipamento":72,"sae_ds_mfe_chave_requisicao":"REQ-SECRETA",)"
    R"("sae_ds_mfe_chave_acesso_validador":"VALIDADOR-SECRETO","sae_cd_referencia":6,)"
    R"("sae_ds_tcp_ip":"99999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999"}]})",
    R"({"RET":0,"OBJ":[{"sae_cd_sat_equipamento":71,"sae_tx_codigo_ativacao":"ATIVA-SECRETO",)"
    R"("sae_tx_chave_ac":"CHAVE-AC-SECRETA","sae_cd_referencia":5},)"
    R"({"sae_cd_sat_equipamento":72,"sae_ds_mfe_chave_requisicao":"REQ-SECRETA",)"
    R"("sae_ds_mfe_chave_acesso_validador":"VALIDADOR-SECRETO","sae_cd_referencia":6,)"
    R"("sae_ds_tcp_ip":"10.0.0.6"}]})",
    "select string_agg(sae_cd_idt || coalesce(':' || sae_ds_tcp_ip, ''), ','"
    " order by sae_cd_idt) from sat_equipamento",
    "71",
    "71,72:10.0.0.6",
    "select string_agg(sae_cd_sat_equipamento || ':' || sae_cd_idt || ':' ||"
    " sae_ds_sat_equipamento || ':' || coalesce(sae_tx_codigo_ativacao, '-'), ','"
    " order by sae_cd_sat_equipamento) from sat_equipamento",
    "5:71:Caixa 1:ATIVA-SECRETO,6:72:Caixa 2:-",
    "insert into sat_equipamento (sae_cd_sat_equipamento, sae_ds_sat_equipamento) values (1, 'X')",
    {"CHAVE-AC-SECRETA", "ATIVA-SECRETO", "REQ-SECRETA", "VALIDADOR-SECRETO"}};

class PreencheTest : public StepTest, public ::testing::WithParamInterface<Preenche> {
  protected:
    std::string rota() const { return std::string(GetParam().rotina) + "/" + GetParam().funcao; }
    // The reply and the inserts were logged, with the secrets masked.
    void semSegredos() {
        for (const std::string& segredo : GetParam().segredos) {
            EXPECT_EQ(contaLog(segredo), 0u) << segredo;
        }
        if (!GetParam().segredos.empty()) {
            EXPECT_GT(contaLog("sae_tx_codigo_ativacao"), 0u);
            EXPECT_GT(contaLog("SAE_TX_CODIGO_ATIVACAO"), 0u);
        }
    }
};

TEST_P(PreencheTest, FillsAnEmptyTableOnceFromTheCloudsList) {
    const Preenche& p = GetParam();
    standin_.routine(p.rotina, p.funcao, Reply::json(p.lista));

    p.passo(h_.dmp)();
    p.passo(h_.dmp)();

    EXPECT_EQ(valor(p.conteudo), p.depois);
    EXPECT_EQ(standin_.count("POST", rota()), 1u);
    EXPECT_EQ(relatosDeErro(), 0u);
    semSegredos();
}

TEST_P(PreencheTest, AFilledTableAsksNothing) {
    conn_.exec(GetParam().umaLinha);
    GetParam().passo(h_.dmp)();
    EXPECT_EQ(standin_.count("POST", rota()), 0u);
}

TEST_P(PreencheTest, ARecordTheTableRefusesIsLeftOutAloneAndStoredOnceItFits) {
    const Preenche& p = GetParam();
    standin_.routine(p.rotina, p.funcao, Reply::json(p.recusada));

    EXPECT_NO_THROW(p.passo(h_.dmp)());
    EXPECT_EQ(recusasLogadas(), 1u);

    // The first record stored, the refused one alone left out, once reported.
    EXPECT_EQ(valor(p.chaves), p.recusadaDepois);
    EXPECT_EQ(relatosDeErro(), 1u);
    EXPECT_FALSE(h_.dmp.Conect.inTransaction());
    semSegredos();
    for (const auto& relato : standin_.received("POST", kRelatoErro)) {
        for (const std::string& segredo : p.segredos) {
            EXPECT_EQ(relato.body.find(segredo), std::string::npos) << segredo;
        }
    }

    // Refused again while the cloud still sends it so: logged, not reported again.
    p.passo(h_.dmp)();
    EXPECT_EQ(recusasLogadas(), 2u);
    EXPECT_EQ(relatosDeErro(), 1u);
    EXPECT_EQ(valor(p.chaves), p.recusadaDepois);

    // Though the table has rows, the refused record is asked for again and stored once it
    // fits; the record already stored is not written again.
    standin_.routine(p.rotina, p.funcao, Reply::json(p.corrigida));
    p.passo(h_.dmp)();
    EXPECT_EQ(valor(p.chaves), p.corrigidaDepois);
    EXPECT_EQ(recusasLogadas(), 2u);
    EXPECT_EQ(standin_.count("POST", rota()), 3u);
    // Nothing owed: the table is not asked for again.
    p.passo(h_.dmp)();
    EXPECT_EQ(standin_.count("POST", rota()), 3u);
}

INSTANTIATE_TEST_SUITE_P(Tabelas, PreencheTest, ::testing::Values(kCidades, kSat),
                         [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
}  // namespace talvery::sync::test
