// What the named-rows sweep follows through the running program: the integer cells of the rows
// a site holds, the cells a cycle gives a value (the cloud identifiers its uploads bring back),
// each such value renumbered to one that nothing else carries, the step that wrote it, and the
// packets each site's steps sent, with the members that carry one of those values.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "app/aplicacao.hpp"
#include "json/json.hpp"
#include "platform/database/connection.hpp"
#include "service/steps/steps.hpp"
#include "standin/cloud_standin.hpp"

namespace talvery::app::test {

// One integer cell of a row: its table, the row's primary key (its columns' texts joined by
// "|") and the column.
struct Celula {
    std::string tabela;
    std::string chave;
    std::string coluna;
    auto operator<=>(const Celula&) const = default;
    std::string nome() const { return tabela + "." + coluna + "[" + chave + "]"; }
    std::string colunaInteira() const { return tabela + "." + coluna; }
};

// The int4 and int8 cells of a site's tables that have a key (the primary key, else a unique
// index), outside that key, each with its value as text ("" for null), and each table's key as
// the expression that joins its columns.
struct Celulas {
    std::map<Celula, std::string> valores;
    std::map<std::string, std::string> chaves;
};

inline Celulas celulasInteiras(db::Connection& conn) {
    Celulas out;
    const db::Result tabelas = conn.exec(
        "select c.relname, i.colunas,"
        " (select array_to_string(array_agg(a.attname order by a.attnum), ',')"
        "  from pg_attribute a where a.attrelid = c.oid and a.attnum > 0"
        "  and not a.attisdropped and a.atttypid in ('int4'::regtype, 'int8'::regtype)"
        "  and not a.attnum = any(i.indkey))"
        " from pg_class c join pg_namespace n on n.oid = c.relnamespace and n.nspname = 'public'"
        " cross join lateral (select x.indkey::int2[] as indkey,"
        "  (select string_agg(quote_ident(a.attname), ', ' order by k.ord)"
        "   from unnest(x.indkey) with ordinality k(attnum, ord)"
        "   join pg_attribute a on a.attrelid = c.oid and a.attnum = k.attnum) as colunas"
        "  from pg_index x where x.indrelid = c.oid and x.indexprs is null"
        "  and x.indpred is null and (x.indisprimary or x.indisunique)"
        "  order by x.indisprimary desc, x.indexrelid limit 1) i"
        " where c.relkind = 'r'");
    for (int t = 0; t < tabelas.rows(); ++t) {
        if (tabelas.isNull(t, 2) || tabelas.getText(t, 2).empty()) continue;
        const std::string tabela = tabelas.getText(t, 0);
        const std::string chave = "concat_ws('|', " + tabelas.getText(t, 1) + ")";
        out.chaves[tabela] = chave;
        std::vector<std::string> colunas;
        const std::string lista = tabelas.getText(t, 2);
        for (std::size_t de = 0; de <= lista.size();) {
            const std::size_t ate = std::min(lista.find(',', de), lista.size());
            colunas.push_back(lista.substr(de, ate - de));
            de = ate + 1;
        }
        std::string sql = "select " + chave;
        for (const std::string& c : colunas) sql += ", " + conn.escapeIdentifier(c) + "::text";
        const db::Result linhas = conn.exec(sql + " from public." + conn.escapeIdentifier(tabela));
        for (int r = 0; r < linhas.rows(); ++r) {
            for (std::size_t c = 0; c < colunas.size(); ++c) {
                const int col = static_cast<int>(c) + 1;
                out.valores[{tabela, linhas.getText(r, 0), colunas[c]}] =
                    linhas.isNull(r, col) ? std::string() : linhas.getText(r, col);
            }
        }
    }
    return out;
}

// Whether a value's text names nothing.
inline bool vazio(const std::string& valor) {
    return valor.empty() || valor == "0" || valor == "null";
}

// The cells that were empty in `antes` and hold a value in `depois`: what the cycle gave the
// rows the site already held.
inline std::set<Celula> preenchidas(const Celulas& antes, const Celulas& depois) {
    std::set<Celula> novas;
    for (const auto& [c, valor] : antes.valores) {
        const auto d = depois.valores.find(c);
        if (vazio(valor) && d != depois.valores.end() && !vazio(d->second)) novas.insert(c);
    }
    return novas;
}

// The number each followed cell is renumbered to: far from any value the data set holds, one
// per cell, the same in every run.
inline std::map<Celula, std::int64_t> numerosDistintos(const std::set<Celula>& celulas) {
    constexpr std::int64_t kPrimeiro = 97'000'001;
    std::map<Celula, std::int64_t> numeros;
    std::int64_t n = kPrimeiro;
    for (const Celula& c : celulas) numeros[c] = n++;
    return numeros;
}

// Sets the cell to `numero` while it holds another value that names something; true when it did.
inline bool renumerar(db::Connection& conn, const std::map<std::string, std::string>& chaves,
                      const Celula& c, std::int64_t numero) {
    const std::string coluna = conn.escapeIdentifier(c.coluna);
    const db::Result r =
        conn.exec("update public." + conn.escapeIdentifier(c.tabela) + " set " + coluna +
                      " = $1::int8 where " + chaves.at(c.tabela) + " = $2 and coalesce(" +
                      coluna + ", 0) not in (0, $1::int8)",
                  {std::to_string(numero), c.chave});
    return r.rowsAffected() > 0;
}

// One program's steps followed on one site: every request the stand-in received while one of
// its steps ran on that site, in order; after each step that ran there (the walk's per-record
// downloads within the walk), the followed cells that took a value are renumbered and the
// step is noted as their writer; and one step may be held back there, as if the site's row
// had been recorded only after it ran.
class Seguidor {
  public:
    Seguidor(Aplicacao& app, const standin::CloudStandin& standin, std::string banco,
             const std::map<std::string, std::string>& chaves,
             const std::map<Celula, std::int64_t>& numeros, std::string retido)
        : app_(app),
          standin_(standin),
          banco_(std::move(banco)),
          chaves_(chaves),
          numeros_(numeros),
          retido_(std::move(retido)),
          vistos_(standin.received().size()) {
        forEachStep(app.colaboradores().passos, [this](std::string_view nome, auto& entrada) {
            constexpr bool baixa = std::is_same_v<std::decay_t<decltype(entrada)>, sync::DownloadStep>;
            if constexpr (!baixa) envolver(entrada, std::string(nome));
        });
    }

