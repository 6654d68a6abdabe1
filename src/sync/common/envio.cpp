// The upload engine: the selection read with each row's version, packets built and sent, marks
// made only while the row would still send what went up.
#include "sync/common/envio.hpp"

#include <libpq-fe.h>

#include <algorithm>
#include <cctype>
#include <exception>
#include <string>
#include <utility>

#include "core/text.hpp"
#include "framework/cloud/envelope.hpp"
#include "framework/persistence/generic_dao.hpp"
#include "framework/persistence/local_context.hpp"
#include "framework/persistence/query_json.hpp"
#include "framework/persistence/utils_sql.hpp"
#include "platform/database/errors.hpp"
#include "platform/http/errors.hpp"
#include "platform/http/request.hpp"
#include "service/integration/envio_pacote.hpp"
#include "sync/common/aceite.hpp"

namespace talvery::sync {

namespace {

// The columns the engine adds to a selection: the marked row's version, and its table.
constexpr std::string_view kVersao = "talvery_versao";
constexpr std::string_view kTabela = "talvery_tabela";
// A child row's digest, and the alias of the child selection the engine wraps.
constexpr std::string_view kResumo = "talvery_resumo";
constexpr std::string_view kFilho = "talvery_filho";
constexpr std::string_view kAlterado = "Registro alterado durante o envio; fica pendente: ";
constexpr std::string_view kNaoEnviado = "Registro não enviado, fica pendente: ";
constexpr std::string_view kRecusado = "Registro recusado pela nuvem, fica pendente: ";
constexpr std::string_view kQuebraLinha = "\r\n";
constexpr std::string_view kSavepoint = "talvery_envio";
// Every statement the engine marks with begins so, for whoever reads the server's log: a mark
// of an upload made anywhere else is a fault.
constexpr std::string_view kMarcaDoMotor = "/* envio */ ";
constexpr int kStatusOkMinimo = 200;
constexpr int kStatusOkMaximo = 299;
// The codes of the cloud's envelope (RET) stand below the HTTP statuses the client reports
// in their place when a reply has no envelope.
constexpr int kPrimeiroStatusHttp = 100;

// A failure of the row's own values, which the row alone pays for; anything else (the
// connection, the server, the transport) is the step's and goes on as any error.
bool FalhaDaLinha(const std::exception& erro) {
    if (const auto* banco = dynamic_cast<const db::DatabaseError*>(&erro)) {
        return banco->connectionUsable() && db::refusesValues(banco->sqlState());
    }
    return dynamic_cast<const http::TransportError*>(&erro) == nullptr;
}

// The name of a key column's type, as an array parameter of the marks of many rows casts its
// values; empty for a type the engine does not name.
std::string_view TipoDaChave(Oid tipo) {
    switch (tipo) {
        case 20:
            return "int8";
        case 21:
            return "int2";
        case 23:
            return "int4";
        case 25:
            return "text";
        case 1042:
            return "bpchar";
        case 1043:
            return "varchar";
        case 1700:
            return "numeric";
        default:
            return {};
    }
}

std::string Selecao(std::string_view coluna, std::string_view selecao) {
    return std::string(selecao.empty() ? coluna : selecao);
}

std::string TextoDaColuna(const db::Result& r, int row, int col) {
    return r.isNull(row, col) ? std::string() : std::string(r.getView(row, col));
}

persistence::SqlParam ValorLido(const db::Result& r, int row, int col) {
    if (r.isNull(row, col)) return persistence::SqlParam();
    return persistence::SqlParam(std::string(r.getView(row, col)));
}

}  // namespace

Pacote::Pacote(const json::Value& valor)
    : texto(json::write(valor)), semTextoVazio(cloud::PacoteSemTextoVazio(valor)) {}

Pacote Pacote::DaEntidade(const persistence::TGenericEntity& entidade) {
    Pacote p;
    // Room for a usual member each, so that the text is not re-grown member by member.
    constexpr std::size_t kBytesPorMembro = 32;
    p.texto.reserve(entidade.entityClass().properties().size() * kBytesPorMembro);
    json::ObjectWriter escrito(p.texto);
    entidade.writeJson(escrito, false, false);
    escrito.finish();
    p.semTextoVazio = !escrito.wroteEmptyText();
    return p;
}

const db::Result& Linha::r() const noexcept { return leitura_->r(); }

bool Linha::nulo(std::string_view coluna) const { return r().isNull(row_, r().column(coluna)); }
std::string Linha::texto(std::string_view coluna) const { return r().getText(row_, coluna); }
std::int32_t Linha::inteiro(std::string_view coluna) const { return r().getInt32(row_, coluna); }
std::int64_t Linha::inteiro64(std::string_view coluna) const { return r().getInt64(row_, coluna); }
double Linha::numero(std::string_view coluna) const { return r().getDouble(row_, coluna); }
TDateTime Linha::dataHora(std::string_view coluna) const { return r().getDateTime(row_, coluna); }

json::Value Linha::json() const {
    json::Value objeto = persistence::UtilsJson::qryToJson(r(), row_);
    // The engine's own columns are no part of any packet (qryToJson writes upper-case names).
    std::erase_if(objeto.members(), [](const json::Member& m) {
        return text::equalsIgnoreCase(m.name, kVersao) || text::equalsIgnoreCase(m.name, kTabela);
    });
    return objeto;
}

std::unique_ptr<persistence::TGenericEntity> Linha::entidadeDe(
    const persistence::EntityClass& cls) const {
    leitura_->linhas_.seek(row_);
    return persistence::GenericDaoEngine::desmontaObj(cls, leitura_->linhas_);
}

Filhas Linha::filhas(std::string_view nome) const {
    const LeituraDoEnvio::LidasAte* lidas = leitura_->lidasDe(row_);
    if (lidas) {
        for (const auto& f : lidas->filhos) {
            if (f.nome != nome) continue;
            const std::vector<int>* linhas = f.linhasDe(chave());
            return linhas ? Filhas(f.q, *linhas) : Filhas(f.q, {});
        }
    }
    throw Error("Filhos não declarados no envio: " + std::string(nome));
}

std::unique_ptr<persistence::TGenericEntity> Filhas::entidadeDe(const persistence::EntityClass& cls,
                                                                std::size_t k) const {
    q_->seek(linhas_[k]);
    return persistence::GenericDaoEngine::desmontaObj(cls, *q_);
}

std::string Linha::chave() const { return leitura_->chave(row_); }

std::string LeituraDoEnvio::chave(int row) const {
    std::string chave;
    for (const int c : colunasChave_) {
        if (!chave.empty()) chave += '/';
        chave += TextoDaColuna(r(), row, c);
    }
    return chave;
}

const std::vector<int>* LeituraDoEnvio::LidasDoFilho::linhasDe(const std::string& pai) const {
    const auto i = porPai.find(pai);
    return i == porPai.end() ? nullptr : &i->second;
}

const LeituraDoEnvio::LidasAte* LeituraDoEnvio::lidasDe(int row) const {
    for (const LidasAte& l : lidas_) {
        if (row >= l.de && row < l.ate) return &l;
    }
    return nullptr;
}

struct EnvioEmCurso::Estado {
    service::Tdmp& dmp;
    const Envio& envio;
    std::string selecao;  // translated
    LeituraDoEnvio lida;
    // Every column of the selection is one of the marked table's own: a row's packet built
    // without another read holds nothing its version does not cover.
    bool umaFonte = false;
    // Per row: its packet was built without a statement.
    std::vector<bool> semLeitura;

