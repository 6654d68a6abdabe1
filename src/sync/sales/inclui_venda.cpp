// The sales upload in growing packets, with the confirmation of the accepted sales and the
// NFC-e of each.
#include "sync/sales/inclui_venda.hpp"

#include <algorithm>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <numeric>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "framework/persistence/local_context.hpp"
#include "framework/persistence/query.hpp"
#include "framework/persistence/utils_list.hpp"
#include "json/json.hpp"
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
#include "sync/sales/documentos_do_pacote.hpp"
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

// The pending sales as their one selection read them: each reply's marks hold to these values,
// and a sale the reply names is found among them, also one outside its packet.
struct VendasLidas {
    explicit VendasLidas(service::Tdmp& dmp)
        : linhas(TVendaDao::linhasPendentes()),
          lidas(dmp, linhas.result(), TVenda::staticClass().tableName(), {}, {}, OrigemLida::Nome),
          vendas(EntidadesLidas<TVenda>(linhas)) {}

    // The row of the sale the reply names by its code or uuid, in the state its cancelled flag
    // stands for (the confirmation's own rule); -1 when the selection read none.
    int linhaDe(const TVenda& retornada) const {
        const bool porUuid = TVendaDao::ReferenciaUuid(retornada.ven_ds_referencia);
        const bool cancelada = retornada.ven_fl_cancelada == "S";
        for (std::size_t row = 0; row < vendas.size(); ++row) {
            const TVenda& v = *vendas[row];
            const std::string& referencia = porUuid ? v.ven_ds_uuid : v.ven_ds_referencia;
            const bool situCancelada = v.ven_fl_cancelada == "S";
            if (referencia == retornada.ven_ds_referencia && situCancelada == cancelada) {
                return static_cast<int>(row);
            }
        }
        return -1;
    }

    persistence::Query linhas;
    const LinhasLidas lidas;
    const std::vector<std::unique_ptr<TVenda>> vendas;
    // The rows a reply of this run already named: a sale named again (twice in one reply, or
    // by the reply of a later packet) is neither marked nor its NFC-e sent a second time.
    std::set<int> respondidas;
    // Those of them marked sent.
    std::set<int> marcadas;
};

void logVendas(service::Tdmp& dmp, const std::string& linha) {
    dmp.log().LogIntegracaoVendas(linha);
}

// The registration of a sale of the reply. The signed document its packet carried goes up only
// inside its sale, so both are marked together: a document the till changed on its way keeps its
// sale pending too (with the cloud's number, as a sale changed on its way), and both go up next
// as they now stand. True when the sale was marked sent.
bool RegistraVenda(service::Tdmp& dmp, const persistence::SqlParams& chave, bool cancelada,
                   const VendasLidas& lidas, int row, DocumentosDoPacote& documentos) {
    const std::string marca = TVendaDao::sqlConfirmaEnviada(cancelada, false);
    const std::string identifica = TVendaDao::sqlConfirmaEnviada(cancelada, false, true);
    const std::string& uuid = lidas.vendas[static_cast<std::size_t>(row)]->ven_ds_uuid;
    if (!documentos.levou(uuid)) {
        return RegistraComoLido(dmp, marca, chave, identifica, chave, lidas.lidas, row);
    }
    db::Connection& conexao = dmp.Conect;
    const bool propria = !conexao.inTransaction();
    if (propria) conexao.begin();
    try {
        conexao.exec("savepoint venda_documento");
        bool marcada = RegistraComoLido(dmp, marca, chave, identifica, chave, lidas.lidas, row);
        if (marcada && !documentos.Confirma(dmp, uuid)) {
            conexao.exec("rollback to savepoint venda_documento");
            conexao.exec(identifica, persistence::boundValues(chave));
            marcada = false;
        }
        conexao.exec("release savepoint venda_documento");
        if (propria) conexao.commit();
        return marcada;
    } catch (...) {
        if (propria && conexao.inTransaction()) conexao.rollback();
        throw;
    }
}

