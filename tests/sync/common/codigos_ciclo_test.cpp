// Master records the cloud changes between two cycles on one site database: a code change with
// child rows, a parent registered again under the code the site kept, two parents exchanging
// codes, a child row moved to another parent. After the second cycle every child row stands
// under its parent's current code and no row names a code no parent holds. A record without a
// code is left out, and nothing is stored under the empty code.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "json/json.hpp"
#include "sync/common/codigos_catalogo.hpp"
#include "sync/common/cycle_fixture.hpp"
#include "sync/common/referencias.hpp"
#include "sync/customers/cliente_resposta.hpp"

namespace talvery::sync::test {
namespace {

using standin::Reply;

class CodigosCicloTest : public CycleTest {
  protected:
    void SetUp() override {
        CycleTest::SetUp();
        aplicarListas();
    }

    // `recusas`: the rows whose upload the cloud refuses, each reported once and nothing else.
    void doisCiclos(const std::function<void()>& mudaNuvem, std::size_t recusas = 0) {
        criar();
        EXPECT_EQ(umCiclo(), EXIT_SUCCESS);
        ASSERT_FALSE(fim.has_value()) << logText();
        mudaNuvem();
        EXPECT_EQ(umCiclo(), EXIT_SUCCESS);
        const std::string log = logText();
        EXPECT_FALSE(fim.has_value()) << log;
        const auto relatos = standin.received("POST", "TALVERY_PDV/ERRO_PDV_INCLUIR");
        EXPECT_EQ(relatos.size(), recusas) << log;
        for (const auto& r : relatos) {
            EXPECT_NE(r.body.find("Registro recusado pela nuvem"), std::string::npos) << r.body;
        }
        EXPECT_EQ(orfaos(conn_), "");
    }
};

// The derivation itself: one column of each parent, of each form of name, is found, and a
// sale's item is not.
TEST_F(CodigosCicloTest, TheCatalogueGivesTheChildByCodeColumnsOfEachParent) {
    criar();
    std::string achadas;
    for (const PorCodigo& r : relacoesDoCatalogo(conn_)) {
        achadas += " " + r.tabela + "." + r.coluna + ">" + r.pai + "." + r.codigo;
    }
    for (const char* esperada :
         {" produto_cbarra.codproduto>produtos.codpro",
          " cliente_premiacao.cpr_ds_referencia_produto>produtos.codpro",
          " agregado.codcf>clientes.cli_cod_a",
          " cliente_veiculo_motorista.cvm_ds_cliente_referencia>clientes.cli_cod_a",
          " prazo_administradora.pad_cd_prazo>prazos.codpra",
          " abastecimentos.tanque>tanques.codtan", " configpista.codpdv>pdv.codpdv"}) {
        EXPECT_NE(achadas.find(esperada), std::string::npos) << esperada;
    }
    EXPECT_EQ(achadas.find(" itemped."), std::string::npos);
}

// The nozzle walk lists the site's nozzles unchanged: it leaves them alone.
void manterBicos(standin::CloudStandin& s, const std::vector<int>& bicos) {
    std::string lista;
    for (const int b : bicos) {
        lista += std::string(lista.empty() ? "" : ",") + R"({"BIC_CD_BICO":)" + std::to_string(b) +
                 R"(,"BIC_DS_MD5":"b)" + std::to_string(b) + R"("})";
    }
    s.routine("TALVERY_PDV", "BICO_CONSULTAR", Reply::json(R"({"RET":0,"OBJ":[)" + lista + "]}"));
}

// A product and a term the site holds as the cloud lists them: the walks leave them alone.
constexpr const char* kProduto17 =
    "insert into produtos (idt, codpro, pro_ds_md5) values (17, '00017', 'p17')";
constexpr const char* kPrazo1 =
    "insert into prazos (idt, codpra, pra_ds_md5) values (1, '001', 'r1')";

void manterProduto17(standin::CloudStandin& s) {
    s.routine("TALVERY_PDV", "PRODUTO_CONSULTAR",
              Reply::json(R"({"RET":0,"OBJ":[{"pro_cd_produto":17,"pro_ds_referencia":"000017",)"
                          R"("pro_ds_md5":"p17"}]})"));
}

void manterPrazo1(standin::CloudStandin& s) {
    s.routine("TALVERY_PDV", "PRAZO_CONSULTAR",
              Reply::json(R"({"RET":0,"OBJ":[{"pra_cd_prazo":1,"pra_ds_referencia":"001",)"
                          R"("pra_ds_md5":"r1"}]})"));
}

std::string produto(const std::string& referencia, const std::string& md5) {
    return R"({"RET":0,"OBJ":{"pro_cd_produto":102,"pro_ds_referencia":")" + referencia +
           R"(","pro_ds_produto":"Oleo","pro_ds_md5":")" + md5 +
           R"("},"CODIGO_BARRAS":[{"pcb_ds_produto_codigo_barra":"7891020"}],)"
           R"("CENTRO_CUSTO_PRODUTO":[{"ccp_cd_centro_custo_produto":5,"ccp_cd_produto":102,)"
           R"("ccp_cd_centro_custo":3}]})";
}

void listaProduto(standin::CloudStandin& s, const std::string& referencia, const std::string& md5) {
    s.routine("TALVERY_PDV", "PRODUTO_CONSULTAR",
              Reply::json(R"({"RET":0,"OBJ":[{"pro_cd_produto":102,"pro_ds_referencia":")" +
                          referencia + R"(","pro_ds_md5":")" + md5 + R"("}]})"));
    s.routine("PRODUTO", "CONSULTAR_PDV", Reply::json(produto(referencia, md5)));
}