    Estado(service::Tdmp& d, const Envio& e) : dmp(d), envio(e) {}

    std::uint64_t statements() const {
        std::uint64_t n = dmp.Conect.statementsRun();
        if (persistence::LocalContext::installed() &&
            &persistence::LocalContext::connection() != &dmp.Conect) {
            n += persistence::LocalContext::connection().statementsRun();
        }
        return n;
    }

    // The selection with the engine's columns, its waits and, for `restritas` rows, their keys.
    std::string composta(std::size_t restritas) const {
        std::string sql =
            "select q.*, (select t.xmin::text from " + std::string(envio.tabela) + " t where ";
        for (std::size_t k = 0; k < envio.chave.size(); ++k) {
            if (k > 0) sql += " and ";
            sql += "t." + std::string(envio.chave[k].coluna) + " = q." +
                   Selecao(envio.chave[k].coluna, envio.chave[k].selecao);
        }
        sql += ") as " + std::string(kVersao) + ", '" + std::string(envio.tabela) +
               "'::regclass::oid as " + std::string(kTabela) + " from (" + selecao +
               ") q where true";
        for (const Nomeia& n : envio.nomeia)
            sql += " and " + SemEsperaNomeado(*n.nomeado, n.ligacao);
        std::size_t p = envio.parametros.size();
        if (restritas > 0 && envio.chave.size() == 1) {
            sql += " and q." + Selecao(envio.chave[0].coluna, envio.chave[0].selecao) + " = any($" +
                   std::to_string(++p) + ")";
        } else if (restritas > 0) {
            sql += " and (";
            for (std::size_t r = 0; r < restritas; ++r) {
                if (r > 0) sql += " or ";
                sql += "(";
                for (std::size_t k = 0; k < envio.chave.size(); ++k) {
                    if (k > 0) sql += " and ";
                    sql += "q." + Selecao(envio.chave[k].coluna, envio.chave[k].selecao) + " = $" +
                           std::to_string(++p);
                }
                sql += ")";
            }
            sql += ")";
        }
        if (!envio.ordem.empty()) sql += " order by " + std::string(envio.ordem);
        return sql;
    }

