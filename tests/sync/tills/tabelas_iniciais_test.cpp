// The empty-table bootstraps of the site's numbering and open state against the site database
// and the stand-in: the sequence family, the NFC-e series, the open tills and their pump
// closings.
#include "sync/tills/tabelas_iniciais.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/error.hpp"
#include "model/tills/caixa_dao.hpp"
#include "service/data_modules/dm_web.hpp"
#include "service/process_end.hpp"
#include "standin/cloud_standin.hpp"
#include "till_step_fixture.hpp"

namespace talvery::sync::test {
namespace {

using standin::Reply;

// One bootstrap of the sequence family.
struct Familia {
    const char* nome;
    Step (*passo)(service::Tdmp&);
    const char* rotina;
    const char* funcao;
    const char* tag;
    const char* sequencia;
    const char* umaLinha;  // the SQL that gives its table one row
};

void PrintTo(const Familia& f, std::ostream* os) { *os << f.nome; }

// What one reply of the cloud leaves the sequence at: its next value, or an error.
struct Resposta {
    std::string corpo;
    std::optional<int> proximo;
};

class SequenciaTest : public StepTest, public ::testing::WithParamInterface<Familia> {
  protected:
    std::string rota() const { return std::string(GetParam().rotina) + "/" + GetParam().funcao; }
    // The sequence's state, which nextval would change.
    std::string estado() {
        return valor(std::string("select last_value || ':' || is_called from ") +
                     GetParam().sequencia);
    }
    std::string proximo() {
        return valor(std::string("select nextval('") + GetParam().sequencia + "')");
    }
    // The sequence counts to 1000; the cloud answers 1500 first, then 900.
    void primeiroRecusadoDepois900() {
        const Familia& f = GetParam();
        const std::string tag = f.tag;
        conn_.exec(std::string("alter sequence ") + f.sequencia + " maxvalue 1000");
        standin_.routine(f.rotina, f.funcao,
                         std::vector<Reply>{Reply::json(R"({"RET":0,")" + tag + R"(":1500})"),
                                            Reply::json(R"({"RET":0,")" + tag + R"(":900})")});
    }
};

TEST_P(SequenciaTest, AnEmptyTableTakesTheCloudsNumberAndAFilledOneAsksNothing) {
    const Familia& f = GetParam();
    const std::string tag = f.tag;
    const Resposta respostas[] = {
        {R"({"RET":0,")" + tag + R"(":1500})", 1501},
        // A site the cloud has numbered nothing for starts at 1.
        {R"({"RET":0,")" + tag + R"(":0})", 1},
        {R"({"RET":0,")" + tag + R"(":"42"})", 43},
        {R"({"RET":0})", std::nullopt},
        {R"({"RET":0,")" + tag + R"(":"12a"})", std::nullopt},
        {R"({"RET":0,")" + tag + R"(":-5})", std::nullopt},
    };
    for (const Resposta& r : respostas) {
        SCOPED_TRACE(r.corpo);
        standin_.routine(f.rotina, f.funcao, Reply::json(r.corpo));
        const std::string antes = estado();
        if (r.proximo) {
            f.passo(h_.dmp)();
            EXPECT_EQ(proximo(), std::to_string(*r.proximo));
            continue;
        }
        try {
            f.passo(h_.dmp)();
            ADD_FAILURE() << "no error";
        } catch (const Error& erro) {
            const std::string texto = erro.what();
            EXPECT_NE(texto.find(f.nome), std::string::npos) << texto;
            EXPECT_NE(texto.find(rota()), std::string::npos) << texto;
            EXPECT_NE(texto.find("\"" + tag + "\""), std::string::npos) << texto;
        }
        EXPECT_EQ(estado(), antes);
    }
    EXPECT_EQ(standin_.count("POST", rota()), std::size(respostas));

    conn_.exec(f.umaLinha);
    standin_.routine(f.rotina, f.funcao, Reply::json(R"({"RET":0,")" + tag + R"(":1500})"));
    const std::string antes = estado();
    f.passo(h_.dmp)();
    EXPECT_EQ(standin_.count("POST", rota()), std::size(respostas));
    EXPECT_EQ(estado(), antes);
    EXPECT_EQ(relatosDeErro(), 0u);
}

// A number past the sequence's maximum (the sales sequence counts in integers) is refused by the
// database: left out alone, one line and one report, the sequence as it was; the table being
// still empty, the next run sets it from the cloud's corrected number.
TEST_P(SequenciaTest, ANumberTheSequenceRefusesIsLeftOutAndAskedForAgain) {
    const Familia& f = GetParam();
    primeiroRecusadoDepois900();
    const std::string antes = estado();

    EXPECT_NO_THROW(f.passo(h_.dmp)());
    EXPECT_EQ(estado(), antes);
    EXPECT_EQ(recusasLogadas(), 1u);
    EXPECT_EQ(contaLog(std::string("Tabela: ") + f.sequencia + " chave: 1500"), 1u);
    EXPECT_EQ(relatosDeErro(), 1u);
    EXPECT_FALSE(h_.endedWith.has_value());
    EXPECT_FALSE(h_.dmp.Conect.inTransaction());

    f.passo(h_.dmp)();
    EXPECT_EQ(proximo(), "901");
    EXPECT_EQ(relatosDeErro(), 1u);
}

// A refused number is owed: once the table has rows (the site numbered one itself), the next
// run still asks, and moves the sequence forward to the cloud's number, never back past what the
// site handed out; then it asks nothing more.
class SequenciaDevidaTest : public SequenciaTest {
  protected:
    // The cloud's 1500 refused, then the table given a row: the next reply is 900.
    void recusadaAntesDaPrimeiraLinha() {
        primeiroRecusadoDepois900();
        GetParam().passo(h_.dmp)();
        EXPECT_EQ(recusasLogadas(), 1u);
        conn_.exec(GetParam().umaLinha);
    }
    // Two more runs: the first sets the owed number, the second asks nothing.
    void executaDuasVezes() {
        GetParam().passo(h_.dmp)();
        const std::string depois = estado();
        GetParam().passo(h_.dmp)();
        EXPECT_EQ(standin_.count("POST", rota()), 2u);
        EXPECT_EQ(estado(), depois);
        EXPECT_EQ(relatosDeErro(), 1u);
    }
};

TEST_P(SequenciaDevidaTest, ARefusedNumberIsAskedForAgainOnceTheTableHasRows) {
    recusadaAntesDaPrimeiraLinha();
    executaDuasVezes();
    EXPECT_EQ(estado(), "900:true");
}

TEST_P(SequenciaDevidaTest, AnOwedNumberTheSiteHasPassedLeavesTheSequenceAsItIs) {
    recusadaAntesDaPrimeiraLinha();
    conn_.exec(std::string("select setval('") + GetParam().sequencia + "', 950)");
    executaDuasVezes();
    EXPECT_EQ(estado(), "950:true");
}

const auto kFamilias = ::testing::Values(
    Familia{"AtualizaSequenciaVenda", &AtualizaSequenciaVenda, "VENDA",
            "CONSULTA_PROXIMA_REFERENCIA", "PEDIDO", "public.pedido_codi_seq",
            "insert into pedido (dtem) values ('2025-05-23')"},
    Familia{"AtualizaSequenciaAbastecimento", &AtualizaSequenciaAbastecimento, "ABASTECIMENTO",
            "CONSULTA_PROXIMA_REFERENCIA", "CONTROLE", "public.abastecimentos_controle_seq",
            "insert into abastecimentos (string_full) values ('BICO01;1')"},
    Familia{"AtualizaSequenciaValeFuncionario", &AtualizaSequenciaValeFuncionario,
            "FUNCIONARIO_CREDITO", "CONSULTA_PROXIMA_REFERENCIA", "CODIGO",
            "public.vale_funcionario_seq",
            "insert into vale_funcionario (vlf_codigo, vlf_integracaoweb) values (1, 'N')"},
    Familia{"AtualizaSequenciaValeCliente", &AtualizaSequenciaValeCliente, "VALE",
            "CONSULTA_PROXIMA_SEQUENCIA", "CODIGO", "public.vale_cliente",
            "insert into creditoscliente (valor) values (10)"},
    Familia{"AtualizaSequenciaSangria", &AtualizaSequenciaSangria, "CAIXA_RETIRADA",
            "CONSULTA_PROXIMA_REFERENCIA", "CODIGO", "public.sangria_caixa_controle_seq",
            "insert into sangria_caixa (dtmov) values ('2025-05-23')"},
    Familia{"AtualizaSequenciaCaixaTanqueMedida", &AtualizaSequenciaCaixaTanqueMedida,
            "TALVERY_PDV", "CAIXA_TANQUE_MEDIDA_PROXIMA_REFERENCIA", "CODIGO",
            "public.caixa_tanque_medida_ctm_cd_caixa_tanque_medida_seq",
            "insert into tanques (codtan) values ('T1');"
            "insert into fechacaixa (cai_cd_caixa, dtmov) values (1, '2025-05-23');"
            "insert into caixa_tanque_medida (ctm_vl_escritural, ctm_vl_digitada,"
            " ctm_ds_tanque_referencia, ctm_cd_caixa) values (1, 1, 'T1', 1)"});

std::string nomeDaFamilia(const ::testing::TestParamInfo<Familia>& info) { return info.param.nome; }

INSTANTIATE_TEST_SUITE_P(Familia, SequenciaTest, kFamilias, nomeDaFamilia);
INSTANTIATE_TEST_SUITE_P(Familia, SequenciaDevidaTest, kFamilias, nomeDaFamilia);

// The NFC-e series: the series table rebuilt from the numbers that read, the sequence past the
// highest one.
class SeriesNfceTest : public StepTest {
  protected:
    void SetUp() override {
        StepTest::SetUp();
        conn_.exec("insert into serie_nota (serie, numero) values (9, 50)");
    }
    void executa() { AtualizaSequenciaNfce(h_.dmp, web_.jcdsSeriesNFCe)(); }
    std::string series() {
        return valor(
            "select string_agg(serie || ':' || numero, ',' order by serie) from serie_nota");
    }
    std::string proximaNfce() { return valor("select nextval('public.nfce_nfc_cd_nfce_seq')"); }

