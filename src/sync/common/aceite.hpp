// The one rule that says whether the cloud accepted an upload, and the row upload built on it:
// each pending row sent alone and confirmed only once accepted.
#pragma once

#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <ranges>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/persistence/generic_dao.hpp"
#include "framework/persistence/query.hpp"
#include "framework/persistence/query_json.hpp"
#include "framework/persistence/utils_list.hpp"
#include "framework/persistence/utils_sql.hpp"
#include "json/json.hpp"
#include "platform/database/result.hpp"
#include "service/dm_principal.hpp"
#include "sync/common/confirma_enviado.hpp"
#include "sync/common/retorno_nuvem.hpp"

namespace talvery::sync {

// Accepted: the client reported success and the reply is the cloud's JSON object whose RET,
// where present, is 0, or the reply is empty (a routine that answers with no body). A 2xx whose
// body is not JSON (an error page of a proxy) leaves the cloud's answer unknown: not accepted.
bool RespostaAceita(bool sucesso, std::string_view retorno);

// One upload's send as its caller gets it back: the verdict of RespostaAceita and the reply of
// that send, a refused one's too (its message is what a step logs).
struct RespostaEnvio {
    bool aceito = false;
    RetornoNuvem retorno{std::string()};
    // The cloud refused the packet (its envelope's RET above 0), with what it said: under the
    // upload engine the rows it carried wait alone. A failure of the server or of the connection
    // is no refusal: it has gone to the error log as any error does.
    std::optional<std::string> recusa = {};