    // Reads the selection (all its pending rows, or those of `chaves`), with the child rows of
    // all of them when `comFilhos`.
    LeituraDoEnvio ler(const std::vector<std::vector<std::string>>& chaves, bool comFilhos) const {
        persistence::SqlParams params = envio.parametros;
        if (!chaves.empty() && envio.chave.size() == 1) {
            std::vector<std::string> uma;
            for (const auto& c : chaves) uma.push_back(c[0]);
            params.push_back(persistence::SqlParam::array(uma));
        } else {
            for (const auto& c : chaves) {
                for (const std::string& v : c) params.emplace_back(v);
            }
        }
        LeituraDoEnvio leitura;
        leitura.linhas_ = persistence::Query(
            dmp.Conect.execReused(composta(chaves.size()), persistence::boundValues(params)));
        const db::Result& r = leitura.r();
        leitura.versao_ = r.column(kVersao);
        for (const ColunaChave& k : envio.chave) {
            leitura.colunasChave_.push_back(r.column(Selecao(k.coluna, k.selecao)));
        }
        if (comFilhos && r.rows() > 0) lerFilhos(leitura, 0, r.rows(), chaves.empty());
        return leitura;
    }

    // The child rows of the rows from `de` to before `ate`, one statement per child selection,
    // each row with its digest (and its version, when it is marked with its parent).
    void lerFilhos(LeituraDoEnvio& leitura, int de, int ate, bool primeira) const {
        LeituraDoEnvio::LidasAte lidas{de, ate, {}};
        if (!envio.filhos.empty()) {
            std::vector<std::string> pais;
            for (int row = de; row < ate; ++row) pais.push_back(leitura.chave(row));
            for (const Filho& f : envio.filhos) {
                const bool marcado = !f.marca.empty() || f.apaga;
                const std::string c(kFilho);
                std::string sql =
                    "select " + c + ".*, md5(" + c + "::text) as " + std::string(kResumo);
                if (marcado) {
                    sql += ", (select t.xmin::text from " + std::string(f.tabela) + " t where t." +
                           std::string(f.chave) + " = " + c + "." + std::string(f.chave) + ") as " +
                           std::string(kVersao);
                }
                const std::string declarada =
                    persistence::UtilsSQL::ConverteClasseToSQL(f.sql, false);
                sql += " from (" + declarada + ") " + c;
                const persistence::SqlParams valores{persistence::SqlParam::array(pais)};
                if (primeira && f.registra && persistence::LocalContext::logging()) {
                    persistence::LocalContext::log(persistence::renderForLog(declarada, valores) +
                                                   std::string(kQuebraLinha));
                }
                LeituraDoEnvio::LidasDoFilho filhas;
                filhas.nome = f.nome;
                filhas.q = persistence::Query(
                    dmp.Conect.execReused(sql, persistence::boundValues(valores)));
                const db::Result& r = filhas.q.result();
                const int pai = r.column(f.pai);
                filhas.resumo = r.column(kResumo);
                if (marcado) {
                    filhas.chave = r.column(f.chave);
                    filhas.versao = r.column(kVersao);
                }
                for (int row = 0; row < r.rows(); ++row) {
                    filhas.porPai[TextoDaColuna(r, row, pai)].push_back(row);
                }
                lidas.filhos.push_back(std::move(filhas));
            }
        }
        leitura.lidas_.push_back(std::move(lidas));
    }

    // Row i's child rows, read with those of the rows after it that have none read yet.
    void filhosDe(int i) {
        if (lida.lidasDe(i)) return;
        const int total = lida.rows();
        int ate = envio.filhosPorLeitura == 0
                      ? total
                      : std::min(total, i + static_cast<int>(envio.filhosPorLeitura));
        for (const auto& l : lida.lidas_) {
            if (l.de > i) ate = std::min(ate, l.de);
        }
        lerFilhos(lida, i, ate, true);
    }

    // The digests of the child rows of the parents `pais`, of every child selection in one
    // statement: by child selection and parent, the digests of its rows in their order joined
    // by commas (a parent without rows has none).
    std::unordered_map<std::string, std::string> resumosDosFilhos(
        const std::vector<std::string>& pais) const {
        std::string sql;
        for (std::size_t f = 0; f < envio.filhos.size(); ++f) {
            const Filho& filho = envio.filhos[f];
            const std::string c(kFilho);
            if (!sql.empty()) sql += " union all ";
            sql += "select " + std::to_string(f) +
                   " as f, z.pai, string_agg(z.resumo, ',' order by z.n) as resumos from (select " +
                   c + "." + std::string(filho.pai) + "::text as pai, md5(" + c +
                   "::text) as resumo, row_number() over () as n from (" +
                   persistence::UtilsSQL::ConverteClasseToSQL(filho.sql, false) + ") " + c +
                   ") z group by z.pai";
        }
        const db::Result r = dmp.Conect.execReused(
            sql, persistence::boundValues({persistence::SqlParam::array(pais)}));
        std::unordered_map<std::string, std::string> resumos;
        for (int row = 0; row < r.rows(); ++row) {
            resumos.emplace(TextoDaColuna(r, row, 0) + '\n' + TextoDaColuna(r, row, 1),
                            TextoDaColuna(r, row, 2));
        }
        return resumos;
    }