// Rows the site holds under a parent's code before the cloud changes it, and what they name
// after the second cycle: `consulta` gives `esperado`.
struct LinhaDoPai {
    const char* tabela;
    const char* insere;
    const char* consulta;
    const char* esperado;
};

// What names product 102 by its code "00102": master rows of other downloads, the site's
// current state under the code (moved), and its history (kept).
const LinhaDoPai kLinhasDoProduto[] = {
    {"cartao_preco",
     "insert into cartao_preco (crp_cd_cartao_preco, crp_ds_produto_referencia, crp_vl_preco,"
     " crp_ds_cartao) values (1, '00102', 5.1, '6277')",
     "select crp_ds_produto_referencia from cartao_preco", "00105"},
    {"cupom_desconto_produto",
     "insert into cupom_desconto_produto (cdp_cd_cupom_desconto_produto, cdp_cd_cupom_desconto,"
     " cdp_cd_produto, cdp_ds_produto) values (1, 7, 102, '00102')",
     "select cdp_ds_produto from cupom_desconto_produto", "00105"},
    {"produto_impressora",
     "insert into produto_impressora (pmd_cd_produto_impressora, pmd_ds_produto,"
     " pmd_cd_impressora) values (1, '00102', 12)",
     "select pmd_ds_produto from produto_impressora", "00105"},
    // A change the cloud still schedules moves and is found again by its new code; one carried
    // out and confirmed is history.
    {"preco_programado",
     "insert into preco_programado (codpro, preco_previsto, situ, idt, vintoraweb, autorizada)"
     " values ('00102', 5.5, 'N', 40, 'N', 'N'), ('00102', 5.2, 'S', 39, 'S', 'S')",
     "select string_agg(idt || ':' || codpro || ':' || situ, ',' order by idt) from"
     " preco_programado",
     "39:00102:S,40:00105:N"},
    {"restaurante_itens",
     "insert into restaurante_itens (mesa, codpro, quantidade) values (3, '00102', 2)",
     "select mesa || ':' || codpro from restaurante_itens", "3:00105"},
    {"restaurante_transferencia",
     "insert into restaurante_transferencia (controle, codpro, mesa_origem, mesa_destino)"
     " values (1, '00102', '3', '4')",
     "select codpro from restaurante_transferencia", "00102"},
    // The open fueling follows the product; the closed one keeps the code it was recorded with.
    {"abastecimentos",
     "insert into abastecimentos (controle, imprimiu, vintoraweb, codpro, hora, string_full,"
     " data) values (1, null, 'S', '00102', '08:30:00', 'X;1', '2026-04-06'),"
     " (2, 'A', 'S', '00102', '08:40:00', 'X;2', '2026-04-06')",
     "select string_agg(controle || ':' || codpro, ',' order by controle) from abastecimentos",
     "1:00105,2:00102"},
    // A nozzle set to sell the product, and to print it, after the first download.
    {"bombas",
     "insert into bombas (idt, codbom, codpro, codprofiscal, bic_ds_md5) values "
     "(41, '01', '00102', '00102', 'b41')",
     "select codpro || ':' || codprofiscal from bombas", "00105:00105"},
};

TEST_F(CodigosCicloTest, AProductsNewCodeTakesItsListsAndWhatNamesIt) {
    listaProduto(standin, "000102", "m1");
    doisCiclos([this] {
        for (const LinhaDoPai& l : kLinhasDoProduto) conn_.exec(l.insere);
        manterBicos(standin, {41});
        // The cloud still lists the scheduled change of the product.
        standin.routine("TALVERY_PDV", "ALTERA_PRECO_CONSULTAR",
                        Reply::json(R"({"RET":0,"OBJ":[{"alp_cd_altera_preco":40,)"
                                    R"("app_cd_produto":102,"app_vl_preco":5.5,)"
                                    R"("alp_fl_tipo_alteracao":"P","alp_cd_turno":0,)"
                                    R"("alp_dt_alteracao":"2026-04-12",)"
                                    R"("alp_tm_alteracao":"07:00:00"}]})"));
        listaProduto(standin, "000105", "m2");
    });

    EXPECT_EQ(scalar("select idt || ':' || codpro from produtos"), "102:00105");
    EXPECT_EQ(scalar("select string_agg(codproduto || '=' || cbarra, ',') from produto_cbarra"),
              "00105=7891020");
    EXPECT_EQ(scalar("select string_agg(ccp_cd_centro_custo_produto || ':' || pro_ds_referencia,"
                     " ',') from centro_custo_produto"),
              "5:00105");
    for (const LinhaDoPai& l : kLinhasDoProduto)
        EXPECT_EQ(scalar(l.consulta), l.esperado) << l.tabela;
}

std::string cliente(const std::string& referencia, const std::string& md5) {
    json::Value campos = json::Value::object();
    campos.add("cli_ds_referencia", json::Value::string(referencia));
    campos.add("cli_ds_md5", json::Value::string(md5));
    return resposta(campos);
}

void listaCliente(standin::CloudStandin& s, const std::string& referencia, const std::string& md5) {
    s.route("POST", "CLIENTE/CONSULTAR/PDV",
            Reply::json(R"({"ITENS":[{"cli_cd_cliente":10,"cli_ds_referencia":")" + referencia +
                        R"(","cli_ds_md5":")" + md5 + R"("}],"ITENS_EXCLUIDOS":[]})"));
    s.routine("CLIENTE", "CONSULTAR_PDV", Reply::json(cliente(referencia, md5)));
}

