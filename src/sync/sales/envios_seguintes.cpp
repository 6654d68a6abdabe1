// The follow-up uploads of sales: pre-paid credits, changed cards, note signatures, ratings.
#include "sync/sales/envios_seguintes.hpp"

#include <string>
#include <utility>

#include "model/company/pdv_dao.hpp"
#include "model/fiscal/documentos_assinados_dao.hpp"
#include "model/prices/administradora_dao.hpp"
#include "model/prices/cartao_dao.hpp"
#include "model/sales/pre_pago_dao.hpp"
#include "model/sales/venda_avaliacao_dao.hpp"
#include "model/sales/venda_dao.hpp"
#include "model/tills/caixa_dao.hpp"
#include "model/tills/cheque_dao.hpp"
#include "model/tills/nota_dao.hpp"
#include "model/tills/plano_conta_transacao_dao.hpp"
#include "model/tills/transferencia_bancaria_dao.hpp"
#include "service/integration/depara.hpp"
#include "sync/common/aceite.hpp"
#include "sync/sales/pagamentos_venda.hpp"
#include "sync/tills/consulta_banco.hpp"

namespace talvery::sync {

namespace {

using model::TTipoDoc;

constexpr std::string_view kRotina = "TALVERY_PDV";
constexpr std::string_view kRecursoPrePago = "TALVERY_PDV/PRE_PAGO";
constexpr std::string_view kRecursoAvaliacao = "TALVERY_PDV/AVALIACAO";
constexpr std::string_view kFuncaoCartoes = "ATUALIZA_CARTOES_DA_VENDA";
constexpr std::string_view kFuncaoAssinatura = "INCLUIR_ASSINATURA_FINANCEIRO";
// The signed document of a pre-paid credit travels as kind "0" of the cloud's list.
constexpr std::string_view kTipoDocumentoPrePago = "0";

json::Value texto(std::string s) { return json::Value::string(std::move(s)); }

template <class Lista, class Prepara>
void AdicionaLista(json::Value& corpo, std::string_view chave, Lista& linhas, Prepara&& prepara) {
    if (linhas.empty()) return;
    json::Value array = json::Value::array();
    for (auto& linha : linhas) {
        prepara(*linha);
        array.push(linha->AsJsonObject(true));
    }
    corpo.add(std::string(chave), std::move(array));
}

void AdicionaSeNaoVazio(json::Value& objeto, std::string_view chave, std::string valor) {
    if (!valor.empty()) objeto.add(std::string(chave), texto(std::move(valor)));
}

}  // namespace

json::Value CorpoPrePago(service::Tdmp& dmp, model::TPrePago& pre, model::TPrePago::Integer codigo,
                         const model::TDocumentosAssinados& documento) {
    const std::string codigoTexto = std::to_string(codigo);
    const auto caixa = model::TCaixaDao::readReferencia(TDate(pre.pre_dt_movimento), pre.pre_ds_pdv,
                                                        pre.pre_ds_turno)
                           ->cai_cd_caixa;
    pre.pre_cd_caixa = caixa;
    json::Value corpo = json::Value::object();
    corpo.add("prePago", pre.AsJsonObject(true));
    corpo.add("movimentoConta", texto("True"));

    auto cheques = model::TChequeDao::ConsultaChequesPorPrePago(codigoTexto);
    AdicionaLista(corpo, "cheques", cheques, [&](model::TCheque& c) {
        c.chq_cd_caixa = caixa;
        c.chq_cd_cliente = pre.pre_cd_cliente;
        c.chq_cd_funcionario = pre.pre_cd_funcionario;
        if (c.chq_cd_banco <= 0 && !c.chq_ds_banco.empty()) {
            c.chq_cd_banco = ConsultaCodigoBanco(dmp, c.chq_ds_banco);
        }
    });

    auto transferencias = model::TTransferenciaBancariaDao::ConsultaRegistrosPorPrePago(
        codigo, ConsultaBancoNuvem(dmp));
    const auto conta = transferencias.empty()
                           ? 0
                           : model::TPlanoContaTransacaoDao::BuscaPlanoContaTransacao(
                                 model::TtpPlanoContaTransacao::TRANSFERENCIA_BANCARIA);
    AdicionaLista(corpo, "transferencias", transferencias, [&](model::TTransferenciaBancaria& t) {
        const auto pdv =
            model::TPdvDao::Read(service::TwsTalvery::PesquisaIDT(dmp, "PDV", t.trb_ds_pdv));
        t.trb_cd_cliente = pre.pre_cd_cliente;
        t.trb_cd_caixa = caixa;
        t.trb_cd_centro_custo = pdv->pdv_cd_centro_custo;
        t.trb_cd_transferencia_bancaria = 0;
        t.trb_cd_plano_conta_gerencial = conta;
        if (t.trb_ds_transferencia_bancaria.empty()) {
            t.trb_ds_transferencia_bancaria = t.trb_ds_documento;
        }
        t.trb_ds_documento = t.trb_ds_conta_origem;
    });

    auto cartoes = model::TCartaoDao::ConsultaCartoesPorPrePago(codigoTexto);
    AdicionaLista(corpo, "cartoes", cartoes, [&](model::TCartao& c) {
        c.car_cd_administradora =
            model::TAdministradoraDao::readReferencia(c.adm_ds_referencia)->adm_cd_administradora;
        c.car_cd_caixa = caixa;
        c.car_cd_cliente = pre.pre_cd_cliente;
        c.car_cd_funcionario = pre.pre_cd_funcionario;
    });

    if (documento.doa_cd_tipo_documento > 0) {
        json::Value doc = json::Value::object();
        doc.add("tipo", texto(std::string(kTipoDocumentoPrePago)));
        doc.add("documento", texto(documento.doa_ds_base64_png));
        doc.add("assinatura", texto(documento.doa_ds_assinatura_base64_png));
        corpo.add("documentoAssinado", std::move(doc));
    }
    return corpo;
}

Step EnviarPrePago(service::Tdmp& dmp) {
    return [&dmp] {
        using model::TDocumentosAssinados;
        using model::TDocumentosAssinadosDao;
        auto linhas = model::TPrePagoDao::linhasPendentes();
        const LinhasLidas lidas(dmp, linhas.result(), model::TPrePago::staticClass().tableName());
        const auto pendentes = EntidadesLidas<model::TPrePago>(linhas);
        const std::string marca = persistence::UtilsSQL::ConverteClasseToSQL(
            model::TPrePagoDao::kSqlConfirmaEnviado, true);
        const std::string marcaDocumento = persistence::UtilsSQL::ConverteClasseToSQL(
            TDocumentosAssinadosDao::sqlConfirmaEnvioDocumento(), true);
        for (std::size_t row = 0; row < pendentes.size(); ++row) {
            auto& pre = pendentes[row];
            const auto codigo = pre->pre_cd_pre_pago;
            pre->pre_cd_pre_pago = 0;
            auto linhaDocumento =
                TDocumentosAssinadosDao::linhaTipoDocumento(TTipoDoc::tpPrePago, codigo);
            const LinhasLidas documentoLido(dmp, linhaDocumento.result(),
                                            TDocumentosAssinados::staticClass().tableName());
            const auto documentos = EntidadesLidas<TDocumentosAssinados>(linhaDocumento);
            const TDocumentosAssinados semDocumento;
            const json::Value corpo =
                CorpoPrePago(dmp, *pre, codigo, documentos.empty() ? semDocumento : *documentos[0]);
            dmp.logRetorno("EnviarPrePago - Envio: " + json::write(corpo));
            if (!EnviaRestAceito(dmp, kRecursoPrePago, corpo)) continue;
            // The document goes up only inside its movement's packet: one changed on its way
            // keeps the movement pending too, and both go again as they now stand. A movement
            // changed on its way goes again alone, its document being held by the cloud.
            if (!documentos.empty() &&
                !ConfirmaComoLido(dmp, marcaDocumento,
                                  {static_cast<std::int32_t>(TTipoDoc::tpPrePago), codigo},
                                  documentoLido, 0)) {
                continue;
            }
            ConfirmaComoLido(dmp, marca, {codigo}, lidas, static_cast<int>(row));
        }
    };
}

Step AtualizaCartoes(service::Tdmp& dmp) {
    return [&dmp] {
        if (!dmp.isPostgresSql) return;
        const std::string marca = persistence::UtilsSQL::ConverteClasseToSQL(
            model::TCartaoDao::kSqlConfirmaEnviado, true);
        for (const auto& venda : model::TVendaDao::ConsultarVendasComCartoesPendentes()) {
            // Each card is marked only as it was read: one changed on its way goes again.
            auto linhas = model::TCartaoDao::linhasDaVenda(venda->ven_ds_referencia);
            const LinhasLidas lidas(dmp, linhas.result(),
                                    model::TCartao::staticClass().tableName());
            const auto cartoes = EntidadesLidas<model::TCartao>(linhas);
            json::Value array = json::Value::array();
            for (const auto& c : cartoes) {
                c->car_cd_administradora =
                    model::TAdministradoraDao::readReferencia(c->adm_ds_referencia)
                        ->adm_cd_administradora;
                array.push(c->AsJsonObject());
            }
            json::Value pacote = json::Value::object();
            pacote.add("VEN_CD_VENDA", json::Value::number(std::int64_t{venda->ven_cd_venda}));
            pacote.add(
                "PAG_CD_PRAZO",
                json::Value::number(std::int64_t{BuscaPrazoPagamento(
                    dmp, venda->ven_ds_prazo, venda->ven_ds_referencia, TTipoPagamento::CARTAO)}));
            pacote.add("CARTOES", std::move(array));
            if (!EnviaAceito(dmp, kRotina, kFuncaoCartoes, std::move(pacote))) continue;
            for (std::size_t row = 0; row < cartoes.size(); ++row) {
                ConfirmaComoLido(dmp, marca, {cartoes[row]->car_cd_referencia}, lidas,
                                 static_cast<int>(row));
            }
        }
    };
}

Step EnviarAssinaturaFinanceiro(service::Tdmp& dmp) {
    return [&dmp] {
        auto q = model::TNotaDao::ConsultarAssinaturasPendentes();
        // The photo goes as the selection encoded it; a signature changed on its way goes again.
        static constexpr ColunaEnviada kFoto[] = {
            {"encode(not_ds_foto_placa, 'base64')", "not_ds_foto_placa"}};
        const LinhasLidas lidas(dmp, q.result(), "financeiro", kFoto,
                                "not_bl_assinatura_enviada = false");
        for (; !q.eof(); q.next()) {
            json::Value pacote = json::Value::object();
            pacote.add("ven_cd_venda",
                       json::Value::number(std::int64_t{q.asInteger("ven_cd_venda")}));
            AdicionaSeNaoVazio(pacote, "nota_base64", q.asString("nota_base64"));
            AdicionaSeNaoVazio(pacote, "not_ds_assinatura_base64",
                               q.asString("not_ds_assinatura_base64"));
            AdicionaSeNaoVazio(pacote, "nts_ds_foto", q.asString("not_ds_foto_placa"));
            if (EnviaAceito(dmp, kRotina, kFuncaoAssinatura, std::move(pacote))) {
                ConfirmaComoLido(dmp, model::TNotaDao::kSqlConfirmaEnvioAssinatura,
                                 {q.asString("codi")}, lidas, q.row());
            }
        }
    };
}

Step EnviarAvaliacao(service::Tdmp& dmp) {
    return [&dmp] {
        for (const auto& avaliacao : model::TVendaAvaliacaoDao::AvaliacoesPendentes()) {
            json::Value corpo = json::Value::object();
            corpo.add("avaliacao", avaliacao->AsJsonObject(true));
            dmp.logRetorno("EnviarAvaliação - Envio: " + json::write(corpo));
            if (EnviaRestAceito(dmp, kRecursoAvaliacao, corpo)) {
                model::TVendaAvaliacaoDao::ConfirmaAvaliacao(*avaliacao);
            }
        }
    };
}

}  // namespace talvery::sync
