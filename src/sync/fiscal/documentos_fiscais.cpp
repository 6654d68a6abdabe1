// The fiscal document uploads and the NF-e status poll.
#include "sync/fiscal/documentos_fiscais.hpp"

#include <cstdint>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "framework/cloud/utils_json.hpp"
#include "framework/persistence/lista_codigos.hpp"
#include "framework/persistence/query.hpp"
#include "framework/persistence/query_json.hpp"
#include "model/fiscal/nfce_dao.hpp"
#include "model/fiscal/sat_dao.hpp"
#include "model/sales/venda_dao.hpp"
#include "sync/common/aceite.hpp"
#include "sync/common/nomeado.hpp"

namespace talvery::sync {

namespace {

using model::TNfce;
using model::TNfceDao;
using model::TSat;
using model::TSatDao;
using model::TVendaDao;

constexpr std::string_view kRotina = "TALVERY_PDV";
constexpr std::string_view kFuncaoNfce = "INCLUIR_NFCE";
constexpr std::string_view kFuncaoSat = "INCLUIR_SAT";
constexpr std::string_view kFuncaoStatusNota = "CONSULTA_STATUS_NOTA_SAIDA";
constexpr std::string_view kMembroNota = "NOTA_SAIDA";
constexpr std::string_view kMembroStatus = "STATUS";
constexpr std::string_view kStatusAutorizada = "A";

// One query per note: orders sharing a note are all finished by its one answer.
// The orders whose note's status is asked for; only an order still so is finished by the answer.
constexpr std::string_view kNotaPendente =
    "ven_ds_modelo = '55' and ven_fl_pedido_finalizado = 'N' and INTEGRACAOWEB = 'N'"
    " and ven_cd_nota_saida > 0";
const std::string kSqlNotasPendentes =
    "select distinct ven_cd_nota_saida from PEDIDO where " + std::string(kNotaPendente);
const std::string kSqlPedidoFinalizado =
    "update PEDIDO set ven_fl_pedido_finalizado = 'S' where ven_cd_nota_saida = $1";
constexpr std::string_view kFuncaoCanceladasSemXml = "CONSULTAR_NFCE_CANCELADA_SEM_XML";
constexpr std::string_view kFuncaoXmlNfce = "INCLUIR_XML_NFCE";
constexpr std::string_view kMembroLista = "OBJ";
// The placeholders of the IN list follow.
const std::string kSqlCanceladasSemXml =
    "select 'C' as nfc_fl_status, NFCE.NFC_DS_XML as nfc_tx_xml, NFCE.nfc_ds_chave from NFCE"
    " inner join PEDIDO on PEDIDO.CODI = NFCE.NFC_CD_PEDIDO where PEDIDO.VEN_CD_VENDA in (";
const std::string kSqlNotaSaidaEnviada =
    "update NFSAI set INTEGRACAOWEB = 'S' where NFSAI.NTFISCAL = $1";

void logVendas(service::Tdmp& dmp, const std::string& linha) {
    dmp.log().LogIntegracaoVendas(linha);
}

// Inside the guard of one receipt: its sale's values, then its object in the packet.
void prepararSat(TSat& sat, json::Value& pacote) {
    const auto venda = TVendaDao::Read(sat.sat_ds_pedido);
    sat.sat_cd_venda = venda->ven_cd_venda;
    sat.sat_tx_motivo_cancelamento = venda->ven_tx_motivo_cancelamento;
    pacote.push(sat.AsJsonObject(false, false));
}

}  // namespace

json::Value PacoteNfce(const TNfce& pNfce) {
    json::Value pacote = json::Value::array();
    pacote.push(pNfce.AsJsonObject(false, false));
    return pacote;
}

void IntegraNfceVenda(service::Tdmp& dmp, TNfce& pNfce,
                      const std::function<TNfce::Integer()>& cdVenda, const LinhasLidas& lidas,
                      int row) {
    logVendas(dmp, "Integrando nfce da venda: " + pNfce.nfc_ds_pedido);
    try {
        // The key as read: the packet's own copy may take values from elsewhere.
        const std::string pedido = pNfce.nfc_ds_pedido;
        pNfce.nfc_cd_venda = cdVenda();
        // Marked only once accepted: a refused or unreadable reply leaves it for the next pass.
        if (EnviaAceito(dmp, kRotina, kFuncaoNfce, PacoteNfce(pNfce))) {
            static const std::string marca =
                persistence::UtilsSQL::ConverteClasseToSQL(TNfceDao::kSqlConfirmaEnviada, true);
            ConfirmaComoLido(dmp, marca, {pedido}, lidas, row);
        }
    } catch (const std::exception& erro) {
        dmp.logErroRetorno(erro.what());
        logVendas(dmp, "-----> Falha na nfce da venda: " + pNfce.nfc_ds_pedido);
    }
}

Step EnviarNfce(service::Tdmp& dmp) {
    return [&dmp] {
        // A voided number goes up whatever its sale's state, but naming its sale: while that
        // sale is still to go up, the document waits for it (the sale's upload sends it next).
        static const std::string espera =
            SemEsperaNomeado(kVendaNomeada, "nomeado.CODI = TNfce.nfc_ds_pedido");
        auto linhas = TNfceDao::linhasPendentesSalvo(espera);
        const LinhasLidas lidas(dmp, linhas.result(), TNfce::staticClass().tableName());
        const auto pendentes = EntidadesLidas<TNfce>(linhas);
        if (!pendentes.empty()) {
            logVendas(dmp,
                      "NFCe pendentes para processamento: " + std::to_string(pendentes.size()));
        }
        for (std::size_t row = 0; row < pendentes.size(); ++row) {
            if (dmp.PararIntegracaoVendas()) return;
            TNfce& nfce = *pendentes[row];
            IntegraNfceVenda(
                dmp, nfce, [&nfce] { return TVendaDao::Read(nfce.nfc_ds_pedido)->ven_cd_venda; },
                lidas, static_cast<int>(row));
        }
    };
}

std::function<void(bool)> EnviarSat(service::Tdmp& dmp) {
    return [&dmp](bool pbEnvioIndividual) {
        if (!dmp.isPostgresSql) return;
        // Each receipt is marked only as it was read: one changed on its way goes again.
        auto linhas = TSatDao::linhasPendentes();
        const LinhasLidas lidas(dmp, linhas.result(), TSat::staticClass().tableName());
        const auto pendentes = EntidadesLidas<TSat>(linhas);
        const std::string marca =
            persistence::UtilsSQL::ConverteClasseToSQL(TSatDao::kSqlConfirmaEnviada, true);
        const auto confirma = [&](std::size_t row) {
            ConfirmaComoLido(dmp, marca, {pendentes[row]->sat_ds_pedido}, lidas,
                             static_cast<int>(row));
        };
        if (!pendentes.empty()) {
            logVendas(dmp, "SAT pendentes para processamento: " + std::to_string(pendentes.size()));
        }
        json::Value pacote = json::Value::array();
        // The receipts the batch holds: only these are marked when it is accepted.
        std::vector<std::size_t> noPacote;
        for (std::size_t row = 0; row < pendentes.size(); ++row) {
            const auto& sat = pendentes[row];
            if (dmp.PararIntegracaoVendas()) return;
            logVendas(dmp, "Integrando SAT da venda: " + sat->sat_ds_pedido);
            try {
                prepararSat(*sat, pacote);
                if (!pbEnvioIndividual) {
                    noPacote.push_back(row);
                } else if (EnviaAceito(dmp, kRotina, kFuncaoSat,
                                       std::exchange(pacote, json::Value::array()))) {
                    confirma(row);
                }
            } catch (const std::exception& erro) {
                dmp.logErroRetorno(erro.what());
                logVendas(dmp, "-----> Falha no SAT da venda: " + sat->sat_ds_pedido);
            }
        }
        if (pbEnvioIndividual || noPacote.empty()) return;
        if (!EnviaAceito(dmp, kRotina, kFuncaoSat, std::move(pacote))) return;
        for (const std::size_t row : noPacote) confirma(row);
    };
}

Step ConfirmarNotaSaidaEnviada(service::Tdmp& dmp) {
    return [&dmp] {
        const db::Result notas = dmp.Conect.exec(kSqlNotasPendentes);
        const LinhasLidas lidas(dmp, notas, "pedido", {}, std::string(kNotaPendente));
        for (int row = 0; row < notas.rows(); ++row) {
            const std::int32_t nota = notas.getInt32(row, 0);
            json::Value pacote = json::Value::object();
            pacote.add(std::string(kMembroNota), json::Value::number(std::int64_t{nota}));
            const RespostaEnvio resposta =
                EnviaAceito(dmp, kRotina, kFuncaoStatusNota, std::move(pacote));
            // Read first: a reply that is not a JSON object is an error for the cycle's handler.
            const std::string status =
                cloud::UtilsJson::getValueTag(resposta.retorno.texto, kMembroStatus);
            if (resposta && status == kStatusAutorizada) {
                ConfirmaComoLido(dmp, kSqlPedidoFinalizado, {nota}, lidas, row);
            }
        }
    };
}

bool ConfirmaPedidoFinalizado(service::Tdmp& dmp, int pVenCdNotaSaida) {
    return dmp.Conect.exec(kSqlPedidoFinalizado, persistence::boundValues({pVenCdNotaSaida}))
               .rowsAffected() > 0;
}

void AtualizaNfcNaoEnviadas(service::Tdmp& dmp) {
    // A refused reply is no list.
    const RespostaEnvio resposta =
        EnviaAceito(dmp, kRotina, kFuncaoCanceladasSemXml, json::Value::object());
    if (!resposta) return;
    const std::string lista = cloud::UtilsJson::getValueTag(resposta.retorno.texto, kMembroLista);
    if (lista.empty()) return;
    // Each identifier a bound integer: a list that is anything else raises before it runs.
    const persistence::ListaCodigos vendas = persistence::lerListaCodigos(lista, "PEDIDO");
    const db::Result notas = dmp.Conect.exec(kSqlCanceladasSemXml + vendas.marcadores + ")",
                                             persistence::boundValues(vendas.valores));
    if (notas.rows() == 0) return;
    EnviaAceito(dmp, kRotina, kFuncaoXmlNfce, persistence::UtilsJson::qryToJsonArray(notas));
}

void ConfirmaNotaSaida(service::Tdmp& dmp, std::string_view referencia) {
    dmp.Conect.exec(kSqlNotaSaidaEnviada, persistence::boundValues({referencia}));
}

}  // namespace talvery::sync
