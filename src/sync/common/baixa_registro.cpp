// The transaction frame of the record downloads and the requests they share.
#include "sync/common/baixa_registro.hpp"

#include <exception>
#include <utility>

#include "core/text.hpp"
#include "framework/cloud/envelope.hpp"
#include "json/json.hpp"
#include "platform/http/request.hpp"
#include "service/integration/envio_pacote.hpp"
#include "service/integration/transacao.hpp"

namespace talvery::sync {

namespace {

// After a failure: the work, or a commit that failed, goes. A rollback that fails too (the
// connection lost) must not hide the error that caused it.
void desfazer(service::Tdmp& dmp, service::TwsTalvery::TransacaoHandle& transacao) noexcept {
    try {
        if (transacao) {
            service::TwsTalvery::DesfazTransacao(transacao);
        } else if (dmp.Conect.inTransaction()) {
            dmp.Conect.rollback();
        }
    } catch (...) {
    }
}

}  // namespace

void EmTransacao(service::Tdmp& dmp, const std::function<void()>& corpo) {
    auto transacao = service::TwsTalvery::IniciaTransacao(dmp);
    try {
        corpo();
        service::TwsTalvery::FinalizaTransacao(transacao);
    } catch (...) {
        desfazer(dmp, transacao);
        throw;
    }
    // A new site's first download fills its tables record by record: the plans of the next
    // records follow what the tables now hold.
    dmp.estatisticas.registroGravado(dmp.Conect);
}

namespace {

// A step's own statements (outside the entity writer, which says so per row) that lost
// characters (the database's encoding lacks them, or NUL, which no database holds): one line
// for the record.
void LogCaracteresAjustados(service::Tdmp& dmp, const RegistroBaixado& registro,
                            const db::Fitted& ajustados) {
    if (!ajustados.any()) return;
    dmp.logRetorno(db::describeFitted(ajustados, dmp.Conect.charset()) +
                   ". Tabela: " + registro.tabela + " chave: " + registro.chave);
}

}  // namespace

namespace {

constexpr std::string_view kSavepointDoLote = "lote_baixado";

// Undoes a frame's work after a failure: its transaction, or back to its savepoint. A rollback
// that fails too (the connection lost) must not hide the error that caused it.
void desfazerRegistro(db::Connection& conexao, bool aninhado) noexcept {
    try {
        if (aninhado) {
            conexao.exec("ROLLBACK TO SAVEPOINT " + std::string(kSavepointDoRegistro) +
                         "; RELEASE SAVEPOINT " + std::string(kSavepointDoRegistro));
        } else if (conexao.inTransaction()) {
            conexao.rollback();
        }
    } catch (...) {
    }
}

}  // namespace

bool GravaNaRede(service::Tdmp& dmp, const RegistroBaixado& registro,
                 const std::function<void()>& corpo) {
    db::Connection& conexao = dmp.Conect;
    const bool aninhado = conexao.inTransaction();
    const db::Fitted antes = conexao.charactersFitted();
    if (aninhado) {
        conexao.exec("SAVEPOINT " + std::string(kSavepointDoRegistro));
    } else {
        conexao.begin(kSavepointDoRegistro);
    }
    try {
        corpo();
        if (aninhado) {
            conexao.exec("RELEASE SAVEPOINT " + std::string(kSavepointDoRegistro));
        } else {
            conexao.commit();
        }
    } catch (const std::exception& erro) {
        desfazerRegistro(conexao, aninhado);
        if (DeixaDeForaRecusado(dmp, erro, registro)) return false;
        throw;
    } catch (...) {
        desfazerRegistro(conexao, aninhado);
        throw;
    }
    // A new site's first download fills its tables record by record: the plans of the next
    // records follow what the tables now hold.
    if (!aninhado) dmp.estatisticas.registroGravado(conexao);
    LogCaracteresAjustados(dmp, registro, conexao.charactersFitted() - antes);
    return true;
}

bool BaixaEmTransacao(service::Tdmp& dmp, const RegistroBaixado& registro,
                      const std::function<void()>& corpo) {
    if (dmp.Conect.inTransaction()) return GravaNaRede(dmp, registro, corpo);
    try {
        return GravaNaRede(dmp, registro, corpo);
    } catch (const std::exception& erro) {
        dmp.logErroRetorno(erro.what());
        return false;
    }
}

std::vector<std::size_t> GravaPorRegistro(
    service::Tdmp& dmp, std::size_t n, const std::function<RegistroBaixado(std::size_t)>& registro,
    const std::function<void(std::size_t)>& grava, const std::function<void()>& todos) {
    std::vector<std::size_t> fora;
    if (n == 0) return fora;
    db::Connection& conexao = dmp.Conect;
    conexao.exec("SAVEPOINT " + std::string(kSavepointDoLote));
    try {
        if (todos) {
            todos();
        } else {
            for (std::size_t i = 0; i < n; ++i) grava(i);
        }
        conexao.exec("RELEASE SAVEPOINT " + std::string(kSavepointDoLote));
        return fora;
    } catch (const std::exception& erro) {
        try {
            conexao.exec("ROLLBACK TO SAVEPOINT " + std::string(kSavepointDoLote) +
                         "; RELEASE SAVEPOINT " + std::string(kSavepointDoLote));
        } catch (...) {
        }
        if (!RecusaDoRegistro(erro)) throw;
    }
    // Which record it was the database does not say for a whole statement: each goes alone.
    for (std::size_t i = 0; i < n; ++i) {
        if (!GravaNaRede(dmp, registro(i), [&] { grava(i); })) fora.push_back(i);
    }
    return fora;
}

RegistroBaixado RegistroDaCaminhada(const service::Tdmp& dmp, std::string_view tabela, int id) {
    // The walks keep the local tables' names in lower case; some steps log them in capitals.
    return {std::string(tabela), std::to_string(id),
            dmp.caminhadas.md5(text::lowerAscii(tabela), id)};
}

void LogSemRegistro(service::Tdmp& dmp, std::string_view tabela, int id) {
    dmp.logRetorno("Registro não encontrado na resposta da nuvem. Tabela: " + std::string(tabela) +
                   " id: " + std::to_string(id));
}

std::string BuscaPorId(service::Tdmp& dmp, std::string_view rotina, std::string_view funcao,
                       std::string_view membro, int id, bool vlog) {
    return BuscaPorIdLido(dmp, rotina, funcao, membro, id, vlog).texto;
}

RetornoNuvem BuscaPorIdLido(service::Tdmp& dmp, std::string_view rotina, std::string_view funcao,
                            std::string_view membro, int id, bool vlog) {
    json::Value pacote = json::Value::object();
    pacote.add(std::string(membro), json::Value::number(static_cast<std::int64_t>(id)));
    cloud::RetornoPacote retorno =
        service::TwsTalvery::EnviaPacotePor(dmp, dmp.pjDados, rotina, funcao, pacote, true, vlog);
    return RetornoNuvem(std::move(retorno.texto), std::move(retorno.lido));
}

std::string BuscaRest(service::Tdmp& dmp, std::string_view recurso,
                      std::initializer_list<std::pair<std::string_view, std::string>> segmentos) {
    std::string retorno;
    service::TwsTalvery::EnviarPacote(
        dmp,
        [&](http::Request& req) {
            req.method = http::Method::Get;
            req.resource = std::string(recurso);
            for (const auto& [nome, valor] : segmentos) {
                req.addParam(http::ParamKind::UrlSegment, std::string(nome), valor);
            }
        },
        [&](const http::Response& resp) {
            if (cloud::isSuccessStatus(resp.status)) retorno = resp.content;
        });
    return retorno;
}

}  // namespace talvery::sync
