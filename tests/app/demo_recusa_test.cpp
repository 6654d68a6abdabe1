// A record the site database refuses, in every table a download writes. A first cycle of the
// demo's data set (every record of the running site coming down again) shows, from the statements
// each step ran, which tables the downloads write. For each such table a cycle runs with a CHECK
// constraint that refuses one of its rows (one the last cycle wrote, named by its key or, where
// the site numbers the key, by its values), that row taken out first so that its download writes
// it again; a bootstrap that fills only an empty table gets its table emptied, filled once, and
// one of the rows it wrote refused. The record that carries the row is left out with one log
// line naming the constraint and one error report, and the cycle ends normally. A table whose
// case refused nothing, or ended the process, fails by name; the few no cloud record reaches
// are listed with their reason.

#include <gtest/gtest.h>

#include <cstddef>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/demo_data_set.hpp"
#include "app/demo_passos.hpp"
#include "sync/common/cycle_fixture.hpp"

namespace talvery::app::test {
namespace {

constexpr std::string_view kLinhaRecusa = "Registro recusado pelo banco do site, deixado de fora: ";
constexpr std::string_view kRelato = "TALVERY_PDV/ERRO_PDV_INCLUIR";

// Tables the cycle writes that no cloud record's frame reaches, each with its reason.
const std::map<std::string, std::string, std::less<>>& foraDoCaso() {
    static const std::map<std::string, std::string, std::less<>> tabelas = {
        {"empresa",
         "the service's own statements write the company row (the status, the start "
         "of the cycle): a refusal there ends the process, as it must"},
        {"fechabomba",
         "filled from local data alone by the service's own statement when empty; "
         "no cloud record reaches it"},
        {"alteracao_preco_cartao",
         "the card-price download only deletes from it (the changes of "
         "the cards it replaces); nothing writes a row"},
        {"produto_integracao",
         "the fleet-card codes only update a row the site holds whose code "
         "differs, and never insert one: no cycle of an unchanged cloud "
         "writes it again"},
        {"serie_nota",
         "filled only while the site holds no NFC-e at all (nfce), which the "
         "running site of the demo does"},
        {"sistema_dispositivo",
         "this machine's own record, written by the step that sends it "
         "from local data, at most once per interval; no cloud record "
         "reaches it"},
    };
    return tabelas;
}

class DemoRecusa : public DemoPassosTest {
  protected:
    // A cycle, the site's transaction counter noted first: the rows it writes carry a newer one.
    Ciclo rodarMarcado(bool inteiro) {
        marco_ = std::stoll(site(kSiteOperando).exec("select txid_current()").getText(0, 0));
        return rodar(inteiro);
    }

    // The columns that name one row of `tabela` as the cloud sends it, with their types: its
    // primary key, else its first unique index, whose columns take no value the site numbers
    // (a sequence, an identity: a row written again gets a new one); else, or with
    // `porValores`, every column of a plain type the site does not number, digests and the
    // primary key aside (a bootstrap may number its rows from the site's own generator).
    db::Result colunasDaLinha(const std::string& tabela, bool porValores) {
        db::Connection& conn = site(kSiteOperando);
        const std::string numeradaPeloSite =
            "(a.attidentity <> '' or exists (select 1 from pg_attrdef d where d.adrelid ="
            " a.attrelid and d.adnum = a.attnum and pg_get_expr(d.adbin, d.adrelid) like"
            " 'nextval(%'))";
        if (!porValores) {
            db::Result r = conn.exec(
                "select a.attname::text, format_type(a.atttypid, a.atttypmod) from pg_index i"
                " join pg_attribute a on a.attrelid = i.indrelid and a.attnum = any(i.indkey)"
                " where i.indexrelid = (select x.indexrelid from pg_index x where x.indrelid ="
                " to_regclass($1) and x.indisunique and x.indexprs is null and x.indpred is null"
                " and not exists (select 1 from pg_attribute a where a.attrelid = x.indrelid and"
                " a.attnum = any(x.indkey) and " +
                    numeradaPeloSite +
                    ") order by x.indisprimary desc, x.indexrelid limit 1)"
                    " order by array_position(i.indkey::int2[], a.attnum)",
                {tabela});
            if (r.rows() > 0) return r;
        }
        return conn.exec(
            "select a.attname::text, format_type(a.atttypid, a.atttypmod) from pg_attribute a"
            " where a.attrelid = to_regclass($1) and a.attnum > 0 and not a.attisdropped"
            " and a.attname not like '%\\_md5' and not " +
                numeradaPeloSite +
                " and a.atttypid in ('int2'::regtype, 'int4'::regtype, 'int8'::regtype,"
                " 'numeric'::regtype, 'text'::regtype, 'varchar'::regtype, 'bpchar'::regtype)"
                " and not (" +
                std::string(porValores ? "true" : "false") +
                " and exists (select 1 from pg_index k where k.indrelid = a.attrelid and"
                " k.indisprimary and a.attnum = any(k.indkey)))"
                " order by a.attnum",
            {tabela});
    }

