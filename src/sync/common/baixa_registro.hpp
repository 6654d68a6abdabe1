// The per-record download: one cloud record, its operation from the change-detection walk, one
// read-committed local transaction around the request and every write, and the child lists
// replaced from members of the same reply.
#pragma once

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/persistence/generic_dao.hpp"
#include "framework/persistence/payload.hpp"
#include "service/dm_principal.hpp"
#include "service/steps/steps.hpp"
#include "sync/common/do_site.hpp"
#include "sync/common/lista_membro.hpp"
#include "sync/common/registro_recusado.hpp"
#include "sync/common/retorno_nuvem.hpp"

namespace talvery::sync {

// `corpo` inside one READ COMMITTED transaction on dmp.Conect, committed when it returns, then
// the record counted for the look at the tables' statistics (service::Estatisticas). Anything
// it throws rolls the transaction back and propagates.
void EmTransacao(service::Tdmp& dmp, const std::function<void()>& corpo);

// The savepoint the work of every downloaded record starts at (GravaNaRede). In the server's
// statement log it marks the statements that ran inside the net.
inline constexpr std::string_view kSavepointDoRegistro = "registro_baixado";

// The net around the work of `registro`: `corpo` in a READ COMMITTED transaction of its own,
// or, inside one already open (a record of a fill), under a savepoint of it; either way from the
// savepoint kSavepointDoRegistro. A refusal of the record's own values (RecusaDoRegistro) undoes
// the work and leaves the record out (DeixaDeForaRecusado: logged, reported once): false. Any
// other error undoes the work and propagates. A transaction of its own, once committed, counts
// for the look at the tables' statistics (service::Estatisticas). True when the work was kept;
// then, when the step's own statements lost characters (db::Fitted: stored as "?", or NULs
// dropped), one line for the record: "<db::describeFitted>. Tabela: <tabela> chave: <chave>".
bool GravaNaRede(service::Tdmp& dmp, const RegistroBaixado& registro,
                 const std::function<void()>& corpo);

// The frame of a download step: GravaNaRede, with any other std::exception of a frame that
// opened its transaction handed to dmp.logErroRetorno (which outside the sales-only run reports
// the error and ends the process); a frame inside an open transaction hands it on to the one
// that opened it. ProcessEnded and other exceptions pass on. True when the work committed.
bool BaixaEmTransacao(service::Tdmp& dmp, const RegistroBaixado& registro,
                      const std::function<void()>& corpo);

// Inside an open frame, the `n` records of a list: `todos` writes them all at once (empty:
// `grava(i)` for each in order) under a savepoint. When the database refuses any of them that
// is undone, and each record is written again by `grava(i)` in a frame of its own (GravaNaRede
// named by `registro(i)`), so that a refused record is left out alone and the rest are stored.
// A clean list costs one savepoint more than its own statements. Returns the indexes of the
// records left out, in order. Errors that are no refusal propagate.
std::vector<std::size_t> GravaPorRegistro(
    service::Tdmp& dmp, std::size_t n, const std::function<RegistroBaixado(std::size_t)>& registro,
    const std::function<void(std::size_t)>& grava, const std::function<void()>& todos = {});

// The record `id` of `tabela` as the change-detection walk lists it (its digest, when listed).
RegistroBaixado RegistroDaCaminhada(const service::Tdmp& dmp, std::string_view tabela, int id);

// The log line of a reply that held no record: "Registro não encontrado na resposta da nuvem.
// Tabela: <tabela> id: <id>".
void LogSemRegistro(service::Tdmp& dmp, std::string_view tabela, int id);

// Sends {membro: id} (a JSON number) as one routine/function packet, logged with its reply
// unless `vlog` is false, and returns the reply text: the request of most record downloads.
std::string BuscaPorId(service::Tdmp& dmp, std::string_view rotina, std::string_view funcao,
                       std::string_view membro, int id, bool vlog = true);
// The same with the reply as the client parsed it, for a step that reads the reply further.
RetornoNuvem BuscaPorIdLido(service::Tdmp& dmp, std::string_view rotina, std::string_view funcao,
                            std::string_view membro, int id, bool vlog = true);

// A REST GET of `recurso`, each "{name}" filled from `segmentos` (percent-encoded). The reply
// text when the status is 2xx, else the empty text.
std::string BuscaRest(
    service::Tdmp& dmp, std::string_view recurso,
    std::initializer_list<std::pair<std::string_view, std::string>> segmentos = {});

// What one download step adds to the shared frame.
template <class T>
struct Baixa {
    // The local table, named in the log when a reply holds no record.
    std::string_view tabela;
    // The record's key property; a record built from the reply with this at 0 is no record.
    persistence::TGenericEntity::Integer T::*chave = nullptr;
    // The cloud request of the record; returns the reply (a text alone is parsed once).
    std::function<RetornoNuvem(int id)> buscar;
    // _DELETE; when empty, the row read by its key is deleted (nothing when there is none).
    std::function<void(int id)> excluir;
    // Before the write: the local values that must survive put back, derived values set.
    std::function<void(T& registro, const RetornoNuvem& retorno, Tmd5 Tipo)> preparar;
    // After the write: the child lists, from the same reply (by then a JSON object).
    std::function<void(const T& registro, const RetornoNuvem& retorno)> filhos;
    // A record the cloud no longer uses: when it holds, the row under the record's key is
    // deleted instead of written, and nothing else runs.
    std::function<bool(const T& registro)> inativo = {};
    // Before the row under the key is deleted (the _DELETE without `excluir`, an `inativo`
    // record): false keeps it, and the record ends there (see LiberaExclusao).
    std::function<bool(const T& registro)> liberar = {};
    // An _INSERT, before `preparar`: true when a row the site kept under the record's code took
    // the record's key (see AssumeMantida); the record then updates that row.
    std::function<bool(const T& registro)> assumir = {};
};

// One download: inside BaixaEmTransacao, _DELETE deletes; _INSERT and _UPDATE fetch the record,
// build T from the reply (as the client parsed it), and (unless it holds no record: logged, nothing
// written; or it is `inativo`: its row deleted, unless `liberar` keeps it) run `preparar`, insert
// or update by key with zeros written as zeros, then `filhos`. A row the site still owns (see
// RegraDoSite) is deleted by neither: it stays, logged, and the walk offers the removal again once
// the site's upload went through. The result is whether the transaction committed; the walk does
// not read it. A record the site refuses is left out (BaixaEmTransacao) under the walk's digest:
// its stored digest stays, so a later walk offers it again.
template <class T, class Dao = persistence::TGenericDAO<T>>
bool BaixaRegistro(service::Tdmp& dmp, int id, Tmd5 Tipo, const Baixa<T>& baixa) {
    return BaixaEmTransacao(dmp, RegistroDaCaminhada(dmp, baixa.tabela, id), [&] {
        if (Tipo == Tmd5::_DELETE) {
            if (LinhaDoSite<T>(id)) {
                LogDoSite(dmp, baixa.tabela, std::to_string(id));
                return;
            }
            if (baixa.excluir) {
                baixa.excluir(id);
                return;
            }
            const auto atual = Dao::Read(id);
            if ((*atual).*baixa.chave > 0 && (!baixa.liberar || baixa.liberar(*atual))) {
                Dao::excluir(*atual);
            }
            return;
        }
        const RetornoNuvem retorno = baixa.buscar(id);
        T registro;
        registro.loadJSONValue(persistence::packet::object(retorno.valor));
        if (registro.*baixa.chave == 0) {
            LogSemRegistro(dmp, baixa.tabela, id);
            return;
        }
        if (baixa.inativo && baixa.inativo(registro)) {
            if (LinhaDoSite<T>(registro.*baixa.chave)) {
                LogDoSite(dmp, baixa.tabela, std::to_string(registro.*baixa.chave));
            } else if (!baixa.liberar || baixa.liberar(registro)) {
                Dao::excluir(registro);
            }
            return;
        }
        // A row kept when the cloud removed it stays in the walk's local list, so the walk sends
        // _UPDATE for it when the cloud lists the record again; a record registered again under
        // a new key with the kept row's code takes that row over.
        const bool assumida = Tipo == Tmd5::_INSERT && baixa.assumir && baixa.assumir(registro);
        if (baixa.preparar) baixa.preparar(registro, retorno, Tipo);
        if (Tipo == Tmd5::_INSERT && !assumida) {
            Dao::incluir(registro, false);
        } else {
            Dao::alterar(registro, false);
        }
        if (baixa.filhos) baixa.filhos(registro, retorno);
    });
}

// A child list less the elements `manter` refuses (a link to a row the site lacks); no
// `manter`: all of them stay.
template <class C>
void DeixaDeFora(persistence::TObjectList<C>& lista, const std::function<bool(const C&)>& manter) {
    if (manter) std::erase_if(lista, [&](const auto& e) { return !manter(*e); });
}

// The elements of a child list, each given to `ligar`, less those `manter` refuses and those
// whose key holds a row the site owns (SemOsDoSite), inserted in list order in one statement.
template <class C, class Dao>
void InsereLista(persistence::TObjectList<C>& lista, const std::function<void(C&)>& ligar,
                 const std::function<bool(const C&)>& manter) {
    if (ligar) {
        for (auto& e : lista) ligar(*e);
    }
    DeixaDeFora(lista, manter);
    SemOsDoSite(lista);
    Dao::incluir(lista, false);
}

// A child list replaced from the reply member `membro` (either form; absent: empty list): the
// member is read first, so a reply that does not read deletes nothing; `apagar` deletes the
// parent's stored rows (those the site owns left where they are: ApagaForaDoSite), then each
// element of the member, given to `ligar` first (the parent's key set), is inserted, in list
// order, in one statement; an element for which `manter` is false (a link to a row the site
// lacks), or whose key holds a row the site owns, is left out. `retorno` is the reply's text, or
// the reply already parsed when the caller reads several of its members.
template <class C, class Dao = persistence::TGenericDAO<C>, class Resposta>
void SubstituiLista(const Resposta& retorno, std::string_view membro,
                    const std::function<void()>& apagar, const std::function<void(C&)>& ligar = {},
                    const std::function<bool(const C&)>& manter = {}) {
    auto lista = ListaDoMembro<C>(retorno, membro);
    apagar();
    InsereLista<C, Dao>(lista, ligar, manter);
}

// Before a child list keyed by the cloud's identifier is inserted: the incoming keys are deleted
// wherever they stand. The cloud moves an element to another parent (a boat sold to another
// customer, a sub-group moved to another group) and the walk may reach the receiving parent
// before the one that still holds the row. A key that holds a row the site owns stays, and its
// element leaves the list: the site's row is not replaced by the cloud's older version.
template <class C, class Dao = persistence::TGenericDAO<C>>
void LiberaChaves(persistence::TObjectList<C>& lista) {
    SemOsDoSite(lista);
    Dao::excluir(lista);
}

// The list of the member `membro` keyed by the cloud's identifier, its keys already deleted
// wherever they stand (LiberaChaves), for a step whose data-access class inserts it. Called
// after the parent's own rows were deleted.
template <class C, class Dao = persistence::TGenericDAO<C>, class Resposta>
persistence::TObjectList<C> ListaPorId(const Resposta& retorno, std::string_view membro) {
    auto lista = ListaDoMembro<C>(retorno, membro);
    LiberaChaves<C, Dao>(lista);
    return lista;
}

// SubstituiLista over a list keyed by the cloud's identifier: after `apagar`, the incoming keys
// are deleted wherever they stand (LiberaChaves).
template <class C, class Dao = persistence::TGenericDAO<C>, class Resposta>
void SubstituiListaPorId(const Resposta& retorno, std::string_view membro,
                         const std::function<void()>& apagar,
                         const std::function<void(C&)>& ligar = {},
                         const std::function<bool(const C&)>& manter = {}) {
    auto lista = ListaDoMembro<C>(retorno, membro);
    apagar();
    LiberaChaves<C, Dao>(lista);
    InsereLista<C, Dao>(lista, ligar, manter);
}

}  // namespace talvery::sync
