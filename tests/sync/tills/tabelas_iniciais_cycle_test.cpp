// The empty-table bootstraps and the financial list downloads through the running program's
// cycle: a new site takes its numbering, open tills, cities, devices, banks and accounts from the
// cloud in one run and asks for none of the bootstraps again once the tables hold rows; a reply
// without its number reaches the cycle's handler.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <string_view>

#include "service/process_end.hpp"
#include "standin/cloud_standin.hpp"
#include "sync/common/cycle_fixture.hpp"

namespace talvery::sync::test {
namespace {

using standin::Reply;

// The requests only an empty table (or a new bank-list version) makes.
constexpr std::string_view kRotasIniciais[] = {
    "VENDA/CONSULTA_PROXIMA_REFERENCIA",
    "ABASTECIMENTO/CONSULTA_PROXIMA_REFERENCIA",
    "FUNCIONARIO_CREDITO/CONSULTA_PROXIMA_REFERENCIA",
    "VALE/CONSULTA_PROXIMA_SEQUENCIA",
    "CAIXA_RETIRADA/CONSULTA_PROXIMA_REFERENCIA",
    "TALVERY_PDV/CAIXA_TANQUE_MEDIDA_PROXIMA_REFERENCIA",
    "NFCE/CONSULTA_PROXIMA_REFERENCIA_SERIES",
    "TALVERY_PDV/CONSULTAR_CAIXA_ABERTO",
    "CIDADE/COMBOBOX",
    "SAT_EQUIPAMENTO/CONSULTAR",
    "BANCO/CONSULTAR",
};

// The steps this cycle must find assigned.
constexpr const char* kPassos[] = {
    "AtualizarTabelaCaixa",
    "AtualizarTabelaFechaBomba",
    "AtualizaSequenciaVenda",
    "AtualizaSequenciaNfce",
    "AtualizaSequenciaAbastecimento",
    "AtualizarTabelaCidade",
    "AtualizaBanco",
    "AtualizaSequenciaValeFuncionario",
    "AtualizaSequenciaValeCliente",
    "AtualizaSequenciaSangria",
    "AtualizaSatEquipamento",
    "AtualizaConta",
    "AtualizaSequenciaCaixaTanqueMedida",
    "AtualizaPlanoContaTransacao",
};

// Prepares a site that has its till and pumps registered but none of the data the bootstraps
// bring. Each test then sets the cloud's replies, creates the program and runs its cycle.
class InitialTablesCycleTest : public CycleTest {
  protected:
    // The cycle's connect brings the schema up to date; the rows below need its columns already.
    void SetUp() override {
        // The order matters: the base fixture provides the connection, the lists bring the
        // columns, and only then can the inserts below name them.
        CycleTest::SetUp();
        aplicarListas();
        // These rows are what the replies refer to. The till's idt 31 is the CAI_CD_PDV of the
        // open till, which leads to codpdv '01'. B3 is inactive, so only B1 and B2 may get a
        // closing row. Bank version 4 is the one the cycle has to fetch and then record as its
        // local version.
        conn_.exec(
            "insert into pdv (idt, codpdv) values (31, '01');"
            "insert into produtos (codpro, codlmc) values ('00001', '11');"
            "insert into bombas (codbom, codpdv, codtan, codpro, ilha, multiplicador, enclts,"
            " filial, bic_fl_ativo) values ('B1', '01', 'T1', '00001', 1, 1, 1000, 3, 'S'),"
            " ('B2', '01', 'T1', '00001', 1, 1, 2000, 3, 'S'), ('B3', '01', 'T1', '00001', 1,"
            " 1, 3000, 3, 'N');"
            "update empresa set red_cd_vrs_banco = 4");
    }