    // Whether the child rows of `row` (of the first read) are those the digests now give.
    bool mesmosFilhos(const LeituraDoEnvio& leitura, int row,
                      const std::unordered_map<std::string, std::string>& resumos) const {
        const LeituraDoEnvio::LidasAte* lidas = leitura.lidasDe(row);
        if (!lidas) return false;
        const std::string pai = leitura.chave(row);
        for (std::size_t f = 0; f < lidas->filhos.size(); ++f) {
            const auto& filhas = lidas->filhos[f];
            std::string lido;
            if (const std::vector<int>* linhas = filhas.linhasDe(pai)) {
                for (const int l : *linhas) {
                    if (!lido.empty()) lido += ',';
                    lido += TextoDaColuna(filhas.q.result(), l, filhas.resumo);
                }
            }
            const auto agora = resumos.find(std::to_string(f) + '\n' + pai);
            if ((agora == resumos.end() ? std::string() : agora->second) != lido) return false;
        }
        return true;
    }

    // Whether row `row` of `agora` holds every value row `lido` of the first read held.
    bool mesmosValores(int lidoRow, const LeituraDoEnvio& agora, int row) const {
        const db::Result& antes = lida.r();
        const db::Result& depois = agora.r();
        if (antes.columns() != depois.columns()) return false;
        for (int c = 0; c < antes.columns(); ++c) {
            if (antes.isNull(lidoRow, c) != depois.isNull(row, c)) return false;
            if (antes.getView(lidoRow, c) != depois.getView(row, c)) return false;
        }
        return true;
    }

    // Whether every column the selection gives (but the engine's own) is one of the marked
    // table's columns, as the server describes the result.
    bool soDaTabela(const LeituraDoEnvio& leitura) const {
        const db::Result& r = leitura.r();
        if (r.rows() == 0) return false;
        const int colunaTabela = r.column(kTabela);
        const Oid tabela = static_cast<Oid>(r.getInt64(0, colunaTabela));
        for (int c = 0; c < r.columns(); ++c) {
            if (c == leitura.versao_ || c == colunaTabela) continue;
            if (PQftable(r.get(), c) != tabela || PQftablecol(r.get(), c) <= 0) return false;
        }
        return true;
    }

    // The acceptance writes nothing on the row itself: the child rows it carried are marked, or
    // nothing is (the cloud's own copy, compared at the next run, says whether it goes again).
    bool semMarcaPropria() const { return envio.marca.conjunto.empty() && !envio.marca.apaga; }

    // The mark's statement and its values for one row, the version last: "update <tabela> set
    // <conjunto> where <chave> = ... and xmin = ...". Without a mark of the row's own, the row
    // is locked as it was read instead, so that it holds what went up until the commit.
    std::pair<std::string, persistence::SqlParams> marcaDaLinha(const LeituraDoEnvio& leitura,
                                                                int row, std::int64_t id,
                                                                bool comVersao) const {
        persistence::SqlParams params;
        std::string sql = envio.marca.apaga   ? "delete from " + std::string(envio.tabela)
                          : semMarcaPropria() ? "select 1 from " + std::string(envio.tabela)
                                              : "update " + std::string(envio.tabela) + " set " +
                                                    std::string(envio.marca.conjunto);
        if (envio.identificador) params.emplace_back(id);
        for (const std::string_view coluna : envio.marca.valores) {
            params.push_back(ValorLido(leitura.r(), row, leitura.r().column(coluna)));
        }
        sql += " where ";
        for (std::size_t k = 0; k < envio.chave.size(); ++k) {
            if (k > 0) sql += " and ";
            params.push_back(ValorLido(leitura.r(), row, leitura.colunasChave_[k]));
            sql += std::string(envio.chave[k].coluna) + " = $" + std::to_string(params.size());
        }
        if (comVersao) {
            params.push_back(ValorLido(leitura.r(), row, leitura.versao_));
            sql += " and xmin = $" + std::to_string(params.size()) + "::xid";
        }
        if (semMarcaPropria()) sql += " for update";
        return {persistence::UtilsSQL::ConverteClasseToSQL(sql, true), std::move(params)};
    }

    // A row that changed on its way: logged; a registration keeps the cloud's identifier.
    void alterada(const LeituraDoEnvio& leitura, int row, std::int64_t id) const {
        if (semMarcaPropria()) {
            dmp.logRetorno(std::string(kAlterado) + "Tabela: " + std::string(envio.tabela) +
                           " chave: " + leitura.chave(row));
        } else {
            auto [sql, params] = marcaDaLinha(leitura, row, id, false);
            dmp.logRetorno(std::string(kAlterado) + persistence::renderForLog(sql, params));
        }
        if (envio.identificador && !envio.marca.identifica.empty() && id > 0) {
            std::string identifica = std::string(kMarcaDoMotor) + "update " +
                                     std::string(envio.tabela) + " set " +
                                     std::string(envio.marca.identifica) + " where ";
            persistence::SqlParams valores{persistence::SqlParam(id)};
            for (std::size_t k = 0; k < envio.chave.size(); ++k) {
                if (k > 0) identifica += " and ";
                valores.push_back(ValorLido(leitura.r(), row, leitura.colunasChave_[k]));
                identifica +=
                    std::string(envio.chave[k].coluna) + " = $" + std::to_string(valores.size());
            }
            dmp.Conect.execPrepared(persistence::UtilsSQL::ConverteClasseToSQL(identifica, true),
                                    persistence::boundValues(valores));
        }
    }

