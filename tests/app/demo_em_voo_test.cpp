// The in-flight sweep, its cases taken from the packets: a quiet cycle of the demo's data set
// over both sites gives every packet each upload sent and, read while the packet was on its
// way, the engine's selection and child rows it was built from; each member of each packet is
// traced to the column and row of the site it came from. Then, per case, a fresh copy of the
// sites runs again and the till changes that source row while the packet is on its way: the row
// stays pending, the change is logged once, and the next cycle carries the new value once.
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <mutex>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/demo_data_set.hpp"
#include "app/demo_rodada.hpp"
#include "core/text.hpp"
#include "json/json.hpp"
#include "service/process_end.hpp"
#include "service/sql_text.hpp"
#include "sync/common/nomeado.hpp"
#include "sync/common/passos_marcados.hpp"
#include "sync/common/registro_sql.hpp"

namespace talvery::app::test {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kAlterado = "Registro alterado durante o envio; fica pendente: ";
// What the engine puts around a selection and a child selection it reads.
constexpr std::string_view kSelecao = "select q.*, (select t.xmin::text from ";
constexpr std::string_view kFilho = "select talvery_filho.*, md5(talvery_filho::text)";

// A statement as the server logged it, with its bound values.
struct Leitura {
    std::string sql;
    std::vector<db::Param> valores;
    // A child selection of the engine, read again with its parents' keys; otherwise a look-up
    // the packet's build ran, read again with its own values.
    bool filho = true;
};

// The server's statement log read as it grows: the engine's last selection of pending rows (its
// first read, not a read again by key for a mark) and the child selections read after it.
class RegistroVivo {
  public:
    RegistroVivo(fs::path arquivo, std::uintmax_t desde) : arquivo_(std::move(arquivo)), lido_(desde) {}

    void ler() {
        std::ifstream in(arquivo_, std::ios::binary);
        in.seekg(static_cast<std::streamoff>(lido_));
        std::ostringstream b;
        b << in.rdbuf();
        std::string novo = resto_ + b.str();
        lido_ += b.str().size();
        const std::size_t fim = novo.rfind('\n');
        resto_ = fim == std::string::npos ? novo : novo.substr(fim + 1);
        if (fim == std::string::npos) return;
        static const std::regex inicio(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d(\.\d+)? \S+ \[\d+\] )");
        std::istringstream linhas(novo.substr(0, fim + 1));
        for (std::string l; std::getline(linhas, l);) {
            std::smatch m;
            if (std::regex_search(l, m, inicio)) {
                entrada(m.suffix().str());
            } else if (ultima_) {
                ultima_->sql += "\n" + l;
            }
        }
    }

    const std::optional<Leitura>& selecao() const { return selecao_; }
    // The step that ran the last selection.
    const std::string& passoDaSelecao() const { return passoDaSelecao_; }
    // The child selections read since the selection, and the look-ups the step ran since the
    // last call of `lidas`.
    const std::vector<Leitura>& filhos() const { return filhos_; }
    std::vector<Leitura> lidas() {
        std::vector<Leitura> l = filhos_;
        l.insert(l.end(), consultas_.begin(), consultas_.end());
        consultas_.clear();
        return l;
    }

  private:
    void entrada(const std::string& e) {
        static const std::regex execucao(R"(^LOG:  (statement|execute [^:]*): )");
        static const std::regex parametro(R"(\$(\d+) = ('(?:[^']|'')*'|NULL))");
        static const std::regex restrita(
            R"( and (q\.\w+ = any\(\$\d+\)|\(\(q\.\w+ = \$\d+)[^)]*\)*( order by .*)?$)");
        std::smatch m;
        if (e.rfind("DETAIL:  parameters: ", 0) == 0) {
            if (!ultima_) return;
            for (std::sregex_iterator it(e.begin(), e.end(), parametro), f; it != f; ++it) {
                const std::size_t n = std::stoul((*it)[1].str());
                if (n == 0) continue;
                if (ultima_->valores.size() < n) ultima_->valores.resize(n);
                const std::string v = (*it)[2].str();
                if (v != "NULL") {
                    ultima_->valores[n - 1] =
                        std::regex_replace(v.substr(1, v.size() - 2), std::regex("''"), "'");
                }
            }
            ultima_ = nullptr;
            return;
        }
        ultima_ = nullptr;
        if (!std::regex_search(e, m, execucao)) return;
        const std::string sql = m.suffix().str();
        const std::string marca = "select '" + std::string(sync::test::kMarcaPasso);
        if (sql.rfind(marca, 0) == 0) {
            passo_ = sql.substr(marca.size(), sql.find('\'', marca.size()) - marca.size());
            return;
        }
        if (sql.rfind(kSelecao, 0) == 0 && !std::regex_search(sql, restrita)) {
            selecao_ = Leitura{sql, {}};
            passoDaSelecao_ = passo_;
            filhos_.clear();
            consultas_.clear();
            ultima_ = &*selecao_;
        } else if (sql.rfind(kFilho, 0) == 0 && selecao_) {
            for (const Leitura& f : filhos_) {
                if (f.sql == sql) return;
            }
            filhos_.push_back({sql, {}});
            ultima_ = &filhos_.back();
        } else if (selecao_ && passo_ == passoDaSelecao_ && text::lowerAscii(sql.substr(0, 7)) == "select " &&
                   sql.rfind(kSelecao, 0) != 0 && sql.find("/* envio */") == std::string::npos) {
            consultas_.push_back({sql, {}, false});
            ultima_ = &consultas_.back();
        }
    }

