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
}

namespace {

// A step's own statements (outside the entity writer, which says so per row) that lost
// characters to the database's encoding: one line for the record.
void LogCaracteresAjustados(service::Tdmp& dmp, const RegistroBaixado& registro,
                            std::size_t ajustados) {
    const db::Charset* charset = dmp.Conect.charset();
    if (ajustados == 0 || charset == nullptr) return;
    dmp.logRetorno("Caracteres sem equivalente na codificação " + charset->name() +
                   " do banco gravados como \"?\" (" + std::to_string(ajustados) +
                   "). Tabela: " + registro.tabela + " chave: " + registro.chave);
}

}  // namespace

bool BaixaEmTransacao(service::Tdmp& dmp, const RegistroBaixado& registro,
                      const std::function<void()>& corpo) {
    try {
        const std::size_t antes = dmp.Conect.charactersFitted();
        EmTransacao(dmp, corpo);
        LogCaracteresAjustados(dmp, registro, dmp.Conect.charactersFitted() - antes);
        return true;
    } catch (const std::exception& erro) {
        if (!DeixaDeForaRecusado(dmp, erro, registro)) dmp.logErroRetorno(erro.what());
        return false;
    }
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