    bool marcaPorVersao(const LeituraDoEnvio& leitura, int row, std::int64_t id) const {
        auto [sql, params] = marcaDaLinha(leitura, row, id, true);
        const db::Result r = dmp.Conect.execPrepared(std::string(kMarcaDoMotor) + sql,
                                                     persistence::boundValues(params));
        return semMarcaPropria() ? r.rows() > 0 : r.rowsAffected() > 0;
    }

    // The marks of rows `rows` of `leitura` (their identifiers `ids`) by their versions, in one
    // statement when there are several and the key is one column of a type the engine names;
    // per row, whether it was marked.
    std::vector<bool> marcaPorVersoes(const LeituraDoEnvio& leitura, const std::vector<int>& rows,
                                      const std::vector<std::int64_t>& ids) const {
        std::vector<bool> marcadas(rows.size(), false);
        const std::string_view tipo =
            envio.chave.size() == 1 && rows.size() > 1 && !semMarcaPropria() &&
                    envio.marca.valores.empty()
                ? TipoDaChave(PQftype(leitura.r().get(), leitura.colunasChave_[0]))
                : std::string_view();
        std::vector<std::size_t> doLote;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const bool lida = !leitura.r().isNull(rows[i], leitura.colunasChave_[0]) &&
                              !leitura.r().isNull(rows[i], leitura.versao_);
            if (!tipo.empty() && lida) {
                doLote.push_back(i);
            } else {
                marcadas[i] = marcaPorVersao(leitura, rows[i], ids[i]);
            }
        }
        if (doLote.size() == 1) {
            marcadas[doLote[0]] = marcaPorVersao(leitura, rows[doLote[0]], ids[doLote[0]]);
            return marcadas;
        }
        if (doLote.empty()) return marcadas;
        std::vector<std::string> identificadores;
        std::vector<std::string> chaves;
        std::vector<std::string> versoes;
        for (const std::size_t i : doLote) {
            identificadores.push_back(std::to_string(ids[i]));
            chaves.push_back(TextoDaColuna(leitura.r(), rows[i], leitura.colunasChave_[0]));
            versoes.push_back(TextoDaColuna(leitura.r(), rows[i], leitura.versao_));
        }
        const db::Result r = dmp.Conect.execPrepared(
            marcaDoLote(tipo),
            persistence::boundValues({persistence::SqlParam::array(identificadores),
                                      persistence::SqlParam::array(chaves),
                                      persistence::SqlParam::array(versoes)}));
        for (int row = 0; row < r.rows(); ++row) {
            const auto n = r.getInt64(row, 0);
            if (n >= 1 && static_cast<std::size_t>(n) <= doLote.size()) {
                marcadas[doLote[static_cast<std::size_t>(n) - 1]] = true;
            }
        }
        return marcadas;
    }

    // The mark of many rows in one statement: $1 their identifiers, $2 their keys (as `tipo`),
    // $3 their versions; it gives the place (from 1) of each row it marked.
    std::string marcaDoLote(std::string_view tipo) const {
        const std::string t(envio.tabela);
        const std::string m = "talvery_m";
        std::string sql;
        if (envio.marca.apaga) {
            sql = "delete from " + t + " using ";
        } else {
            // In a registration the identifier ($1 of the row's own mark) is the row's.
            std::string conjunto(envio.marca.conjunto);
            for (std::size_t p = conjunto.find("$1"); p != std::string::npos;
                 p = conjunto.find("$1", p)) {
                const std::size_t fim = p + 2;
                if (fim < conjunto.size() &&
                    std::isdigit(static_cast<unsigned char>(conjunto[fim]))) {
                    p = fim;
                    continue;
                }
                const std::string id = m + ".talvery_id";
                conjunto.replace(p, 2, id);
                p += id.size();
            }
            sql = "update " + t + " set " + conjunto + " from ";
        }
        sql += "unnest($1::bigint[], $2::" + std::string(tipo) +
               "[], $3::xid[]) with ordinality as " + m +
               "(talvery_id, talvery_k, talvery_x, talvery_n) where " + t + "." +
               std::string(envio.chave[0].coluna) + " = " + m + ".talvery_k and " + t +
               ".xmin = " + m + ".talvery_x returning " + m + ".talvery_n";
        return persistence::UtilsSQL::ConverteClasseToSQL(std::string(kMarcaDoMotor) + sql, true);
    }

    // Whether `row` has child rows that are marked (or deleted) with it.
    bool temFilhasMarcadas(const LeituraDoEnvio& leitura, int row) const {
        const LeituraDoEnvio::LidasAte* lidas = leitura.lidasDe(row);
        if (!lidas) return false;
        const std::string pai = leitura.chave(row);
        for (std::size_t f = 0; f < envio.filhos.size(); ++f) {
            const Filho& filho = envio.filhos[f];
            if ((filho.marca.empty() && !filho.apaga) || !lidas->filhos[f].linhasDe(pai)) continue;
            return true;
        }
        return false;
    }