    fs::path arquivo_;
    std::uintmax_t lido_;
    std::string resto_;
    std::string passo_;
    std::optional<Leitura> selecao_;
    std::string passoDaSelecao_;
    std::vector<Leitura> filhos_;
    std::vector<Leitura> consultas_;
    Leitura* ultima_ = nullptr;
};

// Where a column of a result comes from in the site: a table's column, or nothing found.
struct Origem {
    std::string tabela;
    std::string coluna;
};

// The engine's marked table and key (its columns, and the selection's names for them), read
// off the selection it composed.
struct ChaveDaSelecao {
    std::string tabela;
    std::vector<std::pair<std::string, std::string>> colunas;  // table column, selection column
};

ChaveDaSelecao chaveDe(const std::string& sql) {
    ChaveDaSelecao c;
    const std::size_t de = kSelecao.size();
    const std::size_t espaco = sql.find(' ', de);
    c.tabela = sql.substr(de, espaco - de);
    const std::size_t fim = sql.find(") as talvery_versao", espaco);
    const std::string cond = sql.substr(espaco, fim - espaco);
    static const std::regex par(R"(t\.(\w+) = q\.(\w+))");
    for (std::sregex_iterator it(cond.begin(), cond.end(), par), f; it != f; ++it) {
        c.colunas.emplace_back((*it)[1].str(), (*it)[2].str());
    }
    return c;
}

// One result the packet was built from: the selection (first) or a child selection.
struct Lido {
    db::Result r;
    std::vector<std::optional<Origem>> origens;  // per column
    std::vector<std::set<std::string>> nomes;    // per column: the names a member may carry it by
    bool consulta = false;  // a look-up the build ran, not the upload's own rows
};

// Whether a member and a look-up's column name the same thing of different tables: the name
// past its table's prefix ("NOT_CD_FUNCIONARIO" and "fun_cd_funcionario").
bool mesmaCauda(const std::string& membro, const std::string& coluna) {
    const std::size_t a = membro.find('_');
    const std::size_t b = coluna.find('_');
    return a != std::string::npos && b != std::string::npos && a + 1 < membro.size() &&
           text::lowerAscii(membro.substr(a + 1)) == text::lowerAscii(coluna.substr(b + 1));
}

bool propria(const std::string& coluna) { return coluna.rfind("talvery_", 0) == 0; }

// Whether the member's value is the value the site's column gives as text.
bool mesmoValor(const json::Value& v, const std::string& texto) {
    if (v.isString()) {
        const std::string& s = v.raw();
        if (s == texto) return true;
        const auto semBrancos = [](std::string t) {
            while (!t.empty() && t.back() == ' ') t.pop_back();
            return t;
        };
        if (!s.empty() && semBrancos(s) == semBrancos(texto)) return true;
        // A flag the packet writes as a word or a letter.
        if (texto == "t" || texto == "f") {
            const bool sim = texto == "t";
            static const std::set<std::string> sims{"True", "true", "S", "T", "1"};
            static const std::set<std::string> naos{"False", "false", "N", "F", "0"};
            return (sim ? sims : naos).contains(s);
        }
        // A time the packet writes with a T, or with fewer digits of its seconds; a date the
        // packet writes day first.
        static const std::regex data(R"(^(\d{4})-(\d\d)-(\d\d)(.*)$)");
        std::smatch m;
        if (std::regex_match(texto, m, data)) {
            std::string t = texto;
            if (t.size() >= 19 && t[10] == ' ') t[10] = 'T';
            if (s.size() >= 10 && (t.rfind(s, 0) == 0 || s.rfind(t, 0) == 0)) return true;
            const std::string dia = m[3].str() + "/" + m[2].str() + "/" + m[1].str();
            std::string resto = m[4].str();
            if (const auto ponto = resto.find('.'); ponto != std::string::npos) resto.resize(ponto);
            // A time with its zone's offset, as the packet writes it without.
            resto = std::regex_replace(resto, std::regex(R"([+-]\d\d(:\d\d)?$)"), "");
            // A date the packet writes as the midnight of its day.
            return s == dia || s == dia + resto || (resto.empty() && s == dia + " 00:00:00");
        }
        return false;
    }
    if (v.isNumber()) {
        const auto d = v.asDouble();
        try {
            std::size_t usado = 0;
            const double n = std::stod(texto, &usado);
            return d && usado == texto.size() && std::fabs(*d - n) < 1e-9;
        } catch (const std::exception&) {
            return false;
        }
    }
    if (v.isBool()) {
        // A flag the site keeps as a letter.
        static const std::set<std::string> sims{"t", "S", "s", "T", "1"};
        static const std::set<std::string> naos{"f", "N", "n", "F", "0"};
        return (v.asBool() ? sims : naos).contains(texto);
    }
    return false;
}

// A value the build writes for a column that holds nothing: empty text, zero, no.
bool vazio(const json::Value& v) {
    if (v.isString()) return v.raw().empty() || v.raw() == "0";
    if (v.isNumber()) return v.asDouble() && *v.asDouble() == 0;
    return v.isBool() && !v.asBool();
}

// Whether a member's text is a time of the clock ("DD/MM/YYYY hh:mm:ss", local) between `de` and
// `ate`, to the second.
bool horaDaRodada(const std::string& s, std::chrono::system_clock::time_point de,
                  std::chrono::system_clock::time_point ate) {
    static const std::regex hora(R"(^(\d\d)/(\d\d)/(\d{4}) (\d\d):(\d\d):(\d\d)$)");
    std::smatch m;
    if (!std::regex_match(s, m, hora)) return false;
    std::tm t{};
    t.tm_mday = std::stoi(m[1].str());
    t.tm_mon = std::stoi(m[2].str()) - 1;
    t.tm_year = std::stoi(m[3].str()) - 1900;
    t.tm_hour = std::stoi(m[4].str());
    t.tm_min = std::stoi(m[5].str());
    t.tm_sec = std::stoi(m[6].str());
    t.tm_isdst = -1;
    const auto em = std::chrono::system_clock::from_time_t(std::mktime(&t));
    return em + std::chrono::seconds(1) >= de && em <= ate;
}

// A value that tells its row: not empty, no zero, no flag.
bool marcante(const json::Value& v) {
    if (v.isString()) return v.raw().size() >= 4;
    if (v.isNumber()) {
        const auto d = v.asDouble();
        return d && std::fabs(*d) >= 2;
    }
    return false;
}

// A scalar member of a packet: its path ("ITENS[].PRODUTO") and value.
struct Membro {
    std::string caminho;
    std::string nome;
    json::Value valor;
    int objeto = 0;  // the object of the packet that holds it
};

// One case: a member of a packet of an upload, its source column and row in the site.
struct Caso {
    std::string passo;
    std::string rota;
    std::size_t ordem = 0;  // the packet's place among the step's packets to that route
    std::string site;
    std::string caminho;
    json::Value valor;  // as the quiet cycle sent it
    std::string esperado;  // the member's cell once the source is changed
    Origem origem;
    std::vector<std::pair<std::string, std::string>> linha;  // the source row: column, text
    // The upload's row (the parent of a child row's member): its table, key and the selection
    // that keeps it pending.
    ChaveDaSelecao chave;
    std::vector<std::string> valoresDaChave;
    Leitura selecao;

