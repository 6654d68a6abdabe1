// The fueling synchronisation and the meter-discontinuity upload.
#include "sync/fuel/sincronizacao_abastecimento.hpp"

#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "framework/persistence/utils_list.hpp"
#include "json/json.hpp"
#include "model/fuel/abastecimento_dao.hpp"
#include "model/fuel/descontinuidade_encerrante.hpp"
#include "service/integration/envio_pacote.hpp"
#include "sync/common/baixa_registro.hpp"
#include "sync/common/envio.hpp"
#include "sync/common/marca_aceitas.hpp"
#include "sync/common/preenche_vazia.hpp"
#include "sync/common/tabela.hpp"

namespace talvery::sync {

namespace {

using model::TAbastecimento;
using model::TAbastecimentoDao;
using model::TDescontinuidadeEncerrante;
using model::TDescontinuidadeEncerranteDao;

// Uploads go out under this routine with an INCLUIR or EXCLUIR function; the two queries use their
// table's own routine with "CONSULTAR".
constexpr std::string_view kRotinaPdv = "TALVERY_PDV";
constexpr std::string_view kIncluirAbastecimento = "INCLUIR_ABASTECIMENTO_PENDENTE";
constexpr std::string_view kExcluirAbastecimento = "EXCLUIR_ABASTECIMENTO_PENDENTE";
constexpr std::string_view kIncluirDescontinuidade = "INCLUIR_DESCONTINUIDADE_ENCERRANTE";
constexpr std::string_view kRotinaAbastecimentoPendente = "ABASTECIMENTO_PENDENTE";
constexpr std::string_view kRotinaDescontinuidade = "DESCONTINUIDADE_ENCERRANTE";
constexpr std::string_view kFuncaoConsultar = "CONSULTAR";
constexpr std::string_view kTabelaAbastecimentos = "abastecimentos";
constexpr std::string_view kTabelaDescontinuidades = "descontinuidade_encerrante";
// Put on records that came from the cloud before they are inserted, so that they do not count as
// waiting for upload.
constexpr std::string_view kEnviado = "S";

// A fueling by its key; by its forecourt text when the cloud sent it without one.
std::string chaveAbastecimento(const TAbastecimento& a) {
    // A reference of 41 gives "41"; a reference of 0 gives the forecourt text. The owed filter,
    // the record's name while it is written and the left-out set all use this one key, so a change
    // here must hold for the three together.
    return a.abt_cd_referencia > 0 ? std::to_string(a.abt_cd_referencia) : a.abt_ds_string_full;
}

// The query sends an empty JSON object as its packet and gives back the reply's text, which the
// callers load as a list.
std::string consultaVazia(service::Tdmp& dmp, std::string_view rotina) {
    json::Value vazio = json::Value::object();
    return service::TwsTalvery::EnviaPacote(dmp, rotina, kFuncaoConsultar, vazio, true, true);
}

// The fueling's packet holds its own columns alone: a fueling the forecourt split, merged or
// changed while it was on its way has another version, is not marked and goes up next as it
// now stands.
Envio envioAbastecimentos(std::string_view funcao, std::string_view selecao,
                          persistence::SqlParams parametros = {}) {
    // Shared by the upload of open fuelings and the three removals, which differ only in function,
    // selection and parameters. ConfirmaAbastecimentoEnviado builds the same descriptions again,
    // so a change to key, packet or mark reaches sending and confirming alike.
    return {.tabela = kTabelaAbastecimentos,
            .chave = {{"controle"}},
            .selecao = std::string(selecao),
            .parametros = std::move(parametros),
            .registraSelecao = true,
            .rotina = kRotinaPdv,
            .funcao = funcao,
            .pacote =
                [](const Linha& a) { return Pacote::DaEntidade(*a.entidade<TAbastecimento>()); },
            .marca = {"vintoraweb = 'S'"}};
}

// The three removals share one selection; the state letter is bound as its only parameter.
Envio envioRemocoes(std::string_view letra) {
    return envioAbastecimentos(kExcluirAbastecimento, TAbastecimentoDao::kSqlPendentesDeRemocao,
                               {letra});
}

// The order in which ConfirmaAbastecimentoEnviado tries the removals.
constexpr std::string_view kLetrasDeRemocao[] = {"F", "U", "E"};

// Used both to send and to confirm, so the packet compared at the mark is built the same way as
// the one that went up.
Envio envioDescontinuidades() {
    return {.tabela = kTabelaDescontinuidades,
            .chave = {{"id_descontinuidade"}},
            .selecao = std::string(TDescontinuidadeEncerranteDao::kSqlPendentes),
            .registraSelecao = true,
            .rotina = kRotinaPdv,
            .funcao = kIncluirDescontinuidade,
            .pacote =
                [](const Linha& d) {
                    return Pacote::DaEntidade(*d.entidade<TDescontinuidadeEncerrante>());
                },
            .marca = {"dee_fl_enviado = 'S'"}};
}

}  // namespace

void IncluiAbastecimentosInexistentes(service::Tdmp& dmp) {
    dmp.logRetorno("IncluiAbastecimentosInexistentes");
    Devidos devidos(dmp, kTabelaAbastecimentos);
    // With nothing owed, the function ends before any request to the cloud or any frame.
    if (devidos.nada()) return;
    // Declared outside the frame because it is handed to `devidos` only after the frame has ended.
    std::set<std::string> fora;
    // The request inside the frame: a fueling that does not load leaves the list for next time.
    const bool gravado = BaixaEmTransacao(dmp, {std::string(kTabelaAbastecimentos)}, [&] {
        const std::string retorno = consultaVazia(dmp, kRotinaAbastecimentoPendente);
        auto lista = persistence::TUtilsList<TAbastecimento>::loadFromJson(retorno);
        dmp.logRetorno("Numero de Abastecimentos pendentes:" + std::to_string(lista.size()));
        // Runs before the writing, so the indexes below count the filtered list: of 5 fuelings
        // with 2 not wanted, 3 remain, as 0 to 2.
        std::erase_if(lista, [&](const auto& a) { return !devidos.quer(chaveAbastecimento(*a)); });
        // Starts the body with an empty set, so keys from an earlier pass could not remain if it
        // ran again.
        fora.clear();
        // Record by record: one fueling the table refuses stays out alone.
        for (const std::size_t i : GravaPorRegistro(
                 dmp, lista.size(),
                 [&](std::size_t i) {
                     return RegistroBaixado{std::string(kTabelaAbastecimentos),
                                            chaveAbastecimento(*lista[i])};
                 },
                 [&](std::size_t i) {
                     TAbastecimento& abastecimento = *lista[i];
                     // A fueling whose forecourt text is already in the table ends here normally:
                     // it is neither inserted again nor treated as refused.
                     if (TAbastecimentoDao::existeComEssaStringFull(
                             abastecimento.abt_ds_string_full)) {
                         return;
                     }
                     // Must come before the insert, which writes the record as it stands.
                     abastecimento.abt_fl_enviado = kEnviado;
                     TAbastecimentoDao::incluir(abastecimento, false);
                 })) {
            // The indexes given back are those of the refused records; their keys are collected as
            // the ones left out.
            fora.insert(chaveAbastecimento(*lista[i]));
        }
    });
    // Reported only when the frame was written; after a failed one `devidos` is told nothing about
    // what was left out.
    if (gravado) devidos.deixou(std::move(fora));
}

void EnviarAbastecimentosPendentes(service::Tdmp& dmp) {
    EnviaPendentes(dmp, envioAbastecimentos(kIncluirAbastecimento, TAbastecimentoDao::kSqlPendentes));
}

void SinalizarAbastecimentosViolados(service::Tdmp& dmp) { EnviarAbastecimentosPendentes(dmp); }

void RemoveAbastecimentosPendentesFracionados(service::Tdmp& dmp) {
    EnviaPendentes(dmp, envioRemocoes("F"));
}

void RemoveAbastecimentosPendentesUnificados(service::Tdmp& dmp) {
    EnviaPendentes(dmp, envioRemocoes("U"));
}

void RemoveAbastecimentosPendentesExcluidos(service::Tdmp& dmp) {
    EnviaPendentes(dmp, envioRemocoes("E"));
}

void ConfirmaAbastecimentoEnviado(service::Tdmp& dmp, const TAbastecimento& pAbastecimento) {
    // The packet must be built just as envioAbastecimentos builds it, since the mark depends on
    // the two texts being equal. The key is always the reference here, without the fallback to the
    // forecourt text.
    const Aceita aceita{.chave = std::to_string(pAbastecimento.abt_cd_referencia),
                        .pacote = Pacote::DaEntidade(pAbastecimento).texto};
    // The fueling is pending under one upload at most: the open one, or its state's removal.
    if (MarcaAceitas(dmp, envioAbastecimentos(kIncluirAbastecimento,
                                              TAbastecimentoDao::kSqlPendentes),
                     {&aceita, 1}) > 0) {
        // A count above 0 means the row was marked, so the removals need no try.
        return;
    }
    for (const std::string_view letra : kLetrasDeRemocao) {
        // Stops at the first removal that marks the row. For a merged fueling the open upload and
        // "F" mark 0, "U" marks 1 and "E" is not tried. If all give 0, nothing has changed.
        if (MarcaAceitas(dmp, envioRemocoes(letra), {&aceita, 1}) > 0) return;
    }
}

// Follows the same course as IncluiAbastecimentosInexistentes, but without a test for a matching
// text in the table, and with the record loop left to IncluiPorRegistro.
void AtualizaDescontinuidadeEncerrante(service::Tdmp& dmp) {
    Devidos devidos(dmp, kTabelaDescontinuidades);
    if (devidos.nada()) return;
    std::set<std::string> fora;
    const bool gravado = BaixaEmTransacao(dmp, {std::string(kTabelaDescontinuidades)}, [&] {
        auto lista = persistence::TUtilsList<TDescontinuidadeEncerrante>::loadFromJson(
            consultaVazia(dmp, kRotinaDescontinuidade));
        // The filter and the insert below use the same key function, so the keys left out match
        // those `devidos` was asked about.
        std::erase_if(lista, [&](const auto& d) { return !devidos.quer(ChaveDoRegistro(*d)); });
        // The whole list is flagged before the first insert, so each row goes in as already sent.
        for (auto& descontinuidade : lista) descontinuidade->dee_fl_enviado = kEnviado;
        // The result replaces the whole set, so no clearing is needed beforehand.
        fora = IncluiPorRegistro<TDescontinuidadeEncerrante, TDescontinuidadeEncerranteDao>(
            dmp, kTabelaDescontinuidades, lista, ChaveDoRegistro<TDescontinuidadeEncerrante>);
    });
    if (gravado) devidos.deixou(std::move(fora));
}

// The fill comes first, and its rows go in as sent, so the uploads after it have only the site's
// own changes to report. An error in one operation keeps the later ones from running in that pass.
Step SincronizaAbastecimento(service::Tdmp& dmp) {
    return [&dmp] {
        IncluiAbastecimentosInexistentes(dmp);
        EnviarAbastecimentosPendentes(dmp);
        RemoveAbastecimentosPendentesFracionados(dmp);
        RemoveAbastecimentosPendentesUnificados(dmp);
        RemoveAbastecimentosPendentesExcluidos(dmp);
        AtualizaDescontinuidadeEncerrante(dmp);
    };
}

// Only uploads; the table's fill from the cloud belongs to SincronizaAbastecimento. The step holds
// `dmp` by reference, so `dmp` must outlive it.
Step SincronizaDescontinuidade(service::Tdmp& dmp) {
    return [&dmp] {
        dmp.logRetorno("Sincroniza Descontinuidade");
        EnviaPendentes(dmp, envioDescontinuidades());
    };
}

void ConfirmaDescontinuidadeEnviada(service::Tdmp& dmp,
                                    const TDescontinuidadeEncerrante& pDescontinuidade) {
    // The key is the reference as decimal text, matched against id_descontinuidade.
    const Aceita aceita{.chave = std::to_string(pDescontinuidade.dee_cd_referencia),
                        .pacote = Pacote::DaEntidade(pDescontinuidade).texto};
    // Passed as a list of one that points at the local `aceita`. The count is ignored because
    // discontinuities have a single upload, with no other to try.
    MarcaAceitas(dmp, envioDescontinuidades(), {&aceita, 1});
}

}  // namespace talvery::sync
