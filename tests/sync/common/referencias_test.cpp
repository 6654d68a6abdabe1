// Downloads that remove a row other tables point to, through the per-record download: master
// data that comes again with a download goes first, the site's own rows and other master records
// keep their parent, and the next record is still applied.
#include "sync/common/referencias.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "service/data_modules/dm_web.hpp"
#include "sync/common/step_fixture.hpp"
#include "sync/company/consultar_item_simples.hpp"
#include "sync/company/pdv_consultar_item.hpp"
#include "sync/fuel/baixas_pista.hpp"
#include "sync/loyalty/baixas_fidelidade.hpp"
#include "sync/prices/prazo_consultar_item.hpp"
#include "sync/prices/tabela_preco_consultar_item.hpp"
#include "sync/products/produto_consultar_item.hpp"

namespace talvery::sync::test {
namespace {

using Passo = std::function<DownloadStep(service::Tdmp&, service::Tdm_web&)>;

struct CasoReferencia {
    const char* nome;
    const char* site;  // the parent `removido` and `proximo`, and what points to `removido`
    Passo passo;
    int removido;
    int proximo;          // a second record of the walk, removed after it
    const char* mantido;  // the log's trecho when the parent stays; nullptr when it goes
    std::vector<std::pair<const char*, const char*>> verificacoes;
};

constexpr const char* kPremiacao =
    "insert into prazos (idt, codpra) values (7, '01'), (9, '02');"
    "insert into premiacao_acumulada (pac_cd_premiacao_acumulada, pac_ds_premiacao_acumulada, "
    "pac_cd_rede, pac_ds_md5) values (5, 'p5', 3, 'x'), (6, 'p6', 3, 'y');"
    "insert into premiacao_prazo (prp_cd_premiacao_prazo, prp_cd_premiacao_acumulada, "
    "prp_cd_prazo) values (53, 5, 7);";

constexpr const char* kProdutos =
    "insert into pdv (idt, codpdv) values (5, '005');"
    "insert into produtos (idt, codpro, ativo) values (81, '00081', 'S'), (82, '00082', 'S');"
    "insert into produto_imagem (pdi_cd_produto) values (81);"
    "insert into tela_espelho_produto (tep_cd_tela_espelho_produto, tep_cd_ordem, "
    "tep_cd_produto, pdv_ds_referencia) values (1, 1, 81, '005');";

std::vector<CasoReferencia> casos() {
    return {
        {"UmTanqueMedidoFicaComAMedida",
         "insert into tanques (idt, codtan) values (51, '01'), (52, '02');"
         "insert into fechacaixa (cai_cd_caixa, dtmov, turno, codpdv, idt) values "
         "(1, '2026-01-02', 1, '001', 1);"
         "insert into caixa_tanque_medida (ctm_vl_escritural, ctm_vl_digitada, "
         "ctm_ds_tanque_referencia, ctm_cd_caixa) values (10, 9, '01', 1);",
         [](service::Tdmp& d, service::Tdm_web&) { return tanque_consultar_item(d); },
         51,
         52,
         "referenciado por caixa_tanque_medida.ctm_ds_tanque_referencia. Tabela: tanques chave: "
         "'01'",
         {{"select string_agg(codtan, ',' order by codtan) from tanques", "01"},
          {"select count(*) from caixa_tanque_medida where ctm_ds_tanque_referencia = '01'", "1"}}},
        {"UmPrazoLigadoAUmaPremiacaoLevaALigacao",
         kPremiacao,
         [](service::Tdmp& d, service::Tdm_web&) { return prazo_consultar_item(d); },
         7,
         9,
         nullptr,
         {{"select count(*) from prazos", "0"}, {"select count(*) from premiacao_prazo", "0"}}},
        {"UmaPremiacaoLevaSuasLigacoes",
         kPremiacao,
         [](service::Tdmp& d, service::Tdm_web&) { return premiacao_acumulada_consultar_item(d); },
         5,
         6,
         nullptr,
         {{"select count(*) from premiacao_acumulada", "0"},
          {"select count(*) from premiacao_prazo", "0"},
          {"select count(*) from prazos", "2"}}},
        {"UmProdutoLevaImagemETelaEspelho",
         kProdutos,
         [](service::Tdmp& d, service::Tdm_web&) { return produto_consultar_item(d); },
         81,
         82,
         nullptr,
         {{"select count(*) from produtos", "0"},
          {"select count(*) from produto_imagem", "0"},
          {"select count(*) from tela_espelho_produto", "0"}}},
        {"UmProdutoDoEstacionamentoFicaInativo",
         "insert into pdv (idt, codpdv) values (5, '005');"
         "insert into produtos (idt, codpro, ativo) values (81, '00081', 'S'), (82, '00082', 'S');"
         "insert into produto_imagem (pdi_cd_produto) values (81);"
         "insert into controle_estacionamento (cre_cd_produto) values (81);",
         [](service::Tdmp& d, service::Tdm_web&) { return produto_consultar_item(d); },
         81,
         82,
         "referenciado por controle_estacionamento.cre_cd_produto. Tabela: produtos chave: 81",
         {{"select string_agg(idt || ativo, ',') from produtos", "81N"},
          {"select count(*) from produto_imagem", "1"},
          {"select count(*) from controle_estacionamento", "1"}}},
        {"UmTerminalLevaSuasTelasEspelho",
         "insert into pdv (idt, codpdv) values (5, '005'), (6, '006');"
         "insert into produtos (idt, codpro) values (81, '00081');"
         "insert into tela_espelho_imagem (tei_cd_tela_espelho_imagem, tei_cd_ordem, "
         "arq_ds_chave, pdv_ds_referencia) values (1, 1, 'a', '005');"
         "insert into tela_espelho_descanso (ted_cd_tela_espelho_descanso, ted_cd_ordem, "
         "arq_ds_chave, pdv_ds_referencia) values (1, 1, 'b', '005');"
         "insert into tela_espelho_produto (tep_cd_tela_espelho_produto, tep_cd_ordem, "
         "tep_cd_produto, pdv_ds_referencia) values (1, 1, 81, '005');",
         [](service::Tdmp& d, service::Tdm_web& w) {
             return pdv_consultar_item(d, w.JCDSFechamentoTurnoPdv);
         },
         5,
         6,
         nullptr,
         {{"select count(*) from pdv", "0"},
          {"select (select count(*) from tela_espelho_imagem) + (select count(*) from "
           "tela_espelho_descanso) + (select count(*) from tela_espelho_produto)",
           "0"},
          {"select count(*) from produtos", "1"}}},
        {"UmaContaDeClientesFicaInativa",
         "insert into plano_conta_gerencial (plg_cd_plano_conta, plg_ds_plano_conta, "
         "plg_ds_nivel_hierarquia, plg_fl_natureza) values (1, 'a', '1', 'D'), (2, 'b', '2', 'D');"
         "insert into clientes (idt, cli_cod_a, cgccpf, cli_cd_plano_conta_gerencial) values "
         "(1, 'C1', 'A', 1);",
         [](service::Tdmp& d, service::Tdm_web&) {
             return plano_conta_gerencial_consultar_item(d);
         },
         1,
         2,
         "referenciado por clientes.cli_cd_plano_conta_gerencial. Tabela: plano_conta_gerencial "
         "chave: 1",
         {{"select string_agg(plg_cd_plano_conta || ':' || plg_bl_ativo, ',') from "
           "plano_conta_gerencial",
           "1:false"},
          {"select cli_cd_plano_conta_gerencial from clientes", "1"}}},
        {"UmaTabelaDePrecoLevaSeusPrazosEProdutos",
         "insert into tabela_preco (prt_cd_produto_tabela, prt_ds_produto_tabela, prt_ds_md5, "
         "prt_ds_dias_permitidos) values (3, 'T3', 'm3', '1234567'), (4, 'T4', 'm4', '1234567');"
         "insert into tabela_preco_produto (ptp_cd_produto_tabela, ptp_cd_produto, ptp_vl_preco, "
         "ptp_fl_tipo) values (3, 17, 1, 'V');"
         "insert into tabela_preco_prazo (tpp_cd_produto_tabela, tpp_cd_prazo) values (3, 4);",
         [](service::Tdmp& d, service::Tdm_web&) { return tabelaPreco_consultar_item(d); },
         3,
         4,
         nullptr,
         {{"select count(*) from tabela_preco", "0"},
          {"select (select count(*) from tabela_preco_produto) + (select count(*) from "
           "tabela_preco_prazo)",
           "0"}}},
    };
}

class ReferenciaTest : public StepTest, public ::testing::WithParamInterface<CasoReferencia> {
  protected:
    void SetUp() override {
        StepTest::SetUp();
        web_.emplace(&h_.dmp.JsonConnection1,
                     [this](const std::string& t) { h_.dmp.logErroRetorno(t); });
    }
    std::optional<service::Tdm_web> web_;
};

TEST_P(ReferenciaTest, ARemovalCompletesAndTheWalkGoesOn) {
    const CasoReferencia& caso = GetParam();
    conn_.exec(caso.site);
    const DownloadStep passo = caso.passo(h_.dmp, *web_);
    EXPECT_TRUE(passo(caso.removido, Tmd5::_DELETE)) << h_.logText();
    EXPECT_TRUE(passo(caso.proximo, Tmd5::_DELETE)) << h_.logText();
    EXPECT_FALSE(h_.endedWith);
    EXPECT_EQ(relatosDeErro(), 0U);
    for (const auto& [sql, esperado] : caso.verificacoes) {
        EXPECT_EQ(valor(sql), esperado) << sql << "\n" << h_.logText();
    }
    EXPECT_EQ(contaLog("Registro mantido"), caso.mantido ? 1U : 0U) << h_.logText();
    if (caso.mantido) {
        EXPECT_EQ(contaLog(caso.mantido), 1U) << h_.logText();
    }
}

INSTANTIATE_TEST_SUITE_P(Pais, ReferenciaTest, ::testing::ValuesIn(casos()),
                         [](const auto& info) { return std::string(info.param.nome); });

// A parent whose code changes: the dependents under the old code go, the rows of their own in
// every table move with the parent in one statement, past foreign keys without ON UPDATE
// CASCADE, and one line names them.
class TrocaCodigoTest : public StepTest {
  protected:
    void SetUp() override {
        StepTest::SetUp();
        conn_.exec(
            "create table pai_t (idt int, cod varchar(3) unique);"
            "create table propria_a (cod varchar(3) not null references pai_t (cod));"
            "create table propria_b (cod varchar(3) not null references pai_t (cod));"
            "create table dependente_t (cod varchar(3) not null references pai_t (cod));"
            "insert into pai_t values (1, '01'), (2, '09');"
            "insert into propria_a values ('01'), ('01'), ('09');"
            "insert into propria_b values ('01');"
            "insert into dependente_t values ('01'), ('09')");
    }
    static constexpr Referencia kProprias[] = {{"propria_a", "cod"}, {"propria_b", "cod"}};
    static constexpr Referencia kDependentes[] = {{"dependente_t", "cod"}};
    static constexpr Referencias kPai{.tabela = "pai_t",
                                      .coluna = "cod",
                                      .dependentes = kDependentes,
                                      .proprias = kProprias,
                                      .chave = "idt"};
};

TEST_F(TrocaCodigoTest, MovesTheOwnRowsWithTheParentAndDropsTheDependents) {
    TrocaCodigo(h_.dmp, kPai, 1, "01", "02");
    EXPECT_EQ(valor("select string_agg(cod, ',' order by idt) from pai_t"), "02,09");
    EXPECT_EQ(valor("select string_agg(cod, ',' order by cod) from propria_a"), "02,02,09");
    EXPECT_EQ(valor("select string_agg(cod, ',') from propria_b"), "02");
    EXPECT_EQ(valor("select string_agg(cod, ',') from dependente_t"), "09");
    EXPECT_EQ(contaLog("Registro movido para o novo código: propria_a.cod, propria_b.cod (3). "
                       "Tabela: pai_t chave: '01' -> '02'"),
              1U)
        << h_.logText();
}

TEST_F(TrocaCodigoTest, TheSameCodeOrNoStoredRowChangesNothing) {
    TrocaCodigo(h_.dmp, kPai, 1, "01", "01");
    TrocaCodigo(h_.dmp, kPai, 3, "", "03");
    EXPECT_EQ(valor("select string_agg(cod, ',' order by idt) from pai_t"), "01,09");
    EXPECT_EQ(valor("select count(*) from dependente_t"), "2");
    EXPECT_EQ(contaLog("Registro movido"), 0U);
}

// Two parents exchanging codes under a unique column: each keeps its own rows and its
// dependents under the code it takes go; a filtered reference moves only the rows it names.
TEST_F(TrocaCodigoTest, TwoParentsExchangeCodesEachWithItsOwnRows) {
    conn_.exec(
        "create table aberta_t (n int, cod varchar(3), aberta boolean);"
        "insert into aberta_t values (1, '01', true), (2, '01', false), (3, '09', true),"
        " (4, '09', false)");
    static constexpr Referencia kAbertas[] = {
        {"propria_a", "cod"}, {"propria_b", "cod"}, {"aberta_t", "cod", "aberta"}};
    static constexpr Referencias kUnico{.tabela = "pai_t",
                                        .coluna = "cod",
                                        .dependentes = kDependentes,
                                        .proprias = kAbertas,
                                        .chave = "idt",
                                        .codigoUnico = true};

    TrocaCodigo(h_.dmp, kUnico, 1, "01", "09");

    EXPECT_EQ(valor("select string_agg(idt || ':' || cod, ',' order by idt) from pai_t"),
              "1:09,2:01");
    EXPECT_EQ(valor("select string_agg(cod, ',' order by cod) from propria_a"), "01,09,09");
    EXPECT_EQ(valor("select string_agg(cod, ',') from propria_b"), "09");
    // The closed rows keep their codes; the open ones follow their parent.
    EXPECT_EQ(valor("select string_agg(n || ':' || cod, ',' order by n) from aberta_t"),
              "1:09,2:01,3:01,4:09");
    EXPECT_EQ(valor("select count(*) from dependente_t"), "0");
    EXPECT_EQ(contaLog("(4). Tabela: pai_t chave: '01' -> '09'"), 1U) << h_.logText();
}

// Two columns of one table that name the parent (a nozzle's product and its fiscal product):
// both move, each by its own condition, in the one row that holds them.
TEST_F(TrocaCodigoTest, TwoColumnsOfOneTableMoveTogether) {
    conn_.exec(
        "create table pai_d (idt int, cod varchar(3) unique);"
        "insert into pai_d values (1, '01'), (2, '09');"
        "create table duas_t (n int, cod varchar(3) references pai_d (cod), outro varchar(3),"
        " aberta boolean);"
        "insert into duas_t values (1, '01', '01', true), (2, '01', '01', false),"
        " (3, '09', '01', false), (4, '01', '09', true)");
    static constexpr Referencia kDuas[] = {{"duas_t", "cod"}, {"duas_t", "outro", "aberta"}};
    static constexpr Referencias kPaiDuas{
        .tabela = "pai_d", .coluna = "cod", .proprias = kDuas, .chave = "idt"};

    TrocaCodigo(h_.dmp, kPaiDuas, 1, "01", "02");

    EXPECT_EQ(valor("select string_agg(n || ':' || cod || ':' || outro, ',' order by n) from"
                    " duas_t"),
              "1:02:02,2:02:01,3:09:01,4:02:09");
    EXPECT_EQ(contaLog("Registro movido para o novo código: duas_t.cod, duas_t.outro (3). "
                       "Tabela: pai_d chave: '01' -> '02'"),
              1U)
        << h_.logText();
}

// A parent registered again under a new key with the code a kept row holds takes that row.
TEST_F(TrocaCodigoTest, ARowKeptUnderTheCodeTakesTheNewKeyOnce) {
    static constexpr Referencias kChave{.tabela = "pai_t", .coluna = "cod", .chave = "idt"};

    EXPECT_TRUE(AssumeMantida(h_.dmp, kChave, 5, "01"));
    EXPECT_FALSE(AssumeMantida(h_.dmp, kChave, 5, "01"));
    EXPECT_FALSE(AssumeMantida(h_.dmp, kChave, 6, "03"));
    // Key 2 is held: code '01' stays with key 5.
    EXPECT_FALSE(AssumeMantida(h_.dmp, kChave, 2, "01"));

    EXPECT_EQ(valor("select string_agg(idt || ':' || cod, ',' order by idt) from pai_t"),
              "2:09,5:01");
    EXPECT_EQ(contaLog("Registro mantido assumido pelo novo identificador. Tabela: pai_t chave: "
                       "'01' -> 5"),
              1U)
        << h_.logText();
}

// Parents whose code is not unique, as the change-detection walk reaches them: each record the
// walk lists with a new digest gives its parent its code, in the walk's order. The rows of
// their own are tagged by `n`; each must end under its own parent's code.
struct CasoCodigos {
    const char* nome;
    const char* pais;    // idt:code:digest, the site before the walk
    const char* linhas;  // n:code, the rows of their own
    // The walk's list in its order: identifier, code, digest; a code of nullptr marks a record
    // the walk lists but does not reach in this run (an early stop, a record left out).
    std::vector<std::tuple<int, const char*, const char*>> nuvem;
    const char* esperadoPais;
    const char* esperadoLinhas;
};

void PrintTo(const CasoCodigos& c, std::ostream* os) { *os << c.nome; }

class CodigosNaoUnicosTest : public StepTest, public ::testing::WithParamInterface<CasoCodigos> {
  protected:
    void SetUp() override {
        StepTest::SetUp();
        conn_.exec(
            "create table pai_n (idt int, cod varchar(5), md5 varchar(10));"
            "create table propria_n (n int, cod varchar(5));"
            "create table dependente_n (cod varchar(5))");
    }
    static constexpr Referencia kProprias[] = {{"propria_n", "cod"}};
    static constexpr Referencia kDependentes[] = {{"dependente_n", "cod"}};
    static constexpr Referencias kPai{.tabela = "pai_n",
                                      .coluna = "cod",
                                      .dependentes = kDependentes,
                                      .proprias = kProprias,
                                      .chave = "idt",
                                      .md5 = "md5"};