    std::string nome() const { return passo + " " + rota + " " + caminho; }
};

// The columns that hold another row's cloud identifier, as the named-row kinds say ("table.column",
// lower case): changed, the packet names another row, the named-row rule's matter.
std::set<std::string> identificadoresNomeados() {
    std::set<std::string> c;
    static const std::regex enviado(R"(nomeado\.(\w+)\s*(>|<>)\s*0\b)");
    for (const sync::Nomeado* n : {&sync::kVendaNomeada, &sync::kEmissorNomeado, &sync::kSatNomeado,
                                   &sync::kValeNomeado, &sync::kTerminalNomeado,
                                   &sync::CaixaNomeado()}) {
        const std::string e(n->enviado.condicao);
        for (std::sregex_iterator it(e.begin(), e.end(), enviado), f; it != f; ++it) {
            c.insert(text::lowerAscii(std::string(n->enviado.tabela)) + "." +
                     text::lowerAscii((*it)[1].str()));
        }
    }
    return c;
}

// Members the packet carries only once the cloud has said it knows their value, each with the
// reason: the stand-in knows the data set's values only, so a changed one is left out of the
// packet (the row's pending state and its log line are still checked).
const std::map<std::string, std::string>& validadosPelaNuvem() {
    static const std::map<std::string, std::string> m{
        {"IncluiVenda POST TALVERY_PDV/VENDA_INCLUIR_NOVO [].VOA_CD_ORDEM_ABASTECIMENTO",
         "a sale names its fueling order only when the cloud knows the order"},
    };
    return m;
}

// Members of packets that no row of the site holds, each with the reason; any other member
// whose source the sweep cannot find fails by name.
const std::map<std::string, std::string>& semFonte() {
    static const std::map<std::string, std::string> m{};
    return m;
}

// The text forms a till's change gives a column of each type, as an SQL expression of the
// column `c` (of width `n` for a text); empty for a type a till does not edit here.
std::string novoValor(const std::string& tipo, const std::string& c, const std::string& n,
                      const std::string& tabela) {
    // A number the till writes as one no other row of the table holds, so that the packet that
    // carries it is the changed row's.
    const std::string maior = "(select max(x." + c + "::numeric) from " + tabela + " x where x." + c +
                              "::text ~ '^[0-9]+$')";
    if (tipo == "character varying" || tipo == "character" || tipo == "text") {
        // A one-letter flag the till turns from S to N or back; a text holding a number, another
        // number of the same width; any other text gets a mark at its end.
        std::string novo =
            "case when # = 1 and @ in ('S', 'N') then translate(@, 'SN', 'NS')"
            " when @ ~ '^[0-9]+$' and length((% + 1)::text) <= length(@) then lpad((% + 1)::text,"
            " length(@), '0')"
            " when @ ~ '^[0-9]+$' and length(@) < # then lpad((@::numeric + 1)::text,"
            " length(@), '0') when @ ~ '^-?[0-9]+\\.[0-9]+$' and length(@) < # then"
            " (@::numeric + 1)::text when coalesce(@, '') like '%~' then left(@, -1) || '^'"
            " when length(coalesce(@, '')) >= # then left(@, # - 1) || '~'"
            " else coalesce(@, '') || '~' end";
        for (std::size_t at = novo.find_first_of("@#%"); at != std::string::npos;
             at = novo.find_first_of("@#%", at)) {
            if (novo[at] == '%' && at + 1 < novo.size() && novo[at + 1] == '~') {
                at += 2;  // the literal '%~' of the LIKE
                continue;
            }
            const std::string& por = novo[at] == '@' ? c : novo[at] == '#' ? n : maior;
            novo.replace(at, 1, por);
            at += por.size();
        }
        return novo;
    }
    if (tipo == "integer" || tipo == "smallint" || tipo == "bigint" || tipo == "numeric" ||
        tipo == "double precision" || tipo == "real") {
        return "greatest(coalesce(" + c + ", 0), coalesce((select max(x." + c + ") from " + tabela +
               " x), 0)) + 1";
    }
    if (tipo == "boolean") return "not coalesce(" + c + ", false)";
    if (tipo == "date") return "coalesce(" + c + ", date '2026-01-01') + 1";
    // A day and a second on: the packet's date of it moves too.
    if (tipo.rfind("timestamp", 0) == 0)
        return "coalesce(" + c + ", timestamp '2026-01-01 00:00:00') + interval '1 day 1 second'";
    if (tipo.rfind("time", 0) == 0) return "coalesce(" + c + ", time '00:00:00') + interval '1 second'";
    return {};
}

// Changes the case's source row as a till would: the new value as text, or why it could not.
std::pair<std::optional<std::string>, std::string> mudar(db::Connection& conn, const Caso& k) {
    const db::Result t = conn.exec(
        "select data_type::text, coalesce(character_maximum_length, 1000)::text from"
        " information_schema.columns where table_schema = 'public' and table_name = $1"
        " and column_name = $2",
        {k.origem.tabela, k.origem.coluna});
    if (t.rows() == 0) return {std::nullopt, "no such column"};
    const std::string c = conn.escapeIdentifier(k.origem.coluna);
    const std::string novo =
        novoValor(t.getText(0, 0), c, t.getText(0, 1), conn.escapeIdentifier(k.origem.tabela));
    if (novo.empty()) return {std::nullopt, "a till does not edit a " + t.getText(0, 0)};
    std::string onde = c + " is distinct from (" + novo + ")";
    std::vector<db::Param> valores;
    for (const auto& [col, v] : k.linha) {
        valores.emplace_back(v);
        onde += " and " + conn.escapeIdentifier(col) + "::text is not distinct from $" +
                std::to_string(valores.size());
    }
    const db::Result r = conn.exec("update " + conn.escapeIdentifier(k.origem.tabela) + " set " +
                                       c + " = " + novo + " where " + onde + " returning " + c +
                                       "::text",
                                   valores);
    if (r.rows() == 0) return {std::nullopt, "no row of the source found"};
    return {r.isNull(0, 0) ? std::string() : r.getText(0, 0), {}};
}

std::string arrayDe(const std::vector<std::string>& v) {
    std::string a = "{";
    for (const std::string& s : v) {
        if (a.size() > 1) a += ',';
        a += '"';
        for (const char ch : s) {
            if (ch == '"' || ch == '\\') a += '\\';
            a += ch;
        }
        a += '"';
    }
    return a + "}";
}

// The scalar members of a packet; `pais` gets, per object, the object that holds it (-1 for the
// packet's own).
void membros(const json::Value& v, const std::string& caminho, std::vector<Membro>& saida,
             std::vector<int>& pais, int pai = -1) {
    if (v.isObject()) {
        const int objeto = static_cast<int>(pais.size());
        pais.push_back(pai);
        for (const json::Member& m : v.members()) {
            const std::string c = caminho.empty() ? m.name : caminho + "." + m.name;
            if (m.value.isContainer()) {
                membros(m.value, c, saida, pais, objeto);
            } else if (!m.value.isNull()) {
                saida.push_back({c, m.name, m.value, objeto});
            }
        }
    } else if (v.isArray()) {
        for (const json::Value& i : v.items()) membros(i, caminho + "[]", saida, pais, pai);
    }
}

void membros(const json::Value& v, const std::string& caminho, std::vector<Membro>& saida) {
    std::vector<int> pais;
    membros(v, caminho, saida, pais);
}

class DemoEmVoo : public DemoRodadas, public ::testing::WithParamInterface<int> {
  protected:
    // The origin of every column of a result, as the server describes it.
    std::vector<std::optional<Origem>> origens(db::Connection& conn, const db::Result& r) {
        std::vector<std::optional<Origem>> o;
        for (int c = 0; c < r.columns(); ++c) {
            const Oid tabela = PQftable(r.get(), c);
            const int coluna = PQftablecol(r.get(), c);
            if (tabela == InvalidOid || coluna <= 0) {
                o.emplace_back();
                continue;
            }
            const std::string chave = std::to_string(tabela) + "." + std::to_string(coluna);
            auto it = origensLidas_.find(chave);
            if (it == origensLidas_.end()) {
                const db::Result a = conn.exec(
                    "select c.relname::text, a.attname::text from pg_catalog.pg_class c join"
                    " pg_catalog.pg_attribute a on a.attrelid = c.oid where c.oid = $1::oid and"
                    " a.attnum = $2::int",
                    {std::to_string(tabela), std::to_string(coluna)});
                it = origensLidas_.emplace(chave, Origem{a.getText(0, 0), a.getText(0, 1)}).first;
            }
            o.push_back(it->second);
        }
        return o;
    }

    Lido lido(db::Connection& conn, db::Result r, const std::string& marcada) {
        Lido l{std::move(r), {}, {}};
        l.origens = origens(conn, l.r);
        for (int c = 0; c < l.r.columns(); ++c) {
            const std::string nome = text::lowerAscii(l.r.columnName(c));
            std::set<std::string> n = nomesDe(nomes_, marcada, nome);
            if (l.origens[c]) {
                const std::set<std::string> o =
                    nomesDe(nomes_, l.origens[c]->tabela, l.origens[c]->coluna);
                n.insert(o.begin(), o.end());
            }
            l.nomes.push_back(std::move(n));
        }
        return l;
    }

    // The rows the packet on its way was built from, on the site that holds them: the engine's
    // last selection and its child selections, read again now.
    std::vector<Lido> lerPacote(db::Connection& conn, const Leitura& selecao,
                                const std::vector<Leitura>& filhos, const ChaveDaSelecao& chave) {
        std::vector<Lido> lidos;
        db::Result r = conn.exec(selecao.sql, selecao.valores);
        if (r.rows() == 0) return lidos;
        std::vector<std::string> pais;
        for (int row = 0; row < r.rows(); ++row) {
            std::string k;
            for (const auto& [_, sel] : chave.colunas) {
                if (!k.empty()) k += '/';
                k += r.getText(row, sel);
            }
            pais.push_back(k);
        }
        lidos.push_back(lido(conn, std::move(r), chave.tabela));
        for (const Leitura& f : filhos) {
            lidos.push_back(lido(conn,
                                 f.filho ? conn.exec(f.sql, {db::Param(arrayDe(pais))})
                                         : conn.exec(f.sql, f.valores),
                                 chave.tabela));
            lidos.back().consulta = !f.filho;
        }
        return lidos;
    }