    // The requests of the followed site so far.
    std::vector<standin::ReceivedRequest> pacotes() {
        corte();
        return pacotes_;
    }
    // The step each followed cell took its value after.
    const std::map<Celula, std::string>& escritores() const { return escritores_; }
    // Whether the held-back step was asked to run on the site.
    bool reteve() const { return reteve_; }

  private:
    template <class R, class... A>
    void envolver(std::function<R(A...)>& entrada, std::string nome) {
        if (!entrada) return;
        entrada = [this, original = entrada, nome = std::move(nome)](A... a) -> R {
            corte();
            noSite_ = app_.dmp().ConectParams.dbname == banco_;
            if (noSite_ && nome == retido_) {
                reteve_ = true;
                if constexpr (!std::is_void_v<R>) return R{};
                else return;
            }
            struct Saida {
                Seguidor& s;
                const std::string& nome;
                ~Saida() { s.sair(nome); }
            } saida{*this, nome};
            return original(std::forward<A>(a)...);
        };
    }

    void sair(const std::string& nome) {
        corte();
        noSite_ = app_.dmp().ConectParams.dbname == banco_;
        if (!noSite_) return;
        try {
            for (const auto& [c, numero] : numeros_) {
                if (renumerar(app_.dmp().Conect, chaves_, c, numero)) {
                    escritores_.try_emplace(c, nome);
                }
            }
        } catch (...) {
            // A connection in a failed transaction renumbers after the next step.
        }
    }

    // The requests received since the last cut went to the site of the step that was running.
    void corte() {
        const std::vector<standin::ReceivedRequest> todos = standin_.received();
        for (std::size_t i = vistos_; i < todos.size(); ++i) {
            if (noSite_) pacotes_.push_back(todos[i]);
        }
        vistos_ = todos.size();
    }

    Aplicacao& app_;
    const standin::CloudStandin& standin_;
    std::string banco_;
    const std::map<std::string, std::string>& chaves_;
    const std::map<Celula, std::int64_t>& numeros_;
    std::string retido_;
    std::size_t vistos_ = 0;
    bool noSite_ = false;
    bool reteve_ = false;
    std::vector<standin::ReceivedRequest> pacotes_;
    std::map<Celula, std::string> escritores_;
};

// The values a packet holds at a member's path ("VEN_CD_ECF", "[].VEN_CD_ECF",
// "CARTOES[].CAR_CD_CAIXA"), one per object that stands where the member belongs; "" where
// that object lacks it or holds null. Numbers as their literal, texts as they are.
inline void valoresNoCaminho(const json::Value& v, std::string_view caminho,
                             std::vector<std::string>& out) {
    if (caminho.empty()) {
        out.push_back(v.isNull() ? std::string() : v.text());
        return;
    }
    if (caminho.starts_with("[]")) {
        if (!v.isArray()) return;
        std::string_view resto = caminho.substr(2);
        if (resto.starts_with(".")) resto.remove_prefix(1);
        for (const json::Value& item : v.items()) valoresNoCaminho(item, resto, out);
        return;
    }
    if (!v.isObject()) return;
    const std::size_t fim = caminho.find_first_of(".[");
    const std::string nome(caminho.substr(0, fim));
    std::string_view resto = fim == std::string_view::npos ? "" : caminho.substr(fim);
    if (resto.starts_with(".")) resto.remove_prefix(1);
    const json::Value* m = v.find(nome);
    if (m == nullptr) {
        if (resto.empty()) out.emplace_back();
        return;
    }
    valoresNoCaminho(*m, resto, out);
}

// Every scalar member of a packet with its path, and each number it carries (a text of
// comma-joined numbers carries each of them).
inline void membrosEscalares(const json::Value& v, const std::string& caminho,
                             std::vector<std::pair<std::string, std::string>>& out) {
    if (v.isArray()) {
        for (const json::Value& item : v.items()) membrosEscalares(item, caminho + "[]", out);
        return;
    }
    if (v.isObject()) {
        for (const json::Member& m : v.members()) {
            membrosEscalares(m.value, caminho + (caminho.empty() ? "" : ".") + m.name, out);
        }
        return;
    }
    if (v.isNull()) return;
    const std::string texto = v.text();
    for (std::size_t de = 0; de <= texto.size();) {
        const std::size_t ate = std::min(texto.find(',', de), texto.size());
        out.emplace_back(caminho, texto.substr(de, ate - de));
        de = ate + 1;
    }
}

// A packet's body as JSON; nothing for a body that is none.
inline std::optional<json::Value> corpoJson(const standin::ReceivedRequest& r) {
    try {
        return json::parse(r.body);
    } catch (...) {
        return std::nullopt;
    }
}

}  // namespace talvery::app::test