// Marks one sale of the reply sent, only while its row holds what the selection read: its
// ratings gone when it was cancelled, its row, and the signed document of a pre-paid sale as its
// packet carried it. A record without a cloud identifier accepts nothing. A sale the till (or its
// document) changed on its way keeps the cloud's identifier (the cloud holds it) and stays
// pending, to go up next as it now stands; its ratings wait for that. True when the cloud
// numbered the sale: its NFC-e, which names it by that number, may go.
bool ConfirmaVenda(service::Tdmp& dmp, const TVenda& retornada, VendasLidas& lidas,
                   DocumentosDoPacote& documentos, VendaAceita& aceita) {
    // Without a cloud identifier the record accepts nothing; the confirmation logs it.
    if (retornada.ven_cd_venda < 1) {
        TVendaDao::ConfirmaVendaEnviada(retornada);
        return false;
    }
    const int row = lidas.linhaDe(retornada);
    if (row < 0) {
        persistence::LocalContext::log("Nenhuma venda local com a referência " +
                                       retornada.ven_ds_referencia + " para confirmar o envio");
        return false;
    }
    const TVenda& lida = *lidas.vendas[static_cast<std::size_t>(row)];
    if (!lidas.respondidas.insert(row).second) {
        // A sale a reply named outside its own packet was marked then; the signed document its
        // own packet now carried goes with this reply.
        if (lidas.marcadas.contains(row)) documentos.Confirma(dmp, lida.ven_ds_uuid);
        return false;
    }
    aceita.codigo = lida.ven_ds_referencia;
    aceita.ven_cd_venda = retornada.ven_cd_venda;
    const bool cancelada = retornada.ven_fl_cancelada == "S";
    const persistence::SqlParams chave = {retornada.ven_cd_venda, lida.ven_ds_referencia};
    if (!RegistraVenda(dmp, chave, cancelada, lidas, row, documentos)) return true;
    lidas.marcadas.insert(row);
    // The ratings are the sale's by its code, also when it travelled under its uuid.
    if (cancelada && !aceita.codigo.empty()) {
        model::TVendaAvaliacaoDao::RemoveAvaliacaoPedido(aceita.codigo);
    }
    return true;
}

// Every sale of the reply is confirmed before the first NFC-e goes: an NFC-e failure ends the
// process, and sales of the reply left unconfirmed would be sent again as duplicates. The
// pending NFC-e of the sales the cloud numbered are then read in one statement and sent in
// reply order, each marked only as that statement read it.
void ConfirmaResposta(service::Tdmp& dmp, const std::string& retorno, VendasLidas& lidas,
                      DocumentosDoPacote& documentos) {
    const auto retornadas = persistence::TUtilsList<TVenda>::loadFromJson(retorno);
    std::vector<VendaAceita> aceitas;
    for (const auto& retornada : retornadas) {
        VendaAceita aceita;
        if (ConfirmaVenda(dmp, *retornada, lidas, documentos, aceita)) {
            aceitas.push_back(std::move(aceita));
        }
    }
    std::vector<std::string> codigos;
    for (const VendaAceita& aceita : aceitas) {
        if (!aceita.codigo.empty()) codigos.push_back(aceita.codigo);
    }
    if (codigos.empty()) return;
    auto linhas = model::TNfceDao::linhasPendentes(codigos);
    const LinhasLidas nfcesLidas(dmp, linhas.result(), model::TNfce::staticClass().tableName());
    const auto nfces = EntidadesLidas<model::TNfce>(linhas);
    std::map<std::string, std::size_t, std::less<>> porPedido;
    for (std::size_t row = 0; row < nfces.size(); ++row) {
        porPedido.try_emplace(nfces[row]->nfc_ds_pedido, row);
    }
    for (const VendaAceita& aceita : aceitas) {
        const auto nfce = porPedido.find(aceita.codigo);
        if (nfce == porPedido.end()) continue;
        IntegraNfceVenda(
            dmp, *nfces[nfce->second], [id = aceita.ven_cd_venda] { return id; }, nfcesLidas,
            static_cast<int>(nfce->second));
    }
}

