// The run's summary: photos of the sites' tables, the stand-in's record split into the sites'
// runs, and the text the demo prints.
#include "demo/resumo.hpp"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <numeric>
#include <sstream>
#include <stdexcept>
#include <string_view>

#include "json/json.hpp"

namespace talvery::demo {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kLogin = "TALVERY_PDV/TOKEN";
constexpr std::string_view kRelatoErro = "TALVERY_PDV/ERRO_PDV_INCLUIR";

// The sent flags of the site's tables, by their names.
constexpr const char* kPadraoFlag =
    "(integracaoweb|vintoraweb|_fl_enviado|_fl_integracao|^enviado$)";

// The tables of the public schema with their key (the primary key, else the first unique
// index on plain columns) and their sent flags.
constexpr const char* kSqlTabelas =
    "select c.relname,"
    " (select string_agg(quote_ident(a.attname), ',' order by k.ord)"
    "  from (select * from pg_index x where x.indrelid = c.oid and x.indexprs is null"
    "   and x.indpred is null and (x.indisprimary or x.indisunique)"
    "   order by x.indisprimary desc, x.indexrelid limit 1) i"
    "  cross join unnest(i.indkey) with ordinality k(attnum, ord)"
    "  join pg_attribute a on a.attrelid = i.indrelid and a.attnum = k.attnum),"
    " (select string_agg(a.attname, ',' order by a.attnum) from pg_attribute a"
    "  where a.attrelid = c.oid and a.attnum > 0 and not a.attisdropped"
    "  and a.attname ~ $1)"
    " from pg_class c join pg_namespace n on n.oid = c.relnamespace"
    " where n.nspname = 'public' and c.relkind = 'r' order by c.relname";

std::vector<std::string> separar(const std::string& texto) {
    std::vector<std::string> partes;
    std::stringstream in(texto);
    for (std::string p; std::getline(in, p, ',');) {
        if (!p.empty()) partes.push_back(p);
    }
    return partes;
}

std::string lerArquivo(const fs::path& arquivo) {
    std::ifstream in(arquivo, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + arquivo.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A request that carries the site's own records to the cloud, rather than asking for the
// cloud's or logging in.
bool envio(const Chamada& c) {
    if (c.metodo != "POST" || c.caminho == kRelatoErro) return false;
    if (c.caminho.find("RESET_REGISTROS") != std::string::npos) return false;
    static constexpr std::array<std::string_view, 10> kVerbos = {
        "INCLUIR",       "ALTERAR",  "EXCLUIR",  "ATUALIZ",   "FECHAR",
        "TRANSFERENCIA", "REGISTRO", "PRE_PAGO", "AVALIACAO", "CONFIRMA"};
    return std::any_of(kVerbos.begin(), kVerbos.end(),
                       [&](std::string_view v) { return c.caminho.find(v) != std::string::npos; });
}

// The records a packet carries: an array's items, a packet object's "OBJ" list, else one.
std::size_t registrosDoCorpo(const std::string& corpo) {
    try {
        const json::Value v = json::parse(corpo);
        if (v.isArray()) return v.size();
        if (const json::Value* obj = v.find("OBJ"); obj != nullptr && obj->isArray()) {
            return obj->size();
        }
        return 1;
    } catch (const std::exception&) {
        return 1;
    }
}

template <class Mapa>
std::size_t soma(const Mapa& m) {
    std::size_t n = 0;
    for (const auto& [_, v] : m) n += v;
    return n;
}

// The log's text of each database's run, in order, and the site it belongs to: a run opens
// with the connect line of its database.
std::vector<std::pair<std::string, std::string>> logPorRun(const std::vector<SiteRun>& sites,
                                                           const std::string& log) {
    std::vector<std::pair<std::string, std::string>> runs;
    std::stringstream in(log);
    for (std::string linha; std::getline(in, linha);) {
        if (!linha.empty() && linha.back() == '\r') linha.pop_back();
        for (const SiteRun& s : sites) {
            const std::string& l = s.linhaConexao;
            if (linha.size() >= l.size() &&
                linha.compare(linha.size() - l.size(), l.size(), l) == 0) {
                runs.emplace_back(s.nome, std::string());
                break;
            }
        }
        if (!runs.empty()) runs.back().second += linha + "\n";
    }
    return runs;
}

}  // namespace

Foto fotografar(db::Connection& conn) {
    Foto foto;
    const db::Result tabelas = conn.exec(kSqlTabelas, {db::Param(std::string(kPadraoFlag))});
    for (int t = 0; t < tabelas.rows(); ++t) {
        const std::string nome = tabelas.getText(t, 0);
        const std::string chave = tabelas.isNull(t, 1) ? "" : tabelas.getText(t, 1);
        const std::vector<std::string> flags =
            separar(tabelas.isNull(t, 2) ? "" : tabelas.getText(t, 2));
        std::string fora = "array['idt'";
        for (const std::string& f : flags) fora += ",'" + f + "'";
        fora += "]::text[]";
        const std::string digest = "md5((to_jsonb(t) - " + fora + ")::text)";
        std::string sql = "select ";
        if (chave.empty()) {
            // Equal rows of a table without a key stay apart by their occurrence.
            sql += digest + " || '#' || row_number() over (partition by " + digest + ")";
        } else {
            sql += "concat_ws('|', " + chave + ")";
        }
        sql += ", " + digest;
        for (const std::string& f : flags) sql += ", " + conn.escapeIdentifier(f) + "::text";
        sql += " from public." + conn.escapeIdentifier(nome) + " t";
        const db::Result linhas = conn.exec(sql);
        TabelaFoto& tabela = foto.tabelas[nome];
        tabela.chave = !chave.empty();
        for (int r = 0; r < linhas.rows(); ++r) {
            const std::string k = linhas.getText(r, 0);
            tabela.linhas[k] = linhas.getText(r, 1);
            for (std::size_t f = 0; f < flags.size(); ++f) {
                const int col = static_cast<int>(f) + 2;
                tabela.flags[flags[f]][k] = linhas.isNull(r, col) ? "" : linhas.getText(r, col);
            }
        }
    }
    return foto;
}

void gravarFoto(const Foto& foto, const fs::path& arquivo) {
    json::Value raiz = json::Value::object();
    json::Value tabelas = json::Value::object();
    for (const auto& [nome, t] : foto.tabelas) {
        json::Value tabela = json::Value::object();
        json::Value linhas = json::Value::object();
        for (const auto& [k, d] : t.linhas) linhas.add(k, json::Value::string(d));
        tabela.add("chave", json::Value::boolean(t.chave));
        tabela.add("linhas", std::move(linhas));
        json::Value flags = json::Value::object();
        for (const auto& [coluna, valores] : t.flags) {
            json::Value v = json::Value::object();
            for (const auto& [k, s] : valores) v.add(k, json::Value::string(s));
            flags.add(coluna, std::move(v));
        }
        tabela.add("flags", std::move(flags));
        tabelas.add(nome, std::move(tabela));
    }
    raiz.add("tabelas", std::move(tabelas));
    std::ofstream out(arquivo, std::ios::binary | std::ios::trunc);
    out << json::write(raiz);
    if (!out.flush()) throw std::runtime_error("cannot write " + arquivo.string());
}

Foto lerFoto(const fs::path& arquivo) {
    const json::Value raiz = json::parse(lerArquivo(arquivo));
    Foto foto;
    if (const json::Value* tabelas = raiz.find("tabelas")) {
        for (const auto& [nome, t] : tabelas->members()) {
            TabelaFoto& tabela = foto.tabelas[nome];
            const json::Value* chave = t.find("chave");
            tabela.chave = chave != nullptr && chave->asBool();
            for (const auto& [k, d] : t.find("linhas")->members()) tabela.linhas[k] = d.text();
            for (const auto& [coluna, valores] : t.find("flags")->members()) {
                for (const auto& [k, s] : valores.members()) tabela.flags[coluna][k] = s.text();
            }
        }
    }
    return foto;
}

std::vector<Chamada> lerRegistro(const fs::path& arquivo) {
    std::vector<Chamada> chamadas;
    std::ifstream in(arquivo, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + arquivo.string());
    for (std::string linha; std::getline(in, linha);) {
        if (linha.empty()) continue;
        const json::Value v = json::parse(linha);
        const auto texto = [&](std::string_view m) {
            const json::Value* x = v.find(m);
            return x ? x->text() : std::string();
        };
        chamadas.push_back({texto("method"), texto("path"), texto("body")});
    }
    return chamadas;
}

std::size_t CicloSite::totalEnviadas() const { return soma(enviadas); }
std::size_t CicloSite::totalAceitas() const { return soma(aceitas); }
std::size_t CicloSite::totalRetidas() const { return soma(retidas); }

Mudancas CicloSite::totalBaixadas() const {
    Mudancas t;
    for (const auto& [_, m] : baixadas) {
        t.inseridas += m.inseridas;
        t.alteradas += m.alteradas;
        t.excluidas += m.excluidas;
    }
    return t;
}

void compararFotos(const Foto& antes, const Foto& depois, CicloSite& ciclo) {
    static const TabelaFoto kVazia;
    for (const auto& [nome, d] : depois.tabelas) {
        const auto it = antes.tabelas.find(nome);
        const TabelaFoto& a = it == antes.tabelas.end() ? kVazia : it->second;
        // Rows whose flag moved belong to an upload, not to a download.
        std::map<std::string, bool> enviadas;
        for (const auto& [coluna, valores] : d.flags) {
            const auto ca = a.flags.find(coluna);
            for (const auto& [k, valor] : valores) {
                const std::string anterior = ca == a.flags.end() || !ca->second.contains(k)
                                                 ? std::string("-")
                                                 : ca->second.at(k);
                if (anterior == "-") continue;
                if (valor == "S" && anterior != "S") {
                    ++ciclo.aceitas[nome + "." + coluna];
                    enviadas[k] = true;
                } else if (valor == "N" && anterior == "N") {
                    ++ciclo.retidas[nome + "." + coluna];
                }
            }
        }
        Mudancas m;
        for (const auto& [k, digest] : d.linhas) {
            const auto ant = a.linhas.find(k);
            if (ant == a.linhas.end()) {
                ++m.inseridas;
            } else if (ant->second != digest && !enviadas.contains(k)) {
                ++m.alteradas;
            }
        }
        for (const auto& [k, _] : a.linhas) {
            if (!d.linhas.contains(k)) ++m.excluidas;
        }
        // In a table without a key a changed row reads as one gone and one new.
        if (!d.chave) {
            const std::size_t pares = std::min(m.inseridas, m.excluidas);
            m.alteradas += pares;
            m.inseridas -= pares;
            m.excluidas -= pares;
        }
        if (m.inseridas + m.alteradas + m.excluidas > 0) ciclo.baixadas[nome] = m;
    }
    for (const auto& [nome, a] : antes.tabelas) {
        if (depois.tabelas.contains(nome) || a.linhas.empty()) continue;
        ciclo.baixadas[nome].excluidas += a.linhas.size();
    }
}

std::vector<std::vector<Chamada>> runsDoRegistro(const std::vector<Chamada>& registro) {
    std::vector<std::vector<Chamada>> runs;
    for (const Chamada& c : registro) {
        if (c.metodo == "POST" && c.caminho == kLogin) runs.emplace_back();
        if (!runs.empty()) runs.back().push_back(c);
    }
    return runs;
}

void contarChamadas(const std::vector<Chamada>& run, CicloSite& ciclo) {
    ciclo.chamadas += run.size();
    for (const Chamada& c : run) {
        if (c.caminho == kRelatoErro) {
            std::string texto = c.corpo;
            try {
                const json::Value v = json::parse(c.corpo);
                if (const json::Value* e = v.find("ERP_DS_EXCEPTION")) texto = e->text();
            } catch (const std::exception&) {
            }
            ciclo.relatosErro.push_back(texto);
        } else if (envio(c)) {
            ciclo.enviadas[c.caminho] += registrosDoCorpo(c.corpo);
        }
    }
}

void contarLinhasErro(const std::string& log, CicloSite& ciclo) {
    std::stringstream in(log);
    for (std::string linha; std::getline(in, linha);) {
        for (const std::string& relato : ciclo.relatosErro) {
            if (!relato.empty() &&
                linha.find(relato.substr(0, relato.find('\n'))) != std::string::npos) {
                ++ciclo.linhasErro;
                break;
            }
        }
    }
}

std::map<std::string, std::vector<CicloSite>> resumir(const std::vector<SiteRun>& sites,
                                                      const std::vector<Chamada>& registro,
                                                      const std::string& log) {
    const std::vector<std::vector<Chamada>> chamadas = runsDoRegistro(registro);
    const auto logs = logPorRun(sites, log);
    std::map<std::string, std::vector<CicloSite>> resultado;
    for (const SiteRun& s : sites) {
        std::vector<CicloSite>& ciclos = resultado[s.nome];
        for (std::size_t i = 0; i + 1 < s.fotos.size(); ++i) {
            ciclos.emplace_back();
            compararFotos(s.fotos[i], s.fotos[i + 1], ciclos.back());
        }
    }
    // The n-th run of a site is its n-th cycle.
    std::map<std::string, std::size_t> vistos;
    for (std::size_t r = 0; r < logs.size(); ++r) {
        std::vector<CicloSite>& ciclos = resultado[logs[r].first];
        const std::size_t n = vistos[logs[r].first]++;
        if (n >= ciclos.size()) continue;
        if (r < chamadas.size()) contarChamadas(chamadas[r], ciclos[n]);
        contarLinhasErro(logs[r].second, ciclos[n]);
    }
    return resultado;
}

std::string textoResumo(const std::vector<SiteRun>& sites,
                        const std::map<std::string, std::vector<CicloSite>>& ciclos,
                        const std::string& caminhoLog) {
    std::ostringstream out;
    for (const SiteRun& s : sites) {
        out << "== site " << s.nome << "\n";
        const std::vector<CicloSite>& lista = ciclos.at(s.nome);
        for (std::size_t i = 0; i < lista.size(); ++i) {
            const CicloSite& c = lista[i];
            const Mudancas b = c.totalBaixadas();
            out << "cycle " << i + 1 << ": " << c.chamadas << " calls; sent " << c.totalEnviadas()
                << " rows, accepted " << c.totalAceitas() << ", held back " << c.totalRetidas()
                << "; downloaded +" << b.inseridas << " ~" << b.alteradas << " -" << b.excluidas
                << "; error reports " << c.relatosErro.size() << ", error-log lines "
                << c.linhasErro << "\n";
            if (i != 0) continue;
            for (const auto& [rotina, n] : c.enviadas)
                out << "  sent      " << rotina << ": " << n << "\n";
            for (const auto& [flag, n] : c.aceitas)
                out << "  accepted  " << flag << ": " << n << "\n";
            for (const auto& [flag, n] : c.retidas)
                out << "  held back " << flag << ": " << n << "\n";
            for (const auto& [tabela, m] : c.baixadas) {
                out << "  applied   " << tabela << ": +" << m.inseridas << " ~" << m.alteradas
                    << " -" << m.excluidas << "\n";
            }
            for (const std::string& r : c.relatosErro) out << "  error     " << r << "\n";
        }
    }
    out << "full log: " << caminhoLog << "\n";
    return out.str();
}

}  // namespace talvery::demo
