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

// Turns photos of a database, recorded calls and log text into figures per site and cycle.
// fotografar reduces each row to a key, a digest and its flags, and compararFotos reads uploads
// and downloads out of two such photos. The recorded calls are cut into runs at each login and the
// log at each connect line; resumir joins the two by position and adds their counts to the cycle
// the photos gave. Flags pass through valorFlag when a photo is taken, so the comparison deals
// with one meaning of S and N. textoResumo prints the result.
constexpr std::string_view kLogin = "TALVERY_PDV/TOKEN";
constexpr std::string_view kRelatoErro = "TALVERY_PDV/ERRO_PDV_INCLUIR";

// The sent flags of the site's tables, by their names (texts S and N, or Booleans), and the
// change marks, which read the other way round.
constexpr const char* kPadraoFlag =
    "(integracaoweb|vintoraweb|_fl_enviado|_fl_integracao|^enviado$|_bl_integrad|_enviada$"
    "|_bl_integracao$|^pdv_bl_alterado$|^bandeira_tef_configurada$"
    "|^bic_fl_multiplicador_atualizado$)";
// A change mark is set ("S" or true) while the change waits to be sent and cleared once the
// cloud took it: the terminal's SAT link, the TEF brand, the nozzle's multiplier.
constexpr std::array<std::string_view, 3> kMarcasDeAlteracao = {
    "pdv_bl_alterado", "bandeira_tef_configurada", "bic_fl_multiplicador_atualizado"};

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

// Splits a comma-separated list and drops empty parts, so an empty text gives an empty list rather
// than one empty name.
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
    // The error report's path contains INCLUIR and would otherwise pass for an upload by the verbs
    // below.
    if (c.metodo != "POST" || c.caminho == kRelatoErro) return false;
    // Needed because RESET_REGISTROS contains the verb REGISTRO.
    if (c.caminho.find("RESET_REGISTROS") != std::string::npos) return false;
    static constexpr std::array<std::string_view, 10> kVerbos = {
        "INCLUIR",       "ALTERAR",  "EXCLUIR",  "ATUALIZ",   "FECHAR",
        "TRANSFERENCIA", "REGISTRO", "PRE_PAGO", "AVALIACAO", "CONFIRMA"};
    // The verbs match anywhere in the path: TALVERY_PDV/VENDA_INCLUIR_NOVO counts through INCLUIR,
    // while TALVERY_PDV/PRODUTO_CONSULTAR contains none of them.
    return std::any_of(kVerbos.begin(), kVerbos.end(),
                       [&](std::string_view v) { return c.caminho.find(v) != std::string::npos; });
}

// The records a packet carries: an array's items, a packet object's "OBJ" list, else one.
std::size_t registrosDoCorpo(const std::string& corpo) {
    try {
        const json::Value v = json::parse(corpo);
        // A body of [{"a":1},{"a":2}] counts 2 and {"OBJ":[1,2,3]} counts 3. An empty array counts
        // 0, though the request was made.
        if (v.isArray()) return v.size();
        if (const json::Value* obj = v.find("OBJ"); obj != nullptr && obj->isArray()) {
            return obj->size();
        }
        return 1;
    } catch (const std::exception&) {
        // A body that does not parse still counts as one record, so one odd request does not stop
        // the summary.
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
        // getline leaves the carriage return of a CRLF line, which would defeat the comparison
        // with the line's end below.
        if (!linha.empty() && linha.back() == '\r') linha.pop_back();
        for (const SiteRun& s : sites) {
            const std::string& l = s.linhaConexao;
            // Compares the end of the line only, since the log puts other text such as the time
            // before it: "10:00 POSTGRES:h:1:a" opens a run of the site whose line is
            // "POSTGRES:h:1:a". The first site that matches takes it.
            if (linha.size() >= l.size() &&
                linha.compare(linha.size() - l.size(), l.size(), l) == 0) {
                runs.emplace_back(s.nome, std::string());
                break;
            }
        }
        // Lines before the first connect belong to no run and are dropped. The connect line itself
        // becomes the first line of its run.
        if (!runs.empty()) runs.back().second += linha + "\n";
    }
    return runs;
}

