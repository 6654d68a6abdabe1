// The rows the site still owns, through the downloads of the running program. A first cycle of
// the demo's data set (every record of the running site coming down again) shows, from the
// statements each step ran and what the stand-in replied to it, which tables the downloads write
// and which upload steps read them, every registered step counted.
// Every such table an upload reads needs rows the site owns made in it: a row created here
// without the cloud's identifier, a row holding a change not yet accepted, a change carried out
// whose confirmation has not gone up. With the uploads of those rows refused for one cycle, the
// downloads of that cycle leave each row as the site had it, every column compared; in the next
// cycle, the uploads accepted, each row goes up. A table no upload step reads is one the site
// cannot own a row of; any other table without its rows fails with its name.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/demo_data_set.hpp"
#include "app/demo_passos.hpp"
#include "service/process_end.hpp"
#include "standin/demo_data.hpp"
#include "standin/routines.hpp"
#include "sync/common/do_site.hpp"
#include "sync/common/passos_marcados.hpp"
#include "sync/common/registro_sql.hpp"

namespace talvery::app::test {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kRecusa = R"({"RET":1,"MSG":"Recusado"})";

// Rows the site owns, made on the running site after the first cycle (which sent what the data
// set held). `linha` finds the row; `rota` is the upload that sends it, and its packet carries
// `marca`; `aceite` is that route's reply when the data set's does not fit this row.
struct Fabricante {
    const char* tabela;
    const char* dono;
    const char* preparo;
    const char* linha;
    const char* rota;
    const char* marca;
    const char* aceite = nullptr;
};

const Fabricante kFabricantes[] = {
    {"administradora", "TEF brand configured at the site, not sent",
     "update administradora set bandeira_tef = 'ELOSITE', bandeira_tef_configurada = 'S'"
     " where idt = 7",
     "idt = 7", "ADMINISTRADORA/CONFIGURAR_BANDEIRA_TEF", "ELOSITE"},
    {"cliente_motorista", "driver changed at the till, not sent",
     "update cliente_motorista set nome = 'Motorista do Site', clm_ds_integracaoweb = 'N'"
     " where idt = 701",
     "idt = 701", "TALVERY_PDV/ATUALIZA_CPF_MOTORISTA", "Motorista do Site"},
    {"agregado", "vehicle registered at the till, no cloud identifier",
     "insert into agregado (agregado, codcf, clv_cd_cliente_veiculo, cartao)"
     " values ('SIT1A23', '000010', null, 'CARTAO-DO-SITE')",
     "agregado = 'SIT1A23'", "TALVERY_PDV/ATUALIZA_CPF_MOTORISTA", "SIT1A23"},
    {"biometria", "fingerprint of a driver changed at the till, not sent",
     "insert into biometria (bio_cd_biometria, bio_ds_digital, bio_cd_dedo, bio_cd_tipo,"
     " bio_cd_registro) values (9001, 'DIGITAL-DO-SITE', 2, 1, 701)",
     "bio_ds_digital = 'DIGITAL-DO-SITE'", "TALVERY_PDV/ATUALIZA_CPF_MOTORISTA", "DIGITAL-DO-SITE"},
    {"bombas", "multiplier changed at the pump's console, not sent",
     "update bombas set multiplicador = 7, bic_fl_multiplicador_atualizado = 'S' where idt = 1",
     "idt = 1", "BICO/ATUALIZAR_MULTIPLICADOR_BICO", "7"},
    {"bombas", "concentrator code changed at the site, not sent",
     "update bombas set codbom = '11', bic_cd_concentrador = 9, bic_fl_integracaoweb = 'N'"
     " where idt = 1",
     "idt = 1", "TALVERY_PDV/ALTERAR_BICO", "\"11\""},
    {"chequesd", "change cheque used by a sale not yet sent",
     "update pedido set integracaoweb = 'N' where codi = '00000101';"
     " update chequesd set docu = '00000101', dtmov = '2026-04-06', turno = '1', pdv = '001',"
     " bompar = '2026-12-31', obs = 'USADO-NO-SITE' where controle = 61",
     "controle = 61", "TALVERY_PDV/VENDA_INCLUIR_NOVO", "USADO-NO-SITE"},
    {"configpista", "key created at the till, no cloud identifier",
     "insert into configpista (codpdv, chave_configuracao, valor_configuracao, valor_padrao,"
     " descricao, tipo, grupo, pdc_cd_pdv_configuracao, integracaoweb)"
     " values ('001', 'CHAVE_DO_SITE', '7', '1', 'Chave do site', 'I', 'Geral', null, 'N')",
     "chave_configuracao = 'CHAVE_DO_SITE'", "TALVERY_PDV/INCLUIR_PDV_CONFIGURACAO",
     "CHAVE_DO_SITE"},
    {"configpista", "key changed at the till, not sent",
     "update configpista set valor_configuracao = '45', integracaoweb = 'N'"
     " where pdc_cd_pdv_configuracao = 40",
     "pdc_cd_pdv_configuracao = 40", "TALVERY_PDV/ALTERAR_PDV_CONFIGURACAO", "45"},
    {"creditoscliente", "voucher issued at the till, no cloud identifier",
     "insert into creditoscliente (idcreditoscliente, numero_vale, valor, val_fl_tipo,"
     " integracaoweb, val_cd_sequencia, val_cd_unidade_negocio, movtogerado, turnogerado,"
     " pdvgerado, funcgerado, val_cd_cliente)"
     " values (2, 5000000102, 12.34, 'P', 'N', 102, 1, '2026-04-06', '1', '001', '00001', 10)",
     "numero_vale = 5000000102", "TALVERY_PDV/INCLUIR_VALE", "5000000102",
     // The stand-in numbers each voucher by the site's number it carries.
     R"({"standin_by_member":"VAL_CD_REFERENCIA","replies":{"5000000102":)"
     R"({"RET":0,"VAL_CD_VALE":7002}},"default":{"RET":0,"VAL_CD_VALE":7001}})"},
    {"creditoscliente", "voucher changed at the till, not sent",
     "update creditoscliente set valor = 20.25, integracaoweb = 'N' where idcreditoscliente = 1",
     "numero_vale = 5000000101", "TALVERY_PDV/INCLUIR_VALE", "20.25"},
    {"funcionarios", "password changed at the till, not sent",
     "update funcionarios set senha = 'site4321', fun_ds_integracaoweb = 'N' where idt = 1",
     "idt = 1", "TALVERY_PDV/ATUALIZA_SENHA_FUNCIONARIO", "site4321"},
    {"pdv", "SAT device linked at the site, not sent",
     "update pdv set pdv_bl_alterado = true where idt = 1", "idt = 1",
     "TALVERY_PDV/ALTERAR_PDV_COM_SAT_EQUIPAMENTO", R"("PDV_CD_PDV":1)"},
    {"preco_programado", "price change scheduled at the site, no cloud identifier",
     "insert into preco_programado (codpro, preco_previsto, data_prevista, hora_prevista,"
     " tipo_previsao, situ, vintoraweb) values ('00102', 5.35, '2026-04-08', '06:00:00', 'A',"
     " 'N', 'N')",
     "preco_previsto = 5.35", "ALTERA_PRECO/INCLUIR", "5.35"},
    {"preco_programado", "the cloud's price change carried out here, confirmation not sent",
     "update preco_programado set situ = 'S', vintoraweb = 'N', preco_previsto = 6.19"
     " where idt = 900",
     "idt = 900", "TALVERY_PDV/ATUALIZA_ALTERA_PRECO", "900"},
    {"concentrador", "concentrator installed at the site, no cloud identifier",
     "insert into concentrador (con_cd_codigo_local, con_cd_concentrador, con_cd_idt, con_ds_ip,"
     " con_cd_tempo_retorno, con_fl_integracaoweb) values (3, 0, null, '10.0.0.33', 5, 'N')",
     "con_ds_ip = '10.0.0.33'", "TALVERY_PDV/INCLUIR_CONCENTRADOR", "10.0.0.33"},
    {"medidor_tanque", "tank gauge installed at the site, no cloud identifier",
     "insert into medidor_tanque (med_cd_medidor, med_ds_ip, med_ds_usuario, med_ds_senha,"
     " med_cd_idt, med_fl_integracaoweb) values (3, '10.0.0.39', 'adm', 'x', null, 'N')",
     "med_ds_ip = '10.0.0.39'", "TALVERY_PDV/INCLUIR_MEDIDOR_TANQUE", "10.0.0.39"},
    {"sat_equipamento", "SAT device installed at the site, no cloud identifier",
     "insert into sat_equipamento (sae_cd_sat_equipamento, sae_ds_sat_equipamento, sae_cd_idt,"
     " sae_fl_integracaoweb) values (2, 'SAT DO SITE', 0, 'N')",
     "sae_ds_sat_equipamento = 'SAT DO SITE'", "TALVERY_PDV/INCLUIR_SAT_EQUIPAMENTO",
     "SAT DO SITE"},
    {"fechacaixa", "till opened at the site, no cloud identifier",
     "insert into fechacaixa (cai_cd_caixa, dtmov, turno, codpdv, matricula, idt, fechado,"
     " integracaoweb, cai_ts_abertura) values (4, '2026-04-07', '1', '001', '00001', null, 'N',"
     " 'N', '2026-04-07 06:00:00');"
     " insert into sangria_caixa (dtmov, turno, codpdv, operador, dinheiro, hsmov, dataemissao,"
     " integracaoweb) values ('2026-04-07', '1', '001', '00001', 10, '07:00:00', '2026-04-07',"
     " 'N')",
     "dtmov = '2026-04-07'", "TALVERY_PDV/CAIXA_INCLUIR", R"(07\/04\/2026)",
     R"({"RET":0,"OBJ":{"CAI_CD_CAIXA":604}})"},
    {"fechabomba", "pump closing read at the site, its till's closing not sent",
     "update fechacaixa set integracaoweb = 'N' where cai_cd_caixa = 2;"
     " insert into fechabomba (dtmov, turno, codpdv, codbom, codtan, codpro, encltsa, enclts,"
     " ilha, enc_cd_caixa) values ('2026-04-05', '2', '001', '01', '01', '00101', 10077.5,"
     " 10000, 1, 2)",
     "encltsa = 10077.5", "TALVERY_PDV/CAIXA_FECHAR", "10077.5"},
};

// Tables an upload reads that hold no row the site owns, each with the reason.
const std::map<std::string, std::string>& semLinhasDoSite() {
    static const std::map<std::string, std::string> tabelas{
        {"clientes",
         "the uploads look a customer's identifier up by its code; no upload sends"
         " customers"},
        {"conta", "the safe withdrawal looks its accounts up; no upload sends accounts"},
        {"empresa",
         "the uploads read the business unit; the downloads write their own version"
         " columns of it"},
        {"sistema_dispositivo",
         "the step's own record of this machine, written by the step that"
         " sends it; no download writes it"},
        {"prazos", "the uploads look a payment term's identifier up by its code"},
        {"produtos", "the uploads look a product's identifier up by its code"},
        {"tanques", "the calibration and tank-measure uploads look a tank up by its code"},
    };
    return tabelas;
}

class DemoSiteOwned : public DemoPassosTest {
  protected:
    // The rows of `f` as text, every column but the digests the walk writes, in a fixed order.
    std::vector<std::string> linhas(const Fabricante& f) {
        db::Connection& conn = site(kSiteOperando);
        const db::Result digestos = conn.exec(
            "select coalesce(string_agg(quote_literal(column_name), ','), '') from"
            " information_schema.columns where table_schema = 'public' and table_name = $1"
            " and column_name like '%\\_md5'",
            {std::string(f.tabela)});
        const std::string menos =
            digestos.getText(0, 0).empty() ? "" : " - array[" + digestos.getText(0, 0) + "]";
        const db::Result r =
            conn.exec("select (to_jsonb(x)" + menos + ")::text from " + std::string(f.tabela) +
                      " x where " + f.linha + " order by 1");
        std::vector<std::string> v;
        for (int i = 0; i < r.rows(); ++i) v.push_back(r.getText(i, 0));
        return v;
    }
};

TEST_F(DemoSiteOwned, EveryTableADownloadWritesKeepsTheRowsTheSiteOwnsUntilTheyGoUp) {
    for (const std::string& s : sites()) {
        sync::test::registrarInstrucoes(conn_, parametros(s).dbname);
    }
    invalidarDigestos(site(kSiteOperando));
    const Ciclo primeiro = rodar();
    ASSERT_FALSE(primeiro.instrucoes.empty());
    const Derivacao d = derivar(primeiro.instrucoes, primeiro.pacotes);
    // Every registered step is counted by what it did: the steps whose upload and download run
    // together are found as both.
    std::set<std::string> ambos;
    for (const auto& [_, quem] : d.baixam) {
        for (const std::string& p : quem) {
            if (d.uploads.contains(p)) ambos.insert(p);
        }
    }
    EXPECT_FALSE(ambos.empty()) << "no step derived as both an upload and a download";
    for (const std::string& p : ambos) std::cout << "upload and download together: " << p << "\n";
    // A mark the upload engine made (it names its marks) is an upload's, and the derivation,
    // which knows nothing of its shape, finds it so.
    std::size_t confirmadas = 0;
    for (std::size_t k = 0; k < primeiro.instrucoes.size(); ++k) {
        const sync::test::Instrucao& i = primeiro.instrucoes[k];
        const auto e = sync::test::escritaDe(i.texto);
        if (i.passo.empty() || !e || e->tipo == 'I' || !i.texto.starts_with("/* envio */")) {
            continue;
        }
        ++confirmadas;
        EXPECT_EQ(d.papeis[k], Papel::Marca)
            << i.passo << " marked " << e->tabela << " as read, derived as no mark: " << i.texto;
    }
    EXPECT_GT(confirmadas, 20u) << "the cycle made few marks through the upload engine";

    std::map<std::string, std::vector<const Fabricante*>> porTabela;
    for (const Fabricante& f : kFabricantes) porTabela[f.tabela].push_back(&f);

    // Every table a download writes that an upload reads has its rows, or its reason.
    std::ostringstream tabela;
    tabela << "| Table | Written by | Read by uploads | The site's rows |\n|---|---|---|---|\n";
    auto juntar = [](const std::set<std::string>& s) {
        std::string t;
        for (const std::string& x : s) t += (t.empty() ? "" : ", ") + x;
        return t;
    };
    for (const auto& [t, quem] : d.baixam) {
        const auto lendo = d.enviamLendo.find(t);
        std::string linhasDoSite;
        if (const auto f = porTabela.find(t); f != porTabela.end()) {
            for (const Fabricante* x : f->second) {
                linhasDoSite += (linhasDoSite.empty() ? "" : "; ") + std::string(x->dono);
            }
        } else if (lendo == d.enviamLendo.end()) {
            linhasDoSite = "none: no upload step selects from it";
        } else if (const auto r = semLinhasDoSite().find(t); r != semLinhasDoSite().end()) {
            linhasDoSite = "none: " + r->second;
        } else {
            linhasDoSite = "**NO ROWS MADE**";
            ADD_FAILURE() << "table " << t << " is written by " << juntar(quem)
                          << " and read by the uploads " << juntar(lendo->second)
                          << ", and the test makes no row the site owns in it";
        }
        tabela << "| " << t << " | " << juntar(quem) << " | "
               << (lendo == d.enviamLendo.end() ? "" : juntar(lendo->second)) << " | "
               << linhasDoSite << " |\n";
    }
    std::cout << tabela.str();
    // The derivation reads what it should: the tables with rules and the downloads' own.
    for (const char* esperada : {"cliente_motorista", "agregado", "bombas", "configpista",
                                 "funcionarios", "pdv", "administradora", "chequesd"}) {
        EXPECT_TRUE(d.baixam.contains(esperada)) << esperada << " not derived from the cycle";
    }

    // The rows, made after the first cycle sent what the data set held.
    db::Connection& operando = site(kSiteOperando);
    for (const Fabricante& f : kFabricantes) operando.exec(f.preparo);
    std::map<const Fabricante*, std::vector<std::string>> antes;
    for (const Fabricante& f : kFabricantes) {
        SCOPED_TRACE(std::string(f.tabela) + ": " + f.dono);
        antes[&f] = linhas(f);
        ASSERT_FALSE(antes[&f].empty()) << f.linha;
        // A table with a rule of what the site owns holds the row by that rule.
        if (sync::RegraDoSite(f.tabela) != nullptr) {
            EXPECT_EQ(operando
                          .exec("select bool_and(" + sync::NoSite(f.tabela) + ")::text from " +
                                f.tabela + " where " + f.linha)
                          .getText(0, 0),
                      "true");
        }
    }
    // Every table whose rows the site may own by a rule has rows made in it.
    for (const std::string_view t :
         {"cliente_motorista", "agregado", "biometria", "bombas", "configpista", "funcionarios",
          "pdv", "administradora", "preco_programado", "creditoscliente", "chequesd"}) {
        EXPECT_NE(sync::RegraDoSite(t), nullptr) << t;
        EXPECT_TRUE(porTabela.contains(std::string(t))) << t;
    }

    // The uploads refused: the downloads of the cycle leave every row as it was.
    invalidarDigestos(site(kSiteOperando));
    std::set<std::string> rotas;
    for (const Fabricante& f : kFabricantes) rotas.insert(f.rota);
    for (const std::string& r : rotas)
        standin.route("POST", r, standin::Reply::json(std::string(kRecusa)));
    standin.clearReceived();
    const Ciclo recusado = rodar(false);
    for (const Fabricante& f : kFabricantes) {
        SCOPED_TRACE(std::string(f.tabela) + ": " + f.dono);
        EXPECT_EQ(linhas(f), antes[&f]);
        // The table's downloads did run and look at it.
        const auto quem = d.baixam.find(f.tabela);
        ASSERT_NE(quem, d.baixam.end()) << "no download writes " << f.tabela;
        bool lida = false;
        for (const sync::test::Instrucao& i : recusado.instrucoes) {
            lida = lida || (quem->second.contains(i.passo) &&
                            (lidas(i.texto).contains(f.tabela) ||
                             (sync::test::escritaDe(i.texto) &&
                              sync::test::escritaDe(i.texto)->tabela == f.tabela)));
        }
        EXPECT_TRUE(lida) << "no download of " << f.tabela << " ran a statement on it";
    }

    // The uploads accepted: every row goes up.
    standin.clearRoutes();
    standin::installCloudRoutines(standin);
    standin::serveDataSet(standin, pastaStandin());
    for (const Fabricante& f : kFabricantes) {
        if (f.aceite == nullptr) continue;
        const fs::path arquivo = raiz.path() / "aceites" / (std::string(f.rota) + ".json");
        service::test::writeFile(arquivo, f.aceite);
        standin.route("POST", f.rota, standin::routeFileHandler(arquivo));
    }
    standin.clearReceived();
    const Ciclo aceito = rodar();
    for (const Fabricante& f : kFabricantes) {
        SCOPED_TRACE(std::string(f.tabela) + ": " + f.dono);
        bool enviada = false;
        std::string corpos;
        for (const auto& [passo, pedido] : aceito.pacotes) {
            if (pedido.path != f.rota) continue;
            enviada = enviada || pedido.body.find(f.marca) != std::string::npos;
            corpos += pedido.body.substr(0, 2000) + "\n";
        }
        EXPECT_TRUE(enviada) << f.rota << " carried no " << f.marca << ":\n" << corpos;
    }
}

}  // namespace
}  // namespace talvery::app::test
