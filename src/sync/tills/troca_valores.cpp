// The value-exchange upload: the exchange with its records by document, and its marking.
#include "sync/tills/troca_valores.hpp"

#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/company/pdv_dao.hpp"
#include "model/customers/cliente_bean_dao.hpp"
#include "model/prices/cartao_dao.hpp"
#include "model/prices/prazo_dao.hpp"
#include "model/tills/caixa_movimento_dao.hpp"
#include "model/tills/carta_dao.hpp"
#include "model/tills/cheque_dao.hpp"
#include "model/tills/cheque_troco_dao.hpp"
#include "model/tills/transferencia_bancaria_dao.hpp"
#include "model/tills/troca_valores_dao.hpp"
#include "model/tills/vale_dao.hpp"
#include "service/integration/depara.hpp"
#include "service/integration/envio_pacote.hpp"
#include "sync/common/aceite.hpp"
#include "sync/common/confirma_enviado.hpp"
#include "sync/common/nomeado.hpp"
#include "sync/tills/consulta_banco.hpp"

namespace talvery::sync {

namespace {

using model::TTrocaValores;
using model::TTrocaValoresDao;

constexpr std::string_view kRotina = "TALVERY_PDV";
constexpr std::string_view kFuncao = "INCLUIR_TROCA_VALORES";
constexpr std::string_view kStatusComRegistros = "I";
constexpr std::string_view kLogIncluir = "TROCA_VALORES - Incluir: ";
constexpr std::string_view kLogRetorno = "TROCA_VALORES - Retorno: ";
constexpr std::string_view kDescricaoTransferencia = "TRANSF. TROCA VALORES - ";

// The list as an array under `membro`, left out when it is empty.
template <class Lista>
void adicionaLista(json::Value& pacote, std::string_view membro, const Lista& lista) {
    if (lista.empty()) return;
    json::Value array = json::Value::array();
    for (const auto& e : lista) array.push(e->AsJsonObject(false, false));
    pacote.add(std::string(membro), std::move(array));
}

model::TCartaDao::List cartas(const std::string& documento) {
    auto lista = model::TCartaDao::ConsultaCartaPorTrocaValores(documento);
    for (auto& carta : lista) {
        carta->not_cd_prazo =
            model::TPrazoDao::readReferencia(carta->pra_ds_referencia)->pra_cd_prazo;
        carta->not_cd_cliente =
            model::TClienteBeanDao::RetornaClienteObj(carta->cli_ds_referencia)->cli_cd_cliente;
    }
    return lista;
}

model::TTransferenciaBancariaDao::List transferencias(service::Tdmp& dmp,
                                                      const TTrocaValores& troca) {
    auto lista = model::TTransferenciaBancariaDao::ConsultaRegistrosPorTrocaValores(
        troca.trv_cd_troca_valores, ConsultaBancoNuvem(dmp));
    for (auto& t : lista) {
        const int pdv = service::TwsTalvery::PesquisaIDT(dmp, "PDV", t->trb_ds_pdv);
        t->trb_cd_centro_custo = pdv > 0 ? model::TPdvDao::Read(pdv)->pdv_cd_centro_custo : 0;
        t->trb_cd_transferencia_bancaria = 0;
        t->trb_ds_transferencia_bancaria =
            std::string(kDescricaoTransferencia) + t->trb_ds_conta_origem;
    }
    return lista;
}

}  // namespace

json::Value PacoteTrocaValores(service::Tdmp& dmp, const TTrocaValores& troca) {
    json::Value pacote = json::Value::object();
    pacote.add("TROCA", troca.AsJsonObject(false, false));
    if (troca.trv_fl_status != kStatusComRegistros) return pacote;
    const std::string& documento = troca.trv_ds_documento;
    adicionaLista(pacote, "CHEQUE", model::TChequeDao::ConsultaChequesPorTrocaValores(documento));
    adicionaLista(pacote, "CARTA_FRETE", cartas(documento));
    adicionaLista(pacote, "CHEQUE_TROCO",
                  model::TChequeTrocoDao::ConsultaChequePorTrocaValores(documento));
    adicionaLista(pacote, "CAIXA_MOVIMENTO",
                  model::TCaixaMovimentoDao::ConsultaPorTrocaValores(documento));
    adicionaLista(pacote, "VALE_GERADO", model::TValeDao::getValesGeradoPorTrocaValores(documento));
    adicionaLista(pacote, "VALE_UTILIZADO",
                  model::TValeDao::getValesUsadoPorTrocaValores(documento));
    // Each card already carries its administrator's cloud identifier.
    adicionaLista(pacote, "CARTAO", model::TCartaoDao::ConsultaCartoesPorTrocaValores(documento));
    adicionaLista(pacote, "TRANSFERENCIA", transferencias(dmp, troca));
    return pacote;
}

namespace {

// The marks of an accepted exchange, by its local key ($1) with the cloud's identifier ($2).
constexpr std::string_view kSqlConfirma =
    "update troca_valores set trv_cd_idt = $2, trv_fl_integracaoweb = 'S'"
    " where trv_cd_troca_valores = $1";
constexpr std::string_view kSqlIdentifica =
    "update troca_valores set trv_cd_idt = $2 where trv_cd_troca_valores = $1";

// The documents of the pending exchanges that name a voucher of the site still to go up,
// generated or used by the exchange: sent first, the exchange would be accepted naming no
// voucher. The voucher upload runs before this one in the cycle; the exchange goes in the cycle
// after it.
std::set<std::string> comValesAguardando(service::Tdmp& dmp,
                                         const TTrocaValoresDao::List& trocas) {
    std::vector<std::string> documentos;
    for (const auto& t : trocas) {
        if (t->trv_fl_status == kStatusComRegistros) documentos.push_back(t->trv_ds_documento);
    }
    return ChavesEmEspera(
        dmp, kValeNomeado,
        "(nomeado.val_fl_tipo_documento_gerado = 'T' and nomeado.val_ds_documento_gerado = chave)"
        " or (nomeado.val_fl_tipo_documento_usado = 'T' and nomeado.val_ds_documento_usado = chave)",
        documentos);
}

}  // namespace

Step EnviarTrocaValores(service::Tdmp& dmp) {
    return [&dmp] {
        // The selection kept whole: each mark holds the exchange to what its packet carried.
        persistence::Query linhas = TTrocaValoresDao::linhasPendentes();
        const LinhasLidas lidas(dmp, linhas.result(), TTrocaValores::staticClass().tableName());
        const TTrocaValoresDao::List trocas = EntidadesLidas<TTrocaValores>(linhas);
        const std::set<std::string> aguardam = comValesAguardando(dmp, trocas);
        std::vector<int> enviaveis;
        for (int row = 0; row < static_cast<int>(trocas.size()); ++row) {
            const TTrocaValores& t = *trocas[static_cast<std::size_t>(row)];
            if (t.trv_fl_status != kStatusComRegistros || !aguardam.contains(t.trv_ds_documento)) {
                enviaveis.push_back(row);
            }
        }
        ConfirmaAceitas(
            enviaveis,
            // Every reply is logged, a refused one too: it is the one that tells why.
            [&](int row) {
                json::Value pacote =
                    PacoteTrocaValores(dmp, *trocas[static_cast<std::size_t>(row)]);
                dmp.logRetorno(std::string(kLogIncluir) +
                               service::TwsTalvery::MascararPacote(json::write(pacote)));
                RespostaEnvio resposta = EnviaAceito(dmp, kRotina, kFuncao, std::move(pacote));
                dmp.logRetorno(std::string(kLogRetorno) +
                               service::TwsTalvery::MascararPacote(resposta.retorno.texto));
                return resposta;
            },
            // The reply numbers the exchange: one changed on its way keeps the number and goes
            // again as it now stands.
            [&](int row, const RespostaEnvio& resposta) {
                const TTrocaValores& troca = *trocas[static_cast<std::size_t>(row)];
                const std::string& retorno = resposta.retorno.texto;
                const TTrocaValores::Integer idt =
                    retorno.empty() ? 0 : TTrocaValores(retorno).trv_cd_troca_valores;
                if (idt < 1) {
                    dmp.logRetorno(
                        "Troca de valores sem identificador na resposta da nuvem -"
                        " Documento: " +
                        troca.trv_ds_documento);
                    return;
                }
                const persistence::SqlParams valores{troca.trv_cd_troca_valores, idt};
                RegistraComoLido(dmp, kSqlConfirma, valores, kSqlIdentifica, valores, lidas, row);
            });
    };
}

}  // namespace talvery::sync
