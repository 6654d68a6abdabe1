// The sales upload in growing packets, with the confirmation of the accepted sales and the
// NFC-e of each.
#include "sync/sales/inclui_venda.hpp"

#include <algorithm>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "framework/persistence/query.hpp"
#include "framework/persistence/utils_list.hpp"
#include "json/json.hpp"
#include "model/fiscal/documentos_assinados_dao.hpp"
#include "model/fiscal/nfce_dao.hpp"
#include "model/sales/venda_avaliacao_dao.hpp"
#include "model/sales/venda_dao.hpp"
#include "service/empresa/empresa_dao.hpp"
#include "service/integration/envio_pacote.hpp"
#include "sync/common/aceite.hpp"
#include "sync/common/nomeado.hpp"
#include "sync/fiscal/documentos_fiscais.hpp"
#include "sync/sales/cadastros_envio.hpp"
#include "sync/sales/documento_venda.hpp"
#include "sync/sales/leituras_pacote.hpp"

namespace talvery::sync {

namespace {

using model::TVenda;
using model::TVendaDao;

constexpr std::string_view kRotina = "TALVERY_PDV";
constexpr std::string_view kFuncao = "VENDA_INCLUIR_NOVO";

// A sale of the reply the cloud accepted, as the local rows know it.
struct VendaAceita {
    std::string codigo;  // PEDIDO.CODI
    TVenda::Integer ven_cd_venda = 0;
};

// A sale of the open packet, as the pending list read it: a reply naming it needs no read.
struct VendaDoPacote {
    std::string codigo;  // PEDIDO.CODI
    std::string uuid;    // PEDIDO.ven_ds_uuid
};

void logVendas(service::Tdmp& dmp, const std::string& linha) {
    dmp.log().LogIntegracaoVendas(linha);
}

// The code of the sale with that uuid, and the uuid of the sale with that code: from the packet
// when it holds the sale, otherwise from its row.
std::string codigoDoUuid(const std::vector<VendaDoPacote>& pacote, const std::string& uuid) {
    for (const VendaDoPacote& v : pacote) {
        if (v.uuid == uuid) return v.codigo;
    }
    return TVendaDao::ReadUuid(uuid)->ven_ds_referencia;
}

std::string uuidDoCodigo(const std::vector<VendaDoPacote>& pacote, const std::string& codigo) {
    for (const VendaDoPacote& v : pacote) {
        if (v.codigo == codigo) return v.uuid;
    }
    return TVendaDao::Read(codigo)->ven_ds_uuid;
}

// Marks one sale of the reply sent: its ratings gone when it was cancelled, its row, and the
// signed document of a pre-paid sale. A record without a cloud identifier accepts nothing.
bool ConfirmaVenda(const TVenda& retornada, const std::vector<VendaDoPacote>& pacote,
                   VendaAceita& aceita) {
    // Without a cloud identifier the record accepts nothing; the confirmation logs it.
    if (retornada.ven_cd_venda < 1) {
        TVendaDao::ConfirmaVendaEnviada(retornada);
        return false;
    }
    const std::string& referencia = retornada.ven_ds_referencia;
    std::string uuid;
    if (TVendaDao::ReferenciaUuid(referencia)) {
        uuid = referencia;
        aceita.codigo = codigoDoUuid(pacote, referencia);
    } else {
        aceita.codigo = referencia;
        uuid = uuidDoCodigo(pacote, referencia);
    }
    aceita.ven_cd_venda = retornada.ven_cd_venda;
    // The ratings are the sale's by its code, also when it travelled under its uuid.
    if (retornada.ven_fl_cancelada == "S" && !aceita.codigo.empty()) {
        model::TVendaAvaliacaoDao::RemoveAvaliacaoPedido(aceita.codigo);
    }
    TVendaDao::ConfirmaVendaEnviada(retornada);
    model::TDocumentosAssinadosDao::ConfirmaEnvioVenda(model::TTipoDoc::tpPrePagoVenda, uuid);
    return true;
}

// Every sale of the reply is confirmed before the first NFC-e goes: an NFC-e failure ends the
// process, and sales of the reply left unconfirmed would be sent again as duplicates. The
// pending NFC-e of the confirmed sales are then read in one statement and sent in reply order.
void ConfirmaResposta(service::Tdmp& dmp, const std::string& retorno,
                      const std::vector<VendaDoPacote>& pacote) {
    const auto retornadas = persistence::TUtilsList<TVenda>::loadFromJson(retorno);
    std::vector<VendaAceita> aceitas;
    for (const auto& retornada : retornadas) {
        VendaAceita aceita;
        if (ConfirmaVenda(*retornada, pacote, aceita)) aceitas.push_back(std::move(aceita));
    }
    std::vector<std::string> codigos;
    for (const VendaAceita& aceita : aceitas) {
        if (!aceita.codigo.empty()) codigos.push_back(aceita.codigo);
    }
    std::map<std::string, std::unique_ptr<model::TNfce>, std::less<>> nfces;
    for (auto& nfce : model::TNfceDao::ConsultarNfcePendentes(codigos)) {
        nfces.try_emplace(nfce->nfc_ds_pedido, std::move(nfce));
    }
    for (const VendaAceita& aceita : aceitas) {
        const auto nfce = nfces.find(aceita.codigo);
        if (nfce == nfces.end()) continue;
        IntegraNfceVenda(dmp, *nfce->second, [id = aceita.ven_cd_venda] { return id; });
        // A sale the reply lists twice has its document sent once.
        nfces.erase(nfce);
    }
}

// A sale whose fiscal issuer the site installed and the issuer registration has not sent yet
// waits for it: sent first, it would be accepted with no issuer. The sales-only run never
// registers issuers, so its sales of a new issuer wait for the next cycle.
void retiraAguardandoEmissor(service::Tdmp& dmp, TVendaDao::List& pendentes) {
    std::vector<std::string> emissores;
    for (const auto& venda : pendentes) emissores.push_back(std::to_string(EmissorDaVenda(*venda)));
    const std::set<std::string> aguardam =
        ChavesEmEspera(dmp, kEmissorNomeado, "nomeado.IDECF::text = chave", emissores);
    if (aguardam.empty()) return;
    TVendaDao::List vao;
    for (std::size_t i = 0; i < pendentes.size(); ++i) {
        if (!aguardam.contains(emissores[i])) vao.push_back(std::move(pendentes[i]));
    }
    pendentes = std::move(vao);
}

void EnviaVendas(service::Tdmp& dmp, int piPacoteVendas) {
    auto pendentes = TVendaDao::ConsultarVendasPendentes();
    if (pendentes.empty()) return;
    const CadastrosDoEnvio cadastros;
    retiraAguardandoEmissor(dmp, pendentes);
    if (pendentes.empty()) return;
    // An empty EMPRESA reads as a record with every setting off.
    const auto empresa = service::TEmpresaDao::Read(0);
    logVendas(dmp, "Vendas pendentes para processamento: " + std::to_string(pendentes.size()));

    json::Value pacote = json::Value::array();
    std::vector<VendaDoPacote> vendasDoPacote;
    std::size_t adicionadas = 0;
    int noPacote = 0;
    int passo = 1;
    // The sub-records of the sales the open packet still takes, read at once when its first
    // one is built.
    std::optional<LeiturasDoPacote> leituras;
    for (std::size_t i = 0; i < pendentes.size(); ++i) {
        const auto& venda = pendentes[i];
        if (dmp.PararIntegracaoVendas()) return;
        const std::string codigo = venda->ven_ds_referencia;
        try {
            if (!leituras || !leituras->temVenda(codigo)) {
                leituras.reset();
                const auto faltam =
                    std::size_t(std::max(1, std::min(passo, piPacoteVendas) - noPacote));
                std::vector<std::string> codigos;
                for (std::size_t j = i; j < pendentes.size() && codigos.size() < faltam; ++j) {
                    codigos.push_back(pendentes[j]->ven_ds_referencia);
                }
                leituras.emplace(codigos);
            }
            json::Value documento = MontaDocumentoVenda(dmp, *venda, *empresa);
            pacote.push(std::move(documento));
            vendasDoPacote.push_back({codigo, venda->ven_ds_uuid});
            ++noPacote;
            ++adicionadas;
            logVendas(dmp, std::to_string(adicionadas) + " - Integrando venda: " + codigo);
            if (noPacote != std::min(passo, piPacoteVendas) && adicionadas != pendentes.size()) {
                continue;
            }
            dmp.logRetorno("Pacote Envio:" + json::write(pacote));
            const bool sucesso =
                service::TwsTalvery::EnviaPacoteBoolean(dmp, kRotina, kFuncao, pacote, true);
            ++passo;
            const std::string retorno = dmp.pjDados.retorno;
            if (retorno.find('{') == std::string::npos) {
                logVendas(dmp, "-----> Retorno na venda: " + codigo + ": " + retorno);
            } else if (RespostaAceita(sucesso, retorno)) {
                ConfirmaResposta(dmp, retorno, vendasDoPacote);
            }
            pacote = json::Value::array();
            vendasDoPacote.clear();
            noPacote = 0;
            if (adicionadas > kLimiteVendasPorChamada) return;
        } catch (const std::exception& erro) {
            dmp.logErroRetorno(erro.what());
            logVendas(dmp, "-----> Falha na venda: " + codigo);
            noPacote = 0;
            // A failed send or reply took the packet with it; a failed build left it whole.
            if (!pacote.isArray()) {
                pacote = json::Value::array();
                vendasDoPacote.clear();
            }
        }
    }
}

}  // namespace

std::function<void(int)> IncluiVenda(service::Tdmp& dmp) {
    return [&dmp](int piPacoteVendas) { EnviaVendas(dmp, piPacoteVendas); };
}

bool ConfirmaPedidoExportado(service::Tdmp& dmp, std::string_view pVen_ds_referencia,
                             std::int32_t pVen_cd_venda) {
    if (pVen_cd_venda < 1) return false;
    return dmp.Conect
               .exec("update PEDIDO set INTEGRACAOWEB = 'S', VEN_CD_VENDA = $1 where CODI = $2",
                     persistence::boundValues({pVen_cd_venda, pVen_ds_referencia}))
               .rowsAffected() > 0;
}

}  // namespace talvery::sync
