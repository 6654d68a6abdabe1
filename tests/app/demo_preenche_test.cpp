// The fills of an empty table and the bootstraps, record by record, through the running program
// on the demo's new site. Two first cycles show, from the statements each registered step ran,
// which steps probe a table for rows ("select EXISTS (select 1 from <t>)") and then write: the
// tables they insert into and the sequences they set. For each such write one record is refused
// by the database (a CHECK constraint against one row the fill wrote, or a sequence's maximum
// below the value it set), the table emptied so that the fill runs again: the cycle leaves that
// record out alone, with one log line and one report, and stores the rest; once the refusal is
// gone, the next cycle of the same process stores the record itself.

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "app/demo_data_set.hpp"
#include "app/demo_passos.hpp"
#include "core/text.hpp"
#include "framework/persistence/registry.hpp"
#include "service/sql_text.hpp"
#include "sync/common/cycle_fixture.hpp"
#include "sync/common/registro_sql.hpp"

namespace talvery::app::test {
namespace {

constexpr std::string_view kLinhaRecusa = "Registro recusado pelo banco do site, deixado de fora: ";
constexpr std::string_view kRelato = "TALVERY_PDV/ERRO_PDV_INCLUIR";

// What one fill writes: the step, the table it probes, and each table it inserts into or
// sequence it sets after the probe.
struct Preenchimento {
    std::string passo;
    std::string sonda;
    std::set<std::string> tabelas;
    std::map<std::string, std::string> sequencias;  // name -> the value set
    bool recebeu = false;                           // the step had a reply with records
};

class DemoPreenche : public DemoPassosTest {
  protected:
    void SetUp() override {
        DemoPassosTest::SetUp();
        // The new site alone: its tables are the empty ones.
        const db::ConnectionParams& p = parametros(kSiteNovo);
        service::test::writeConnectionList(
            service::Paths(raiz.path()),
            "POSTGRES:" + p.host + ":" + p.port + ":" + p.dbname + "\n");
    }

    db::Connection& novo() { return site(kSiteNovo); }

    // The columns that give a row's values as the cloud sent them: every column but those the
    // site numbers (an identity, a sequence or clock default, a key its class generates).
    std::vector<std::string> colunasDeValor(const std::string& tabela) {
        std::set<std::string> geradas;
        for (const persistence::EntityClass* cls :
             persistence::EntityRegistry::global().classes()) {
            if (text::lowerAscii(cls->tableName()) != tabela || !cls->generatedQry()) continue;
            for (const persistence::MappedColumn& c : cls->mappedColumns()) {
                if (cls->takesGeneratedKey(c.column)) geradas.insert(text::lowerAscii(c.column));
            }
        }
        const db::Result r = novo().exec(
            "select a.attname::text from pg_attribute a where a.attrelid = to_regclass($1)"
            " and a.attnum > 0 and not a.attisdropped and a.attidentity = ''"
            " and not exists (select 1 from pg_attrdef d where d.adrelid = a.attrelid and"
            " d.adnum = a.attnum and pg_get_expr(d.adbin, d.adrelid) ~*"
            " '(nextval|now|current_|clock_|statement_|transaction_|random|uuid)')"
            " order by a.attnum",
            {tabela});
        std::vector<std::string> colunas;
        for (int i = 0; i < r.rows(); ++i) {
            if (!geradas.contains(r.getText(i, 0))) colunas.push_back(r.getText(i, 0));
        }
        return colunas;
    }

    // Each row of `tabela` by those columns, as one text, sorted.
    std::multiset<std::string> linhas(const std::string& tabela) {
        std::string expr;
        for (const std::string& c : colunasDeValor(tabela)) {
            expr += (expr.empty() ? "" : " || '|' || ") + std::string("coalesce(") +
                    novo().escapeIdentifier(c) + "::text, '<null>')";
        }
        const db::Result r =
            novo().exec("select " + expr + " from " + novo().escapeIdentifier(tabela));
        std::multiset<std::string> v;
        for (int i = 0; i < r.rows(); ++i) v.insert(r.getText(i, 0));
        return v;
    }

    // The condition that refuses the last row of `tabela` by those columns, every other row
    // passing.
    std::string condicaoContra(const std::string& tabela) {
        std::string colunas;
        std::string valores;
        for (const std::string& c : colunasDeValor(tabela)) {
            const std::string q = novo().escapeIdentifier(c);
            colunas += (colunas.empty() ? "" : ", ") + q;
            valores += std::string(valores.empty() ? "" : " || ', ' || ") + "quote_nullable(" + q +
                       "::text) || '::' || pg_typeof(" + q + ")::text";
        }
        const std::string t = novo().escapeIdentifier(tabela);
        const db::Result r = novo().exec("select " + valores + " from " + t + " order by " +
                                         colunas + " desc limit 1");
        if (r.rows() == 0) return "";
        return "(" + colunas + ") is distinct from (" + r.getText(0, 0) + ")";
    }