TEST_F(CodigosCicloTest, ACustomersNewCodeTakesEveryListItsDownloadWrites) {
    conn_.exec(kProduto17);
    conn_.exec(kPrazo1);
    manterProduto17(standin);
    manterPrazo1(standin);
    listaCliente(standin, "012345", "m1");
    doisCiclos([this] { listaCliente(standin, "012346", "m2"); });

    EXPECT_EQ(scalar("select cli_cod_a from clientes where idt = 10"), "012346");
    for (const PorCodigo& r : relacoesDoCatalogo(conn_)) {
        if (r.pai != "clientes") continue;
        EXPECT_EQ(scalar(std::string("select count(*) from ") + r.tabela + " where " + r.coluna +
                         " = '012345'"),
                  "0")
            << r.tabela;
    }
    EXPECT_EQ(scalar("select agregado from agregado where codcf = '012346'"), "ABC1234");
    EXPECT_EQ(scalar("select nome from cliente_motorista where codigo_cliente = '012346'"), "Joao");
    EXPECT_EQ(scalar("select codpra from clientes_prazo where cliente = '012346'"), "001");
    EXPECT_EQ(scalar("select codpro from preco_especial_individual where codcli = '012346'"),
              "00017");
}

// A driver the site changed, whose upload the cloud refuses, stays the site's own through the
// customer's code change: it moves to the new code, pending, instead of going with the old one.
TEST_F(CodigosCicloTest, ADriverWaitingForItsUploadMovesWithItsCustomersNewCode) {
    conn_.exec(kProduto17);
    conn_.exec(kPrazo1);
    manterProduto17(standin);
    manterPrazo1(standin);
    listaCliente(standin, "012345", "m1");
    doisCiclos(
        [this] {
            conn_.exec(
                "update cliente_motorista set nome = 'Joao Site', cpf = '98765432100',"
                " clm_ds_integracaoweb = 'N' where idt = 701");
            standin.routine("TALVERY_PDV", "ATUALIZA_CPF_MOTORISTA", Reply::json(R"({"RET":2})"));
            listaCliente(standin, "012346", "m2");
        },
        1);

    EXPECT_EQ(scalar("select string_agg(idt || ':' || nome || ':' || cpf || ':' || codigo_cliente"
                     " || ':' || clm_ds_integracaoweb, ',') from cliente_motorista"),
              "701:Joao Site:98765432100:012346:N");
}

void listaPrazo(standin::CloudStandin& s, const std::string& referencia, const std::string& md5) {
    s.routine("TALVERY_PDV", "PRAZO_CONSULTAR",
              Reply::json(R"({"RET":0,"OBJ":[{"pra_cd_prazo":4,"pra_ds_referencia":")" +
                          referencia + R"(","pra_ds_md5":")" + md5 + R"("}]})"));
    s.routine("PRAZO", "CONSULTAR_ITEM",
              Reply::json(R"({"RET":0,"OBJ":{"pra_cd_prazo":4,"pra_ds_referencia":")" + referencia +
                          R"(","pra_ds_prazo":"30 DIAS","pra_ds_md5":")" + md5 +
                          R"("},"PROGRAMADO":[{"prp_cd_prazo_programado":1,"prp_cd_vence":"10"}],)"
                          R"("PRECO_ESPECIAL":[{"ppe_cd_unidade_negocio":1,"ppe_fl_tipo":"A",)"
                          R"("ppe_cd_produto":17}],)"
                          R"("PDV_PRAZO_ADM":[{"pad_cd_administradora":"12"}]})"));
}

TEST_F(CodigosCicloTest, ATermsNewCodeTakesItsListsAndTheCustomersTerms) {
    conn_.exec(kProduto17);
    manterProduto17(standin);
    listaPrazo(standin, "004", "m1");
    doisCiclos([this] {
        // A customer whose default and agreed term is the new one.
        conn_.exec(
            "insert into clientes (idt, cli_cod_a, codpra) values (10, '012345', '004');"
            "insert into clientes_prazo (cliente, codpra, padrao) values "
            "('012345', '004', 'S');"
            // A card price of a product on that term.
            "insert into cartao_preco (crp_cd_cartao_preco, crp_ds_produto_referencia,"
            " crp_ds_prazo_referencia, crp_vl_preco, crp_ds_cartao) values"
            " (1, '00017', '004', 4.9, '6277')");
        listaPrazo(standin, "005", "m2");
    });

    EXPECT_EQ(scalar("select codpra from prazos where idt = 4"), "005");
    EXPECT_EQ(scalar("select string_agg(codpra || ':' || sequen, ',') from subprazo"), "005:1");
    EXPECT_EQ(scalar("select string_agg(codpra || ':' || codpro, ',') from descontos"),
              "005:00017");
    EXPECT_EQ(scalar("select string_agg(pad_cd_prazo || ':' || pad_cd_administradora, ',') from "
                     "prazo_administradora"),
              "005:12");
    EXPECT_EQ(scalar("select codpra from clientes_prazo"), "005");
    EXPECT_EQ(scalar("select codpra from clientes"), "005");
    EXPECT_EQ(scalar("select crp_ds_produto_referencia || ':' || crp_ds_prazo_referencia from"
                     " cartao_preco"),
              "00017:005");
}