    // A member of the packet found in what it was built from: the result (0 the selection),
    // row and column, and the selection's row it belongs to.
    struct Alvo {
        Membro membro;
        int lido = -1;
        int row = -1;
        int col = -1;
        int pai = -1;
    };
    struct Traco {
        std::vector<Alvo> alvos;
        std::vector<std::string> semFonte;  // members found in no row: "path = value"
        // Members no read carries by their names, with their type's empty value: what the
        // build writes when nothing fills them.
        std::vector<std::string> constantes;
        std::size_t acertos = 0;
        bool temLinha = false;  // a member named a row of the selection
    };

    Traco tracar(const json::Value& pacote, const std::vector<Lido>& lidos) {
        Traco t;
        std::vector<Membro> ms;
        std::vector<int> pais;
        membros(pacote, "", ms, pais);
        const auto nomeia = [&](const Membro& m, const Lido& l, int c) {
            return eUmDos(m.nome, l.nomes[static_cast<std::size_t>(c)]) ||
                   (l.consulta && mesmaCauda(m.nome, l.r.columnName(c)));
        };
        const auto procurar = [&](const Membro& m, int soLido, int soRow, bool porNome,
                                  bool nulos = false) {
            for (std::size_t l = 0; l < lidos.size(); ++l) {
                if (soLido >= 0 && static_cast<int>(l) != soLido) continue;
                const db::Result& r = lidos[l].r;
                for (int row = 0; row < r.rows(); ++row) {
                    if (soRow >= 0 && row != soRow) continue;
                    for (int c = 0; c < r.columns(); ++c) {
                        if (propria(r.columnName(c))) continue;
                        // A column that holds nothing, named by the member: the build's empty
                        // value for it.
                        if (r.isNull(row, c)) {
                            if (nulos && porNome && vazio(m.valor) && nomeia(m, lidos[l], c)) {
                                return Alvo{m, static_cast<int>(l), row, c, -1};
                            }
                            continue;
                        }
                        if (porNome && !nomeia(m, lidos[l], c)) continue;
                        if (!porNome && !marcante(m.valor)) continue;
                        if (mesmoValor(m.valor, r.getText(row, c))) {
                            return Alvo{m, static_cast<int>(l), row, c, -1};
                        }
                    }
                }
            }
            return Alvo{m};
        };
        const auto unico = [](const Membro& m, const std::vector<Lido>& ls, int l, int row) {
            const db::Result& r = ls[static_cast<std::size_t>(l)].r;
            Alvo a{m};
            int n = 0;
            for (int c = 0; c < r.columns(); ++c) {
                if (propria(r.columnName(c)) || r.isNull(row, c)) continue;
                if (mesmoValor(m.valor, r.getText(row, c))) {
                    a = Alvo{m, l, row, c, -1};
                    ++n;
                }
            }
            return n == 1 ? a : Alvo{m};
        };
        const auto nomeado = [&](const Membro& m) {
            for (const Lido& l : lidos) {
                for (const auto& n : l.nomes) {
                    if (eUmDos(m.nome, n)) return true;
                }
            }
            return false;
        };
        // Per object of the packet, the selection's row it carries: the one most of its members
        // name with their values, or its enclosing object's (a child row's object).
        std::vector<std::map<int, int>> votos(pais.size());
        for (const Membro& m : ms) {
            const Alvo a = procurar(m, 0, -1, true);
            if (a.lido >= 0) ++votos[static_cast<std::size_t>(m.objeto)][a.row];
        }
        // And per nested object, the child (or looked-up) row most of its members name.
        std::vector<std::map<std::pair<int, int>, int>> votosFilhos(pais.size());
        for (const Membro& m : ms) {
            for (std::size_t l = 1; l < lidos.size(); ++l) {
                const Alvo a = procurar(m, static_cast<int>(l), -1, true);
                if (a.lido >= 0) ++votosFilhos[static_cast<std::size_t>(m.objeto)][{a.lido, a.row}];
            }
        }
        std::vector<int> linhaDoObjeto(pais.size(), -1);
        for (std::size_t o = 0; o < pais.size(); ++o) {
            int melhor = 0;
            for (const auto& [row, n] : votos[o]) {
                if (n > melhor) {
                    melhor = n;
                    linhaDoObjeto[o] = row;
                }
            }
            if (melhor == 0 && pais[o] >= 0) linhaDoObjeto[o] = linhaDoObjeto[static_cast<std::size_t>(pais[o])];
        }
        for (const Membro& m : ms) {
            const int melhorRow = linhaDoObjeto[static_cast<std::size_t>(m.objeto)];
            Alvo a = melhorRow >= 0 ? procurar(m, 0, melhorRow, true) : Alvo{m};
            if (a.lido < 0) a = procurar(m, -1, -1, true);
            // A nested object's value is its child row's before its parent's.
            if (a.lido < 0 && pais[static_cast<std::size_t>(m.objeto)] >= 0) {
                int mais = 0;
                std::pair<int, int> filha{-1, -1};
                for (const auto& [lr, n] : votosFilhos[static_cast<std::size_t>(m.objeto)]) {
                    if (n > mais) {
                        mais = n;
                        filha = lr;
                    }
                }
                if (filha.first >= 0) a = procurar(m, filha.first, filha.second, false);
                if (a.lido < 0 && filha.first >= 0 && !vazio(m.valor)) a = unico(m, lidos, filha.first, filha.second);
                if (a.lido < 0 && filha.first >= 0) a = procurar(m, filha.first, filha.second, true, true);
            }
            // An empty value of a column the packet's row holds nothing in.
            if (a.lido < 0 && melhorRow >= 0) a = procurar(m, 0, melhorRow, true, true);
            if (a.lido < 0 && melhorRow >= 0) a = procurar(m, 0, melhorRow, false);
            if (a.lido < 0) a = procurar(m, -1, -1, false);
            // A short value the packet's row, or a look-up of one row, holds in one column only.
            for (std::size_t l = 0; a.lido < 0 && l < lidos.size(); ++l) {
                if (vazio(m.valor) || (l == 0 ? melhorRow < 0 : lidos[l].r.rows() != 1)) continue;
                a = unico(m, lidos, static_cast<int>(l), l == 0 ? melhorRow : 0);
            }
            if (a.lido < 0 && vazio(m.valor) && !nomeado(m)) {
                t.constantes.push_back(m.caminho);
                continue;
            }
            if (a.lido < 0) {
                t.semFonte.push_back(m.caminho + " = " + json::write(m.valor));
                continue;
            }
            ++t.acertos;
            a.pai = a.lido == 0 ? a.row : melhorRow;
            t.temLinha = t.temLinha || a.pai >= 0;
            if (a.pai < 0) {
                t.semFonte.push_back(m.caminho + " = " + json::write(m.valor) +
                                     " (a child row's, of no row of the selection)");
                continue;
            }
            t.alvos.push_back(std::move(a));
        }
        return t;
    }

    // What a change of a candidate source does to the member's cell, read again at once in a
    // transaction undone after: it reaches the cell, the row leaves what is read (the column
    // decides which rows the upload reads, or which row it joins), or nothing.
    enum class Efeito { Chega, Some, Nada, Imutavel };

    static std::string paiDe(const db::Result& r, int row, const ChaveDaSelecao& chave) {
        std::string k;
        for (const auto& [_, sel] : chave.colunas) {
            if (!k.empty()) k += '/';
            k += r.getText(row, sel);
        }
        return k;
    }