    // Every row taken out, past the rows that point to them.
    void esvaziar(const std::string& tabela) {
        novo().exec("do $$ begin set local session_replication_role = replica; delete from " +
                    novo().escapeIdentifier(tabela) + "; end $$");
    }

    // A program made anew, as the service manager starts one, with the stand-in's record empty.
    void novoPrograma() {
        standin.clearReceived();
        app.reset();
        fim.reset();
        criar();
    }

    // One cycle of the program made by the last criar(); the log it added.
    std::string umCicloDeste() {
        const std::size_t antes = logText().size();
        try {
            cicloNestaThread();
        } catch (const service::ProcessEnded&) {
        }
        return logText().substr(antes);
    }

    // The fills the statements show: a probe of a table, then the inserts and sequences the same
    // step writes before its next probe.
    static std::vector<Preenchimento> preenchimentos(const std::vector<Ciclo>& ciclos) {
        std::map<std::pair<std::string, std::string>, Preenchimento> achados;
        const std::regex sonda(R"(^select exists \(select 1 from ([a-z_][a-z0-9_.]*)\)$)");
        for (const Ciclo& c : ciclos) {
            std::set<std::string> receberam;
            for (const auto& [passo, pedido] : c.pacotes) {
                if (!aceiteDe(pedido)) receberam.insert(passo);
            }
            Preenchimento* atual = nullptr;
            std::string passoAtual;
            for (const sync::test::Instrucao& i : c.instrucoes) {
                if (i.passo != passoAtual) {
                    atual = nullptr;
                    passoAtual = i.passo;
                }
                std::smatch m;
                if (std::regex_match(i.texto, m, sonda)) {
                    Preenchimento& p = achados[{i.passo, m[1].str()}];
                    p.passo = i.passo;
                    p.sonda = m[1].str();
                    p.recebeu = p.recebeu || receberam.contains(i.passo);
                    atual = &p;
                    continue;
                }
                if (atual == nullptr) continue;
                if (i.texto.find("setval(") != std::string::npos && !i.valores.empty() &&
                    i.valores[0]) {
                    std::string nome = *i.valores[0];
                    if (const auto ponto = nome.rfind('.'); ponto != std::string::npos) {
                        nome = nome.substr(ponto + 1);
                    }
                    atual->sequencias[nome] =
                        i.valores.size() > 1 && i.valores[1] ? *i.valores[1] : std::string("1");
                    continue;
                }
                const auto e = sync::test::escritaDe(i.texto);
                if (e && e->tipo == 'I') atual->tabelas.insert(e->tabela);
            }
        }
        std::vector<Preenchimento> v;
        for (auto& [_, p] : achados) v.push_back(std::move(p));
        return v;
    }