    // The child rows of `row` marked (or deleted) as `leitura` read them; false when one changed
    // since.
    bool marcaFilhas(const LeituraDoEnvio& leitura, int row) const {
        const LeituraDoEnvio::LidasAte* lidas = leitura.lidasDe(row);
        if (!lidas) return true;
        const std::string pai = leitura.chave(row);
        for (std::size_t f = 0; f < envio.filhos.size(); ++f) {
            const Filho& filho = envio.filhos[f];
            if (filho.marca.empty() && !filho.apaga) continue;
            const auto& filhas = lidas->filhos[f];
            const std::vector<int>* linhas = filhas.linhasDe(pai);
            if (!linhas) continue;
            const std::string acao = filho.apaga ? "delete from " + std::string(filho.tabela)
                                                 : "update " + std::string(filho.tabela) + " set " +
                                                       std::string(filho.marca);
            const std::string sql = persistence::UtilsSQL::ConverteClasseToSQL(
                std::string(kMarcaDoMotor) + acao + " where " + std::string(filho.chave) +
                    " = $1 and xmin = $2::xid",
                true);
            const db::Result& r = filhas.q.result();
            for (const int l : *linhas) {
                const auto params = persistence::boundValues(
                    {ValorLido(r, l, filhas.chave), ValorLido(r, l, filhas.versao)});
                if (dmp.Conect.execPrepared(sql, params).rowsAffected() == 0) return false;
            }
        }
        return true;
    }

    void umaVez(std::string_view aviso, std::string_view motivo, const std::string& chave) const {
        const std::string linha = std::string(aviso) + std::string(motivo) +
                                  ". Tabela: " + std::string(envio.tabela) + " chave: " + chave;
        const std::string relato =
            "envio\n" + std::string(envio.tabela) + '\n' + chave + '\n' + std::string(motivo);
        if (dmp.primeiraVez(relato)) dmp.relataErroUmaVez(relato, linha);
    }
};

EnvioEmCurso::EnvioEmCurso(service::Tdmp& dmp, const Envio& envio)
    : e_(std::make_unique<Estado>(dmp, envio)) {
    e_->selecao = persistence::UtilsSQL::ConverteClasseToSQL(envio.selecao, false);
    // The log shows the selection as it is declared, as the data access logs its queries.
    if (envio.registraSelecao && persistence::LocalContext::logging()) {
        persistence::LocalContext::log(
            (envio.parametros.empty() ? e_->selecao
                                      : persistence::renderForLog(e_->selecao, envio.parametros)) +
            std::string(kQuebraLinha));
    }
    e_->lida = e_->ler({}, envio.filhosPorLeitura == 0);
    if (!envio.registraContagem.empty()) {
        persistence::LocalContext::log(std::string(envio.registraContagem) +
                                       std::to_string(e_->lida.rows()));
    }
    e_->umaFonte = envio.filhos.empty() && e_->soDaTabela(e_->lida);
    e_->semLeitura.assign(static_cast<std::size_t>(e_->lida.rows()), false);
}

EnvioEmCurso::~EnvioEmCurso() = default;

const Envio& EnvioEmCurso::envio() const noexcept { return e_->envio; }

std::size_t EnvioEmCurso::linhas() const noexcept {
    return static_cast<std::size_t>(e_->lida.rows());
}

Linha EnvioEmCurso::linha(std::size_t i) const { return Linha(e_->lida, static_cast<int>(i)); }

std::optional<Pacote> EnvioEmCurso::pacote(std::size_t i) {
    e_->filhosDe(static_cast<int>(i));
    const std::uint64_t antes = e_->statements();
    try {
        Pacote p = e_->envio.pacote(linha(i));
        e_->semLeitura[i] = e_->statements() == antes;
        return p;
    } catch (const std::exception& erro) {
        if (!FalhaDaLinha(erro)) throw;
        e_->umaVez(kNaoEnviado, erro.what(), e_->lida.chave(static_cast<int>(i)));
        return std::nullopt;
    }
}