    // The member's cell (or, for a child row, its parent's child rows' column) as now read.
    static std::optional<std::vector<std::string>> celula(db::Connection& conn, const Leitura& sel,
                                                          const std::vector<Leitura>& filhos,
                                                          const ChaveDaSelecao& chave,
                                                          const std::string& pai, int lido,
                                                          int col) {
        std::string sql = "select * from (" + sel.sql + ") z where true";
        std::vector<db::Param> valores = sel.valores;
        const std::vector<std::string> partes = [&] {
            std::vector<std::string> v;
            std::string p;
            for (const char ch : pai + "/") {
                if (ch == '/') {
                    v.push_back(p);
                    p.clear();
                } else {
                    p += ch;
                }
            }
            return v;
        }();
        for (std::size_t i = 0; i < chave.colunas.size() && i < partes.size(); ++i) {
            valores.emplace_back(partes[i]);
            sql += " and z." + chave.colunas[i].second + "::text = $" + std::to_string(valores.size());
        }
        const db::Result r = conn.exec(sql, valores);
        if (r.rows() == 0) return std::nullopt;
        std::vector<std::string> v;
        if (lido == 0) {
            v.push_back(r.isNull(0, col) ? "<null>" : r.getText(0, col));
            return v;
        }
        const Leitura& l = filhos[static_cast<std::size_t>(lido - 1)];
        const db::Result f = l.filho ? conn.exec(l.sql, {db::Param(arrayDe({pai}))})
                                     : conn.exec(l.sql, l.valores);
        for (int row = 0; row < f.rows(); ++row) v.push_back(f.isNull(row, col) ? "<null>" : f.getText(row, col));
        return v;
    }

    Efeito efeito(db::Connection& conn, const Leitura& sel, const std::vector<Leitura>& filhos,
                  const ChaveDaSelecao& chave, const std::string& pai, int lido, int col,
                  const Origem& o, const std::string& ctid, std::string& esperado) {
        const auto antes = celula(conn, sel, filhos, chave, pai, lido, col);
        if (!antes) return Efeito::Nada;
        const std::string novo = expressaoDe(conn, o);
        if (novo.empty()) return Efeito::Imutavel;
        Efeito e = Efeito::Nada;
        conn.exec("begin");
        try {
            const db::Result u = conn.exec("update " + conn.escapeIdentifier(o.tabela) + " set " +
                                               conn.escapeIdentifier(o.coluna) + " = " + novo +
                                               " where ctid = $1::tid",
                                           {db::Param(ctid)});
            if (u.rowsAffected() > 0) {
                const auto depois = celula(conn, sel, filhos, chave, pai, lido, col);
                e = !depois ? Efeito::Some : *depois != *antes ? Efeito::Chega : Efeito::Nada;
                if (e == Efeito::Chega) {
                    // The value the change brought: one the cells now hold and did not before.
                    std::multiset<std::string> eram(antes->begin(), antes->end());
                    for (const std::string& v : *depois) {
                        const auto it = eram.find(v);
                        if (it != eram.end()) {
                            eram.erase(it);
                        } else if (esperado.empty()) {
                            esperado = v;
                        }
                    }
                    if (esperado.empty()) e = Efeito::Nada;
                }
            }
        } catch (const std::exception&) {
            e = Efeito::Imutavel;
        }
        conn.exec("rollback");
        return e;
    }

    // The SQL expression a till's change gives the column; empty for a type it does not edit.
    std::string expressaoDe(db::Connection& conn, const Origem& o) {
        const std::string chave = o.tabela + "." + o.coluna;
        auto it = tipos_.find(chave);
        if (it == tipos_.end()) {
            const db::Result t = conn.exec(
                "select data_type::text, coalesce(character_maximum_length, 1000)::text from"
                " information_schema.columns where table_schema = 'public' and table_name = $1"
                " and column_name = $2",
                {o.tabela, o.coluna});
            it = tipos_.emplace(chave, t.rows() == 0 ? std::pair<std::string, std::string>{}
                                                     : std::pair{t.getText(0, 0), t.getText(0, 1)})
                     .first;
        }
        if (it->second.first.empty()) return {};
        return novoValor(it->second.first, conn.escapeIdentifier(o.coluna), it->second.second,
                         conn.escapeIdentifier(o.tabela));
    }

    // The row at `ctid` as a till finds it again in a fresh copy: by its primary key, or by every
    // value it holds.
    static std::vector<std::pair<std::string, std::string>> identidade(
        db::Connection& conn, const std::string& tabela, const std::string& ctid,
        const ChaveDaSelecao& doEnvio) {
        std::string chaveDoEnvio;
        if (text::lowerAscii(doEnvio.tabela) == tabela) {
            for (const auto& [col, _] : doEnvio.colunas) {
                chaveDoEnvio += (chaveDoEnvio.empty() ? "" : ",") + text::lowerAscii(col);
            }
        }
        // The upload's key of its own table; else the primary key, or the first unique index.
        const db::Result chave = !chaveDoEnvio.empty()
            ? conn.exec("select unnest(string_to_array($1, ','))", {db::Param(chaveDoEnvio)})
            : conn.exec(
                  "select a.attname::text from pg_catalog.pg_index i join pg_catalog.pg_attribute"
                  " a on a.attrelid = i.indrelid and a.attnum = any(i.indkey) where i.indexrelid ="
                  " (select j.indexrelid from pg_catalog.pg_index j where j.indrelid ="
                  " to_regclass($1) and j.indisunique and j.indpred is null order by"
                  " j.indisprimary desc, j.indexrelid limit 1) order by a.attnum",
                  {"public." + conn.escapeIdentifier(tabela)});
        std::vector<std::string> colunas;
        for (int i = 0; i < chave.rows(); ++i) colunas.push_back(chave.getText(i, 0));
        if (colunas.empty()) {
            const db::Result todas = conn.exec(
                "select column_name::text from information_schema.columns where table_schema ="
                " 'public' and table_name = $1 order by ordinal_position",
                {tabela});
            for (int i = 0; i < todas.rows(); ++i) colunas.push_back(todas.getText(i, 0));
        }
        std::string lista;
        for (const std::string& c : colunas) {
            lista += (lista.empty() ? "" : ", ") + conn.escapeIdentifier(c) + "::text";
        }
        const db::Result linha = conn.exec("select " + lista + " from " +
                                               conn.escapeIdentifier(tabela) +
                                               " where ctid = $1::tid",
                                           {db::Param(ctid)});
        std::vector<std::pair<std::string, std::string>> id;
        for (int c = 0; linha.rows() > 0 && c < linha.columns(); ++c) {
            if (!linha.isNull(0, c)) id.emplace_back(colunas[static_cast<std::size_t>(c)], linha.getText(0, c));
        }
        return id;
    }

    bool daChavePrimaria(db::Connection& conn, const Origem& o) {
        return conn.exec(
                   "select exists (select 1 from pg_catalog.pg_index i join pg_catalog.pg_attribute a"
                   " on a.attrelid = i.indrelid and a.attnum = any(i.indkey) where i.indrelid ="
                   " to_regclass($1) and i.indisprimary and a.attname = $2)",
                   {"public." + conn.escapeIdentifier(o.tabela), o.coluna})
            .getBool(0, 0);
    }

