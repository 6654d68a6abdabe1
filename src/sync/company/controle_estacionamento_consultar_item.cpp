// The parking control with its bands: the cloud holds one per site, so every download replaces
// both tables.
#include "sync/company/controle_estacionamento_consultar_item.hpp"

#include <string>
#include <string_view>

#include "core/error.hpp"
#include "framework/persistence/generic_dao.hpp"
#include "model/company/controle_estacionamento_dao.hpp"
#include "model/company/controle_estacionamento_tempo_dao.hpp"
#include "service/integration/envio_pacote.hpp"
#include "sync/common/baixa_registro.hpp"
#include "sync/common/referencias.hpp"

namespace talvery::sync {

namespace {

using model::TControleEstacionamento;
using model::TControleEstacionamentoDao;
using model::TControleEstacionamentoTempo;
using model::TControleEstacionamentoTempoDao;
using persistence::GenericDaoEngine;

constexpr std::string_view kRotina = "CONTROLE_ESTACIONAMENTO";
constexpr std::string_view kFuncao = "CONSULTAR";
constexpr std::string_view kMembroFaixas = "ITENS";
constexpr std::string_view kLimpaFaixas = "truncate controle_estacionamento_tempo;";
constexpr std::string_view kLimpaControles = "truncate controle_estacionamento cascade;";
constexpr Aponta kProduto{"controle_estacionamento", "cre_cd_produto", "produtos", "idt"};
constexpr Aponta kControleDaFaixa{"controle_estacionamento_tempo", "crt_cd_controle_estacionamento",
                                  "controle_estacionamento", "cre_cd_controle_estacionamento"};
constexpr std::string_view kMsgJsonInvalido = "Erro ao analisar pacote JSON de retorno.";
constexpr std::string_view kMsgSemFaixas =
    "Controle de estacionamento sem a lista \"ITENS\" no pacote de retorno.";

std::string semControle(int id) {
    return "ControleEstacionamento com ID " + std::to_string(id) + " não encontrado para exclusão.";
}

void excluir(int id) {
    // The bands go first; a control that is not there undoes that with the rollback.
    GenericDaoEngine::executaUpdateInsert(kLimpaFaixas, {});
    const auto atual = TControleEstacionamentoDao::Read(id);
    if (atual->cre_cd_controle_estacionamento == 0) throw Error(semControle(id));
    TControleEstacionamentoDao::excluir(*atual);
}

void gravar(service::Tdmp& dmp) {
    json::Value vazio = json::Value::object();
    const std::string retorno =
        service::TwsTalvery::EnviaPacote(dmp, kRotina, kFuncao, vazio, true, false);
    const auto resposta = json::tryParse(retorno);
    if (!resposta || !resposta->isObject()) throw Error(std::string(kMsgJsonInvalido));
    // The record is the envelope's OBJ when the reply has one, else the reply itself.
    const json::Value* obj = resposta->find("OBJ");
    const json::Value& registro = obj && obj->isObject() ? *obj : *resposta;
    const json::Value* faixas = registro.find(kMembroFaixas);
    if (!faixas || faixas->isNull()) throw Error(std::string(kMsgSemFaixas));
    TControleEstacionamento controle{json::Value(registro)};
    Ausentes ausentes(dmp, "controle_estacionamento",
                      std::to_string(controle.cre_cd_controle_estacionamento));
    AnulaAusente(ausentes, controle, &TControleEstacionamento::cre_cd_produto, kProduto);
    auto lista = ListaDoMembro<TControleEstacionamentoTempo>(registro, kMembroFaixas);
    GenericDaoEngine::executaUpdateInsert(kLimpaControles, {});
    // Insert for both operations: the table was just emptied. Zeros as zeros, but for a
    // product the site lacks: then the control's one zero, its product, goes in as null.
    TControleEstacionamentoDao::incluir(controle, controle.cre_cd_produto == 0);
    // A band that names a control the site lacks goes in without one.
    InsereLista<TControleEstacionamentoTempo, TControleEstacionamentoTempoDao>(
        lista,
        [&](TControleEstacionamentoTempo& faixa) {
            AnulaAusente(ausentes, faixa,
                         &TControleEstacionamentoTempo::crt_cd_controle_estacionamento,
                         kControleDaFaixa);
        },
        {});
    ausentes.registra();
}

}  // namespace

DownloadStep controle_estacionamento_consultar_item(service::Tdmp& dmp) {
    return [&dmp](int id, Tmd5 Tipo) {
        return BaixaEmTransacao(dmp, RegistroDaCaminhada(dmp, "controle_estacionamento", id), [&] {
            if (Tipo == Tmd5::_DELETE) {
                excluir(id);
            } else {
                gravar(dmp);
            }
        });
    };
}

}  // namespace talvery::sync
