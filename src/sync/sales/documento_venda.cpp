// The sale document: the issuer, coupon, till, customer and employee lookups, the fueling-order
// question to the cloud, the sale's own form and the sub-records in the cloud's order.
#include "sync/sales/documento_venda.hpp"

#include <memory>
#include <string>
#include <utility>

#include "core/error.hpp"
#include "core/text.hpp"
#include "framework/cloud/json_connection.hpp"
#include "framework/persistence/query.hpp"
#include "model/fiscal/ecf_dao.hpp"
#include "model/fiscal/nfce_dao.hpp"
#include "model/fiscal/sat_dao.hpp"
#include "model/products/venda_abasteceai_dao.hpp"
#include "model/sales/venda_centro_custo_dao.hpp"
#include "model/sales/venda_cupom_dao.hpp"
#include "model/sales/venda_dao.hpp"
#include "model/sales/venda_endereco_dao.hpp"
#include "model/sales/venda_kit_dao.hpp"
#include "model/sales/venda_motorista_dao.hpp"
#include "model/sales/venda_valor_dao.hpp"
#include "service/integration/envio_pacote.hpp"
#include "sync/sales/cadastros_envio.hpp"
#include "sync/sales/itens_venda.hpp"
#include "sync/sales/leituras_venda.hpp"
#include "sync/sales/linhas_json.hpp"
#include "sync/sales/pagamentos_venda.hpp"