// One heading and its items, comma-separated, wrapped under the heading's column.
std::string emLinhas(std::string_view titulo, const std::vector<std::string>& itens) {
    constexpr std::size_t kLargura = 100;
    constexpr std::size_t kRecuo = 13;
    // A heading without items prints nothing at all.
    if (itens.empty()) return {};
    std::string out = "  " + std::string(titulo);
    // Pads the heading to the column where the items start, which the wrapped lines are indented
    // to as well. A heading has to fit in it, as resize would cut a longer one: two spaces and
    // "held back" take 11 of the 13.
    out.resize(kRecuo, ' ');
    std::size_t coluna = kRecuo;
    for (std::size_t i = 0; i < itens.size(); ++i) {
        const std::string item = itens[i] + (i + 1 < itens.size() ? "," : "");
        // The extra 1 is the space before the item. An item at the start of a line is never
        // wrapped, so one wider than the limit still gets a line of its own instead of leaving an
        // empty one.
        if (coluna > kRecuo && coluna + 1 + item.size() > kLargura) {
            out += "\n" + std::string(kRecuo, ' ');
            coluna = kRecuo;
        } else if (coluna > kRecuo) {
            out += ' ';
            ++coluna;
        }
        out += item;
        coluna += item.size();
    }
    return out + "\n";
}

}  // namespace

// Brings a stored flag to the form compararFotos counts: S for sent, N for waiting. A null pointer
// stands for a database null, which must stay distinct from an empty text.
std::string valorFlag(std::string_view coluna, const std::string* valor) {
    const bool verdadeiro = valor != nullptr && (*valor == "S" || *valor == "true");
    if (std::find(kMarcasDeAlteracao.begin(), kMarcasDeAlteracao.end(), coluna) !=
        kMarcasDeAlteracao.end()) {
        // Turned round for a change mark: "true" gives N, still waiting, while "false", any other
        // text and null give S.
        return verdadeiro ? "N" : "S";
    }
    if (valor == nullptr) return "";
    if (verdadeiro) return "S";
    // A false Boolean becomes f, not N, so the held-back counts, which look for N, pass over it.
    // Other texts, such as "F", are returned as stored.
    if (*valor == "false") return "f";
    return *valor;
}

// Takes the photo with one query for the list of tables and then one query per table. Rows are not
// stored themselves, only a digest of each, so a later comparison can tell that a row changed but
// not which column did.
Foto fotografar(db::Connection& conn) {
    Foto foto;
    const db::Result tabelas = conn.exec(kSqlTabelas, {db::Param(std::string(kPadraoFlag))});
    for (int t = 0; t < tabelas.rows(); ++t) {
        const std::string nome = tabelas.getText(t, 0);
        // The key columns come already quoted from quote_ident and go into the query as they are.
        // The flag names come raw, because they also serve as JSON member names and as map keys,
        // and are escaped where they are used as columns.
        const std::string chave = tabelas.isNull(t, 1) ? "" : tabelas.getText(t, 1);
        const std::vector<std::string> flags =
            separar(tabelas.isNull(t, 2) ? "" : tabelas.getText(t, 2));
        // The flags are taken out of the digest, so a row that was only marked as sent keeps its
        // digest. The idt column is left out too, so a change in it alone does not alter the
        // digest.
        std::string fora = "array['idt'";
        for (const std::string& f : flags) fora += ",'" + f + "'";
        fora += "]::text[]";
        const std::string digest = "md5((to_jsonb(t) - " + fora + ")::text)";
        std::string sql = "select ";
        if (chave.empty()) {
            // Equal rows of a table without a key stay apart by their occurrence.
            sql += digest + " || '#' || row_number() over (partition by " + digest + ")";
        } else {
            // The values of the key columns joined by a bar: a key of 1 and 7 gives "1|7".
            sql += "concat_ws('|', " + chave + ")";
        }
        sql += ", " + digest;
        for (const std::string& f : flags) sql += ", " + conn.escapeIdentifier(f) + "::text";
        sql += " from public." + conn.escapeIdentifier(nome) + " t";
        const db::Result linhas = conn.exec(sql);
        // Created even when the query returned no rows, so an empty table is present in the photo
        // and differs from one that no longer exists.
        TabelaFoto& tabela = foto.tabelas[nome];
        tabela.chave = !chave.empty();
        for (int r = 0; r < linhas.rows(); ++r) {
            const std::string k = linhas.getText(r, 0);
            tabela.linhas[k] = linhas.getText(r, 1);
            for (std::size_t f = 0; f < flags.size(); ++f) {
                // Column 0 is the key and column 1 the digest, so the flags start at 2, in the
                // order of the list.
                const int col = static_cast<int>(f) + 2;
                const std::string texto = linhas.isNull(r, col) ? "" : linhas.getText(r, col);
                tabela.flags[flags[f]][k] =
                    valorFlag(flags[f], linhas.isNull(r, col) ? nullptr : &texto);
            }
        }
    }
    return foto;
}