void listaTanques(standin::CloudStandin& s, const std::vector<std::pair<int, std::string>>& tanques,
                  const std::string& md5) {
    std::string lista;
    for (const auto& [id, codigo] : tanques) {
        const std::string n = std::to_string(id);
        lista += std::string(lista.empty() ? "" : ",") + R"({"TAN_CD_TANQUE":)" + n +
                 R"(,"TAN_DS_MD5":")" + md5 + R"("})";
        s.route(
            "GET", "TANQUE/" + n + "/PDV",
            Reply::json(R"({"RET":0,"OBJ":{"TAN_CD_TANQUE":)" + n + R"(,"TAN_DS_REFERENCIA":")" +
                        codigo + R"(","TAN_DS_MD5":")" + md5 + R"(","PRL_FL_GERA_LMC":"N"}})"));
    }
    s.routine("TALVERY_PDV", "TANQUE_CONSULTAR", Reply::json(R"({"RET":0,"OBJ":[)" + lista + "]}"));
}

TEST_F(CodigosCicloTest, ATankRegisteredAgainUnderTheCodeTheSiteKeptTakesOverItsRow) {
    conn_.exec(
        "insert into fechacaixa (cai_cd_caixa, idt, dtmov, codpdv, turno) values"
        " (61, 71, '2026-04-06', '001', '1');"
        "insert into bombas (idt, codbom, codtan, bic_ds_md5) values (41, '01', '01', 'b41')");
    manterBicos(standin, {41});
    listaTanques(standin, {{1, "01"}}, "t1");
    doisCiclos([this] {
        // A till measured the tank: removed in the cloud, it stays.
        conn_.exec(
            "insert into caixa_tanque_medida (ctm_cd_caixa_tanque_medida, ctm_vl_escritural,"
            " ctm_vl_digitada, ctm_ds_tanque_referencia, ctm_cd_caixa) values (1, 10, 9, '01', "
            "61)");
        listaTanques(standin, {{5, "01"}}, "t5");
    });

    EXPECT_EQ(scalar("select string_agg(idt || ':' || codtan || ':' || tan_ds_md5, ',') from "
                     "tanques"),
              "5:01:t5");
    EXPECT_EQ(scalar("select ctm_ds_tanque_referencia from caixa_tanque_medida"), "01");
    EXPECT_GE(ocorrencias(logText(),
                          "Registro mantido assumido pelo novo identificador. "
                          "Tabela: tanques chave: '01' -> 5"),
              1u);
}

TEST_F(CodigosCicloTest, TwoTanksThatExchangeCodesTakeTheirNozzlesAndOpenFuelings) {
    conn_.exec(
        "insert into bombas (idt, codbom, codtan, bic_ds_md5) values (41, '01', '01', 'b41'),"
        " (42, '02', '02', 'b42');"
        "insert into abastecimentos (controle, imprimiu, vintoraweb, tanque, hora, string_full,"
        " data) values (1, null, 'S', '01', '08:30:00', 'X;1', '2026-04-06'),"
        " (2, 'A', 'S', '01', '08:40:00', 'X;2', '2026-04-06'),"
        " (3, null, 'S', '02', '08:50:00', 'X;3', '2026-04-06')");
    manterBicos(standin, {41, 42});
    listaTanques(standin, {{1, "01"}, {2, "02"}}, "m1");
    doisCiclos([this] { listaTanques(standin, {{1, "02"}, {2, "01"}}, "m2"); });

    EXPECT_EQ(scalar("select string_agg(idt || ':' || codtan, ',' order by idt) from tanques"),
              "1:02,2:01");
    EXPECT_EQ(scalar("select string_agg(idt || ':' || codtan, ',' order by idt) from bombas"),
              "41:02,42:01");
    // The open fuelings follow their tank; the closed one keeps the code it was recorded with.
    EXPECT_EQ(scalar("select string_agg(controle || ':' || tanque, ',' order by controle) from "
                     "abastecimentos"),
              "1:02,2:01,3:01");
}

void listaTerminais(standin::CloudStandin& s, const std::string& de11, const std::string& md5) {
    s.routine("TALVERY_PDV", "PDV_CONSULTAR",
              Reply::json(R"({"RET":0,"OBJ":[{"PDV_CD_PDV":11,"PDV_DS_MD5":")" + md5 +
                          R"("},{"PDV_CD_PDV":12,"PDV_DS_MD5":")" + md5 + R"("}]})"));
    const std::string de12 = de11 == "001" ? "002" : "001";
    s.routine("PDV", "CONSULTAR_ITEM", [de11, de12, md5](const standin::ReceivedRequest& r) {
        const bool onze = r.body.find(":11") != std::string::npos;
        return Reply::json(std::string(R"({"RET":0,"OBJ":{"PDV_CD_PDV":)") + (onze ? "11" : "12") +
                           R"(,"PDV_DS_PDV":"Caixa","PDV_DS_REFERENCIA":")" + (onze ? de11 : de12) +
                           R"(","PDV_FL_TIPO":"P","PDV_DS_MD5":")" + md5 + R"("}})");
    });
}

TEST_F(CodigosCicloTest, TwoTerminalsThatExchangeCodesTakeTheirConfigurationAndPumps) {
    conn_.exec(
        "insert into pdv (idt, codpdv, pdv) values (11, '001', 'Caixa'), (12, '002', 'Caixa');"
        "insert into configpista (controle, codpdv, chave_configuracao, valor_configuracao,"
        " pdc_cd_pdv_configuracao) values (1, '001', 'TEMPO', '30', 1), (2, '002', 'TEMPO', '60',"
        " 2);"
        "insert into bombas (idt, codbom, codpdv, bic_ds_md5) values (41, '01', '001', 'b41'),"
        " (42, '02', '002', 'b42')");
    manterBicos(standin, {41, 42});
    listaTerminais(standin, "001", "m1");
    doisCiclos([this] { listaTerminais(standin, "002", "m2"); });

    EXPECT_EQ(scalar("select string_agg(idt || ':' || codpdv, ',' order by idt) from pdv"),
              "11:002,12:001");
    EXPECT_EQ(scalar("select string_agg(valor_configuracao || ':' || codpdv, ',' order by "
                     "controle) from configpista"),
              "30:002,60:001");
    EXPECT_EQ(scalar("select string_agg(idt || ':' || codpdv, ',' order by idt) from bombas"),
              "41:002,42:001");
}