    explicit operator bool() const noexcept { return aceito; }
};

// Sends the packet as one routine/function call, packet and reply logged with credentials
// masked (EnviaPacoteBoolean), and judges the reply by RespostaAceita. Transport errors
// propagate; an error reply has already gone to the client's error event.
RespostaEnvio EnviaAceito(service::Tdmp& dmp, std::string_view rotina, std::string_view funcao,
                          json::Value pacote);

// The same for one entity, its packet (AsJsonObject with upper-case names, zeros and empty
// texts left out) written straight as text.
RespostaEnvio EnviaEntidadeAceita(service::Tdmp& dmp, std::string_view rotina,
                                  std::string_view funcao,
                                  const persistence::TGenericEntity& entidade);

// Posts the JSON body to the REST resource through the main data module's EnviarPacote and
// judges the reply by RespostaAceita, success being a status from 200 to 299. Transport errors
// propagate; an error status has already gone to the client's error event.
bool EnviaRestAceito(service::Tdmp& dmp, std::string_view recurso, const json::Value& corpo);

namespace detail {

// `confirma(args...)`, or `confirma(args..., resposta)` for a confirmation that reads the reply.
template <class Confirma, class... Args>
void ConfirmaCom(Confirma& confirma, const RespostaEnvio& resposta, Args&&... args) {
    if constexpr (std::invocable<Confirma&, Args..., const RespostaEnvio&>) {
        confirma(std::forward<Args>(args)..., resposta);
    } else {
        confirma(std::forward<Args>(args)...);
    }
}

}  // namespace detail

// Every row of `linhas`, in order, sent by `envia(row)` (a RespostaEnvio); `confirma(row)` only
// for the rows it reports accepted, or `confirma(row, resposta)` with the reply of that row's
// own send. Returns how many were.
template <class Linhas, class Envia, class Confirma>
std::size_t ConfirmaAceitas(Linhas&& linhas, Envia&& envia, Confirma&& confirma) {
    std::size_t aceitas = 0;
    for (auto&& linha : linhas) {
        const RespostaEnvio resposta = envia(linha);
        if (!resposta) continue;
        detail::ConfirmaCom(confirma, resposta, linha);
        ++aceitas;
    }
    return aceitas;
}

// The row upload: every row of `linhas`, in order, as one packet `pacote(row)`; `confirma(row)`
// runs for each row the cloud accepted and for no other. A refused or unreadable reply leaves
// the row pending and the next row is sent. Returns how many were accepted. Errors of the send
// or of the confirmation propagate to the caller (the cycle's handler, for most steps).
template <class Linhas, class Pacote, class Confirma>
std::size_t EnviaLinhas(service::Tdmp& dmp, std::string_view rotina, std::string_view funcao,
                        Linhas&& linhas, Pacote&& pacote, Confirma&& confirma) {
    return ConfirmaAceitas(
        linhas, [&](auto&& linha) { return EnviaAceito(dmp, rotina, funcao, pacote(linha)); },
        confirma);
}

// The entities of every row of `linhas`, in its order (row i of the selection is entity i).
template <class T>
std::vector<std::unique_ptr<T>> EntidadesLidas(persistence::Query& linhas) {
    std::vector<std::unique_ptr<T>> entidades;
    for (linhas.first(); !linhas.eof(); linhas.next()) {
        auto obj = persistence::GenericDaoEngine::desmontaObj(T::staticClass(), linhas);
        entidades.emplace_back(static_cast<T*>(obj.release()));
    }
    return entidades;
}

// The row upload of the entities one selection read (a data-access class's pending query, kept
// whole so that each confirmation sees what was read): each row's entity, given to
// `preparar(T&)` first (values the packet takes from elsewhere), goes as its JSON object; each
// accepted one is confirmed by `marca` (class words, bare columns, up to its key condition) with
// `chave(entity)` through ConfirmaComoLido over every column the selection read of T's table. A
// row the till changed meanwhile stays pending. Returns how many were accepted.
template <class T, class Chave, class Preparar>
std::size_t EnviaEntidadesLidas(service::Tdmp& dmp, std::string_view rotina,
                                std::string_view funcao, persistence::Query linhas,
                                std::string_view marca, Chave&& chave, Preparar&& preparar) {
    const LinhasLidas lidas(dmp, linhas.result(), T::staticClass().tableName());
    const std::string sql = persistence::UtilsSQL::ConverteClasseToSQL(marca, true);
    const std::vector<std::unique_ptr<T>> pendentes = EntidadesLidas<T>(linhas);
    return ConfirmaAceitas(
        std::views::iota(0, static_cast<int>(pendentes.size())),
        [&](int row) {
            T& e = *pendentes[static_cast<std::size_t>(row)];
            preparar(e);
            return EnviaEntidadeAceita(dmp, rotina, funcao, e);
        },
        [&](int row) {
            const T& e = *pendentes[static_cast<std::size_t>(row)];
            ConfirmaComoLido(dmp, sql, chave(e), lidas, row);
        });
}

template <class T, class Chave>
std::size_t EnviaEntidadesLidas(service::Tdmp& dmp, std::string_view rotina,
                                std::string_view funcao, persistence::Query linhas,
                                std::string_view marca, Chave&& chave) {
    return EnviaEntidadesLidas<T>(dmp, rotina, funcao, std::move(linhas), marca,
                                  std::forward<Chave>(chave), [](T&) {});
}

// The row upload of the rows of one selection: each row's qryToJson object is its packet;
// `confirma(linhas, row)` confirms row `row` (`confirma(linhas, row, resposta)` reads the reply).
template <class Confirma>
std::size_t EnviaLinhasQry(service::Tdmp& dmp, std::string_view rotina, std::string_view funcao,
                           const db::Result& linhas, Confirma&& confirma) {
    return ConfirmaAceitas(
        std::views::iota(0, linhas.rows()),
        [&](int row) {
            return EnviaAceito(dmp, rotina, funcao, persistence::UtilsJson::qryToJson(linhas, row));
        },
        [&](int row, const RespostaEnvio& resposta) {
            detail::ConfirmaCom(confirma, resposta, linhas, row);
        });
}

// The row upload of the rows of one selection, each confirmed once accepted by `marca` (plain
// SQL up to its key condition) with the selection's column `chave` as $1, through
// ConfirmaComoLido over what `lidas` read: a row changed on its way stays pending. Returns how
// many were accepted.
std::size_t EnviaLinhasLidas(service::Tdmp& dmp, std::string_view rotina, std::string_view funcao,
                             const LinhasLidas& lidas, std::string_view marca,
                             std::string_view chave);

// The key of row `row` as its selection's column `coluna` read it (null as null), bound untyped.
persistence::SqlParam ChaveLida(const db::Result& linhas, int row, std::string_view coluna);

}  // namespace talvery::sync