// Writes the photo in the form lerFoto reads back; the member names of the two must change
// together.
void gravarFoto(const Foto& foto, const fs::path& arquivo) {
    json::Value raiz = json::Value::object();
    json::Value tabelas = json::Value::object();
    for (const auto& [nome, t] : foto.tabelas) {
        json::Value tabela = json::Value::object();
        json::Value linhas = json::Value::object();
        for (const auto& [k, d] : t.linhas) linhas.add(k, json::Value::string(d));
        // The key mark, the rows and the flags are written for every table, even when empty, since
        // lerFoto takes the presence of the last two for granted.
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
    // Output is buffered, so a failed open or a full disk may show only here; the flush makes the
    // stream's state tell of both.
    if (!out.flush()) throw std::runtime_error("cannot write " + arquivo.string());
}

Foto lerFoto(const fs::path& arquivo) {
    const json::Value raiz = json::parse(lerArquivo(arquivo));
    Foto foto;
    if (const json::Value* tabelas = raiz.find("tabelas")) {
        for (const auto& [nome, t] : tabelas->members()) {
            TabelaFoto& tabela = foto.tabelas[nome];
            const json::Value* chave = t.find("chave");
            // A photo without the member counts as one of a table without a key, which makes
            // compararFotos work by counts instead of by rows.
            tabela.chave = chave != nullptr && chave->asBool();
            for (const auto& [k, d] : t.find("linhas")->members()) tabela.linhas[k] = d.text();
            for (const auto& [coluna, valores] : t.find("flags")->members()) {
                for (const auto& [k, s] : valores.members()) tabela.flags[coluna][k] = s.text();
            }
        }
    }
    return foto;
}

// Reads one JSON object per line, in file order, which runsDoRegistro relies on. Blank lines are
// skipped, and a member that is absent becomes an empty text.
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

// Adds to the cycle given, in three steps per table: flags first, then row differences, then the
// pairing for tables without a key. The flags must come first because the later steps use them to
// tell an upload's changes from a download's.
void compararFotos(const Foto& antes, const Foto& depois, CicloSite& ciclo) {
    // Stands in for a table that the earlier photo lacks, so that all its rows count as inserted.
    static const TabelaFoto kVazia;
    for (const auto& [nome, d] : depois.tabelas) {
        const auto it = antes.tabelas.find(nome);
        const TabelaFoto& a = it == antes.tabelas.end() ? kVazia : it->second;
        // Rows whose flag moved belong to an upload, not to a download.
        std::map<std::string, bool> enviadas;
        std::size_t enviadasSemChave = 0;
        for (const auto& [coluna, valores] : d.flags) {
            const auto ca = a.flags.find(coluna);
            const std::string flag = nome + "." + coluna;
            if (!d.chave) {
                // An upload that also writes a cloud identifier changes such a row's digest,
                // which is its key: its flags are counted instead.
                const auto conta = [](const auto* v, const char* s) {
                    std::size_t n = 0;
                    if (v != nullptr) {
                        for (const auto& [_, x] : *v) n += x == s;
                    }
                    return n;
                };
                const auto* av = ca == a.flags.end() ? nullptr : &ca->second;
                // A row marked moves from pending (N or null) to S; a downloaded row that
                // arrives as S adds an S without leaving the pending ones.
                const std::size_t sAntes = conta(av, "S"), sDepois = conta(&valores, "S");
                const std::size_t pAntes = conta(av, "N") + conta(av, "");
                const std::size_t pDepois = conta(&valores, "N") + conta(&valores, "");
                // Takes the smaller of the rise in S and the fall in pending. One row going from N
                // to S gives min(1, 1) = 1; a downloaded row arriving as S gives min(1, 0) = 0.
                // The tests before each subtraction keep the unsigned values from wrapping when a
                // count moves the other way.
                const std::size_t marcadas = std::min(sDepois > sAntes ? sDepois - sAntes : 0,
                                                      pAntes > pDepois ? pAntes - pDepois : 0);
                if (marcadas > 0) {
                    ciclo.aceitas[flag] += marcadas;
                    enviadasSemChave += marcadas;
                }
                // Rows cannot be followed one by one here, so the smaller count of N is taken as
                // those still waiting: three before and one after leave one held back.
                if (const std::size_t n = std::min(conta(av, "N"), conta(&valores, "N"))) {
                    ciclo.retidas[flag] += n;
                }
                continue;
            }
            for (const auto& [k, valor] : valores) {
                const std::string anterior = ca == a.flags.end() || !ca->second.contains(k)
                                                 ? std::string("-")
                                                 : ca->second.at(k);
                // The dash marks a row or flag column that the earlier photo did not have. Such a
                // row is new, not uploaded, and is counted with the insertions below.
                if (anterior == "-") continue;
                if (valor == "S" && anterior != "S") {
                    ++ciclo.aceitas[flag];
                    // Remembered so that the digest check below does not also count the row as
                    // updated when the upload changed another of its columns.
                    enviadas[k] = true;
                } else if (valor == "N" && anterior == "N") {
                    ++ciclo.retidas[flag];
                }
            }
        }
        Mudancas m;
        // With a key, the same key with another digest is an update. Without one the key is built
        // from the digest, so a changed row is missing from the earlier photo and counts as
        // inserted here and as deleted below.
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
        // In a table without a key a changed row reads as one gone and one new; a row an
        // upload marked is no download's.
        if (!d.chave) {
            // One row going from b to c gives one insertion and one deletion, hence one pair and
            // one update. If that pair is a row the upload marked, the count of marked rows
            // cancels it and nothing is left. Insertions or deletions beyond the pairs stay as
            // they are.
            const std::size_t pares = std::min(m.inseridas, m.excluidas);
            m.alteradas += pares - std::min(pares, enviadasSemChave);
            m.inseridas -= pares;
            m.excluidas -= pares;
        }
        if (m.inseridas + m.alteradas + m.excluidas > 0) ciclo.baixadas[nome] = m;
    }
    for (const auto& [nome, a] : antes.tabelas) {
        // Handles tables found only in the earlier photo: their rows count as deleted, and one
        // that held none gets no entry.
        if (depois.tabelas.contains(nome) || a.linhas.empty()) continue;
        ciclo.baixadas[nome].excluidas += a.linhas.size();
    }
}

// Cuts the record at each login, which is kept as the first call of its run and so counts among
// its calls. Anything before the first login is dropped.
std::vector<std::vector<Chamada>> runsDoRegistro(const std::vector<Chamada>& registro) {
    std::vector<std::vector<Chamada>> runs;
    for (const Chamada& c : registro) {
        if (c.metodo == "POST" && c.caminho == kLogin) runs.emplace_back();
        if (!runs.empty()) runs.back().push_back(c);
    }
    return runs;
}

// Adds one run's calls to the cycle. All calls raise the total, but a call feeds either the error
// reports or the sent rows, never both.
void contarChamadas(const std::vector<Chamada>& run, CicloSite& ciclo) {
    ciclo.chamadas += run.size();
    for (const Chamada& c : run) {
        if (c.caminho == kRelatoErro) {
            // The raw body stands as the report's text unless it parses and names an exception, so
            // a report that cannot be read still appears in the summary.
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

// Counts the log lines that repeat an error report of the cycle, so contarChamadas must have
// filled the reports first; without reports the count stays 0.
void contarLinhasErro(const std::string& log, CicloSite& ciclo) {
    std::stringstream in(log);
    for (std::string linha; std::getline(in, linha);) {
        for (const std::string& relato : ciclo.relatosErro) {
            // The log is searched line by line, so only the first line of a report can be looked
            // for. The break below counts a log line once even if several reports match it.
            if (!relato.empty() &&
                linha.find(relato.substr(0, relato.find('\n'))) != std::string::npos) {
                ++ciclo.linhasErro;
                break;
            }
        }
    }
}

// The photos decide how many cycles a site has; the log and the record only add to those. Each
// site gets an entry, even with no cycles, which textoResumo relies on.
std::map<std::string, std::vector<CicloSite>> resumir(const std::vector<SiteRun>& sites,
                                                      const std::vector<Chamada>& registro,
                                                      const std::string& log) {
    const std::vector<std::vector<Chamada>> chamadas = runsDoRegistro(registro);
    const auto logs = logPorRun(sites, log);
    std::map<std::string, std::vector<CicloSite>> resultado;
    for (const SiteRun& s : sites) {
        std::vector<CicloSite>& ciclos = resultado[s.nome];
        // Each pair of neighbouring photos makes one cycle, so none or one gives no cycle. Adding
        // 1 to the index, rather than taking 1 from the size, keeps an empty list from wrapping
        // round.
        for (std::size_t i = 0; i + 1 < s.fotos.size(); ++i) {
            ciclos.emplace_back();
            compararFotos(s.fotos[i], s.fotos[i + 1], ciclos.back());
        }
    }
    // The n-th run of a site is its n-th cycle.
    std::map<std::string, std::size_t> vistos;
    // The index r runs over all sites together and pairs the r-th connect line with the r-th
    // login. With the connects a, b, a, b, the third run goes to the second cycle of a.
    for (std::size_t r = 0; r < logs.size(); ++r) {
        std::vector<CicloSite>& ciclos = resultado[logs[r].first];
        const std::size_t n = vistos[logs[r].first]++;
        // The run is counted above before this test, so one without photos is left out of the
        // figures without shifting the runs after it.
        if (n >= ciclos.size()) continue;
        if (r < chamadas.size()) contarChamadas(chamadas[r], ciclos[n]);
        contarLinhasErro(logs[r].second, ciclos[n]);
    }
    return resultado;
}

// Prints one line of totals per cycle and, for the first cycle of each site alone, the lists
// behind the totals. The cycles must hold an entry for each site, as at throws for a missing name.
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
            const auto contagens = [](const std::map<std::string, std::size_t>& m) {
                std::vector<std::string> itens;
                for (const auto& [nome, n] : m) itens.push_back(nome + " " + std::to_string(n));
                return itens;
            };
            // Shows only the kinds of change that happened: two insertions and one deletion in the
            // table pedido give "pedido +2-1".
            std::vector<std::string> aplicadas;
            for (const auto& [tabela, m] : c.baixadas) {
                std::string item = tabela + " ";
                if (m.inseridas > 0) item += "+" + std::to_string(m.inseridas);
                if (m.alteradas > 0) item += "~" + std::to_string(m.alteradas);
                if (m.excluidas > 0) item += "-" + std::to_string(m.excluidas);
                aplicadas.push_back(std::move(item));
            }
            out << emLinhas("sent", contagens(c.enviadas))
                << emLinhas("accepted", contagens(c.aceitas))
                << emLinhas("held back", contagens(c.retidas)) << emLinhas("applied", aplicadas);
            for (const std::string& r : c.relatosErro) out << "  error     " << r << "\n";
        }
    }
    out << "full log: " << caminhoLog << "\n";
    return out.str();
}

}  // namespace talvery::demo