    // The tables a statement reads, as its plan names them.
    static std::set<std::string> tabelasDoPlano(db::Connection& conn, const Leitura& l,
                                                const std::vector<db::Param>& valores) {
        const db::Result r = conn.exec("explain (format json) " + l.sql, valores);
        std::set<std::string> t;
        static const std::regex relacao(R"re("Relation Name": "([^"]+)")re");
        const std::string plano = r.getText(0, 0);
        for (std::sregex_iterator it(plano.begin(), plano.end(), relacao), f; it != f; ++it) {
            t.insert((*it)[1].str());
        }
        return t;
    }

    // The source of one member: the site column and row whose change reaches its cell. The
    // column the server names, when it names one, is tried first; then every cell of the tables
    // the selection reads that holds the member's text.
    struct Fonte {
        std::optional<Caso> caso;
        std::string deixado;  // why it has no case
        std::string falha;
    };

    Fonte fonte(db::Connection& conn, const Leitura& sel, const std::vector<Leitura>& filhos,
                const ChaveDaSelecao& chave, const std::vector<Lido>& lidos, const Alvo& a) {
        Fonte f;
        const Lido& l = lidos[static_cast<std::size_t>(a.lido)];
        const std::string texto = l.r.getText(a.row, a.col);
        const std::string pai = paiDe(lidos[0].r, a.pai, chave);
        std::vector<std::pair<Origem, std::string>> candidatos;  // source, ctid
        if (l.origens[a.col]) {
            const Origem& o = *l.origens[a.col];
            std::string onde = "true";
            std::vector<db::Param> valores;
            for (int c = 0; c < l.r.columns(); ++c) {
                if (!l.origens[c] || l.origens[c]->tabela != o.tabela) continue;
                if (l.r.isNull(a.row, c)) {
                    onde += " and " + conn.escapeIdentifier(l.origens[c]->coluna) + " is null";
                    continue;
                }
                valores.emplace_back(l.r.getText(a.row, c));
                onde += " and " + conn.escapeIdentifier(l.origens[c]->coluna) + "::text = $" +
                        std::to_string(valores.size());
            }
            const db::Result r = conn.exec(
                "select ctid::text from " + conn.escapeIdentifier(o.tabela) + " where " + onde +
                    " limit 20",
                valores);
            for (int i = 0; i < r.rows(); ++i) candidatos.emplace_back(o, r.getText(i, 0));
        }
        const Leitura& daCelula = a.lido == 0 ? sel : filhos[static_cast<std::size_t>(a.lido - 1)];
        const std::vector<db::Param> valoresDaCelula =
            a.lido == 0 || !daCelula.filho ? daCelula.valores
                                           : std::vector<db::Param>{db::Param(arrayDe({pai}))};
        // The text forms jsonb gives a value: a flag as true or false, a time with a T.
        std::string comoJson = texto == "t" ? "true" : texto == "f" ? "false" : texto;
        if (comoJson.size() >= 19 && comoJson[4] == '-' && comoJson[10] == ' ') comoJson[10] = 'T';
        for (const std::string& t : tabelasDoPlano(conn, daCelula, valoresDaCelula)) {
            const db::Result r = conn.exec(
                "select t.ctid::text, e.key from " + conn.escapeIdentifier(t) +
                    " t, jsonb_each_text(to_jsonb(t)) e where e.value in ($1, $2) limit 40",
                {db::Param(texto), db::Param(comoJson)});
            for (int i = 0; i < r.rows(); ++i) {
                candidatos.emplace_back(Origem{t, r.getText(i, 1)}, r.getText(i, 0));
            }
        }
        bool sumiu = false;
        std::string imutavel;
        for (const auto& [o, ctid] : candidatos) {
            std::string esperado;
            const Efeito e = efeito(conn, sel, filhos, chave, pai, a.lido, a.col, o, ctid, esperado);
            if (e == Efeito::Some) sumiu = true;
            if (e == Efeito::Imutavel && imutavel.empty()) imutavel = o.tabela + "." + o.coluna;
            if (e != Efeito::Chega) continue;
            if (!identificadores_) identificadores_ = identificadoresNomeados();
            if (identificadores_->contains(o.tabela + "." + o.coluna)) {
                f.deixado = "from " + o.tabela + "." + o.coluna +
                            ", a row's cloud identifier: changed, it names another row";
                return f;
            }
            if (daChavePrimaria(conn, o)) {
                f.deixado = "from " + o.tabela + "." + o.coluna +
                            ", its table's primary key: changed, it is another row";
                return f;
            }
            Caso k;
            k.caminho = a.membro.caminho;
            k.valor = a.membro.valor;
            k.esperado = esperado;
            k.origem = o;
            k.linha = identidade(conn, o.tabela, ctid, chave);
            k.chave = chave;
            for (const auto& [col, sel2] : chave.colunas) {
                k.valoresDaChave.push_back(lidos[0].r.getText(a.pai, sel2));
                if (o.tabela == chave.tabela && o.coluna == col) {
                    f.deixado = "the upload's row key: changed, it is another row";
                    return f;
                }
            }
            f.caso = std::move(k);
            return f;
        }
        if (sumiu) {
            f.deixado = "its source decides which rows the upload reads or joins: changed, the"
                        " row is another or none";
        } else if (!imutavel.empty()) {
            f.deixado = "from " + imutavel + ", of a type a till does not edit here";
        } else {
            f.falha = "no column of the site whose change reaches it (" +
                      text::lowerAscii(l.r.columnName(a.col)) + " = " + texto + ")";
        }
        return f;
    }

    NomesPorColuna nomes_ = nomesDasColunas();
    std::map<std::string, Origem> origensLidas_;
    std::map<std::string, std::pair<std::string, std::string>> tipos_;
    // Read once the program has registered its classes: the till's kind is built on first use.
    std::optional<std::set<std::string>> identificadores_;
};

// The sweep's cases go to this many tests, each a run per case of its share after a quiet run of
// its own; CTest runs them side by side, each on a cluster of its own.
constexpr int kFragmentos = 8;

TEST_P(DemoEmVoo, EveryMemberOfEveryPacketChangedOnItsWayKeepsItsRowPendingAndGoesUpNextOnce) {
    const fs::path arquivo = cluster().baseDir() / "server.log";
    std::optional<sync::test::PassosMarcados> passos;
    const auto rota = [](const standin::ReceivedRequest& p) { return p.method + " " + p.path; };

    // A run of fresh copies: a first cycle with `aoEnviar` called while each packet is on its way
    // (with its step, route and place among the step's packets to it), then `ciclos - 1` more.
    // Per cycle, the packets by step and the log's text of the cycle.
    struct Execucao {
        std::vector<std::multimap<std::string, standin::ReceivedRequest>> pacotes;
        std::vector<std::string> logs;
        // The statements of the first cycle.
        std::vector<sync::test::Instrucao> instrucoes;
    };
    using AoEnviar = std::function<void(Rodada&, RegistroVivo&, const std::string& passo,
                                        const standin::ReceivedRequest&, std::size_t ordem)>;
    const auto executar = [&](const AoEnviar& aoEnviar, int ciclos,
                              const std::function<void(Rodada&, int)>& depois) {
        Execucao e;
        std::size_t lido = 0;
        std::optional<RegistroVivo> registro;
        std::uintmax_t desde = 0;
        std::mutex guarda;
        std::map<std::pair<std::string, std::string>, std::size_t> contagem;
        const auto colher = [&] {
            e.pacotes.push_back(passos->pacotes());
            const std::string log = logText();
            e.logs.push_back(log.substr(std::min(lido, log.size())));
            lido = log.size();
        };
        Rodada* atual = nullptr;
        Rodada r = rodar({}, [&](Aplicacao& a, Rodada& rr) {
            for (const auto& [_, p] : rr.params) sync::test::registrarInstrucoes(conn_, p.dbname);
            passos.emplace(a, standin);
            desde = fs::file_size(arquivo);
            registro.emplace(arquivo, desde);
            atual = &rr;
            standin.beforeReply([&](const standin::ReceivedRequest& p, const standin::Reply&) {
                std::lock_guard lock(guarda);
                const std::string passo = passos->atual().first;
                const std::size_t ordem = contagem[{passo, rota(p)}]++;
                registro->ler();
                if (aoEnviar && !passo.empty()) aoEnviar(*atual, *registro, passo, p, ordem);
            });
        });
        standin.beforeReply({});
        EXPECT_FALSE(r.terminou) << r.log;
        colher();
        e.instrucoes = sync::test::lerRegistro(arquivo, desde);
        if (depois) depois(r, 1);
        for (int ciclo = 2; ciclo <= ciclos; ++ciclo) {
            fim.reset();
            criar();
            passos.emplace(*app, standin);
            try {
                cicloNestaThread();
            } catch (const service::ProcessEnded&) {
            }
            EXPECT_FALSE(fim.has_value()) << "cycle " << ciclo << "\n" << logText();
            colher();
            passos.reset();
            app.reset();
            conn_.exec("ALTER ROLE postgres PASSWORD " +
                       service::literalSql(
                           conn_.encryptPassword(cluster().superuserPassword(), "postgres")));
            if (depois) depois(r, ciclo);
        }
        passos.reset();
        descartar(r);
        return e;
    };

    // The quiet run: every packet traced to the rows it was built from.
    std::vector<Caso> casos;
    std::set<std::string> vistos;
    std::vector<std::string> semFonteVistos;
    std::vector<std::string> deixados;
    std::vector<std::string> errosDaLeitura;
    std::map<std::string, std::size_t> pacotesPorUpload;
    std::set<std::string> uploadsComCaso;
    std::set<std::string> naoDoMotor;
    // Members found in no row read, by name, until the whole run shows whether each is a value
    // fixed for the run.
    std::map<std::string, std::string> semFonteDoMembro;
    // Per upload and path, the values its packets carried and how many packets carried it.
    std::map<std::string, std::pair<std::set<std::string>, std::size_t>> valoresDoMembro;
    const auto inicioDaQuieta = std::chrono::system_clock::now();
    const Execucao quieta = executar(
        [&](Rodada& r, RegistroVivo& reg, const std::string& passo,
            const standin::ReceivedRequest& p, std::size_t ordem) {
            const std::string upload = passo + " " + rota(p);
            const auto corpo = json::tryParse(p.body);
            if (!corpo) return;
            ++pacotesPorUpload[upload];
            {
                std::vector<Membro> ms;
                membros(*corpo, "", ms);
                std::set<std::string> doPacote;
                for (const Membro& m : ms) {
                    auto& [valores, n] = valoresDoMembro[upload + " " + m.caminho];
                    valores.insert(json::write(m.valor));
                    if (doPacote.insert(m.caminho).second) ++n;
                }
            }
            // A step that read no selection of the engine sent no packet of it (a download, a
            // question); the sweeps over the statement log hold that no upload marks outside it.
            if (!reg.selecao() || reg.passoDaSelecao() != passo) {
                naoDoMotor.insert(upload);
                return;
            }
            try {
                const ChaveDaSelecao chave = chaveDe(reg.selecao()->sql);
                // The site whose rows the packet names most.
                const std::vector<Leitura> lidas = reg.lidas();
                std::optional<Traco> melhor;
                std::vector<Lido> lidosDoMelhor;
                std::string site;
                for (auto& [nome, conn] : r.conexoes) {
                    std::vector<Lido> lidos = lerPacote(conn, *reg.selecao(), lidas, chave);
                    if (lidos.empty()) continue;
                    Traco t = tracar(*corpo, lidos);
                    if (!melhor || t.acertos > melhor->acertos) {
                        melhor = std::move(t);
                        lidosDoMelhor = std::move(lidos);
                        site = nome;
                    }
                }
                // A packet of the engine is built from a row that is pending until its reply:
                // one that names no pending row is a question the step asks.
                if (!melhor || melhor->alvos.empty() || !melhor->temLinha) {
                    naoDoMotor.insert(upload);
                    return;
                }
                db::Connection& conn = r.conexoes.at(site);
                for (const Alvo& a : melhor->alvos) {
                    const std::string n = upload + " " + a.membro.caminho;
                    if (vistos.contains(n)) continue;
                    vistos.insert(n);
                    Fonte f = fonte(conn, *reg.selecao(), lidas, chave, lidosDoMelhor, a);
                    // A look-up of another table's row: its change is that row's own, the
                    // upload's row is as it was read.
                    if (f.caso && lidosDoMelhor[static_cast<std::size_t>(a.lido)].consulta &&
                        text::lowerAscii(f.caso->origem.tabela) != text::lowerAscii(chave.tabela)) {
                        deixados.push_back(n + ": from " + f.caso->origem.tabela + "." +
                                           f.caso->origem.coluna +
                                           ", a look-up the build ran of another table's row");
                        continue;
                    }
                    if (f.caso) {
                        Caso& k = *f.caso;
                        k.passo = passo;
                        k.rota = rota(p);
                        k.ordem = ordem;
                        k.site = site;
                        k.selecao = *reg.selecao();
                        uploadsComCaso.insert(upload);
                        casos.push_back(std::move(k));
                    } else if (!f.deixado.empty()) {
                        deixados.push_back(n + ": " + f.deixado);
                    } else if (!semFonte().contains(n)) {
                        semFonteDoMembro[n] = f.falha;
                    }
                }
                for (const std::string& c : melhor->constantes) {
                    const std::string n = upload + " " + c;
                    if (vistos.insert(n).second)
                        deixados.push_back(n + ": no read carries it and it holds its type's empty"
                                               " value, the build's own when nothing fills it");
                }
                for (const std::string& s : melhor->semFonte) {
                    const std::string n = upload + " " + s.substr(0, s.find(" = "));
                    if (vistos.insert(n).second && !semFonte().contains(n))
                        semFonteDoMembro[n] = s.find(" (a child") != std::string::npos
                                                  ? "a child row's, of no row of the selection"
                                                  : "found in no row read";
                }
            } catch (const std::exception& x) {
                errosDaLeitura.push_back(upload + ": " + x.what());
            }
        },
        1, {});

    // A member no row gives is fixed for the run when the run shows it: a time of the run's own
    // clock. (One value in every packet of an upload proves nothing where the demo's rows agree.)
    const auto fimDaQuieta = std::chrono::system_clock::now();
    for (const auto& [n, falha] : semFonteDoMembro) {
        const auto& [valores, pacotes] = valoresDoMembro[n];
        std::string porque;
        // (A member found in a row read has that row for its source, fixed or not.)
        if (valores.size() == 1 && falha == "found in no row read") {
            const auto v = json::tryParse(*valores.begin());
            if (v && v->isString() && horaDaRodada(v->raw(), inicioDaQuieta, fimDaQuieta)) {
                porque = "a time of the run's own clock (" + v->raw() + ")";
            }
        }
        if (porque.empty()) {
            semFonteVistos.push_back(n + " = " + [&] {
                std::string t;
                for (const std::string& v : valores) t += (t.empty() ? "" : " | ") + v;
                return t;
            }() + " (" + std::to_string(pacotes) + " packets): " + falha);
        } else {
            deixados.push_back(n + ": fixed for the run, " + porque);
        }
    }

    // A column the cycle itself writes (a download bringing the cloud's value again, a step's
    // first pass) holds what the cycle wrote when the next upload reads it, not the till's change.
    // (An insert counts where the upload's own step makes its row anew on every run.)
    std::set<std::string> reescritas;
    for (const sync::test::Instrucao& i : quieta.instrucoes) {
        if (i.texto.rfind("/* envio */", 0) == 0) continue;
        const auto w = sync::test::escritaDe(i.texto);
        if (!w || w->tipo == 'D') continue;
        for (const std::string& c : w->colunas) {
            reescritas.insert((w->tipo == 'U' ? "" : i.passo + " ") + w->tabela + "." + c);
        }
    }
    std::erase_if(casos, [&](const Caso& k) {
        const std::string coluna = k.origem.tabela + "." + k.origem.coluna;
        if (!reescritas.contains(coluna) && !reescritas.contains(k.passo + " " + coluna)) return false;
        deixados.push_back(k.nome() + ": from " + coluna +
                           ", which the cycle itself writes before the next upload reads it");
        return true;
    });
    for (const std::string& d : deixados) std::cout << "left out: " << d << "\n";
    for (const std::string& n : naoDoMotor) {
        if (!uploadsComCaso.contains(n)) std::cout << "no packet of the engine: " << n << "\n";
    }
    if (GetParam() == 0) {
        for (const std::string& e : errosDaLeitura) ADD_FAILURE() << e;
        for (const std::string& s : semFonteVistos) ADD_FAILURE() << "no source found for " << s;
        for (const auto& [upload, n] : pacotesPorUpload) {
            if (naoDoMotor.contains(upload)) continue;
            EXPECT_TRUE(uploadsComCaso.contains(upload))
                << upload << " sent " << n << " packets and no member of them has a case";
        }
    }
    ASSERT_FALSE(casos.empty()) << "no packet was traced to its rows";

    // One run per case: a change of one source row, so that what one case does never moves
    // another's packet.
    std::cout << casos.size() << " cases\n";
    for (std::size_t i = 0; i < casos.size(); ++i) {
        if (static_cast<int>(i % kFragmentos) != GetParam()) continue;
        const std::size_t rodada = i;
        const std::vector<const Caso*> daRodada{&casos[i]};
        std::map<const Caso*, std::string> novos;  // the value each changed row now holds
        std::vector<std::string> falhas;
        const auto pendentes = [](Rodada& r, const Caso& k) {
            db::Connection& conn = r.conexoes.at(k.site);
            std::string sql = "select count(*)::int from (" + k.selecao.sql + ") z where true";
            std::vector<db::Param> valores = k.selecao.valores;
            for (std::size_t i = 0; i < k.chave.colunas.size(); ++i) {
                valores.emplace_back(k.valoresDaChave[i]);
                sql += " and z." + k.chave.colunas[i].second + "::text = $" +
                       std::to_string(valores.size());
            }
            return conn.exec(sql, valores).getInt32(0, 0);
        };
        std::map<const Caso*, std::vector<int>> pendenteApos;
        // Whether the source still holds the till's value after the next cycle: a download (or
        // the step) may write the cloud's value back before the upload reads it.
        std::map<const Caso*, bool> mantida;
        const auto ainda = [](Rodada& r, const Caso& k, const std::string& novo) {
            db::Connection& conn = r.conexoes.at(k.site);
            std::string onde = "true";
            std::vector<db::Param> valores;
            for (const auto& [col, v] : k.linha) {
                if (col == k.origem.coluna) continue;
                valores.emplace_back(v);
                onde += " and " + conn.escapeIdentifier(col) + "::text = $" + std::to_string(valores.size());
            }
            valores.emplace_back(novo);
            return conn.exec("select exists (select 1 from " + conn.escapeIdentifier(k.origem.tabela) +
                                 " where " + onde + " and " + conn.escapeIdentifier(k.origem.coluna) +
                                 "::text = $" + std::to_string(valores.size()) + ")",
                             valores)
                .getBool(0, 0);
        };
        const Execucao e = executar(
            [&](Rodada& r, RegistroVivo&, const std::string& passo,
                const standin::ReceivedRequest& p, std::size_t ordem) {
                for (const Caso* k : daRodada) {
                    if (k->passo != passo || k->rota != rota(p) || k->ordem != ordem ||
                        novos.contains(k)) {
                        continue;
                    }
                    try {
                        const auto [novo, porque] = mudar(r.conexoes.at(k->site), *k);
                        if (novo) {
                            novos[k] = *novo;
                        } else {
                            falhas.push_back(k->nome() + ": " + porque);
                        }
                    } catch (const std::exception& x) {
                        falhas.push_back(k->nome() + ": " + x.what());
                    }
                }
            },
            2,
            [&](Rodada& r, int ciclo) {
                for (const Caso* k : daRodada) {
                    pendenteApos[k].push_back(pendentes(r, *k));
                    if (ciclo == 2 && novos.contains(k)) mantida[k] = ainda(r, *k, novos.at(k));
                }
            });
        for (const std::string& f : falhas) ADD_FAILURE() << "could not change " << f;
        for (const Caso* k : daRodada) {
            SCOPED_TRACE(k->nome() + " from " + k->origem.tabela + "." + k->origem.coluna +
                         " on " + k->site + ", run " + std::to_string(rodada));
            const auto novo = novos.find(k);
            if (novo == novos.end()) {
                ADD_FAILURE() << "the packet never came on its way in this run";
                continue;
            }
            // A registration that took the cloud's identifier for a row changed on its way keeps
            // it: the row goes up next as a change (a second registration would make a second
            // row in the cloud). Any other row stays pending.
            bool identificou = false;
            const std::string identifica = "/* envio */ update " + text::lowerAscii(k->chave.tabela) + " set ";
            for (const sync::test::Instrucao& i : e.instrucoes) {
                if (i.texto.rfind(identifica, 0) != 0 || i.texto.find("xmin") != std::string::npos)
                    continue;
                bool daLinha = true;
                for (const std::string& v : k->valoresDaChave) {
                    daLinha = daLinha && std::find(i.valores.begin(), i.valores.end(),
                                                   std::optional<std::string>(v)) != i.valores.end();
                }
                identificou = identificou || daLinha;
            }
            // (A registered row the upload's selection still takes goes again as a change.)
            if (!identificou) {
                EXPECT_EQ(pendenteApos[k].front(), 1) << "pending after the cycle of the change";
            }
            EXPECT_EQ(pendenteApos[k].back(), 0) << "pending after the next cycle";
            std::size_t linhas = 0;
            std::istringstream log(e.logs[0]);
            for (std::string l; std::getline(log, l);) {
                if (l.find(kAlterado) == std::string::npos ||
                    text::lowerAscii(l).find(text::lowerAscii(k->chave.tabela)) == std::string::npos)
                    continue;
                bool daLinha = true;
                for (const std::string& v : k->valoresDaChave) daLinha = daLinha && l.find(v) != std::string::npos;
                linhas += daLinha ? 1 : 0;
            }
            EXPECT_EQ(linhas, 1u) << "lines saying the row changed on its way";
            // The new value goes up after the change, in one packet: of the same upload, or, for a
            // registered row, of whichever upload takes its changes (it may run later in the same
            // cycle); the packet on its way when the change came carried the old one.
            const std::string nome = k->caminho.substr(k->caminho.rfind('.') + 1);
            std::size_t levou = 0;
            std::vector<std::pair<std::string, standin::ReceivedRequest>> depois(e.pacotes[0].begin(),
                                                                                 e.pacotes[0].end());
            depois.insert(depois.end(), e.pacotes[1].begin(), e.pacotes[1].end());
            for (const auto& [passo, p] : depois) {
                if (!identificou && (passo != k->passo || rota(p) != k->rota)) continue;
                const auto corpo = json::tryParse(p.body);
                if (!corpo) continue;
                std::vector<Membro> ms;
                membros(*corpo, "", ms);
                bool carrega = false;
                for (const Membro& m : ms) {
                    const bool ondeEra = identificou ? m.nome == nome : m.caminho == k->caminho;
                    carrega = carrega || (ondeEra && mesmoValor(m.valor, k->esperado));
                }
                levou += carrega ? 1 : 0;
            }
            if (!mantida[k]) {
                std::cout << k->nome() << ": the next cycle wrote " << k->origem.tabela << "."
                          << k->origem.coluna << " back before its upload read it\n";
                continue;
            }
            if (const auto v = validadosPelaNuvem().find(k->nome()); v != validadosPelaNuvem().end()) {
                std::cout << k->nome() << ": " << v->second << "\n";
                continue;
            }
            EXPECT_EQ(levou, 1u) << "packets after the change carrying " << k->caminho << " = "
                                 << k->esperado << " (was " << json::write(k->valor)
                                 << ", the site now holds " << novo->second << ")";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EmVoo, DemoEmVoo, ::testing::Range(0, kFragmentos));

}  // namespace
}  // namespace talvery::app::test