// Terminal 11 with its configuration key, whose value is `valor`, and its mirror-screen lists,
// as the walk and its record give it; the key carries the terminal's code as the record does.
void umTerminal(standin::CloudStandin& s, const std::string& codigo, const std::string& md5,
                const std::string& valor) {
    s.routine("TALVERY_PDV", "PDV_CONSULTAR",
              Reply::json(R"({"RET":0,"OBJ":[{"PDV_CD_PDV":11,"PDV_DS_MD5":")" + md5 + R"("}]})"));
    s.routine("PDV", "CONSULTAR_ITEM",
              Reply::json(R"({"RET":0,"OBJ":{"PDV_CD_PDV":11,"PDV_DS_PDV":"Caixa",)"
                          R"("PDV_DS_REFERENCIA":")" +
                          codigo + R"(","PDV_FL_TIPO":"P","PDV_DS_MD5":")" + md5 +
                          R"("},"IMAGENS":[{"TEI_CD_TELA_ESPELHO_IMAGEM":51,"TEI_CD_ORDEM":1,)"
                          R"("ARQ_DS_CHAVE":"k1"}],)"
                          R"("PRODUTOS":[{"TEP_CD_TELA_ESPELHO_PRODUTO":52,"TEP_CD_ORDEM":1,)"
                          R"("TEP_CD_PRODUTO":17}],)"
                          R"("IMAGEM_DESCANSO":[{"TED_CD_TELA_ESPELHO_DESCANSO":53,)"
                          R"("TED_CD_ORDEM":1,"ARQ_DS_CHAVE":"k2"}],)"
                          R"("CONFIGURACAO":[{"PDC_CD_PDV_CONFIGURACAO":1,"PDV_DS_REFERENCIA":")" +
                          codigo + R"(","PDC_DS_CHAVE":"TEMPO","PDC_DS_VALOR":")" + valor +
                          R"(","PDC_DS_VALOR_PADRAO":"30"}]})"));
}

// The terminal "001" as the cloud sends it in the second cycle (`codigo`), and the code that
// it and what it holds end with.
struct CasoTerminal {
    const char* nome;
    const char* codigo;
    const char* esperado;
    const char* linha;  // the log line of the code change, or of the code kept
};

class TerminalCodigoCicloTest : public CodigosCicloTest,
                                public ::testing::WithParamInterface<CasoTerminal> {};

TEST_P(TerminalCodigoCicloTest, WhatTheTerminalHoldsNamesTheCodeItEndsWith) {
    conn_.exec(kProduto17);
    conn_.exec(
        "insert into pdv (idt, codpdv, pdv) values (11, '001', 'Caixa');"
        "insert into configpista (controle, codpdv, chave_configuracao, valor_configuracao,"
        " pdc_cd_pdv_configuracao) values (1, '001', 'TEMPO', '30', 1);"
        "insert into bombas (idt, codbom, codpdv, bic_ds_md5) values (41, '01', '001', 'b41');"
        "insert into abastecimentos (controle, imprimiu, vintoraweb, codpdv, hora, string_full,"
        " data) values (1, null, 'S', '001', '08:30:00', 'X;1', '2026-04-06'),"
        " (2, 'A', 'S', '001', '08:40:00', 'X;2', '2026-04-06')");
    manterProduto17(standin);
    manterBicos(standin, {41});
    umTerminal(standin, "001", "m1", "30");
    doisCiclos([this] { umTerminal(standin, GetParam().codigo, "m2", "45"); });

    const std::string e = GetParam().esperado;
    EXPECT_EQ(scalar("select idt || ':' || codpdv from pdv"), "11:" + e);
    // The key the cloud changed is written under the terminal's code, and no second one.
    EXPECT_EQ(scalar("select string_agg(valor_configuracao || ':' || coalesce(codpdv, '-'), ',')"
                     " from configpista"),
              "45:" + e);
    EXPECT_EQ(scalar("select idt || ':' || codpdv from bombas"), "41:" + e);
    // The open fueling follows the terminal; the closed one keeps the code it was recorded with.
    EXPECT_EQ(scalar("select string_agg(controle || ':' || codpdv, ',' order by controle) from "
                     "abastecimentos"),
              "1:" + e + ",2:001");
    EXPECT_EQ(scalar("select tei_cd_tela_espelho_imagem || ':' || pdv_ds_referencia || ' ' ||"
                     " (select tep_cd_tela_espelho_produto || ':' || pdv_ds_referencia from"
                     " tela_espelho_produto) || ' ' || (select ted_cd_tela_espelho_descanso ||"
                     " ':' || pdv_ds_referencia from tela_espelho_descanso) from"
                     " tela_espelho_imagem"),
              "51:" + e + " 52:" + e + " 53:" + e);
    EXPECT_EQ(ocorrencias(logText(), GetParam().linha), 1u) << logText();
}