RespostaEnvio EnvioEmCurso::envia(const Pacote& pacote) {
    service::Tdmp& dmp = e_->dmp;
    if (!e_->envio.registraPacote.empty()) {
        dmp.logRetorno(std::string(e_->envio.registraPacote) + pacote.texto);
    }
    cloud::TJsonConnection& conexao = dmp.JsonConnection1;
    // The cloud's refusal of this packet is the rows' own; anything else the error event
    // reports goes to the handler it always goes to once the call has returned.
    std::optional<std::pair<std::string, int>> evento;
    auto anterior = std::move(conexao.OnSetErro);
    conexao.OnSetErro = [&evento](const std::string& mensagem, int retorno) {
        if (!evento) evento.emplace(mensagem, retorno);
    };
    RespostaEnvio resposta;
    bool sucesso = false;
    try {
        if (!e_->envio.recurso.empty()) {
            http::Response r;
            service::TwsTalvery::EnviarPacote(
                dmp,
                [&](http::Request& req) {
                    req.method = http::Method::Post;
                    req.resource = std::string(e_->envio.recurso);
                    req.setBody(pacote.texto, "application/json");
                },
                [&](const http::Response& lida) { r = lida; });
            sucesso = r.status >= kStatusOkMinimo && r.status <= kStatusOkMaximo;
            resposta.retorno = RetornoNuvem(std::move(r.content));
        } else {
            cloud::RetornoPacote r = service::TwsTalvery::EnviaTextoBoolean(
                dmp, e_->envio.rotina, e_->envio.funcao, pacote.texto, pacote.semTextoVazio);
            sucesso = r.sucesso;
            resposta.retorno = RetornoNuvem(std::move(r.texto), std::move(r.lido));
        }
    } catch (...) {
        conexao.OnSetErro = std::move(anterior);
        throw;
    }
    conexao.OnSetErro = std::move(anterior);
    if (evento) {
        const auto& [mensagem, retorno] = *evento;
        if (retorno > 0 && retorno < kPrimeiroStatusHttp) {
            resposta.recusa = mensagem + ", Retorno: " + std::to_string(retorno);
        } else if (conexao.OnSetErro) {
            conexao.OnSetErro(mensagem, retorno);
        }
    }
    resposta.aceito = !resposta.recusa && RespostaAceita(sucesso, resposta.retorno.texto);
    if (!resposta.aceito && !resposta.recusa && resposta.retorno.valor &&
        resposta.retorno.valor->isObject()) {
        // An envelope whose RET is above 0 with no message to report is a refusal all the same.
        if (const json::Value* ret = resposta.retorno.valor->find("RET"); ret && ret->isNumber()) {
            if (const auto codigo = ret->asInt64(); codigo && *codigo > 0) {
                resposta.recusa = "Retorno: " + std::to_string(*codigo);
            }
        }
    }
    return resposta;
}

void EnvioEmCurso::recusada(std::size_t i, std::string_view motivo) {
    e_->umaVez(kRecusado, motivo, e_->lida.chave(static_cast<int>(i)));
}

std::vector<bool> EnvioEmCurso::marca(std::span<const Enviada> aceitas) {
    Estado& e = *e_;
    std::vector<bool> marcadas(aceitas.size(), false);
    if (aceitas.empty()) return marcadas;

    bool porVersao = e.umaFonte && !e.envio.marcada;
    for (const Enviada& a : aceitas) porVersao = porVersao && e.semLeitura[a.linha];
    if (porVersao) {
        // The packets hold nothing but the rows' own columns: an unchanged version is an
        // unchanged packet.
        std::vector<int> rows;
        std::vector<std::int64_t> ids;
        for (const Enviada& a : aceitas) {
            rows.push_back(static_cast<int>(a.linha));
            ids.push_back(a.id);
        }
        marcadas = e.marcaPorVersoes(e.lida, rows, ids);
        for (std::size_t i = 0; i < aceitas.size(); ++i) {
            if (!marcadas[i]) e.alterada(e.lida, rows[i], aceitas[i].id);
        }
        return marcadas;
    }

    std::vector<std::vector<std::string>> chaves;
    for (const Enviada& a : aceitas) {
        std::vector<std::string> chave;
        for (const int c : e.lida.colunasChave_) {
            chave.push_back(TextoDaColuna(e.lida.r(), static_cast<int>(a.linha), c));
        }
        chaves.push_back(std::move(chave));
    }
    // A row whose packet was built from what the engine read of it alone needs no build
    // again: the same values and the same child rows make the same packet. Any other row is
    // built again from what it now holds.
    bool reconstroi = false;
    bool compara = false;
    for (const Enviada& a : aceitas) (e.semLeitura[a.linha] ? compara : reconstroi) = true;
    db::Connection& conexao = e.dmp.Conect;
    const bool propria = !conexao.inTransaction();
    if (propria) {
        conexao.begin();
        // The mark's statements are the same each time but for the keys they are given: the
        // server plans each once for every mark, not again for each.
        conexao.exec("set local plan_cache_mode = force_generic_plan");
    }
    try {
        const LeituraDoEnvio agora = e.ler(chaves, reconstroi);
        std::unordered_map<std::string, std::string> resumos;
        if (compara && !e.envio.filhos.empty()) {
            std::vector<std::string> pais;
            for (const Enviada& a : aceitas)
                pais.push_back(e.lida.chave(static_cast<int>(a.linha)));
            resumos = e.resumosDosFilhos(pais);
        }
        std::unordered_map<std::string, int> porChave;
        for (int row = 0; row < agora.rows(); ++row) porChave.emplace(agora.chave(row), row);
        // The rows with nothing more to write than their own marks, marked together at the end.
        std::vector<std::size_t> doLote;
        std::vector<int> rowsDoLote;
        std::vector<std::int64_t> idsDoLote;
        for (std::size_t i = 0; i < aceitas.size(); ++i) {
            const Enviada& a = aceitas[i];
            const int lida = static_cast<int>(a.linha);
            const bool semLeitura = e.semLeitura[a.linha];
            const auto achada = porChave.find(e.lida.chave(lida));
            bool igual = false;
            if (achada != porChave.end() && semLeitura) {
                igual = e.mesmosValores(lida, agora, achada->second) &&
                        (e.envio.filhos.empty() || e.mesmosFilhos(e.lida, lida, resumos));
            } else if (achada != porChave.end()) {
                try {
                    igual = e.envio.pacote(Linha(agora, achada->second)).texto == a.pacote->texto;
                } catch (const std::exception& erro) {
                    if (!FalhaDaLinha(erro)) throw;
                }
            }
            if (igual) {
                const int row = achada->second;
                // The child rows marked are those the packet was built from.
                const LeituraDoEnvio& filhas = semLeitura ? e.lida : agora;
                const int daFilha = semLeitura ? lida : row;
                // Only a row with more to write than its own mark needs a way back.
                const bool comPassos = e.envio.marcada || e.temFilhasMarcadas(filhas, daFilha);
                if (!comPassos) {
                    doLote.push_back(i);
                    rowsDoLote.push_back(row);
                    idsDoLote.push_back(a.id);
                    continue;
                }
                conexao.exec("savepoint " + std::string(kSavepoint));
                const bool feito = e.marcaPorVersao(agora, row, a.id) &&
                                   e.marcaFilhas(filhas, daFilha) &&
                                   (!e.envio.marcada || e.envio.marcada(Linha(agora, row), a.id));
                conexao.exec((feito ? "release savepoint " : "rollback to savepoint ") +
                             std::string(kSavepoint));
                marcadas[i] = feito;
            }
        }
        const std::vector<bool> doLoteMarcadas = e.marcaPorVersoes(agora, rowsDoLote, idsDoLote);
        for (std::size_t k = 0; k < doLote.size(); ++k) marcadas[doLote[k]] = doLoteMarcadas[k];
        for (std::size_t i = 0; i < aceitas.size(); ++i) {
            if (!marcadas[i]) e.alterada(e.lida, static_cast<int>(aceitas[i].linha), aceitas[i].id);
        }
        if (propria) conexao.commit();
    } catch (...) {
        if (propria && conexao.inTransaction()) conexao.rollback();
        throw;
    }
    return marcadas;
}

