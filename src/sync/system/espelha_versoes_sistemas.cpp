// The published versions mirrored into sistema_versao, against the rows stored before the step.
#include "sync/system/espelha_versoes_sistemas.hpp"

#include <exception>
#include <set>
#include <string>
#include <string_view>

#include "framework/cloud/envelope.hpp"
#include "framework/persistence/generic_dao.hpp"
#include "service/integration/envio_pacote.hpp"
#include "service/update/versoes_publicadas.hpp"
#include "sync/common/baixa_registro.hpp"

namespace talvery::sync {

namespace {

using persistence::GenericDaoEngine;

constexpr std::string_view kRotina = "TALVERY_PDV";
constexpr std::string_view kFuncao = "BUSCA_VERSAO_SISTEMA";
constexpr std::string_view kMsgErro = "AtualizaVersoesSistemas - erro ao carregar versoes = ";
constexpr std::string_view kMsgErroCopia =
    "AtualizaVersoesSistemas - erro ao guardar as versoes publicadas = ";

constexpr std::string_view kReferencias = "select siv_ds_referencia from sistema_versao";
constexpr std::string_view kLinhas =
    "select siv_cd_sistema_versao, siv_ds_referencia from sistema_versao";
constexpr std::string_view kAltera =
    "update sistema_versao set siv_ds_versao = $1, siv_ds_link = $2, siv_bl_obrigatoria = $3, "
    "siv_ds_hash = $4 where siv_ds_referencia = $5";
constexpr std::string_view kInclui =
    "insert into sistema_versao (siv_ds_referencia, siv_ds_versao, siv_ds_link, "
    "siv_bl_obrigatoria, siv_ds_hash) values ($1, $2, $3, $4, $5)";
constexpr std::string_view kExclui = "delete from sistema_versao where siv_cd_sistema_versao = $1";

// The references stored, exactly as stored (untrimmed, case kept).
std::set<std::string> referencias() {
    std::set<std::string> r;
    for (auto q = GenericDaoEngine::executaSql(kReferencias, {}); !q.eof(); q.next()) {
        if (!q.isNull("siv_ds_referencia")) r.insert(q.result().getText(q.row(), 0));
    }
    return r;
}

// The service's own copy of what the cloud published, kept apart from the table that the site's
// programs reach: the self-update trusts only a row that still equals it.
void guardarCopia(service::Tdmp& dmp, cloud::TJsonClientDataSet& versoes) {
    service::VersoesPublicadas copia;
    for (versoes.First(); !versoes.Eof(); versoes.Next()) {
        copia.push_back({versoes.FieldByName("REFERENCIA").AsString(),
                         versoes.FieldByName("VERSAO").AsString(),
                         versoes.FieldByName("LINK").AsString(),
                         versoes.FieldByName("siv_ds_hash").AsString()});
    }
    try {
        service::gravarVersoesPublicadas(dmp.paths(), copia);
    } catch (const std::exception& erro) {
        dmp.logRetorno(std::string(kMsgErroCopia) + erro.what());
    }
}

void espelhar(service::Tdmp& dmp, cloud::TJsonClientDataSet& versoes) {
    // The lookup sees the rows of before the step: a reference listed twice is inserted twice.
    const std::set<std::string> antes = referencias();
    std::set<std::string> listadas;
    for (versoes.First(); !versoes.Eof(); versoes.Next()) {
        const std::string referencia = versoes.FieldByName("REFERENCIA").AsString();
        const std::string versao = versoes.FieldByName("VERSAO").AsString();
        const std::string link = versoes.FieldByName("LINK").AsString();
        const bool obrigatoria = versoes.FieldByName("OBRIGATORIA").AsBoolean();
        const std::string hash = versoes.FieldByName("siv_ds_hash").AsString();
        listadas.insert(referencia);
        // Each version in its own transaction: one the site refuses is left out alone.
        BaixaEmTransacao(dmp, {"sistema_versao", referencia}, [&] {
            if (antes.contains(referencia)) {
                GenericDaoEngine::executaUpdateInsert(
                    kAltera, {versao, link, obrigatoria, hash, referencia});
            } else {
                GenericDaoEngine::executaUpdateInsert(
                    kInclui, {referencia, versao, link, obrigatoria, hash});
            }
        });
    }
    for (auto q = GenericDaoEngine::executaSql(kLinhas, {}); !q.eof(); q.next()) {
        const bool listada =
            !q.isNull("siv_ds_referencia") && listadas.contains(q.result().getText(q.row(), 1));
        if (!listada) {
            GenericDaoEngine::executaUpdateInsert(kExclui, {q.asInteger("siv_cd_sistema_versao")});
        }
    }
}

}  // namespace

Step EspelhaVersoesSistemas(service::Tdmp& dmp, cloud::TJsonClientDataSet& versoes) {
    return [&dmp, &versoes] {
        dmp.logRetorno("AtualizaVersoesSistemas");
        json::Value pacote = json::Value::object();
        pacote.add("SIS_DS_REFERENCIA", json::Value::string(""));
        const cloud::RetornoPacote enviado =
            service::TwsTalvery::EnviaPacoteBoolean(dmp, kRotina, kFuncao, pacote, true);
        const std::string& retorno = enviado.texto;
        // A refused or unreadable reply is no list: read as one, it would delete every row.
        if (!enviado || !cloud::RetornoSucesso(retorno)) return;
        try {
            versoes.LoadFromJson(retorno, true);
            guardarCopia(dmp, versoes);
            espelhar(dmp, versoes);
        } catch (const std::exception& erro) {
            dmp.logRetorno(std::string(kMsgErro) + erro.what());
        }
    };
}

}  // namespace talvery::sync