    static constexpr std::string_view kRota = "NFCE/CONSULTA_PROXIMA_REFERENCIA_SERIES";
    service::Tdm_web web_{&h_.dmp.JsonConnection1, [](const std::string&) {}};
};

TEST_F(SeriesNfceTest, KeepsTheNumberedSeriesAndSetsTheSequencePastTheHighest) {
    standin_.routine("NFCE", "CONSULTA_PROXIMA_REFERENCIA_SERIES",
                     Reply::json(R"({"RET":0,"OBJ":[{"nfc_cd_serie":1,"numero":"120"},)"
                                 R"({"nfc_cd_serie":2,"numero":"x7"}]})"));

    executa();

    EXPECT_EQ(series(), "1:120");
    EXPECT_EQ(proximaNfce(), "122");
}

// A series the cloud lists twice: the first stands, the second is refused by the table's key and
// left out alone (one line, one report); the sequence still goes past the highest number.
TEST_F(SeriesNfceTest, ASeriesListedTwiceIsLeftOutAloneAndTheSequenceStillSet) {
    standin_.routine("NFCE", "CONSULTA_PROXIMA_REFERENCIA_SERIES",
                     Reply::json(R"({"RET":0,"OBJ":[{"nfc_cd_serie":1,"numero":"120"},)"
                                 R"({"nfc_cd_serie":2,"numero":"80"},)"
                                 R"({"nfc_cd_serie":1,"numero":"130"}]})"));

    EXPECT_NO_THROW(executa());

    EXPECT_EQ(series(), "1:120,2:80");
    EXPECT_EQ(proximaNfce(), "132");
    EXPECT_EQ(recusasLogadas(), 1u);
    EXPECT_EQ(contaLog("Tabela: serie_nota chave: 1"), 1u);
    EXPECT_EQ(relatosDeErro(), 1u);
    EXPECT_FALSE(h_.endedWith.has_value());
}

// A series the table refuses is owed: once nfce has rows, the next run writes that series
// alone, the others and the sequence as the first run left them; a series listed twice and
// stored once owes nothing.
TEST_F(SeriesNfceTest, ARefusedSeriesIsWrittenAgainAloneOnceNfceHasRows) {
    conn_.exec("alter table serie_nota add constraint recusa_dois check (serie <> 2)");
    standin_.routine("NFCE", "CONSULTA_PROXIMA_REFERENCIA_SERIES",
                     Reply::json(R"({"RET":0,"OBJ":[{"nfc_cd_serie":1,"numero":"120"},)"
                                 R"({"nfc_cd_serie":2,"numero":"80"},)"
                                 R"({"nfc_cd_serie":1,"numero":"130"}]})"));
    executa();
    EXPECT_EQ(series(), "1:120");
    EXPECT_EQ(recusasLogadas(), 2u);

    conn_.exec("insert into nfce (nfc_cd_pedido) values ('1')");
    conn_.exec("update serie_nota set numero = 125 where serie = 1");
    conn_.exec("select setval('public.nfce_nfc_cd_nfce_seq', 140)");
    conn_.exec("alter table serie_nota drop constraint recusa_dois");
    executa();
    EXPECT_EQ(series(), "1:125,2:80");
    EXPECT_EQ(proximaNfce(), "141");
    EXPECT_EQ(recusasLogadas(), 2u);

    executa();
    EXPECT_EQ(standin_.count("POST", kRota), 2u);
}

// Replies that leave the series table and the sequence as they were.
struct SemMudanca {
    const char* nome;
    Reply resposta;
    bool nfceComLinha;
};

void PrintTo(const SemMudanca& s, std::ostream* os) { *os << s.nome; }

class SeriesSemMudanca : public SeriesNfceTest, public ::testing::WithParamInterface<SemMudanca> {};

TEST_P(SeriesSemMudanca, LeaveTheSeriesAndTheSequence) {
    if (GetParam().nfceComLinha) conn_.exec("insert into nfce (nfc_cd_pedido) values ('1')");
    standin_.routine("NFCE", "CONSULTA_PROXIMA_REFERENCIA_SERIES", GetParam().resposta);

    terminou([&] { executa(); });

    EXPECT_EQ(series(), "9:50");
    EXPECT_EQ(proximaNfce(), "1");
    EXPECT_EQ(standin_.count("POST", kRota), GetParam().nfceComLinha ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Respostas, SeriesSemMudanca,
    ::testing::Values(
        SemMudanca{"NoRows", Reply::json(R"({"RET":0,"OBJ":[]})"), false},
        SemMudanca{"Refused", Reply::json(R"({"RET":2,"MEN":"negado"})"), false},
        SemMudanca{"NotAPacket", Reply::json(R"({"RET":0,"OBJ":7})"), false},
        SemMudanca{"NfceHoldsARow",
                   Reply::json(R"({"RET":0,"OBJ":[{"nfc_cd_serie":1,"numero":"120"}]})"), true}),
    [](const auto& info) { return std::string(info.param.nome); });

// The open tills: terminal 31 is "01" and 32 is "02"; 99 is no terminal of the site.
class CaixasAbertosTest : public TillStepTest {
  protected:
    static std::string caixa(int idt, int turno, int pdv) {
        return R"({"CAI_CD_CAIXA":)" + std::to_string(idt) + R"(,"CAI_CD_TURNO":)" +
               std::to_string(turno) + R"(,"CAI_CD_PDV":)" + std::to_string(pdv) +
               R"(,"CAI_DT_MOVIMENTO":"23/05/2025","CAI_FL_FECHADO":"N",)"
               R"("CAI_DS_FUNCIONARIO":"700","CAI_TS_ABERTURA":"23/05/2025 06:00:00"})";
    }
    std::string tills() {
        return valor(
            "select string_agg(idt || ':' || turno || ':' || codpdv || ':' || integracaoweb ||"
            " ':' || fechado, ',' order by idt) from fechacaixa");
    }
};

TEST_F(CaixasAbertosTest, StoresTheOpenTillsOfKnownTerminalsUnderTheirShiftText) {
    standin_.routine("TALVERY_PDV", "CONSULTAR_CAIXA_ABERTO",
                     Reply::json(R"({"RET":0,"OBJ":[)" + caixa(501, 2, 31) + "," +
                                 caixa(502, 1, 99) + "," + caixa(503, 12, 32) + "]}"));

    AtualizarTabelaCaixa(h_.dmp)();

    EXPECT_EQ(tills(), "501:2º TURNO:01:N:N,503:12º TURNO:02:N:N");
    // "º" is one character of two bytes in UTF-8, and reads back as written.
    EXPECT_EQ(valor("select length(turno) || ':' || octet_length(turno) from fechacaixa"
                    " where idt = 501"),
              "8:9");
    const auto chave = valor("select cai_cd_caixa from fechacaixa where idt = 501");
    EXPECT_EQ(model::TCaixaDao::Read(chave)->cai_ds_turno, "2º TURNO");
    EXPECT_EQ(valor("select count(distinct cai_cd_caixa) from fechacaixa"), "2");
    EXPECT_EQ(relatosDeErro(), 0u);

    // Filled, the table is never asked for again.
    AtualizarTabelaCaixa(h_.dmp)();
    EXPECT_EQ(standin_.count("POST", "TALVERY_PDV/CONSULTAR_CAIXA_ABERTO"), 1u);
}

TEST_F(CaixasAbertosTest, ATillTheTableRefusesIsLeftOutAloneAndOfferedAgainUntilStored) {
    // The second till's shift text does not fit TURNO.
    standin_.routine(
        "TALVERY_PDV", "CONSULTAR_CAIXA_ABERTO",
        Reply::json(R"({"RET":0,"OBJ":[)" + caixa(501, 2, 31) + "," + caixa(502, 1234, 32) + "]}"));

    EXPECT_NO_THROW(AtualizarTabelaCaixa(h_.dmp)());
    EXPECT_EQ(recusasLogadas(), 1u);
    EXPECT_EQ(contaLog("Tabela: fechacaixa chave: 502"), 1u);

    EXPECT_EQ(tills(), "501:2º TURNO:01:N:N");
    EXPECT_EQ(relatosDeErro(), 1u);
    EXPECT_FALSE(h_.dmp.Conect.inTransaction());

    // The table has a row; the refused till is still owed and stored once it fits, the stored
    // one not written again.
    standin_.routine(
        "TALVERY_PDV", "CONSULTAR_CAIXA_ABERTO",
        Reply::json(R"({"RET":0,"OBJ":[)" + caixa(501, 2, 31) + "," + caixa(502, 3, 32) + "]}"));
    AtualizarTabelaCaixa(h_.dmp)();
    EXPECT_EQ(tills(), "501:2º TURNO:01:N:N,502:3º TURNO:02:N:N");
    AtualizarTabelaCaixa(h_.dmp)();
    EXPECT_EQ(standin_.count("POST", "TALVERY_PDV/CONSULTAR_CAIXA_ABERTO"), 2u);
}

TEST_F(TillStepTest, PumpClosingsAreBuiltForTheActivePumpsOfEachOpenTill) {
    conn_.exec(
        "insert into produtos (codpro, codlmc) values ('00001', '11'), ('00002', '22');"
        "insert into bombas (codbom, codpdv, codtan, codpro, ilha, multiplicador, enclts, filial,"
        " bic_fl_ativo) values"
        " ('B1', '01', 'T1', '00001', 1, 1, 1000.5, 3, 'S'),"
        " ('B2', '01', 'T1', '00001', 1, 1, 2000, 3, 'S'),"
        " ('B3', '01', 'T2', '00002', 2, 10, 3000, 3, 'S'),"
        " ('B4', '01', 'T2', '00002', 2, 1, 4000, 3, 'N'),"
        " ('B5', '02', 'T2', '00002', 3, 1, 5000, 3, 'S')");
    caixa(1, "01", "'1'");
    caixa(2, "01", "'2'");
    caixa(3, "01", "'3'", "null", "'S'");  // closed

    AtualizarTabelaFechaBomba(h_.dmp)();

    EXPECT_EQ(valor("select count(*) from fechabomba"), "6");
    EXPECT_EQ(valor("select string_agg(distinct enc_cd_caixa || ':' || trim(turno), ',')"
                    " from fechabomba"),
              "1:1,2:2");
    EXPECT_EQ(valor("select dtmov || ' ' || trim(codpdv) || ' ' || trim(codtan) || ' ' ||"
                    " trim(codpro) || ' ' || trim(codlmc) || ' ' || encltsa || ' ' || enclts ||"
                    " ' ' || ilha || ' ' || multiplicador || ' ' || filial from fechabomba"
                    " where codbom = 'B3' and enc_cd_caixa = 2"),
              "2025-05-23 01 T2 00002 22 3000.000 3000.000 2 10 3");
    EXPECT_EQ(standin_.received().size(), 0u);

    // Filled, it is left alone.
    conn_.exec("update bombas set enclts = 9999");
    AtualizarTabelaFechaBomba(h_.dmp)();
    EXPECT_EQ(valor("select count(*) from fechabomba where enclts = 9999"), "0");
}

// ---- the voucher bootstrap ----

constexpr const char* kRotaVales = "VALE/CONSULTAR_DISPONIVEL";
constexpr const char* kValesGravados =
    "select string_agg(val_cd_vale || ':' || numero_vale || ':' || val_cd_sequencia || ':' ||"
    " val_cd_unidade_negocio || ':' || valor || ':' || integracaoweb, ',' order by val_cd_vale)"
    " from creditoscliente";

// Two vouchers as the cloud lists them; the second may repeat the first one's number.
// `maisSegundo`: further members of the second voucher.
std::string vales(int numeroSegundo, const std::string& maisSegundo = "") {
    return R"({"RET":0,"OBJ":[{"VAL_CD_VALE":801,"VAL_VL_VALE":25.5,"VAL_FL_TIPO":"V",)"
           R"("VAL_FL_ENVIADO":"N","VAL_CD_REFERENCIA":4001,"VAL_CD_SEQUENCIA":1,)"
           R"("VAL_CD_UNIDADE_NEGOCIO":7,"VAL_CD_CLIENTE":10},)"
           R"({"VAL_CD_VALE":802,"VAL_VL_VALE":10,"VAL_FL_TIPO":"V","VAL_CD_REFERENCIA":)" +
           std::to_string(numeroSegundo) +
           R"(,"VAL_CD_SEQUENCIA":1,"VAL_CD_UNIDADE_NEGOCIO":7,"VAL_CD_CLIENTE":11)" +
           maisSegundo + "}]}";
}

class AtualizaValeTest : public StepTest {};

TEST_F(AtualizaValeTest, FillsAnEmptyTableWithEachVoucherMarkedSent) {
    standin_.routine("VALE", "CONSULTAR_DISPONIVEL", Reply::json(vales(4002)));

    AtualizaVale(h_.dmp);

    EXPECT_EQ(valor(kValesGravados), "801:4001:1:7:25.5000:S,802:4002:1:7:10.0000:S");
    ASSERT_EQ(standin_.count("POST", kRotaVales), 1u);
    EXPECT_EQ(standin_.received("POST", kRotaVales).front().body, "{}");
    EXPECT_EQ(relatosDeErro(), 0u);
}

TEST_F(AtualizaValeTest, LeavesAFilledTableAlone) {
    conn_.exec(
        "insert into creditoscliente (val_cd_vale, numero_vale, val_cd_sequencia, "
        "val_cd_unidade_negocio, valor, integracaoweb) values (5, 1, 1, 7, 3, 'N')");
    standin_.routine("VALE", "CONSULTAR_DISPONIVEL", Reply::json(vales(4002)));

    AtualizaVale(h_.dmp);

    EXPECT_EQ(standin_.count("POST", kRotaVales), 0u);
    EXPECT_EQ(valor(kValesGravados), "5:1:1:7:3.0000:N");
}

// The second voucher repeats the first one's number, sequence and business unit: it is
// written once, the first standing.
TEST_F(AtualizaValeTest, AVoucherListedTwiceIsWrittenOnce) {
    standin_.routine("VALE", "CONSULTAR_DISPONIVEL", Reply::json(vales(4001)));

    AtualizaVale(h_.dmp);

    EXPECT_EQ(valor(kValesGravados), "801:4001:1:7:25.5000:S");
    EXPECT_EQ(relatosDeErro(), 0u);
}

TEST_F(AtualizaValeTest, AVoucherTheTableRefusesIsLeftOutAlone) {
    // The second voucher's document holds 20 characters.
    standin_.routine("VALE", "CONSULTAR_DISPONIVEL",
                     Reply::json(vales(4002, R"(,"VAL_DS_DOCUMENTO_GERADO":"123456789012345678901")")));

    EXPECT_NO_THROW(AtualizaVale(h_.dmp));
    EXPECT_EQ(recusasLogadas(), 1u);

    EXPECT_EQ(valor(kValesGravados), "801:4001:1:7:25.5000:S");
    EXPECT_EQ(relatosDeErro(), 1u);
    EXPECT_FALSE(h_.dmp.Conect.inTransaction());
}

TEST_F(AtualizaValeTest, RefusedLeavesTheTableEmptyAndAsksAgainNextTime) {
    standin_.routine("VALE", "CONSULTAR_DISPONIVEL",
                     std::vector<Reply>{Reply::json(R"({"RET":2})"), Reply::json(vales(4002))});

    AtualizaVale(h_.dmp);
    EXPECT_EQ(valor("select count(*) from creditoscliente"), "0");
    AtualizaVale(h_.dmp);

    EXPECT_EQ(valor("select count(*) from creditoscliente"), "2");
    EXPECT_EQ(standin_.count("POST", kRotaVales), 2u);
}

}  // namespace
}  // namespace talvery::sync::test