bool MarcaPelaChave(service::Tdmp& dmp, const Envio& envio, const persistence::SqlParams& chave) {
    const bool propria = !envio.marca.conjunto.empty() || envio.marca.apaga;
    if (!propria || envio.identificador || !envio.marca.valores.empty() ||
        chave.size() != envio.chave.size()) {
        throw Error("Envio sem marca por chave: " + std::string(envio.tabela));
    }
    std::string sql = std::string(kMarcaDoMotor) +
                      (envio.marca.apaga ? "delete from " + std::string(envio.tabela)
                                         : "update " + std::string(envio.tabela) + " set " +
                                               std::string(envio.marca.conjunto)) +
                      " where ";
    for (std::size_t k = 0; k < envio.chave.size(); ++k) {
        if (k > 0) sql += " and ";
        sql += std::string(envio.chave[k].coluna) + " = $" + std::to_string(k + 1);
    }
    return dmp.Conect
               .execPrepared(persistence::UtilsSQL::ConverteClasseToSQL(sql, true),
                             persistence::boundValues(chave))
               .rowsAffected() > 0;
}

std::size_t EnviaPendentes(service::Tdmp& dmp, const Envio& envio) {
    EnvioEmCurso envios(dmp, envio);
    return EnviaPendentes(envios);
}

std::size_t EnviaPendentes(EnvioEmCurso& envios) { return EnviaPendentes(envios, AoEnviar{}); }

std::size_t EnviaPendentes(EnvioEmCurso& envios, const AoEnviar& ao) {
    const Envio& envio = envios.envio();
    // An accepted reply marks its row; a registration's only with the identifier it gives.
    const auto aceitaPorPadrao = [&envio](const RespostaEnvio& resposta,
                                          const Linha& linha) -> std::optional<std::int64_t> {
        if (!resposta.aceito) return std::nullopt;
        if (!envio.identificador) return 0;
        const std::int64_t id = envio.identificador(resposta, linha);
        return id > 0 ? std::optional<std::int64_t>(id) : std::nullopt;
    };
    std::size_t marcadas = 0;
    std::size_t enviados = 0;
    for (std::size_t i = 0; i < envios.linhas(); ++i) {
        if (envio.limite > 0 && enviados == envio.limite) break;
        const std::optional<Pacote> pacote = envios.pacote(i);
        if (!pacote) continue;
        if (ao.antes) ao.antes(*pacote);
        ++enviados;
        const RespostaEnvio resposta = envios.envia(*pacote);
        if (ao.respondida) ao.respondida(resposta);
        if (resposta.recusa) {
            envios.recusada(i, *resposta.recusa);
            continue;
        }
        const std::optional<std::int64_t> id = ao.aceita
                                                   ? ao.aceita(resposta, envios.linha(i))
                                                   : aceitaPorPadrao(resposta, envios.linha(i));
        if (!id) continue;
        const Enviada enviada{i, &*pacote, *id};
        if (envios.marca({&enviada, 1})[0]) ++marcadas;
        if (ao.depois) ao.depois(resposta);
    }
    return marcadas;
}

}  // namespace talvery::sync