    // The condition "(<columns>) is distinct from (<values of one row>)" over the columns that
    // name a row of `tabela`, for the last by them of the rows the last cycle wrote (else of
    // all its rows); empty when it has no row.
    std::string condicaoDeUmaLinha(const std::string& tabela, bool porValores) {
        db::Connection& conn = site(kSiteOperando);
        const db::Result chave = colunasDaLinha(tabela, porValores);
        std::string colunas;
        std::string valores;
        for (int i = 0; i < chave.rows(); ++i) {
            const std::string c = conn.escapeIdentifier(chave.getText(i, 0));
            colunas += (i == 0 ? "" : ", ") + c;
            valores += std::string(i == 0 ? "" : " || ', ' || ") + "quote_nullable(" + c +
                       "::text) || '::" + chave.getText(i, 1) + "'";
        }
        if (colunas.empty()) return "";
        // A row the last cycle wrote, when there is one: the next cycle writes it again.
        const db::Result linha =
            conn.exec("select " + valores + " from " + conn.escapeIdentifier(tabela) +
                      " order by xmin::text::bigint >= " + std::to_string(marco_) + " desc, " +
                      colunas + " desc limit 1");
        if (linha.rows() == 0) return "";
        return "(" + colunas + ") is distinct from (" + linha.getText(0, 0) + ")";
    }

    // Every row of the table `t` (quoted) taken out, past the rows that point to them (a
    // bootstrap's table is referenced by the site's own records).
    void esvazia(const std::string& t) {
        site(kSiteOperando)
            .exec("do $$ begin set local session_replication_role = replica; delete from " + t +
                  "; end $$");
    }