    // "a:b:c,d:e:f" as rows of `tabela`, each value quoted.
    void insere(const std::string& tabela, const std::string& linhas) {
        std::string valores;
        std::size_t i = 0;
        while (i < linhas.size()) {
            const std::size_t fim = std::min(linhas.find(',', i), linhas.size());
            std::string linha = linhas.substr(i, fim - i);
            std::string campos;
            std::size_t j = 0;
            while (j <= linha.size()) {
                const std::size_t f = std::min(linha.find(':', j), linha.size());
                campos += (campos.empty() ? "'" : ", '") + linha.substr(j, f - j) + "'";
                j = f + 1;
            }
            valores += (valores.empty() ? "(" : ", (") + campos + ")";
            i = fim + 1;
        }
        if (!valores.empty()) conn_.exec("insert into " + tabela + " values " + valores);
    }
};

TEST_P(CodigosNaoUnicosTest, EachParentEndsUnderItsCodeWithItsOwnRows) {
    const CasoCodigos& caso = GetParam();
    insere("pai_n", caso.pais);
    insere("propria_n", caso.linhas);
    conn_.exec("insert into dependente_n select cod from pai_n");
    std::unordered_map<std::int32_t, std::string> nuvem;
    std::size_t alteracoes = 0;
    for (const auto& [id, codigo, md5] : caso.nuvem) {
        nuvem.emplace(id, md5);
        if (valor("select count(*) from pai_n where idt = " + std::to_string(id) +
                  " and md5 is distinct from '" + md5 + "'") != "0" &&
            valor("select count(*) from pai_n where idt = " + std::to_string(id)) != "0") {
            ++alteracoes;
        }
    }
    h_.dmp.caminhadas.registra("pai_n", nuvem, alteracoes);

    // The walk applies the records it finds changed, in its order, as a download writes them.
    for (const auto& [id, codigo, md5] : caso.nuvem) {
        const std::string k = std::to_string(id);
        const std::string guardado = valor("select md5 from pai_n where idt = " + k);
        if (guardado == md5 || codigo == nullptr) continue;
        const std::string armazenado =
            valor("select coalesce(max(cod), '') from pai_n where idt = " + k);
        TrocaCodigo(h_.dmp, kPai, id, armazenado, codigo);
        if (guardado == "<null>" && valor("select count(*) from pai_n where idt = " + k) == "0") {
            insere("pai_n", k + ":" + codigo + ":" + md5);
        } else {
            conn_.exec("update pai_n set cod = '" + std::string(codigo) + "', md5 = '" + md5 +
                       "' where idt = " + k);
        }
        conn_.exec("insert into dependente_n values ('" + std::string(codigo) + "')");
    }

    EXPECT_EQ(valor("select string_agg(idt || ':' || cod, ',' order by idt) from pai_n"),
              caso.esperadoPais);
    EXPECT_EQ(valor("select string_agg(n || ':' || cod, ',' order by n) from propria_n"),
              caso.esperadoLinhas)
        << h_.logText();
    // No dependent is left under a code no parent holds.
    EXPECT_EQ(valor("select count(*) from dependente_n d where not exists (select 1 from pai_n p"
                    " where p.cod = d.cod)"),
              "0");
}

INSTANTIATE_TEST_SUITE_P(
    Caminhada, CodigosNaoUnicosTest,
    ::testing::Values(CasoCodigos{"TwoExchangeTheirCodes",
                                  "1:01:a,2:02:a",
                                  "1:01,2:02,3:01",
                                  {{1, "02", "b"}, {2, "01", "b"}},
                                  "1:02,2:01",
                                  "1:02,2:01,3:02"},
                      CasoCodigos{"TwoExchangeTheirCodesTheSecondReachedFirst",
                                  "1:01:a,2:02:a",
                                  "1:01,2:02,3:01",
                                  {{2, "01", "b"}, {1, "02", "b"}},
                                  "1:02,2:01",
                                  "1:02,2:01,3:02"},
                      CasoCodigos{"ThreeRotateTheirCodes",
                                  "1:01:a,2:02:a,3:03:a",
                                  "1:01,2:02,3:03",
                                  {{1, "02", "b"}, {2, "03", "b"}, {3, "01", "b"}},
                                  "1:02,2:03,3:01",
                                  "1:02,2:03,3:01"},
                      CasoCodigos{"ThreeRotateTheirCodesWalkedBackwards",
                                  "1:01:a,2:02:a,3:03:a",
                                  "1:01,2:02,3:03",
                                  {{3, "01", "b"}, {2, "03", "b"}, {1, "02", "b"}},
                                  "1:02,2:03,3:01",
                                  "1:02,2:03,3:01"},
                      // A parent the walk has not reached yet (or will reach in a later cycle)
                      // keeps its own rows meanwhile, under the code the other left.
                      CasoCodigos{"OnlyTheFirstOfAnExchangeIsWritten",
                                  "1:01:a,2:02:a",
                                  "1:01,2:02",
                                  {{1, "02", "b"}, {2, nullptr, "b"}},
                                  "1:02,2:01",
                                  "1:02,2:01"},
                      // The cloud gives both the same code: they share it, and what names it.
                      CasoCodigos{"AHolderTheWalkLeavesAloneSharesTheCode",
                                  "1:01:a,2:02:a",
                                  "1:01,2:02",
                                  {{1, "02", "b"}, {2, "02", "a"}},
                                  "1:02,2:02",
                                  "1:02,2:02"},
                      // The old code stays another parent's: what names it stays with that parent.
                      CasoCodigos{"AnOldCodeAnotherParentKeepsKeepsItsRows",
                                  "1:01:a,3:01:a",
                                  "1:01",
                                  {{1, "02", "b"}, {3, "01", "a"}},
                                  "1:02,3:01",
                                  "1:01"},
                      // A new record takes the code of a parent the walk will still move on: that
                      // parent leaves it, with its rows, before the new one is written.
                      CasoCodigos{"ANewRecordTakesTheCodeOfAParentStillToMove",
                                  "1:01:a",
                                  "1:01",
                                  {{4, "01", "b"}, {1, "02", "b"}},
                                  "1:02,4:01",
                                  "1:02"}),
    [](const auto& info) { return std::string(info.param.nome); });

// References of one record to rows the site may lack: one line for the record, naming each.
TEST_F(TrocaCodigoTest, AbsentReferencesOfARecordAreLoggedOnceTogether) {
    constexpr Aponta kA{"filho", "cod_pai", "pai_t", "idt"};
    Ausentes ausentes(h_.dmp, "registro", "7");
    EXPECT_TRUE(ausentes.presente(kA, 1));
    EXPECT_FALSE(ausentes.presente(kA, 5));
    EXPECT_FALSE(ausentes.presente(kA, 0));
    ausentes.anota("filho", "outro", "33");
    ausentes.registra();
    ausentes.registra();
    EXPECT_EQ(contaLog("Referência sem registro no site, deixada de fora: filho.cod_pai = 5, "
                       "filho.cod_pai = 0, filho.outro = 33. Tabela: registro chave: 7"),
              1U)
        << h_.logText();
    EXPECT_EQ(contaLog("deixada de fora"), 1U);
}

}  // namespace
}  // namespace talvery::sync::test