INSTANTIATE_TEST_SUITE_P(
    Terminal, TerminalCodigoCicloTest,
    ::testing::Values(
        CasoTerminal{"ANewCode", "003", "003",
                     "Registro movido para o novo código: configpista.codpdv, bombas.codpdv,"
                     " abastecimentos.codpdv (3). Tabela: pdv chave: '001' -> '003'"},
        // The tills find the terminal by its code: a reply without one keeps the site's.
        CasoTerminal{"NoCodeKeepsTheSitesCode", "", "001",
                     "Registro sem código na resposta da nuvem; mantido o código do site: '001'."
                     " Tabela: pdv chave: 11"}),
    [](const auto& info) { return std::string(info.param.nome); });

std::string clienteComBarcos(int id, const std::string& referencia, const std::string& md5,
                             const std::string& barcos) {
    json::Value campos = json::Value::object();
    campos.add("cli_cd_cliente", json::Value::number(std::int64_t{id}));
    campos.add("cli_ds_referencia", json::Value::string(referencia));
    campos.add("cli_ds_md5", json::Value::string(md5));
    json::Value filhos = json::Value::object();
    filhos.add("CLIENTE_EMBARCACAO", json::parse(R"({"RET":0,"OBJ":[)" + barcos + "]}"));
    filhos.add("SALDO_PREMIACAO", json::parse(R"({"PCL_VL_PONTUACAO":0})"));
    return resposta(campos, filhos);
}

std::string barco(int cliente) {
    return R"({"cle_cd_cliente_embarcacao":1001,"cle_cd_cliente":)" + std::to_string(cliente) +
           R"(,"cle_ds_embarcacao":"Veleiro","cle_ds_inscricao_capitania":"CP-1",)"
           R"("cle_ds_inscricao_ibama":"IB-1","cle_bl_ativo":true})";
}

void listaClientesComBarco(standin::CloudStandin& s, int dono, const std::string& md5) {
    // The customer that receives the boat comes first in the walk.
    s.route("POST", "CLIENTE/CONSULTAR/PDV",
            Reply::json(R"({"ITENS":[{"cli_cd_cliente":10,"cli_ds_referencia":"012345",)"
                        R"("cli_ds_md5":")" +
                        md5 +
                        R"("},{"cli_cd_cliente":11,)"
                        R"("cli_ds_referencia":"012346","cli_ds_md5":")" +
                        md5 + R"("}],"ITENS_EXCLUIDOS":[]})"));
    s.routine("CLIENTE", "CONSULTAR_PDV", [dono, md5](const standin::ReceivedRequest& r) {
        const int cliente = r.body.find(":10") != std::string::npos ? 10 : 11;
        const std::string referencia = cliente == 10 ? "012345" : "012346";
        return Reply::json(
            clienteComBarcos(cliente, referencia, md5, cliente == dono ? barco(cliente) : ""));
    });
}

TEST_F(CodigosCicloTest, ABoatSoldToACustomerWalkedFirstMovesToIt) {
    listaClientesComBarco(standin, 11, "m1");
    doisCiclos([this] { listaClientesComBarco(standin, 10, "m2"); });

    EXPECT_EQ(scalar("select string_agg(cle_cd_cliente_embarcacao || ':' || cle_cd_cliente, ',') "
                     "from cliente_embarcacao"),
              "1001:10");
    EXPECT_EQ(scalar("select string_agg(idt || ':' || cli_ds_md5, ',' order by idt) from clientes"),
              "10:m2,11:m2");
}

// A child row keyed by the cloud's identifier that the cloud moves from the parent walked second
// to the parent walked first. `lista(s, noPrimeiro, md5)` serves the walk of both parents and
// their records, the row under the first parent when `noPrimeiro`.
struct Movido {
    const char* nome;
    std::function<void(standin::CloudStandin&, bool noPrimeiro, const std::string& md5)> lista;
    const char* consulta;
    const char* esperado;
};

// The parent asked for by `r`, of the two: the first when its identifier is in the body.
bool pedeOPrimeiro(const standin::ReceivedRequest& r, int primeiro) {
    return r.body.find(":" + std::to_string(primeiro)) != std::string::npos;
}

// The walk also lists product 17, which the other records name, as the site holds it.
void produtosComAliquota(standin::CloudStandin& s, bool noPrimeiro, const std::string& md5) {
    s.routine(
        "TALVERY_PDV", "PRODUTO_CONSULTAR",
        Reply::json(R"({"RET":0,"OBJ":[{"pro_cd_produto":17,"pro_ds_referencia":"000017",)"
                    R"("pro_ds_md5":"p17"},{"pro_cd_produto":101,"pro_ds_referencia":"000101",)"
                    R"("pro_ds_md5":")" +
                    md5 +
                    R"("},{"pro_cd_produto":102,"pro_ds_referencia":"000102",)"
                    R"("pro_ds_md5":")" +
                    md5 + R"("}]})"));
    s.routine("PRODUTO", "CONSULTAR_PDV", [noPrimeiro, md5](const standin::ReceivedRequest& r) {
        const bool primeiro = pedeOPrimeiro(r, 101);
        const std::string id = primeiro ? "101" : "102";
        const std::string aliquotas =
            primeiro == noPrimeiro
                ? R"("PRODUTO_ALIQ_EFETIVA":[{"pae_cd_produto_aliq_efetiva":901,)"
                  R"("pae_cd_produto":)" +
                      id +
                      R"(,"pae_ds_uf":"SP","pae_vl_pr_aliquota_efetiva":18}],)"
                      R"("PRODUTO_CBS_IBS_CLASSFICACAO_TRIBUTARIA":[{"pae_cd_produto_aliq_efetiva":902,)"
                      R"("pae_cd_produto":)" +
                      id + R"(,"pae_ds_uf":"BR","pae_vl_pr_aliquota_efetiva":1}])"
                : R"("PRODUTO_ALIQ_EFETIVA":[])";
        return Reply::json(R"({"RET":0,"OBJ":{"pro_cd_produto":)" + id +
                           R"(,"pro_ds_referencia":"000)" + id +
                           R"(","pro_ds_produto":"Oleo",)"
                           R"("pro_ds_md5":")" +
                           md5 + R"("},)" + aliquotas + "}");
    });
}