namespace talvery::sync {

namespace {

using model::TModeloVenda;

// Builds the JSON of one sale in two stages. getJsonVenda settles the sale's keys by changing the
// TVenda it was given and then serialises it; MontaDocumentoVenda adds the items, receipts,
// payments and other sub-records to that object. The readers ask LeiturasDaVenda::da for readings
// already taken for the sale and go to the DAOs when it gives null, so a change to one route needs
// the same change in the other. The local sale code keys these lookups and stays unchanged in the
// TVenda, even when the JSON carries another reference.
constexpr std::string_view kCadastrandoEcf = "Cadastrando ECF";
constexpr std::string_view kRecursoOrdem = "ORDEM_ABASTECIMENTO/{id}/PDV";
constexpr std::string_view kLogOrdem = "IncluiVenda - ORDEM_ABASTECIMENTO: ";
constexpr std::string_view kCancelada = "S";
constexpr std::string_view kModeloNfce = "65";
constexpr std::string_view kModeloSat = "59";
// Both bounds are inclusive: 200 to 299 means the order is known, 500 and above throws, and what
// is left, such as 404, counts as an unknown order.
constexpr int kStatusOkMinimo = 200;
constexpr int kStatusOkMaximo = 299;
constexpr int kPrimeiroStatusServidor = 500;

// Blanks around the number are ignored, so "", "  " and " 0 " all count as no coupon, while "000"
// or "12" is kept.
bool cupomVazio(std::string_view cupom) {
    const std::string_view c = text::trim(cupom);
    return c.empty() || c == "0";
}

// The local key of the issuer whose series is the SAT device's serial; 0 when the site holds
// none.
int emissorDaSerie(const model::TSat& sat) {
    return referenciaDaSerie(std::to_string(sat.sat_cd_numero_serie));
}

// The issuer whose series is the SAT device's serial. Without one the sale keeps the issuer it
// was recorded with: 0 would send it with no issuer at all.
void emissorDoSat(service::Tdmp& dmp, model::TVenda& venda, const model::TSat& sat,
                  const LeiturasDaVenda* lidas) {
    // With readings at hand the series was looked up beforehand, and the receipt then serves the
    // log text alone.
    const int referencia = lidas ? lidas->cadastros().emissorDaSerie : emissorDaSerie(sat);
    if (referencia > 0) {
        // This changes the local key, not the cloud identifier; emissor derives the latter from it
        // on its last line when there are no readings.
        venda.ecf_cd_referencia = referencia;
        return;
    }
    dmp.logRetorno("Nenhum ECF com a série " + std::to_string(sat.sat_cd_numero_serie) +
                   " do SAT da venda " + venda.ven_ds_referencia + "; mantido o ECF " +
                   std::to_string(venda.ecf_cd_referencia) + " da venda");
}

// The issuer's cloud identifier; for a SAT sale also its local key and, when the sale has
// none, its coupon number, both from the SAT receipt. The receipt read is kept for the coupon.
void emissor(service::Tdmp& dmp, model::TVenda& venda, std::unique_ptr<model::TSat>& sat,
             const LeiturasDaVenda* lidas) {
    const TModeloVenda modelo = venda.Modelo();
    switch (modelo) {
        case TModeloVenda::teNfce:
        case TModeloVenda::teNfe:
        case TModeloVenda::te2D:
        case TModeloVenda::teRPS: {
            // One pair serves both routes: first the cloud identifier, then the local key. The
            // order matters, because both are plain ints and a swap would compile.
            const EmissorDoModelo ecf =
                lidas ? EmissorDoModelo{lidas->cadastros().ecf, lidas->cadastros().emissor}
                      : emissorDoModelo(modelo);
            // The test is on the local key, so a row that exists but has no cloud identifier yet
            // does not get a second row here.
            if (ecf.ecf_cd_referencia == 0) {
                // Kept for the issuer registration, which runs before the sales in the cycle
                // the restart begins.
                model::TEcfDao::incluirEcf(modelo);
                dmp.logErroRetorno(kCadastrandoEcf);
            }
            // The sale's own ecf_cd_referencia is left as recorded for these models;
            // EmissorDaVenda gives the local key that belongs to the model.
            venda.ven_cd_ecf = ecf.ecf_cd_ecf;
            return;
        }
        case TModeloVenda::teSat:
            // The receipt is read when either value is lacking. A coupon of "0" is not blank here,
            // so it is left for cupom to replace.
            if (venda.ven_cd_ecf <= 0 || text::trim(venda.ven_ds_cupom).empty()) {
                sat = lidas ? lidas->sat() : model::TSatDao::Read(venda.ven_ds_referencia);
                if (text::trim(venda.ven_ds_cupom).empty()) {
                    venda.ven_ds_cupom = std::to_string(sat->sat_cd_numero);
                }
                // A positive ven_cd_ecf means the recorded issuer stands. With 0, a recorded key 3
                // and a series that leads to 7, the sale goes on with 7; if the series leads to 0,
                // it stays with 3.
                if (venda.ven_cd_ecf <= 0) emissorDoSat(dmp, venda, *sat, lidas);
            }
            break;
        case TModeloVenda::teEcf:
            break;
    }
    // Reached by SAT and ECF sales. It must follow emissorDoSat, because the lookup uses the local
    // key that step may have replaced; the previous ven_cd_ecf is overwritten even when it was
    // positive.
    venda.ven_cd_ecf = lidas ? lidas->cadastros().ecf : cdEcfDaReferencia(venda.ecf_cd_referencia);
}

// An electronic document's number stands in for a missing coupon number.
void cupom(model::TVenda& venda, std::unique_ptr<model::TSat>& sat, const LeiturasDaVenda* lidas) {
    // A coupon the sale already has wins over the number of the electronic document.
    if (!cupomVazio(venda.ven_ds_cupom)) return;
    switch (venda.Modelo()) {
        case TModeloVenda::teNfce: {
            const auto nfce =
                lidas ? lidas->nfce() : model::TNfceDao::Read(venda.ven_ds_referencia);
            venda.ven_ds_cupom = std::to_string(nfce->nfc_cd_numero);
            return;
        }
        case TModeloVenda::teSat:
            // The receipt is still null when emissor had no need of it, for example with a
            // positive ven_cd_ecf and a coupon of "0". Otherwise the one it read is used again.
            if (!sat) sat = lidas ? lidas->sat() : model::TSatDao::Read(venda.ven_ds_referencia);
            venda.ven_ds_cupom = std::to_string(sat->sat_cd_numero);
            return;
        default:
            return;
    }
}

// Asks the cloud whether it knows the sale's fueling order. The reply is judged here, not by
// the client's error event: an unknown order is no error of the sale (its id is left out), and
// an error event would end the process with the same sale first again after every restart. A
// server error the client's repeats left, or no reply, fails the sale's document.
bool ordemConhecida(service::Tdmp& dmp, const std::string& id);

// Under the upload's reading the cloud is asked once per order and run: its answer is one of the
// values the run fixes, so that the document built again for the mark is the one sent.
void ordemAbastecimento(service::Tdmp& dmp, model::TVenda& venda) {
    // A sale without a fueling order costs no cloud call.
    if (venda.voa_cd_ordem_abastecimento.empty()) return;
    const std::string id = venda.voa_cd_ordem_abastecimento;
    bool conhecida = false;
    if (LeiturasDaVenda* lidas = LeiturasDaVenda::da(venda.ven_ds_referencia)) {
        auto& ordens = lidas->fixos().ordens;
        const auto lida = ordens.find(id);
        // ordemConhecida runs before emplace stores anything, so when it throws no answer is kept
        // and a later build asks again. A stored false is as final as a stored true: neither leads
        // to a new request.
        conhecida = lida != ordens.end()
                        ? lida->second
                        : ordens.emplace(id, ordemConhecida(dmp, id)).first->second;
    } else {
        conhecida = ordemConhecida(dmp, id);
    }
    // Clearing the id in the sale itself is what keeps it out of the JSON, so this has to happen
    // before the sale is serialised.
    if (!conhecida) venda.voa_cd_ordem_abastecimento.clear();
}

bool ordemConhecida(service::Tdmp& dmp, const std::string& id) {
    http::Response resposta;
    service::TwsTalvery::EnviarPacote(
        dmp,
        [&](http::Request& req) {
            req.method = http::Method::Get;
            req.resource = std::string(kRecursoOrdem);
            req.addParam(http::ParamKind::UrlSegment, "id", id);
            // The tag marks the request as one whose status is judged below; without it an unknown
            // order would be treated as a client error.
            req.tag = cloud::kTagSemAvaliacao;
        },
        [&](const http::Response& r) { resposta = r; });
    // Logged before the status is judged, so the reply's body is on record for the throwing path
    // too.
    dmp.logRetorno(std::string(kLogOrdem) + resposta.content);
    if (resposta.status >= kStatusOkMinimo && resposta.status <= kStatusOkMaximo) {
        dmp.logRetorno(std::string(kLogOrdem) + id + " localizada no banco web");
        return true;
    }
    // A server error says nothing about the order. Returning false here would drop a valid id from
    // the sale, so 503 throws while 404 falls through to the unknown case.
    if (resposta.status >= kPrimeiroStatusServidor) {
        throw Error(std::string(kLogOrdem) + id + " sem resposta do banco web (status " +
                    std::to_string(resposta.status) + ")");
    }
    dmp.logRetorno(std::string(kLogOrdem) + id + " não localizada no banco web");
    return false;
}

void addArray(service::Tdmp& dmp, json::Value& documento, std::string_view chave,
              json::Value linhas) {
    // The rows are written to the log before the next line moves them away. An empty array is not
    // logged but is still added, so the key is present in the document either way.
    if (!linhas.empty()) dmp.logRetorno(std::string(chave) + ":" + json::write(linhas));
    documento.add(std::string(chave), std::move(linhas));
}

}  // namespace

// Gives the local issuer key by the same choice as emissor, but leaves the sale untouched and
// reads through the DAOs, without the readings. For a SAT sale it therefore answers alike before
// getJsonVenda and after it: once ven_cd_ecf is positive, ecf_cd_referencia already holds the
// replaced key.
int EmissorDaVenda(const model::TVenda& venda) {
    switch (venda.Modelo()) {
        case TModeloVenda::teNfce:
        case TModeloVenda::teNfe:
        case TModeloVenda::te2D:
        case TModeloVenda::teRPS:
            return emissorDoModelo(venda.Modelo()).ecf_cd_referencia;
        case TModeloVenda::teSat: {
            if (venda.ven_cd_ecf > 0) break;
            const int daSerie = emissorDaSerie(*model::TSatDao::Read(venda.ven_ds_referencia));
            // The same fallback as emissorDoSat: a series without an issuer yields the recorded
            // key, not 0.
            return daSerie > 0 ? daSerie : venda.ecf_cd_referencia;
        }
        case TModeloVenda::teEcf:
            break;
    }
    return venda.ecf_cd_referencia;
}

// Changes pVenda in place, and the caller's later steps see those changes. The order is fixed by
// what each step needs: emissor may read the SAT receipt that cupom uses again, and all keys, the
// coupon and the order id must be settled before AsJsonObject copies them into the JSON.
json::Value getJsonVenda(service::Tdmp& dmp, model::TVenda& pVenda,
                         const service::TEmpresa& empresa) {
    const LeiturasDaVenda* lidas = LeiturasDaVenda::da(pVenda.ven_ds_referencia);
    std::unique_ptr<model::TSat> sat;
    emissor(dmp, pVenda, sat, lidas);
    cupom(pVenda, sat, lidas);
    if (lidas) {
        pVenda.ven_cd_caixa = lidas->cadastros().caixa;
        pVenda.ven_cd_cliente = lidas->cadastros().cliente;
        pVenda.ven_cd_funcionario = lidas->cadastros().funcionario;
    } else {
        pVenda.ven_cd_caixa =
            cdCaixa(pVenda.ven_dt_movimento, pVenda.ven_ds_pdv, pVenda.ven_ds_turno);
        pVenda.ven_cd_cliente = cdCliente(pVenda.cli_ds_referencia);
        pVenda.ven_cd_funcionario = cdFuncionario(pVenda.fun_ds_referencia);
    }
    // The cloud gives the sale its identifier; one kept locally is never sent back.
    pVenda.ven_cd_venda = 0;
    ordemAbastecimento(dmp, pVenda);
    json::Value venda = pVenda.AsJsonObject();
    // The reference is swapped for the UUID in the JSON alone. pVenda keeps its local code, which
    // the sub-record lookups still need. The old key is removed first so that the object does not
    // end up with it twice.
    if (empresa.unn_bl_integra_por_pdv) {
        venda.remove("VEN_DS_REFERENCIA");
        venda.add("VEN_DS_REFERENCIA", json::Value::string(pVenda.ven_ds_uuid));
    }
    return venda;
}

json::Value getJsonObjectNfce(const model::TVenda& pVenda) {
    const LeiturasDaVenda* lidas = LeiturasDaVenda::da(pVenda.ven_ds_referencia);
    const auto nfce = lidas ? lidas->nfce() : model::TNfceDao::Read(pVenda.ven_ds_referencia);
    json::Value o = nfce->AsJsonObject();
    // The cancellation XML gets a key of its own, left out when there is no text.
    if (!nfce->nfc_tx_xml_cancelamento.empty()) {
        o.add("XML_CANCELAMENTO", json::Value::string(nfce->nfc_tx_xml_cancelamento));
    }
    return o;
}

json::Value getJsonObjectSat(const model::TVenda& pVenda) {
    const LeiturasDaVenda* lidas = LeiturasDaVenda::da(pVenda.ven_ds_referencia);
    const auto sat = lidas ? lidas->sat() : model::TSatDao::Read(pVenda.ven_ds_referencia);
    // The reason comes from the sale, not from the receipt as read. It is set on the object in
    // memory just before serialising and is not saved here.
    sat->sat_tx_motivo_cancelamento = pVenda.ven_tx_motivo_cancelamento;
    return sat->AsJsonObject();
}

// Adds the receipt for a cancelled sale of model 65 and leaves other sales as they are. Existence
// is checked first, so a sale whose receipt is missing gets no NFCE key instead of an object with
// empty fields.
void InsereNfceJson(json::Value& vVenda, const model::TVenda& pVenda) {
    if (pVenda.ven_ds_modelo != kModeloNfce || pVenda.ven_fl_cancelada != kCancelada) return;
    const LeiturasDaVenda* lidas = LeiturasDaVenda::da(pVenda.ven_ds_referencia);
    if (lidas ? lidas->temNfce() : model::TNfceDao::existeNfce(pVenda.ven_ds_referencia)) {
        vVenda.add("NFCE", getJsonObjectNfce(pVenda));
    }
}

// The SAT counterpart of InsereNfceJson: model 59, cancelled, and a receipt that exists.
void InsereSatJson(json::Value& vVenda, const model::TVenda& pVenda) {
    if (pVenda.ven_ds_modelo != kModeloSat || pVenda.ven_fl_cancelada != kCancelada) return;
    const LeiturasDaVenda* lidas = LeiturasDaVenda::da(pVenda.ven_ds_referencia);
    if (lidas ? lidas->temSat() : model::TSatDao::existeSat(pVenda.ven_ds_referencia)) {
        vVenda.add("SAT", getJsonObjectSat(pVenda));
    }
}

void InsereEmpenho(json::Value& vVenda, const model::TVenda& pVenda) {
    const std::string& codigo = pVenda.ven_ds_referencia;
    const LeiturasDaVenda* lidas = LeiturasDaVenda::da(codigo);
    const std::int32_t nota =
        lidas ? lidas->cadastros().notaEmpenho : model::TVendaDao::NotaEmpenho(codigo);
    // Zero stands for no note, and the key is then left out instead of being sent as 0.
    if (nota > 0) vVenda.add("CD_NOTA_EMPENHO", json::Value::number(std::int64_t{nota}));
}

void InsereVendaCentroCusto(json::Value& vVenda, const model::TVenda& pVenda) {
    const std::string& codigo = pVenda.ven_ds_referencia;
    const LeiturasDaVenda* lidas = LeiturasDaVenda::da(codigo);
    const std::int32_t centro =
        lidas ? lidas->cadastros().centroCusto
              : model::TVendaCentroCustoDao::readPorPedido(codigo)->vcc_cd_cliente_centro_custo;
    // As with the note, a cost centre of 0 or less adds no key.
    if (centro > 0) {
        vVenda.add("CCC_CD_CLIENTE_CENTRO_CUSTO", json::Value::number(std::int64_t{centro}));
    }
}

void InsereVendaMotorista(json::Value& vVenda, const model::TVenda& pVenda) {
    const std::string& codigo = pVenda.ven_ds_referencia;
    const LeiturasDaVenda* lidas = LeiturasDaVenda::da(codigo);
    std::string motorista =
        lidas ? lidas->cadastros().motorista
              : model::TVendaMotoristaDao::readPorPedido(codigo)->vmo_ds_motorista;
    if (!motorista.empty())
        vVenda.add("VMO_DS_MOTORISTA", json::Value::string(std::move(motorista)));
}

void InsereVendaEndereco(json::Value& vVenda, const model::TVenda& pVenda) {
    const std::string& codigo = pVenda.ven_ds_referencia;
    const LeiturasDaVenda* lidas = LeiturasDaVenda::da(codigo);
    const auto endereco =
        lidas ? lidas->endereco() : model::TVendaEnderecoDao::readPorPedido(codigo);
    // An empty pee_ds_pedido is taken as the sign that the sale has no address row; the other
    // fields are not looked at.
    if (!endereco->pee_ds_pedido.empty()) vVenda.add("VENDA_ENDERECO", endereco->AsJsonObject());
}

void InsereSistemaRegistro(json::Value& vVenda, const model::TVenda& pVenda) {
    const LeiturasDaVenda* lidas = LeiturasDaVenda::da(pVenda.ven_ds_referencia);
    SistemaDaVenda registro = lidas ? SistemaDaVenda{lidas->registroApp(), lidas->registroVersao()}
                                    : sistemaDaVenda(pVenda.ven_cd_registro);
    // The app text decides for both keys. With an app and no version, the version is still added,
    // as an empty text. The test has to come before the moves below, which empty the strings.
    if (registro.app.empty()) return;
    vVenda.add("ven_ds_registro_app", json::Value::string(std::move(registro.app)));
    vVenda.add("ven_ds_registro_versao", json::Value::string(std::move(registro.versao)));
}

// This array and the coupon and kit arrays after it go through addArray, so a sale without rows
// sends an empty array under the key, unlike the single sub-records, which are left out.
void addJsonArrayVendaValor(service::Tdmp& dmp, json::Value& vJson, std::string_view psVenda) {
    const LeiturasDaVenda* lidas = LeiturasDaVenda::da(psVenda);
    addArray(dmp, vJson, "VENDA_VALOR",
             ArrayDeLinhas(lidas ? lidas->valores() : model::TVendaValorDao::getItens(psVenda)));
}

void addJsonArrayVendaCupom(service::Tdmp& dmp, json::Value& vJson, std::string_view psVenda) {
    const LeiturasDaVenda* lidas = LeiturasDaVenda::da(psVenda);
    addArray(dmp, vJson, "VENDA_CUPOM",
             ArrayDeLinhas(lidas ? lidas->cupons() : model::TVendaCupomDao::getItens(psVenda)));
}

void addJsonArrayVendaKit(service::Tdmp& dmp, json::Value& vJson, std::string_view psVenda) {
    const LeiturasDaVenda* lidas = LeiturasDaVenda::da(psVenda);
    addArray(dmp, vJson, "VENDA_KIT",
             ArrayDeLinhas(lidas ? lidas->kits() : model::TVendaKitDao::getItens(psVenda)));
}

void addJsonVendaAbasteceAI(json::Value& vJson, std::string_view psVenda) {
    const LeiturasDaVenda* lidas = LeiturasDaVenda::da(psVenda);
    const auto transacao = lidas ? lidas->abasteceAi() : model::TVendaAbasteceaiDao::Read(psVenda);
    // The transaction's own sale reference shows whether one was found; when it is blank the key
    // is omitted.
    if (!transacao->vab_ds_venda_referencia.empty()) {
        vJson.add("VEN_JS_ABASTECE_AI", transacao->AsJsonObject());
    }
}

// Sends one object, not an array: it is filled from the row the result stands on, and the result
// is never advanced, so further rows would not be sent.
void addJsonArrayVendaEmbarcacao(json::Value& vJson, std::string_view psVenda) {
    const LinhasDaVenda q =
        linhasDaVenda(LeituraDaVenda::Embarcacao, psVenda,
                      [](std::string_view c) { return model::TVendaDao::NotaEmbarcacao(c); });
    if (q.eof()) return;
    json::Value o = json::Value::object();
    o.add("VEB_CD_CLIENTE_EMBARCACAO",
          json::Value::number(std::int64_t{q.asInteger("not_cd_cliente_embarcacao")}));
    o.add("VEB_DS_ROD_SINDICATO", json::Value::string(q.asString("not_ds_rod_sindicato")));
    o.add("VEB_DS_ROD_SEAP", json::Value::string(q.asString("not_ds_rod_seap")));
    o.add("VEB_VL_QUANTIDADE", json::Value::number(q.asFloat("not_vl_litragem")));
    o.add("VEB_VL_LITRO", json::Value::number(q.asFloat("not_vl_valor_litro")));
    // The total is the query's own column and is not worked out from quantity and litre price, so
    // it need not equal their product to the last cent.
    o.add("VEB_VL_TOTAL", json::Value::number(q.asFloat("valor")));
    vJson.add("VENDA_EMBARCACAO", std::move(o));
}

// getJsonVenda has to come first: it creates the object the other steps add to and settles the
// keys in pVenda. Each step after it adds its own keys, and the order of the calls is the order in
// which they enter the document. An exception from any step leaves the caller without a document,
// though pVenda may already be changed.
json::Value MontaDocumentoVenda(service::Tdmp& dmp, model::TVenda& pVenda,
                                const service::TEmpresa& empresa) {
    json::Value documento = getJsonVenda(dmp, pVenda, empresa);
    // Part 1 leaves an integer 0 out; the cloud wants this one as the text "0".
    if (pVenda.ven_cd_sinaliza_acres_desc == 0) {
        documento.add("VEN_CD_SINALIZA_ACRES_DESC", json::Value::string("0"));
    }
    documento.add("ITENS", getJsonArrayItens(dmp, pVenda));
    InsereNfceJson(documento, pVenda);
    InsereSatJson(documento, pVenda);
    InsereFinanceiroJson(dmp, documento, pVenda);
    InsereEmpenho(documento, pVenda);
    InsereVendaCentroCusto(documento, pVenda);
    InsereVendaMotorista(documento, pVenda);
    InsereVendaEndereco(documento, pVenda);
    InsereSistemaRegistro(documento, pVenda);
    // Taken from the sale and not from the JSON, where VEN_DS_REFERENCIA may hold the UUID; the
    // rows below are found by the local code.
    const std::string& codigo = pVenda.ven_ds_referencia;
    addJsonArrayVendaValor(dmp, documento, codigo);
    addJsonArrayVendaCupom(dmp, documento, codigo);
    addJsonArrayVendaKit(dmp, documento, codigo);
    addJsonVendaAbasteceAI(documento, codigo);
    addJsonArrayVendaEmbarcacao(documento, codigo);
    return documento;
}

}  // namespace talvery::sync
