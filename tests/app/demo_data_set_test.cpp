// The demo's data set through the running program: both sites, three cycles, and the effects
// each cycle left in the sites' tables, the stand-in's record and the log; then one product
// download answered 500, the restart that follows and the cycle after it.
#include "app/demo_data_set.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "json/json.hpp"
#include "service/process_end.hpp"
#include "standin/demo_data.hpp"

namespace talvery::app::test {
namespace {

namespace fs = std::filesystem;
using standin::Reply;
using sync::test::ocorrencias;

// The sent flags of the running site that stay "N": the till still open, and the till held
// back by its NFC-e still waiting for the tax authority, with that sale and that NFC-e; and the
// cloud's scheduled price change, reported only once a till has applied it.
const std::map<std::string, std::size_t> kRetidasNoFim = {
    {"fechacaixa.integracaoweb", 2}, {"nfce.nfc_fl_vintoraweb", 1}, {"pedido.integracaoweb", 1}};

std::map<std::string, std::size_t> pendentes(const demo::Foto& foto) {
    std::map<std::string, std::size_t> n;
    for (const auto& [tabela, t] : foto.tabelas) {
        for (const auto& [coluna, valores] : t.flags) {
            for (const auto& [_, v] : valores) {
                if (v == "N") ++n[tabela + "." + coluna];
            }
        }
    }
    return n;
}

// Rows per table of a site, by a plain count.
std::map<std::string, long long> contagens(db::Connection& conn) {
    std::map<std::string, long long> n;
    const db::Result tabelas = conn.exec(
        "select relname from pg_class c join pg_namespace s on s.oid = c.relnamespace"
        " where s.nspname = 'public' and c.relkind = 'r'");
    for (int i = 0; i < tabelas.rows(); ++i) {
        const std::string t = tabelas.getText(i, 0);
        n[t] = conn.exec("select count(*) from public." + conn.escapeIdentifier(t)).getInt64(0, 0);
    }
    return n;
}

std::string larguraCodigo(db::Connection& conn) {
    return conn
        .exec(
            "select character_maximum_length from information_schema.columns"
            " where table_name = 'clientes' and column_name = 'cli_cod_a'")
        .getText(0, 0);
}

// The uploads the running site's rows make in the first two cycles, one or more per upload
// step (the terminal's SAT device goes up in the second, once the first registered it).
constexpr std::string_view kEnvios[] = {
    "ADMINISTRADORA/CONFIGURAR_BANDEIRA_TEF",
    "ALTERA_PRECO/INCLUIR",
    "BICO/ATUALIZAR_MULTIPLICADOR_BICO",
    "CARTAO/INCLUIR",
    "CONTA_MOVIMENTO/TRANSFERENCIA",
    "ECF/INCLUIR",
    "NOTA/INCLUIR_PDV",
    "TALVERY_PDV/ALTERAR_BICO",
    "TALVERY_PDV/ALTERAR_CONCENTRADOR",
    "TALVERY_PDV/ALTERAR_MEDIDOR_TANQUE",
    "TALVERY_PDV/ALTERAR_PDV_COM_SAT_EQUIPAMENTO",
    "TALVERY_PDV/ALTERAR_PDV_CONFIGURACAO",
    "TALVERY_PDV/ALTERAR_SAT_EQUIPAMENTO",
    "TALVERY_PDV/ATUALIZA_ALTERA_PRECO",
    "TALVERY_PDV/ATUALIZA_CARTOES_DA_VENDA",
    "TALVERY_PDV/ATUALIZA_CPF_MOTORISTA",
    "TALVERY_PDV/ATUALIZA_SENHA_FUNCIONARIO",
    "TALVERY_PDV/AVALIACAO",
    "TALVERY_PDV/CAIXA_ATUALIZAR_NOTAS_PENDENTES",
    "TALVERY_PDV/CAIXA_FECHAR",
    "TALVERY_PDV/CAIXA_INCLUIR",
    "TALVERY_PDV/CONSULTA_STATUS_NOTA_SAIDA",
    "TALVERY_PDV/EXCLUIR_ABASTECIMENTO_PENDENTE",
    "TALVERY_PDV/EXCLUIR_CAIXA_RETIRADA",
    "TALVERY_PDV/INCLUIR_ABASTECIMENTO_PENDENTE",
    "TALVERY_PDV/INCLUIR_AFERICAO",
    "TALVERY_PDV/INCLUIR_ASSINATURA_FINANCEIRO",
    "TALVERY_PDV/INCLUIR_BOMBA_SUBSTITUICAO",
    "TALVERY_PDV/INCLUIR_CAIXA_CHEQUE_TROCO",
    "TALVERY_PDV/INCLUIR_CAIXA_MOVIMENTO",
    "TALVERY_PDV/INCLUIR_CAIXA_RETIRADA",
    "TALVERY_PDV/INCLUIR_CAIXA_TANQUE_MEDIDA",
    "TALVERY_PDV/INCLUIR_CONCENTRADOR",
    "TALVERY_PDV/INCLUIR_DESCONTINUIDADE_ENCERRANTE",
    "TALVERY_PDV/INCLUIR_MEDIDOR_TANQUE",
    "TALVERY_PDV/INCLUIR_NFCE",
    "TALVERY_PDV/INCLUIR_NOTIFICACAO_FALHA_INTEGRACAO_BOMBA",
    "TALVERY_PDV/INCLUIR_OPERACOES",
    "TALVERY_PDV/INCLUIR_PDV_CONFIGURACAO",
    "TALVERY_PDV/INCLUIR_SAT",
    "TALVERY_PDV/INCLUIR_SAT_EQUIPAMENTO",
    "TALVERY_PDV/INCLUIR_TROCA_VALORES",
    "TALVERY_PDV/INCLUIR_VALE",
    "TALVERY_PDV/INCLUIR_VALE_FUNCIONARIO",
    "TALVERY_PDV/PRE_PAGO",
    "TALVERY_PDV/REGISTRO_SISTEMA_DISPOSITIVO",
    "TALVERY_PDV/VENDA_INCLUIR_NOVO",
};

// The packet of the NFC-e of the sale the cloud already holds.
constexpr std::string_view kNfceDaVendaNaNuvem =
    R"([{"NFC_DS_PEDIDO":"00000096","NFC_CD_NUMERO":96,"NFC_FL_STATUS":"A",)"
    R"("NFC_FL_VINTORAWEB":"N","NFC_CD_VENDA":9096}])";

class DemoRun : public DemoDataSetTest {};

TEST_F(DemoRun, ThreeCyclesOverBothSites) {
    std::map<std::string, std::map<std::string, long long>> antes;
    for (const std::string& s : sites()) antes[s] = contagens(site(s));
    ASSERT_EQ(ciclo(), EXIT_SUCCESS) << logText();
    std::map<std::string, std::map<std::string, long long>> depois;
    for (const std::string& s : sites()) depois[s] = contagens(site(s));
    for (int n = 2; n <= 3; ++n) ASSERT_EQ(ciclo(), EXIT_SUCCESS) << "cycle " << n;
    ASSERT_FALSE(fim.has_value());

    const std::string log = logText();
    EXPECT_EQ(ocorrencias(log, "Fim Volta Para a Thread"), 3u);
    EXPECT_EQ(ocorrencias(log, "não disponível"), 0u);
    const std::vector<std::string> procurados = segredos();
    // The installation's three and the passwords of the attendant, the driver and the gauge.
    EXPECT_GE(procurados.size(), 6u);
    for (const std::string& segredo : procurados) {
        EXPECT_EQ(ocorrencias(log, segredo), 0u) << segredo;
    }
    EXPECT_EQ(standin.count("POST", "TALVERY_PDV/ERRO_PDV_INCLUIR"), 0u);
    // Each site logged in on each cycle.
    EXPECT_EQ(standin.count("POST", "TALVERY_PDV/TOKEN"), 6u);

    // Each upload took its main path on the running site.
    const auto runs = demo::runsDoRegistro(registro());
    ASSERT_EQ(runs.size(), 6u);
    std::set<std::string> chamadas;
    for (const std::size_t run : {0u, 2u}) {
        for (const demo::Chamada& c : runs[run]) chamadas.insert(c.caminho);
    }
    for (const std::string_view envio : kEnvios) {
        EXPECT_TRUE(chamadas.contains(std::string(envio))) << envio;
    }

    // Every pending row of the running site went up but the held-back till's.
    const auto fotos = sitesComFotos();
    ASSERT_EQ(fotos.front().nome, kSiteOperando);
    // A price change the cloud scheduled for a later day is confirmed once the site applied
    // it: only the applied ones count here.
    auto pendentesNoFim = pendentes(fotos.front().fotos.back());
    pendentesNoFim.erase("preco_programado.vintoraweb");
    EXPECT_EQ(pendentesNoFim, kRetidasNoFim);
    EXPECT_EQ(valor(kSiteOperando,
                    "select count(*) from preco_programado"
                    " where vintoraweb = 'N' and situ = 'S'"),
              "0");
    EXPECT_EQ(valor(kSiteOperando,
                    "select string_agg(cai_cd_caixa || ':' || integracaoweb ||"
                    " ':' || coalesce(idt::text, '-'), ',' order by cai_cd_caixa)"
                    " from fechacaixa"),
              "1:N:601,2:S:602,3:N:603");
    // The site's own price change went up under the cloud's number, the cloud's change the
    // till carried out is confirmed, and the cloud's new change waits for a till to apply it.
    EXPECT_EQ(valor(kSiteOperando,
                    "select string_agg(coalesce(idt::text, '-') || ':' || situ || ':' ||"
                    " vintoraweb, ',' order by controle) from preco_programado"),
              "1:S:S,77:S:S,900:N:N");
    EXPECT_EQ(valor(kSiteOperando,
                    "select string_agg(codi, ',' order by codi) from pedido"
                    " where integracaoweb = 'N'"),
              "00000095");
    EXPECT_EQ(ocorrencias(log,
                          "Fechamento de Caixa não enviado - Vendas pendentes = 1 - Pdv: 001"
                          " - Data: 05/04/2026 - Turno: 3"),
              3u);

    // Each database formats to its own customer-code width in the same run.
    EXPECT_EQ(larguraCodigo(site(kSiteOperando)), "6");
    EXPECT_EQ(larguraCodigo(site(kSiteNovo)), "5");
    EXPECT_EQ(ocorrencias(log, "FormataTamanhoCampoCliente"), 6u);
    for (const auto& [nome, largura] : {std::pair{kSiteOperando, 6}, std::pair{kSiteNovo, 5}}) {
        EXPECT_EQ(valor(nome, "select count(*) from clientes where length(cli_cod_a) <> " +
                                  std::to_string(largura)),
                  "0")
            << nome;
    }

    // The summary's first cycle agrees with the tables and the record.
    const auto resumo = this->resumo();
    for (const std::string& s : sites()) {
        const demo::CicloSite& primeiro = resumo.at(s).front();
        for (const auto& [tabela, n] : depois[s]) {
            const auto it = primeiro.baixadas.find(tabela);
            const long long saldo = it == primeiro.baixadas.end()
                                        ? 0
                                        : static_cast<long long>(it->second.inseridas) -
                                              static_cast<long long>(it->second.excluidas);
            EXPECT_EQ(saldo, n - antes[s][tabela]) << s << " " << tabela;
        }
        EXPECT_TRUE(primeiro.relatosErro.empty()) << s;
        EXPECT_EQ(primeiro.linhasErro, 0u) << s;
        EXPECT_EQ(resumo.at(s).size(), 3u) << s;
    }
    // The customer on an account the sites lack and the one with a long notice are stored:
    // new to both sites, beside the running site's customer 10 that the new site also gets.
    EXPECT_EQ(resumo.at(std::string(kSiteOperando)).front().baixadas.at("clientes").inseridas, 2u);
    EXPECT_EQ(resumo.at(std::string(kSiteNovo)).front().baixadas.at("clientes").inseridas, 3u);
    const demo::CicloSite& operando = resumo.at(std::string(kSiteOperando)).front();
    // The terminal's SAT link waits for its device's cloud identifier, which the device upload
    // late in the first cycle brings.
    EXPECT_EQ(operando.retidas, (std::map<std::string, std::size_t>{{"fechacaixa.integracaoweb", 2},
                                                                    {"nfce.nfc_fl_vintoraweb", 1},
                                                                    {"pdv.pdv_bl_alterado", 1},
                                                                    {"pedido.integracaoweb", 1}}));
    // The change marks count as uploads: the TEF brand and the nozzle's multiplier go up in the
    // first cycle, the terminal's SAT link in the second, and none of them reads as a download.
    EXPECT_EQ(operando.aceitas.at("administradora.bandeira_tef_configurada"), 1u);
    EXPECT_EQ(operando.aceitas.at("bombas.bic_fl_multiplicador_atualizado"), 1u);
    const demo::CicloSite& segundo = resumo.at(std::string(kSiteOperando))[1];
    EXPECT_EQ(segundo.enviadas.at("TALVERY_PDV/ALTERAR_PDV_COM_SAT_EQUIPAMENTO"), 1u);
    EXPECT_EQ(segundo.aceitas, (std::map<std::string, std::size_t>{{"pdv.pdv_bl_alterado", 1}}));
    EXPECT_FALSE(segundo.baixadas.contains("pdv"));
    // Four sales went up, each accepted under its cloud identifier.
    EXPECT_EQ(operando.enviadas.at("TALVERY_PDV/VENDA_INCLUIR_NOVO"), 4u);
    EXPECT_EQ(operando.aceitas.at("pedido.integracaoweb"), 4u);
    EXPECT_EQ(valor(kSiteOperando,
                    "select count(*) from pedido where ven_cd_venda > 0"
                    " and codi not in ('00000091', '00000096')"),
              "4");
    // The NFC-e of the sale already in the cloud went up on its own, once, naming the sale by
    // its cloud number, and is marked; the two of this morning's sales went up with them.
    std::vector<std::string> nfces;
    for (const std::size_t run : {0u, 2u, 4u}) {
        for (const demo::Chamada& c : runs[run]) {
            if (c.caminho == "TALVERY_PDV/INCLUIR_NFCE") nfces.push_back(c.corpo);
        }
    }
    EXPECT_EQ(std::count_if(nfces.begin(), nfces.end(),
                            [](const std::string& corpo) {
                                return corpo.find(R"("NFC_DS_PEDIDO":"00000096")") !=
                                       std::string::npos;
                            }),
              1);
    EXPECT_TRUE(std::find(nfces.begin(), nfces.end(), kNfceDaVendaNaNuvem) != nfces.end())
        << testing::PrintToString(nfces);
    EXPECT_EQ(nfces.size(), 3u);
    EXPECT_EQ(operando.enviadas.at("TALVERY_PDV/INCLUIR_NFCE"), 3u);
    EXPECT_EQ(operando.aceitas.at("nfce.nfc_fl_vintoraweb"), 3u);
    EXPECT_EQ(valor(kSiteOperando,
                    "select string_agg(nfc_cd_pedido || ':' || nfc_fl_status || ':' ||"
                    " nfc_fl_vintoraweb, ',' order by nfc_cd_pedido) from nfce"),
              "00000091:A:S,00000095:O:N,00000096:A:S,00000101:A:S,00000102:A:S");
    // The attendant's password changed at the till survives the employee download that comes
    // before its upload in the cycle, and goes up with its value and expiry.
    std::vector<std::string> senhas;
    for (const demo::Chamada& c : runs[0]) {
        if (c.caminho == "TALVERY_PDV/ATUALIZA_SENHA_FUNCIONARIO") senhas.push_back(c.corpo);
    }
    ASSERT_EQ(senhas.size(), 1u);
    EXPECT_EQ(senhas[0], R"({"FUP_CD_FUNCIONARIO":1,"FUP_DS_SENHA":"demo-segredo-senha-ana",)"
                         R"("FUN_DT_EXPIRA_SENHA":"06\/07\/2026"})");
    EXPECT_EQ(operando.enviadas.at("TALVERY_PDV/ATUALIZA_SENHA_FUNCIONARIO"), 1u);
    EXPECT_EQ(operando.aceitas.at("funcionarios.fun_ds_integracaoweb"), 1u);
    EXPECT_EQ(valor(kSiteOperando,
                    "select senha || ':' || fun_dt_expira_senha || ':' || fun_ds_integracaoweb"
                    " from funcionarios where idt = 1"),
              "demo-segredo-senha-ana:2026-07-06:S");
    // The new site's nozzle only came down: it is in step, and no nozzle change goes up.
    for (const std::size_t run : {1u, 3u, 5u}) {
        for (const demo::Chamada& c : runs[run]) {
            EXPECT_NE(c.caminho, "TALVERY_PDV/ALTERAR_BICO") << "run " << run;
        }
    }
    for (const demo::CicloSite& ciclo : resumo.at(std::string(kSiteNovo))) {
        EXPECT_FALSE(ciclo.enviadas.contains("TALVERY_PDV/ALTERAR_BICO"));
        EXPECT_FALSE(ciclo.aceitas.contains("bombas.bic_fl_integracaoweb"));
    }
    EXPECT_EQ(valor(kSiteNovo,
                    "select count(*) || ':' || string_agg(bic_fl_integracaoweb, ',') from bombas"),
              "1:S");
    // The SAT sale goes up under the issuer whose series is its device's serial, as registered.
    const std::string ecfSat = valor(kSiteOperando, "select idt from ecf where idecf = 11");
    EXPECT_NE(ecfSat, "<null>");
    std::vector<json::Value> vendasSat;
    for (const demo::Chamada& c : runs[0]) {
        if (c.caminho != "TALVERY_PDV/VENDA_INCLUIR_NOVO") continue;
        const json::Value pacote = json::parse(c.corpo);
        for (const json::Value& v : pacote.items()) {
            const json::Value* codigo = v.find("VEN_DS_REFERENCIA");
            if (codigo != nullptr && codigo->text() == "00000103") vendasSat.push_back(v);
        }
    }
    ASSERT_EQ(vendasSat.size(), 1u);
    const json::Value* referenciaSat = vendasSat[0].find("ECF_CD_REFERENCIA");
    const json::Value* cdEcfSat = vendasSat[0].find("VEN_CD_ECF");
    EXPECT_EQ(referenciaSat ? referenciaSat->raw() : "-", "11");
    EXPECT_EQ(cdEcfSat ? cdEcfSat->raw() : "-", ecfSat);
    EXPECT_EQ(ocorrencias(log, "Nenhum ECF com a série"), 0u);
    // Nothing of the running site is left to send after the first two cycles.
    EXPECT_EQ(resumo.at(std::string(kSiteOperando)).back().totalEnviadas(), 0u);
    EXPECT_EQ(resumo.at(std::string(kSiteOperando)).back().totalAceitas(), 0u);
}

class DemoRestart : public DemoDataSetTest {};

// The walk's product list of the data set with one product more, new to both sites; its
// download is answered 500 (the client's retries included) until the program is restarted.
TEST_F(DemoRestart, AProductAnswered500IsReportedOnceAndArrivesAfterTheRestart) {
    constexpr int kProduto = 777;
    const fs::path lista = pastaStandin() / "POST/TALVERY_PDV/PRODUTO_CONSULTAR.json";
    json::Value produtos = fs::exists(lista) ? json::parse(sync::test::lerArquivo(lista))
                                             : json::parse(R"({"RET":0,"OBJ":[]})");
    produtos.find("OBJ")->push(json::parse(R"({"pro_cd_produto":777,"pro_ds_referencia":"000777",)"
                                           R"("pro_ds_md5":"7d1f5c0e2b4a69833d21f0c5e7a9b777"})"));
    standin.routine("TALVERY_PDV", "PRODUTO_CONSULTAR", Reply::json(json::write(produtos)));
    const fs::path registros = pastaStandin() / "POST/PRODUTO/CONSULTAR_PDV.json";
    const standin::Handler doConjunto =
        fs::exists(registros)
            ? standin::routeFileHandler(registros)
            : [](const standin::ReceivedRequest&) { return Reply::json(R"({"RET":0,"OBJ":{}})"); };
    auto recusar = std::make_shared<std::atomic<bool>>(true);
    standin.routine("PRODUTO", "CONSULTAR_PDV", [=](const standin::ReceivedRequest& r) {
        const json::Value pedido = json::parse(r.body);
        const json::Value* id = pedido.find("pro_cd_produto");
        if (id == nullptr || id->text() != std::to_string(kProduto)) return doConjunto(r);
        if (*recusar) {
            return Reply::json(R"({"RET":1,"DET":"Erro interno ao consultar o produto"})", 500);
        }
        return Reply::json(
            R"({"RET":0,"OBJ":{"pro_cd_produto":777,"pro_ds_referencia":"000777",)"
            R"("pro_ds_produto":"AGUA MINERAL 500ML","pro_ds_resumido":"AGUA MINERAL 500ML",)"
            R"("pro_fl_tipo":"P","pro_ds_unidade_medida_venda":"UN","pun_vl_preco_venda":3.5,)"
            R"("pro_ds_ncm":"22011000","pun_fl_ativo":"S",)"
            R"("pro_ds_md5":"7d1f5c0e2b4a69833d21f0c5e7a9b777"}})");
    });
    criar();

    // The running site's walk meets the 500: the record rolls back, the error log reports it
    // and ends the process, so the new site does not run in that cycle.
    EXPECT_THROW(cicloNestaThread(), service::ProcessEnded);
    ASSERT_TRUE(fim.has_value());
    EXPECT_EQ(fins, 1);
    EXPECT_EQ(standin.count("POST", "TALVERY_PDV/ERRO_PDV_INCLUIR"), 1u);
    EXPECT_NE(standin.received("POST", "TALVERY_PDV/ERRO_PDV_INCLUIR")[0].body.find(
                  "Erro interno ao consultar o produto"),
              std::string::npos);
    EXPECT_EQ(standin.count("POST", "TALVERY_PDV/TOKEN"), 1u);
    EXPECT_EQ(valor(kSiteOperando, "select count(*) from produtos where idt = 777"), "0");

    // The service manager starts the program again; its next cycle completes over both sites.
    *recusar = false;
    const std::size_t relatos = standin.count("POST", "TALVERY_PDV/ERRO_PDV_INCLUIR");
    ASSERT_EQ(ciclo(), EXIT_SUCCESS) << logText();
    EXPECT_FALSE(fim.has_value());
    EXPECT_EQ(fins, 1);
    EXPECT_EQ(standin.count("POST", "TALVERY_PDV/ERRO_PDV_INCLUIR"), relatos);
    for (const std::string_view s : {kSiteOperando, kSiteNovo}) {
        EXPECT_EQ(valor(s, "select codpro || ':' || pro_ds_md5 from produtos where idt = 777"),
                  "00777:7d1f5c0e2b4a69833d21f0c5e7a9b777")
            << s;
    }
}

}  // namespace
}  // namespace talvery::app::test