void premiacoesComPrazo(standin::CloudStandin& s, bool noPrimeiro, const std::string& md5) {
    s.routine(
        "PREMIACAO_ACUMULADA", "CONSULTA_PREMIACAO_UNIDADE_NEGOCIO",
        Reply::json(R"({"RET":0,"OBJ":[{"pac_cd_premiacao_acumulada":5,"pac_ds_md5":")" + md5 +
                    R"("},{"pac_cd_premiacao_acumulada":6,"pac_ds_md5":")" + md5 + R"("}]})"));
    s.routine(
        "PREMIACAO_ACUMULADA", "CONSULTAR_ITEM",
        [noPrimeiro, md5](const standin::ReceivedRequest& r) {
            const bool primeiro = pedeOPrimeiro(r, 5);
            const std::string id = primeiro ? "5" : "6";
            const std::string listas =
                primeiro == noPrimeiro
                    ? R"("PRAZO":[{"PRP_CD_PREMIACAO_PRAZO":51,"PRP_CD_PREMIACAO_ACUMULADA":)" +
                          id +
                          R"(,"PRP_CD_PRAZO":1}],)"
                          R"("PRODUTO_RESGATE":[{"PPR_CD_PREMIACAO_PRODUTO_RESGATE":53,)"
                          R"("PPR_CD_PREMIACAO_ACUMULADA":)" +
                          id + R"(,"PPR_CD_PRODUTO":17}])"
                    : std::string(R"("PRAZO":[],"PRODUTO_RESGATE":[])");
            return Reply::json(R"({"RET":0,"OBJ":{"PAC_CD_PREMIACAO_ACUMULADA":)" + id +
                               R"(,"PAC_DS_PREMIACAO_ACUMULADA":"Clube","PAC_DS_MD5":")" + md5 +
                               R"("},)" + listas + "}");
        });
}

void impressorasComProduto(standin::CloudStandin& s, bool noPrimeiro, const std::string& md5) {
    s.routine(
        "TALVERY_PDV", "IMPRESSORA_DISPARO_CONSULTAR",
        Reply::json(R"({"RET":0,"OBJ":[{"IMD_CD_IMPRESSORA_DISPARO":12,"IMD_DS_PORTA":"COM1",)"
                    R"("OBP_DS_MD5":")" +
                    md5 +
                    R"("},{"IMD_CD_IMPRESSORA_DISPARO":13,"IMD_DS_PORTA":"COM2",)"
                    R"("OBP_DS_MD5":")" +
                    md5 + R"("}]})"));
    s.routine(
        "IMPRESSORA_DISPARO", "CONSULTAR_ITEM",
        [noPrimeiro, md5](const standin::ReceivedRequest& r) {
            const bool primeiro = pedeOPrimeiro(r, 12);
            const std::string produtos =
                primeiro == noPrimeiro ? R"({"PIM_CD_PRODUTO":17,"PRO_DS_REFERENCIA":"000017"})"
                                       : "";
            return Reply::json(std::string(R"({"RET":0,"OBJ":{"IMD_CD_IMPRESSORA_DISPARO":)") +
                               (primeiro ? "12" : "13") +
                               R"(,"IMD_DS_PORTA":"COM1","IMD_DS_MODELO":"Epson",)"
                               R"("IMD_DS_MD5":")" +
                               md5 + R"("},"PRODUTOS_VINCULADOS":[)" + produtos + "]}");
        });
}

const Movido kMovidos[] = {
    {"rates of a product", produtosComAliquota,
     "select string_agg(pae_cd_produto_aliq_efetiva || ':' || pae_cd_produto, ',' order by 1) ||"
     " ' ' || (select string_agg(idt || ':' || pro_ds_md5, ',' order by idt) from produtos"
     " where idt > 100) from produto_aliq_efetiva",
     "901:101,902:101 101:m2,102:m2"},
    {"terms and redeemable products of an award", premiacoesComPrazo,
     "select string_agg(prp_cd_premiacao_prazo || ':' || prp_cd_premiacao_acumulada, ',') ||"
     " ' ' || (select string_agg(ppr_cd_premiacao_produto_resgate || ':' ||"
     " ppr_cd_premiacao_acumulada, ',') from premiacao_produto_resgate) || ' ' ||"
     " (select string_agg(pac_cd_premiacao_acumulada || ':' || pac_ds_md5, ',' order by 1) from"
     " premiacao_acumulada) from premiacao_prazo",
     "51:5 53:5 5:m2,6:m2"},
    // The site keys a trigger's product links itself: the cloud sends no key, so the link is the
    // trigger and the product, and replacing each trigger's list moves it.
    {"product links of a print trigger", impressorasComProduto,
     "select string_agg(pmd_cd_impressora || ':' || pmd_ds_produto, ',') || ' ' ||"
     " (select string_agg(imd_cd_impressora || ':' || imd_ds_md5, ',' order by 1) from"
     " impressora_disparo) from produto_impressora",
     "12:00017 12:m2,13:m2"},
};