    void referencia(const char* rotina, const char* funcao, const std::string& corpo) {
        standin.routine(rotina, funcao, Reply::json(corpo));
    }
};

// Runs in three stages: one cycle fills the empty tables, inserts then draw numbers as the tills
// would, and a second cycle must not ask for the bootstraps. The inserts serve the last stage too,
// since they leave rows in tables that were empty.
TEST_F(InitialTablesCycleTest, ANewSiteIsSetUpInOneRunAndNotAskedAgain) {
    // The cloud gives the last number used, not the next one: 1500 here makes the first sale
    // inserted below 1501, and 700 makes 701.
    referencia("VENDA", "CONSULTA_PROXIMA_REFERENCIA", R"({"RET":0,"PEDIDO":1500})");
    referencia("ABASTECIMENTO", "CONSULTA_PROXIMA_REFERENCIA", R"({"RET":0,"CONTROLE":700})");
    referencia("FUNCIONARIO_CREDITO", "CONSULTA_PROXIMA_REFERENCIA", R"({"RET":0,"CODIGO":40})");
    // Zero is the edge case of a site that has no such voucher yet; the first number drawn must
    // then be 1.
    referencia("VALE", "CONSULTA_PROXIMA_SEQUENCIA", R"({"RET":0,"CODIGO":0})");
    referencia("CAIXA_RETIRADA", "CONSULTA_PROXIMA_REFERENCIA", R"({"RET":0,"CODIGO":80})");
    referencia("TALVERY_PDV", "CAIXA_TANQUE_MEDIDA_PROXIMA_REFERENCIA", R"({"RET":0,"CODIGO":90})");
    // The number arrives as text inside a list with one entry per series, unlike the single
    // numeric fields of the other replies.
    referencia("NFCE", "CONSULTA_PROXIMA_REFERENCIA_SERIES",
               R"({"RET":0,"OBJ":[{"nfc_cd_serie":1,"numero":"120"}]})");
    // The shift comes as the number 2 and is stored as "2º TURNO", and the till comes as idt 31
    // and is stored as code '01'. The movement date is in day/month/year form.
    referencia("TALVERY_PDV", "CONSULTAR_CAIXA_ABERTO",
               R"({"RET":0,"OBJ":[{"CAI_CD_CAIXA":501,"CAI_CD_TURNO":2,"CAI_CD_PDV":31,)"
               R"("CAI_DT_MOVIMENTO":"23/05/2025","CAI_FL_FECHADO":"N",)"
               R"("CAI_DS_FUNCIONARIO":"700"}]})");
    referencia("CIDADE", "COMBOBOX",
               R"({"RET":0,"OBJ":[{"CID_CD_CIDADE":4314902,"CID_DS_CIDADE":"Porto Alegre",)"
               R"("CID_DS_UF":"RS","CID_DS_ESTADO":"Rio Grande do Sul"}]})");
    // The activation code is a recognisable text so that the log can be searched for it after the
    // cycle. The two numbers swap roles locally: reference 5 becomes the key and 71 is kept as the
    // cloud's idt.
    referencia("SAT_EQUIPAMENTO", "CONSULTAR",
               R"({"RET":0,"OBJ":[{"sae_cd_sat_equipamento":71,"sae_ds_sat_equipamento":"S1",)"
               R"("sae_tx_codigo_ativacao":"ATIVA-SECRETO","sae_cd_referencia":5}]})");
    referencia("BANCO", "CONSULTAR",
               R"({"RET":0,"OBJ":[{"BAN_DS_CODIGO_BANCO":"104","BAN_DS_BANCO":"Caixa"}]})");
    referencia(
        "CONTA", "CONSULTAR_CONTA_PDV",
        R"({"RET":0,"OBJ":[{"CON_CD_CONTA":3,"CON_DS_CONTA":"Caixa","CON_DS_REFERENCIA":"C3",)"
        R"("CON_DS_MD5":"m3"}]})");
    referencia("PLANO_CONTA_TRANSACAO", "CONSULTAR",
               R"({"RET":0,"OBJ":[{"PCT_CD_PLANO_CONTA_TRANSACAO":1,)"
               R"("PCT_CD_PLANO_CONTA_GERENCIAL":10,"PCT_FL_TIPO":"D","PCT_DS_TIPO":"Sangria",)"
               R"("PCT_CD_TIPO":52}]})");
    criar();

    EXPECT_EQ(umCiclo(), EXIT_SUCCESS);

    EXPECT_FALSE(fim.has_value());
    const std::string log = logText();
    // A step that is not assigned leaves a "não disponível" line under its name, without
    // necessarily failing the cycle, so each name is looked for on its own.
    for (const char* passo : kPassos) {
        EXPECT_EQ(ocorrencias(log, std::string(passo) + " não disponível"), 0u) << passo;
    }
    EXPECT_EQ(standin.count("POST", "TALVERY_PDV/ERRO_PDV_INCLUIR"), 0u) << log;
    EXPECT_EQ(ocorrencias(log, "ATIVA-SECRETO"), 0u);
    EXPECT_EQ(scalar("select idt || ':' || turno || ':' || codpdv from fechacaixa"),
              "501:2º TURNO:01");
    // Two of the three pumps, because B3 is inactive. The subquery ties them to the local code of
    // the open till, not to its cloud identifier 501.
    EXPECT_EQ(scalar("select count(*) from fechabomba where enc_cd_caixa ="
                     " (select cai_cd_caixa from fechacaixa)"),
              "2");
    EXPECT_EQ(scalar("select codigo || ':' || nome from cidades"), "4314902:Porto Alegre");
    EXPECT_EQ(scalar("select sae_cd_sat_equipamento || ':' || sae_cd_idt from sat_equipamento"),
              "5:71");
    EXPECT_EQ(scalar("select codban || ':' || nomban from banco"), "104:Caixa");
    // The local version now equals the site's version 4, which is why the second cycle has no
    // reason to ask for the bank list.
    EXPECT_EQ(scalar("select red_cd_vrs_banco_local from empresa"), "4");
    EXPECT_EQ(scalar("select con_cd_conta || ':' || con_ds_conta from conta"), "3:Caixa");
    EXPECT_EQ(scalar("select pct_cd_plano_conta_transacao || ':' || pct_ds_tipo"
                     " from plano_conta_transacao"),
              "1:Sangria");
    EXPECT_EQ(scalar("select string_agg(serie || ':' || numero, ',') from serie_nota"), "1:120");

    // The tills record, each row drawing its code from the sequence the cloud's number set.
    EXPECT_EQ(scalar("insert into pedido (dtem) values ('2025-05-23') returning codi"), "1501");
    EXPECT_EQ(scalar("insert into abastecimentos (string_full) values ('B1;1') returning controle"),
              "701");
    // Here the insert calls nextval itself, while the sale's code above comes from the column's
    // default; both must follow the number the cloud gave.
    EXPECT_EQ(scalar("insert into vale_funcionario (vlf_codigo, vlf_integracaoweb, vlf_numero) values"
                     " (1, 'N', nextval('public.vale_funcionario_seq')) returning vlf_numero"),
              "41");
    EXPECT_EQ(scalar("insert into creditoscliente (valor, numero_vale) values"
                     " (1, nextval('public.vale_cliente')) returning numero_vale"),
              "1");
    EXPECT_EQ(scalar("insert into sangria_caixa (dtmov) values ('2025-05-23') returning controle"),
              "81");
    // The measurement inserted next refers to tank 'T1', so the tank is stored first.
    conn_.exec("insert into tanques (codtan) values ('T1')");
    EXPECT_EQ(scalar("insert into caixa_tanque_medida (ctm_vl_escritural, ctm_vl_digitada,"
                     " ctm_ds_tanque_referencia, ctm_cd_caixa) select 1, 1, 'T1', cai_cd_caixa"
                     " from fechacaixa returning ctm_cd_caixa_tanque_medida"),
              "91");
    // This sequence runs two past the cloud's number, 120 giving 122, where the ones above run one
    // past theirs.
    EXPECT_EQ(scalar("select nextval('public.nfce_nfc_cd_nfce_seq')"), "122");
    // Leaves a row in nfce, so that the second cycle finds this table filled as well.
    conn_.exec("insert into nfce (nfc_cd_pedido) values ('1501')");

    // Forgets the first cycle's requests, so the counts below belong to the second cycle alone.
    standin.clearReceived();
    EXPECT_EQ(umCiclo(), EXIT_SUCCESS);

    for (const std::string_view rota : kRotasIniciais) {
        EXPECT_EQ(standin.count("POST", rota), 0u) << rota;
    }
    // The whole account lists are compared on every cycle.
    EXPECT_EQ(standin.count("POST", "CONTA/CONSULTAR_CONTA_PDV"), 1u);
    EXPECT_EQ(standin.count("POST", "PLANO_CONTA_TRANSACAO/CONSULTAR"), 1u);
    EXPECT_EQ(standin.count("POST", "TALVERY_PDV/ERRO_PDV_INCLUIR"), 0u) << logText();
}

// RET is zero, so the reply passes as a success and only the missing PEDIDO is wrong. The step
// must stop there and not set the sequence from a made-up value.
TEST_F(InitialTablesCycleTest, AReplyWithoutItsNumberReachesTheCycleHandler) {
    referencia("VENDA", "CONSULTA_PROXIMA_REFERENCIA", R"({"RET":0})");
    criar();
    // Both parts are needed: in PostgreSQL the next number depends on last_value and on is_called,
    // and setval can change one without the other.
    const std::string antes = scalar("select last_value || ':' || is_called from pedido_codi_seq");

    // The cycle runs on the test's own thread here, since an exception thrown on another thread
    // could not be caught by this check.
    EXPECT_THROW(cicloNestaThread(), service::ProcessEnded);

    EXPECT_EQ(scalar("select last_value || ':' || is_called from pedido_codi_seq"), antes);
    EXPECT_EQ(standin.count("POST", "TALVERY_PDV/ERRO_PDV_INCLUIR"), 1u);
    // The line must name the step, the route and the missing key, which is enough to find the
    // faulty reply from the log alone.
    EXPECT_EQ(ocorrencias(logText(),
                          "AtualizaSequenciaVenda: a resposta de"
                          " VENDA/CONSULTA_PROXIMA_REFERENCIA não traz em \"PEDIDO\""),
              1u)
        << logText();
    // The sequence after it did not run.
    EXPECT_EQ(standin.count("POST", "NFCE/CONSULTA_PROXIMA_REFERENCIA_SERIES"), 0u);
}

}  // namespace
}  // namespace talvery::sync::test