    long long marco_ = 0;
};

TEST_F(DemoRecusa, ARowRefusedInEveryTableADownloadWritesLeavesItsRecordOutAndTheCycleGoesOn) {
    for (const std::string& s : sites()) {
        sync::test::registrarInstrucoes(conn_, parametros(s).dbname);
    }
    db::Connection& operando = site(kSiteOperando);
    invalidarDigestos(operando);
    const Ciclo primeiro = rodarMarcado(true);
    ASSERT_FALSE(primeiro.instrucoes.empty());
    Derivacao d = derivar(primeiro.instrucoes, primeiro.pacotes);
    ASSERT_GT(d.baixam.size(), 20u);

    // The company's columns the downloads wrote: the local versions of the versioned lists.
    std::set<std::string> colunasVersao;
    for (const sync::test::Instrucao& i : primeiro.instrucoes) {
        const auto e = sync::test::escritaDe(i.texto);
        if (!e || e->tabela != "empresa" || e->tipo != 'U' ||
            !d.baixam["empresa"].contains(i.passo)) {
            continue;
        }
        for (const std::string& c : e->colunas) colunasVersao.insert(c);
    }
    std::string versoes;
    for (const std::string& c : colunasVersao) {
        versoes += (versoes.empty() ? "" : ", ") + operando.escapeIdentifier(c) + " = null";
    }

    std::ostringstream quadro;
    quadro << "| Table | Written by | Refused | Reports |\n|---|---|---|---|\n";
    for (const auto& [tabela, quem] : d.baixam) {
        SCOPED_TRACE(tabela);
        std::string passos;
        for (const std::string& p : quem) passos += (passos.empty() ? "" : ", ") + p;
        if (const auto fora = foraDoCaso().find(tabela); fora != foraDoCaso().end()) {
            quadro << "| " << tabela << " | " << passos << " | none: " << fora->second << " | |\n";
            continue;
        }
        std::string condicao = condicaoDeUmaLinha(tabela, false);
        if (condicao.empty()) {
            ADD_FAILURE() << "table " << tabela << " (written by " << passos
                          << ") has no row to refuse";
            continue;
        }
        const std::string nome = "recusa_teste_" + tabela;
        const std::string t = operando.escapeIdentifier(tabela);
        // One cycle with the row refused. The row is taken out first (where nothing points to
        // it, and not the table's only row), so that its download writes it again; `esvaziar`
        // takes every row out, for a bootstrap that fills only an empty table. The local
        // versions the downloads wrote go, so that each versioned list is replaced again.
        const auto caso = [&](bool esvaziar) {
            if (esvaziar) {
                esvazia(t);
            } else {
                operando.exec("do $$ begin if (select count(*) from " + t +
                              ") > 1 then delete from " + t + " where not (" + condicao +
                              "); end if; exception when others then null; end $$");
            }
            if (!versoes.empty()) operando.exec("update empresa set " + versoes);
            // Before the constraint, which every later update of the row meets.
            invalidarDigestos(operando);
            operando.exec("alter table " + t + " add constraint " + nome + " check (" + condicao +
                          ") not valid");
            standin.clearReceived();
            rodarMarcado(false);
            operando.exec("alter table " + t + " drop constraint " + nome);
            // The constraint's name is the case's own: the whole log can be searched.
            return linhasCom(logText(), kLinhaRecusa, "\"" + nome + "\"");
        };
        auto recusas = caso(false);
        if (recusas.empty() && !fim) {
            // A bootstrap: the table emptied, one cycle fills it from the cloud's list, and one of
            // the rows it wrote, named by its values, is refused when the table is emptied
            // again.
            esvazia(t);
            rodarMarcado(false);
            const std::string porChave = condicaoDeUmaLinha(tabela, true);
            if (!porChave.empty()) condicao = porChave;
            recusas = caso(true);
        }
        std::size_t relatos = 0;
        for (const auto& r : standin.received("POST", kRelato)) {
            relatos += r.body.find(nome) != std::string::npos ? 1 : 0;
        }
        quadro << "| " << tabela << " | " << passos << " | " << recusas.size() << " | " << relatos
               << " |\n";
        if (fim) {
            const auto erros = linhasCom(logText(), " Erro: ", "\"" + nome + "\"");
            ADD_FAILURE() << "table " << tabela << " (written by " << passos
                          << "): the cycle ended the process: "
                          << (erros.empty() ? std::string("?") : erros.back());
            continue;
        }
        EXPECT_FALSE(recusas.empty()) << "table " << tabela << " (written by " << passos
                                      << "): no record refused by " << condicao;
        // Each record left out is reported once, however many of its frames met the row.
        std::set<std::string> registros;
        for (const std::string& l : recusas) registros.insert(l.substr(l.rfind(". Tabela: ")));
        EXPECT_EQ(relatos, registros.size()) << tabela;
        EXPECT_EQ(standin.count("POST", kRelato), relatos) << tabela;
    }
    std::cout << quadro.str();
}

}  // namespace
}  // namespace talvery::app::test
