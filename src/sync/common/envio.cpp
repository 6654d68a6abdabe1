// The upload engine: the selection read with each row's version, packets built and sent, marks
// made only while the row would still send what went up.
#include "sync/common/envio.hpp"

#include <libpq-fe.h>

#include <algorithm>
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
    for (const auto& f : leitura_->filhos_) {
        if (f.nome != nome) continue;
        const std::vector<int>* linhas = f.linhasDe(chave());
        return linhas ? Filhas(f.linhas, *linhas) : Filhas(f.linhas, {});
    }
    throw Error("Filhos não declarados no envio: " + std::string(nome));
}

std::string Linha::chave() const { return leitura_->chave(row_); }

std::unique_ptr<persistence::TGenericEntity> Filhas::entidadeDe(const persistence::EntityClass& cls,
                                                                std::size_t i) const {
    lidas_->seek(linhas_[i]);
    return persistence::GenericDaoEngine::desmontaObj(cls, *lidas_);
}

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

    // Reads the selection (all its pending rows, or those of `chaves`) with its child rows.
    LeituraDoEnvio ler(const std::vector<std::vector<std::string>>& chaves) const {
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
        if (r.rows() > 0) lerFilhos(leitura);
        return leitura;
    }

    void lerFilhos(LeituraDoEnvio& leitura) const {
        std::vector<std::string> pais;
        for (int row = 0; row < leitura.rows(); ++row) pais.push_back(leitura.chave(row));
        for (const Filho& f : envio.filhos) {
            std::string sql = persistence::UtilsSQL::ConverteClasseToSQL(f.sql, false);
            if (!f.marca.empty()) {
                sql = "select c.*, (select t.xmin::text from " + std::string(f.tabela) +
                      " t where t." + std::string(f.chave) + " = c." + std::string(f.chave) +
                      ") as " + std::string(kVersao) + " from (" + sql + ") c";
            }
            LeituraDoEnvio::LidasDoFilho lidas;
            lidas.nome = f.nome;
            lidas.linhas = persistence::Query(dmp.Conect.execReused(
                sql, persistence::boundValues({persistence::SqlParam::array(pais)})));
            const db::Result& r = lidas.r();
            const int pai = r.column(f.pai);
            if (!f.marca.empty()) {
                lidas.chave = r.column(f.chave);
                lidas.versao = r.column(kVersao);
            }
            for (int row = 0; row < r.rows(); ++row) {
                lidas.porPai[TextoDaColuna(r, row, pai)].push_back(row);
            }
            leitura.filhos_.push_back(std::move(lidas));
        }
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

    // The child rows of `row` marked as they were read again; false when one changed since.
    bool marcaFilhas(const LeituraDoEnvio& leitura, int row) const {
        const std::string pai = leitura.chave(row);
        for (std::size_t f = 0; f < envio.filhos.size(); ++f) {
            const Filho& filho = envio.filhos[f];
            if (filho.marca.empty()) continue;
            const auto& lidas = leitura.filhos_[f];
            const std::vector<int>* linhas = lidas.linhasDe(pai);
            if (!linhas) continue;
            const std::string sql = persistence::UtilsSQL::ConverteClasseToSQL(
                std::string(kMarcaDoMotor) + "update " + std::string(filho.tabela) + " set " +
                    std::string(filho.marca) + " where " + std::string(filho.chave) +
                    " = $1 and xmin = $2::xid",
                true);
            for (const int l : *linhas) {
                const auto params = persistence::boundValues(
                    {ValorLido(lidas.r(), l, lidas.chave), ValorLido(lidas.r(), l, lidas.versao)});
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
    e_->lida = e_->ler({});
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
        for (std::size_t i = 0; i < aceitas.size(); ++i) {
            const int row = static_cast<int>(aceitas[i].linha);
            marcadas[i] = e.marcaPorVersao(e.lida, row, aceitas[i].id);
            if (!marcadas[i]) e.alterada(e.lida, row, aceitas[i].id);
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
    db::Connection& conexao = e.dmp.Conect;
    const bool propria = !conexao.inTransaction();
    const bool comPassos =
        e.envio.marcada || std::any_of(e.envio.filhos.begin(), e.envio.filhos.end(),
                                       [](const Filho& f) { return !f.marca.empty(); });
    if (propria) conexao.begin();
    try {
        const LeituraDoEnvio agora = e.ler(chaves);
        std::unordered_map<std::string, int> porChave;
        for (int row = 0; row < agora.rows(); ++row) porChave.emplace(agora.chave(row), row);
        for (std::size_t i = 0; i < aceitas.size(); ++i) {
            const Enviada& a = aceitas[i];
            const int lida = static_cast<int>(a.linha);
            const auto achada = porChave.find(e.lida.chave(lida));
            bool igual = false;
            if (achada != porChave.end()) {
                try {
                    igual = e.envio.pacote(Linha(agora, achada->second)).texto == a.pacote->texto;
                } catch (const std::exception& erro) {
                    if (!FalhaDaLinha(erro)) throw;
                }
            }
            if (igual) {
                const int row = achada->second;
                if (comPassos) conexao.exec("savepoint " + std::string(kSavepoint));
                bool feito = e.marcaPorVersao(agora, row, a.id) && e.marcaFilhas(agora, row) &&
                             (!e.envio.marcada || e.envio.marcada(Linha(agora, row), a.id));
                if (comPassos) {
                    conexao.exec((feito ? "release savepoint " : "rollback to savepoint ") +
                                 std::string(kSavepoint));
                }
                marcadas[i] = feito;
            }
            if (!marcadas[i]) e.alterada(e.lida, lida, a.id);
        }
        if (propria) conexao.commit();
    } catch (...) {
        if (propria && conexao.inTransaction()) conexao.rollback();
        throw;
    }
    return marcadas;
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