    std::size_t relatosCom(std::string_view trecho) {
        std::size_t n = 0;
        for (const auto& r : standin.received("POST", kRelato)) {
            n += r.body.find(trecho) != std::string::npos ? 1 : 0;
        }
        return n;
    }
};

TEST_F(DemoPreenche, EveryFillLeavesARefusedRecordOutAloneAndStoresItOnceTheRefusalIsGone) {
    sync::test::registrarInstrucoes(conn_, parametros(kSiteNovo).dbname);
    // The first cycle fills what the cloud sends; the second what needed the first's rows.
    std::vector<Ciclo> primeiros;
    primeiros.push_back(rodar());
    primeiros.push_back(rodar());
    const std::vector<Preenchimento> todos = preenchimentos(primeiros);
    ASSERT_FALSE(todos.empty());

    std::ostringstream quadro;
    quadro << "| Step | Probe | Writes | Refused | Reports | Rest stored | Stored after |\n"
              "|---|---|---|---|---|---|---|\n";
    std::size_t casos = 0;
    for (const Preenchimento& p : todos) {
        SCOPED_TRACE(p.passo + " " + p.sonda);
        if (p.tabelas.empty() && p.sequencias.empty()) {
            // Probed again once its table holds rows: a fill that wrote in the other cycle.
            const bool escreveu = std::any_of(todos.begin(), todos.end(), [&](const auto& o) {
                return o.passo == p.passo && o.sonda == p.sonda &&
                       !(o.tabelas.empty() && o.sequencias.empty());
            });
            if (!escreveu && valor(kSiteNovo, "select count(*) from " + p.sonda) == "0") {
                ADD_FAILURE() << "step " << p.passo << " probes " << p.sonda
                              << " and writes nothing: the data set gives its fill no record";
            }
            continue;
        }
        if (!p.recebeu) {
            for (const std::string& t : p.tabelas) {
                quadro << "| " << p.passo << " | " << p.sonda << " | " << t
                       << " | none: no record from the cloud, local rows only | | | |\n";
            }
            continue;
        }
        for (const std::string& tabela : p.tabelas) {
            SCOPED_TRACE(tabela);
            ++casos;
            const std::multiset<std::string> antes = linhas(tabela);
            ASSERT_GE(antes.size(), 2u) << "the fill of " << tabela << " by " << p.passo
                                        << " needs two records in the data set";
            const std::string condicao = condicaoContra(tabela);
            const std::string nome = "recusa_preenche_" + tabela;
            esvaziar(tabela);
            if (p.sonda != tabela) esvaziar(p.sonda);
            novo().exec("alter table " + novo().escapeIdentifier(tabela) + " add constraint " +
                        nome + " check (" + condicao + ") not valid");
            novoPrograma();
            const std::string log = umCicloDeste();
            ASSERT_FALSE(fim.has_value()) << log;
            const auto recusas = linhasCom(log, kLinhaRecusa, "\"" + nome + "\"");
            const std::multiset<std::string> depois = linhas(tabela);
            std::multiset<std::string> resto = antes;
            std::string recusada;
            for (const std::string& l : antes) {
                if (!depois.contains(l)) recusada = l;
            }
            if (!recusada.empty()) resto.erase(resto.find(recusada));
            EXPECT_EQ(recusas.size(), 1u) << log;
            EXPECT_EQ(relatosCom(nome), 1u);
            EXPECT_EQ(depois, resto) << "the rest of " << tabela << " as the fill first wrote it";
            EXPECT_EQ(depois.size() + 1, antes.size());
            const std::size_t relatos = relatosCom(nome);

            novo().exec("alter table " + novo().escapeIdentifier(tabela) + " drop constraint " +
                        nome);
            const std::string log2 = umCicloDeste();
            ASSERT_FALSE(fim.has_value()) << log2;
            EXPECT_EQ(linhas(tabela), antes)
                << "the refused record stored once the refusal is gone";
            EXPECT_EQ(linhasCom(log2, kLinhaRecusa, tabela).size(), 0u) << log2;
            app.reset();
            quadro << "| " << p.passo << " | " << p.sonda << " | " << tabela << " | "
                   << recusas.size() << " | " << relatos << " | " << depois.size() << " of "
                   << antes.size() - 1 << " | " << (linhas(tabela) == antes ? "yes" : "no")
                   << " |\n";
        }
        for (const auto& [sequencia, valorDefinido] : p.sequencias) {
            SCOPED_TRACE(sequencia);
            ++casos;
            const long long v = std::stoll(valorDefinido);
            ASSERT_GT(v, 1) << "the sequence " << sequencia << " needs a value above 1";
            const std::string s = novo().escapeIdentifier(sequencia);
            const std::string maximo =
                valor(kSiteNovo, "select max_value from pg_sequences where sequencename = '" +
                                     sequencia + "'");
            esvaziar(p.sonda);
            novo().exec("select setval('" + sequencia + "', 1, false)");
            novo().exec("alter sequence " + s + " maxvalue " + std::to_string(v - 1));
            novoPrograma();
            const std::string log = umCicloDeste();
            ASSERT_FALSE(fim.has_value()) << log;
            const auto recusas = linhasCom(log, kLinhaRecusa, sequencia);
            EXPECT_EQ(recusas.size(), 1u) << log;
            const std::size_t relatos = relatosCom(sequencia);
            EXPECT_EQ(relatos, 1u);
            EXPECT_EQ(valor(kSiteNovo, "select last_value || ':' || is_called from " + s),
                      "1:false");

            novo().exec("alter sequence " + s + " maxvalue " + maximo);
            const std::string log2 = umCicloDeste();
            ASSERT_FALSE(fim.has_value()) << log2;
            const std::string depois =
                valor(kSiteNovo, "select last_value || ':' || is_called from " + s);
            EXPECT_EQ(depois, valorDefinido + ":true");
            app.reset();
            quadro << "| " << p.passo << " | " << p.sonda << " | " << sequencia << " | "
                   << recusas.size() << " | " << relatos << " | | "
                   << (depois == valorDefinido + ":true" ? "yes" : "no") << " |\n";
        }
    }
    std::cout << quadro.str();
    EXPECT_GT(casos, 8u);
}

}  // namespace
}  // namespace talvery::app::test
