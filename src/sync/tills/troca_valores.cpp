// The value-exchange upload: the exchange with its records by document, and its marking.
#include "sync/tills/troca_valores.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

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
#include "sync/common/envio.hpp"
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
                                                      const model::ConsultaBanco& banco,
                                                      const TTrocaValores& troca) {
    auto lista = model::TTransferenciaBancariaDao::ConsultaRegistrosPorTrocaValores(
        troca.trv_cd_troca_valores, banco);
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

json::Value PacoteTrocaValores(service::Tdmp& dmp, const model::ConsultaBanco& banco,
                               const TTrocaValores& troca) {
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
    adicionaLista(pacote, "TRANSFERENCIA", transferencias(dmp, banco, troca));
    return pacote;
}

namespace {

// An exchange of status "I" waits while a voucher of the site it generated or used is still to
// go up: sent first, it would be accepted naming no voucher. The voucher upload runs before this
// one in the cycle; the exchange goes in the cycle after it.
constexpr std::string_view kValesDaTroca =
    "q.trv_fl_status = 'I' and ((nomeado.val_fl_tipo_documento_gerado = 'T'"
    " and nomeado.val_ds_documento_gerado = q.trv_ds_documento)"
    " or (nomeado.val_fl_tipo_documento_usado = 'T'"
    " and nomeado.val_ds_documento_usado = q.trv_ds_documento))";

// The cloud's number of an accepted exchange; 0, logged, when the reply names none.
std::int64_t identificadorTroca(service::Tdmp& dmp, const RespostaEnvio& resposta,
                                const Linha& troca) {
    const TTrocaValores::Integer idt =
        resposta.retorno.texto.empty() ? 0
                                       : TTrocaValores(resposta.retorno.texto).trv_cd_troca_valores;
    if (idt < 1) {
        dmp.logRetorno("Troca de valores sem identificador na resposta da nuvem - Documento: " +
                       troca.texto("trv_ds_documento"));
        return 0;
    }
    return idt;
}

}  // namespace

Step EnviarTrocaValores(service::Tdmp& dmp) {
    return [&dmp] {
        const model::ConsultaBanco banco = ConsultaBancoDoEnvio(dmp);
        // The reply numbers the exchange: one changed on its way keeps the number and goes
        // again as it now stands.
        const Envio envio{
            .tabela = "troca_valores",
            .chave = {{"trv_cd_troca_valores"}},
            .selecao = std::string(TTrocaValoresDao::sqlPendentes()),
            .registraSelecao = true,
            .nomeia = {{&kValeNomeado, std::string(kValesDaTroca)}},
            .rotina = kRotina,
            .funcao = kFuncao,
            .pacote = [&dmp, &banco](const Linha& t) -> Pacote {
                return PacoteTrocaValores(dmp, banco, *t.entidade<TTrocaValores>());
            },
            .marca = {.conjunto = "trv_cd_idt = $1, trv_fl_integracaoweb = 'S'",
                      .identifica = "trv_cd_idt = $1"},
            .identificador = [&dmp](const RespostaEnvio& r,
                                    const Linha& t) { return identificadorTroca(dmp, r, t); }};
        EnvioEmCurso envios(dmp, envio);
        // Every reply is logged, a refused one too: it is the one that tells why.
        EnviaPendentes(
            envios, {.antes =
                         [&dmp](const Pacote& p) {
                             dmp.logRetorno(std::string(kLogIncluir) +
                                            service::TwsTalvery::MascararPacote(p.texto));
                         },
                     .respondida =
                         [&dmp](const RespostaEnvio& r) {
                             dmp.logRetorno(std::string(kLogRetorno) +
                                            service::TwsTalvery::MascararPacote(r.retorno.texto));
                         }});
    };
}

}  // namespace talvery::sync