// A sale whose fiscal issuer the site installed and the issuer registration has not sent yet
// waits for it: sent first, it would be accepted with no issuer. The sales-only run never
// registers issuers, so its sales of a new issuer wait for the next cycle.
void retiraAguardandoEmissor(service::Tdmp& dmp, const VendasLidas& lidas,
                             std::vector<std::size_t>& pendentes) {
    std::vector<std::string> emissores;
    for (const std::size_t row : pendentes) {
        emissores.push_back(std::to_string(EmissorDaVenda(*lidas.vendas[row])));
    }
    const std::set<std::string> aguardam =
        ChavesEmEspera(dmp, kEmissorNomeado, "nomeado.IDECF::text = chave", emissores);
    if (aguardam.empty()) return;
    std::vector<std::size_t> vao;
    for (std::size_t i = 0; i < pendentes.size(); ++i) {
        if (!aguardam.contains(emissores[i])) vao.push_back(pendentes[i]);
    }
    pendentes = std::move(vao);
}

void EnviaVendas(service::Tdmp& dmp, int piPacoteVendas) {
    VendasLidas lidas(dmp);
    if (lidas.vendas.empty()) return;
    std::vector<std::size_t> pendentes(lidas.vendas.size());
    std::iota(pendentes.begin(), pendentes.end(), std::size_t{0});
    const CadastrosDoEnvio cadastros;
    retiraAguardandoEmissor(dmp, lidas, pendentes);
    if (pendentes.empty()) return;
    // An empty EMPRESA reads as a record with every setting off.
    const auto empresa = service::TEmpresaDao::Read(0);
    logVendas(dmp, "Vendas pendentes para processamento: " + std::to_string(pendentes.size()));

    json::Value pacote = json::Value::array();
    std::size_t adicionadas = 0;
    int noPacote = 0;
    int passo = 1;
    // The sub-records of the sales the open packet still takes, read at once when its first
    // one is built.
    std::optional<LeiturasDoPacote> leituras;
    // The signed documents the open packet carries, as its sales' documents read them.
    DocumentosDoPacote documentos;
    for (std::size_t i = 0; i < pendentes.size(); ++i) {
        const auto& venda = lidas.vendas[pendentes[i]];
        if (dmp.PararIntegracaoVendas()) return;
        const std::string codigo = venda->ven_ds_referencia;
        try {
            if (!leituras || !leituras->temVenda(codigo)) {
                leituras.reset();
                const auto faltam =
                    std::size_t(std::max(1, std::min(passo, piPacoteVendas) - noPacote));
                std::vector<std::string> codigos;
                for (std::size_t j = i; j < pendentes.size() && codigos.size() < faltam; ++j) {
                    codigos.push_back(lidas.vendas[pendentes[j]]->ven_ds_referencia);
                }
                leituras.emplace(codigos);
            }
            json::Value documento = MontaDocumentoVenda(dmp, *venda, *empresa);
            pacote.push(std::move(documento));
            ++noPacote;
            ++adicionadas;
            logVendas(dmp, std::to_string(adicionadas) + " - Integrando venda: " + codigo);
            if (noPacote != std::min(passo, piPacoteVendas) && adicionadas != pendentes.size()) {
                continue;
            }
            dmp.logRetorno("Pacote Envio:" + json::write(pacote));
            const cloud::RetornoPacote enviado =
                service::TwsTalvery::EnviaPacoteBoolean(dmp, kRotina, kFuncao, pacote, true);
            ++passo;
            const std::string& retorno = enviado.texto;
            if (retorno.find('{') == std::string::npos) {
                logVendas(dmp, "-----> Retorno na venda: " + codigo + ": " + retorno);
            } else if (RespostaAceita(enviado.sucesso, retorno)) {
                ConfirmaResposta(dmp, retorno, lidas, documentos);
            }
            pacote = json::Value::array();
            documentos.limpa();
            noPacote = 0;
            if (adicionadas > kLimiteVendasPorChamada) return;
        } catch (const std::exception& erro) {
            dmp.logErroRetorno(erro.what());
            logVendas(dmp, "-----> Falha na venda: " + codigo);
            noPacote = 0;
            // A failed send or reply took the packet with it; a failed build left it whole.
            if (!pacote.isArray()) {
                pacote = json::Value::array();
                documentos.limpa();
            } else {
                documentos.descarta(venda->ven_ds_uuid);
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