TEST_F(CodigosCicloTest, KeyedChildRowsMovedToAParentWalkedFirstMoveToIt) {
    conn_.exec(kProduto17);
    conn_.exec(kPrazo1);
    manterPrazo1(standin);
    const auto serve = [this](bool noPrimeiro, const std::string& md5) {
        for (const Movido& m : kMovidos) m.lista(standin, noPrimeiro, md5);
    };
    serve(false, "m1");
    doisCiclos([&] { serve(true, "m2"); });

    for (const Movido& m : kMovidos) EXPECT_EQ(scalar(m.consulta), m.esperado) << m.nome;
}

// A parent whose record arrives without a code, walked before one that has its code: what the
// cloud serves for both, and where the site keeps them.
struct CasoSemCodigo {
    const char* nome;
    const char* pai;     // the parent's table
    const char* codigo;  // its code column
    const char* noLog;   // the table as the record's frame names it
    int semCodigo;       // the key of the record without a code
    int outro;           // the key of the record walked after it
    const char* codigoDoOutro;
    std::function<void(standin::CloudStandin&)> servir;
};

void clientesSemCodigo(standin::CloudStandin& s) {
    s.route("POST", "CLIENTE/CONSULTAR/PDV",
            Reply::json(R"({"ITENS":[{"cli_cd_cliente":10,"cli_ds_referencia":"",)"
                        R"("cli_ds_md5":"m1"},{"cli_cd_cliente":11,)"
                        R"("cli_ds_referencia":"012346","cli_ds_md5":"m1"}],)"
                        R"("ITENS_EXCLUIDOS":[]})"));
    s.routine("CLIENTE", "CONSULTAR_PDV", [](const standin::ReceivedRequest& r) {
        // Customer 10 with every child list its download writes, all under its code.
        return Reply::json(r.body.find(":10") != std::string::npos
                               ? cliente("", "m1")
                               : clienteComBarcos(11, "012346", "m1", ""));
    });
}

void produtosSemCodigo(standin::CloudStandin& s) {
    s.routine("TALVERY_PDV", "PRODUTO_CONSULTAR",
              Reply::json(R"({"RET":0,"OBJ":[{"pro_cd_produto":102,"pro_ds_referencia":"",)"
                          R"("pro_ds_md5":"m1"},{"pro_cd_produto":17,)"
                          R"("pro_ds_referencia":"000017","pro_ds_md5":"p18"}]})"));
    s.routine("PRODUTO", "CONSULTAR_PDV", [](const standin::ReceivedRequest& r) {
        return Reply::json(r.body.find("102") != std::string::npos
                               ? produto("", "m1")
                               : R"({"RET":0,"OBJ":{"pro_cd_produto":17,)"
                                 R"("pro_ds_referencia":"000017","pro_ds_produto":"Gasolina",)"
                                 R"("pro_ds_md5":"p18"}})");
    });
}

class SemCodigoCicloTest : public CodigosCicloTest,
                           public ::testing::WithParamInterface<CasoSemCodigo> {};

// A record without a code cannot be a row of its own: stored under the empty code, a second
// such record would take or share its child rows. It is left out, reported once, and the walk
// writes the next record.
TEST_P(SemCodigoCicloTest, ARecordWithoutACodeIsLeftOutAndTheWalkGoesOn) {
    const CasoSemCodigo& c = GetParam();
    conn_.exec(kProduto17);
    conn_.exec(kPrazo1);
    manterPrazo1(standin);
    if (std::string_view(c.pai) != "produtos") manterProduto17(standin);
    c.servir(standin);
    criar();
    // The same record in two cycles: logged each time, reported once.
    for (int ciclo = 0; ciclo < 2; ++ciclo) {
        EXPECT_EQ(umCiclo(), EXIT_SUCCESS);
        ASSERT_FALSE(fim.has_value()) << logText();
    }
    const std::string log = logText();
    const std::string linha =
        std::string(
            "Registro recusado pelo banco do site, deixado de fora: Registro sem código na"
            " resposta da nuvem: ") +
        c.pai + "." + c.codigo + ". Tabela: " + c.noLog + " chave: " + std::to_string(c.semCodigo);
    EXPECT_EQ(ocorrencias(log, linha), 2u) << log;
    EXPECT_EQ(standin.count("POST", "TALVERY_PDV/ERRO_PDV_INCLUIR"), 1u) << log;

    const std::string pai(c.pai);
    EXPECT_EQ(scalar("select count(*) from " + pai + " where idt = " + std::to_string(c.semCodigo) +
                     " or trim(" + c.codigo + ") = ''"),
              "0");
    EXPECT_EQ(scalar("select " + std::string(c.codigo) + " from " + pai +
                     " where idt = " + std::to_string(c.outro)),
              c.codigoDoOutro);
    // Nothing of it is stored under the empty code, in any table that names the parent's code.
    std::size_t filhos = 0;
    for (const PorCodigo& r : relacoesDoCatalogo(conn_)) {
        if (r.pai != pai) continue;
        ++filhos;
        EXPECT_EQ(
            scalar("select count(*) from " + r.tabela + " where trim(" + r.coluna + "::text) = ''"),
            "0")
            << r.tabela << "." << r.coluna;
    }
    EXPECT_GT(filhos, 0u);
    EXPECT_EQ(orfaos(conn_), "");
}

INSTANTIATE_TEST_SUITE_P(
    Pais, SemCodigoCicloTest,
    ::testing::Values(CasoSemCodigo{"Customer", "clientes", "cli_cod_a", "clientes", 10, 11,
                                    "012346", clientesSemCodigo},
                      CasoSemCodigo{"Product", "produtos", "codpro", "PRODUTOS", 102, 17, "00017",
                                    produtosSemCodigo}),
    [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
}  // namespace talvery::sync::test
