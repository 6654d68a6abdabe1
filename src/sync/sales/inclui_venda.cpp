// The sales upload in growing packets on the upload engine, with the confirmation of the
// accepted sales and the NFC-e of each.
#include "sync/sales/inclui_venda.hpp"

#include <algorithm>
#include <exception>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/text.hpp"
#include "framework/persistence/local_context.hpp"
#include "framework/persistence/utils_list.hpp"
#include "model/sales/venda_dao.hpp"
#include "service/empresa/empresa_dao.hpp"
#include "sync/common/envio.hpp"
#include "sync/common/marca_aceitas.hpp"
#include "sync/common/nomeado.hpp"
#include "sync/fiscal/documentos_fiscais.hpp"
#include "sync/sales/documento_venda.hpp"
#include "sync/sales/leituras_venda.hpp"
#include "sync/sales/pagamentos_venda.hpp"

namespace talvery::sync {

namespace {

using model::TVenda;
using model::TVendaDao;

constexpr std::string_view kRotina = "TALVERY_PDV";
constexpr std::string_view kFuncao = "VENDA_INCLUIR_NOVO";
constexpr std::string_view kMarca = "INTEGRACAOWEB = 'S', VEN_CD_VENDA = $1";
constexpr std::string_view kIdentifica = "VEN_CD_VENDA = $1";

void logVendas(service::Tdmp& dmp, const std::string& linha) {
    dmp.log().LogIntegracaoVendas(linha);
}

// The sale's cancelled flag as its entity reads SITU ("X" and "S" are cancelled).
bool cancelada(std::string_view situ) {
    const std::string_view s = text::trim(situ);
    return s == "X" || s == "S";
}

// The rows a reply may name, by the sale's code or uuid and the state its cancelled flag
// stands for (the confirmation's own rule): the first such row of the selection.
class VendasLidas {
  public:
    explicit VendasLidas(const EnvioEmCurso& envios) {
        if (envios.linhas() == 0) return;
        const db::Result& r = envios.linha(0).r();
        const int codi = r.column("codi");
        const int uuid = r.column("ven_ds_uuid");
        const int situ = r.column("situ");
        codigos_.reserve(envios.linhas());
        for (std::size_t i = 0; i < envios.linhas(); ++i) {
            const int row = static_cast<int>(i);
            std::string codigo(text::trim(r.getView(row, codi)));
            const char flag = cancelada(r.getView(row, situ)) ? 'S' : 'N';
            porCodigo_.try_emplace(codigo + flag, i);
            if (!r.isNull(row, uuid)) {
                porUuid_.try_emplace(std::string(text::trim(r.getView(row, uuid))) + flag, i);
            }
            codigos_.push_back(std::move(codigo));
        }
    }

    std::optional<std::size_t> linhaDe(const TVenda& retornada) const {
        const bool porUuid = TVendaDao::ReferenciaUuid(retornada.ven_ds_referencia);
        const auto& mapa = porUuid ? porUuid_ : porCodigo_;
        const auto achada = mapa.find(retornada.ven_ds_referencia +
                                      (retornada.ven_fl_cancelada == "S" ? 'S' : 'N'));
        if (achada == mapa.end()) return std::nullopt;
        return achada->second;
    }
    const std::string& codigo(std::size_t i) const { return codigos_[i]; }

  private:
    std::vector<std::string> codigos_;
    std::unordered_map<std::string, std::size_t> porCodigo_;
    std::unordered_map<std::string, std::size_t> porUuid_;
};

// One call: the engine's run over the pending sales, the documents built so far (a reply may
// name a sale of an earlier packet) and the rows replies already named.
struct Chamada {
    Chamada(service::Tdmp& d, const Envio& envio) : dmp(d), envios(d, envio), lidas(envios) {
        pacotes.resize(envios.linhas());
    }

    // The sale's document as built for its packet; built now for a sale the reply names
    // outside the packets sent so far. None when it cannot be built.
    const Pacote* pacoteDe(std::size_t i) {
        if (!pacotes[i]) pacotes[i] = envios.pacote(i);
        return pacotes[i] ? &*pacotes[i] : nullptr;
    }

    service::Tdmp& dmp;
    EnvioEmCurso envios;
    const VendasLidas lidas;
    std::vector<std::optional<Pacote>> pacotes;
    // A sale named again (twice in one reply, or by the reply of a later packet) is neither
    // marked nor its NFC-e sent a second time.
    std::set<std::size_t> respondidas;
};

// Every sale of the reply is marked before the first NFC-e goes: an NFC-e failure ends the
// process, and sales of the reply left unmarked would be sent again as duplicates. A sale is
// marked only while it would still send the document that went up, with the signed document
// its packet carried and the ratings of a cancelled sale; a sale changed on its way keeps the
// cloud's identifier and stays pending. Each sale the cloud numbered then has its NFC-e sent,
// in reply order.
void ConfirmaResposta(Chamada& c, const std::string& retorno) {
    const auto retornadas = persistence::TUtilsList<TVenda>::loadFromJson(retorno);
    std::vector<Enviada> aceitas;
    std::vector<NfceDaVenda> nfces;
    for (const auto& retornada : retornadas) {
        // Without a cloud identifier the record accepts nothing; the confirmation logs it.
        if (retornada->ven_cd_venda < 1) {
            TVendaDao::ConfirmaVendaEnviada(*retornada);
            continue;
        }
        const auto linha = c.lidas.linhaDe(*retornada);
        if (!linha) {
            persistence::LocalContext::log("Nenhuma venda local com a referência " +
                                           retornada->ven_ds_referencia +
                                           " para confirmar o envio");
            continue;
        }
        if (!c.respondidas.insert(*linha).second) continue;
        const Pacote* pacote = c.pacoteDe(*linha);
        if (!pacote) continue;
        aceitas.push_back({*linha, pacote, retornada->ven_cd_venda});
        nfces.push_back({c.lidas.codigo(*linha), retornada->ven_cd_venda});
    }
    c.envios.marca(aceitas);
    EnviaNfcesDasVendas(c.dmp, nfces);
}

void EnviaVendas(service::Tdmp& dmp, int piPacoteVendas) {
    // An empty EMPRESA reads as a record with every setting off.
    const auto empresa = service::TEmpresaDao::Read(0);
    FixosDoEnvio fixos{DiaDoRelogio(dmp), {}};
    const std::size_t limite = static_cast<std::size_t>(std::max(1, piPacoteVendas));
    const Envio envio = EnvioDasVendas(dmp, *empresa, fixos, kLimiteVendasPorChamada + limite);
    Chamada c(dmp, envio);
    const std::size_t pendentes = c.envios.linhas();
    persistence::LocalContext::log("Vendas Pendentes:" + std::to_string(pendentes));
    if (pendentes == 0) return;
    logVendas(dmp, "Vendas pendentes para processamento: " + std::to_string(pendentes));

    // The open packet: its documents' texts joined, and its sales.
    std::string documentos;
    bool semTextoVazio = true;
    std::vector<std::size_t> doPacote;
    std::size_t adicionadas = 0;
    int noPacote = 0;
    int passo = 1;
    // Sends the open packet and handles its reply; the packet is gone once it went.
    const auto envia = [&](const std::string& codigo) {
        Pacote pacote;
        pacote.texto.reserve(documentos.size() + 2);
        pacote.texto += '[';
        pacote.texto += documentos;
        pacote.texto += ']';
        pacote.semTextoVazio = semTextoVazio;
        documentos.clear();
        semTextoVazio = true;
        const std::vector<std::size_t> vendas = std::exchange(doPacote, {});
        dmp.logRetorno("Pacote Envio:" + pacote.texto);
        const RespostaEnvio resposta = c.envios.envia(pacote);
        ++passo;
        if (resposta.retorno.texto.find('{') == std::string::npos) {
            logVendas(dmp, "-----> Retorno na venda: " + codigo + ": " + resposta.retorno.texto);
        } else if (resposta.recusa) {
            for (const std::size_t venda : vendas) c.envios.recusada(venda, *resposta.recusa);
        } else if (resposta.aceito) {
            ConfirmaResposta(c, resposta.retorno.texto);
        }
    };
    for (std::size_t i = 0; i < pendentes; ++i) {
        if (dmp.PararIntegracaoVendas()) return;
        const std::string& codigo = c.lidas.codigo(i);
        // The list's last sale sends what the open packet holds, also when it cannot go itself.
        const bool ultima = i + 1 == pendentes;
        try {
            const Pacote* documento = c.pacoteDe(i);
            if (!documento) {
                // The engine logged and reported why; the sale waits alone.
                logVendas(dmp, "-----> Falha na venda: " + codigo);
                noPacote = 0;
                if (ultima && !doPacote.empty()) envia(codigo);
                continue;
            }
            if (!documentos.empty()) documentos += ',';
            documentos += documento->texto;
            semTextoVazio = semTextoVazio && documento->semTextoVazio;
            doPacote.push_back(i);
            ++noPacote;
            ++adicionadas;
            logVendas(dmp, std::to_string(adicionadas) + " - Integrando venda: " + codigo);
            if (noPacote != std::min(passo, piPacoteVendas) && !ultima) continue;
            envia(codigo);
            noPacote = 0;
            if (adicionadas > kLimiteVendasPorChamada) return;
        } catch (const std::exception& erro) {
            dmp.logErroRetorno(erro.what());
            logVendas(dmp, "-----> Falha na venda: " + codigo);
            noPacote = 0;
            // A failed send or reply took the packet with it (envia empties it before it
            // sends); a failed build left it whole.
        }
    }
}

}  // namespace

Envio EnvioDasVendas(service::Tdmp& dmp, const service::TEmpresa& empresa, FixosDoEnvio& fixos,
                     std::size_t porLeitura) {
    static const std::string esperaEmissor = "nomeado.IDECF = " + EmissorDaVendaSql("q");
    Envio e;
    e.tabela = "PEDIDO";
    e.chave = {{"CODI", "codi"}};
    e.selecao = TVendaDao::sqlPendentes();
    e.parametros = {empresa.unn_bl_ctg};
    e.ordem = "ven_ts_venda";
    e.registraSelecao = true;
    e.filhos = FilhosDaVenda();
    e.filhosPorLeitura = porLeitura;
    // A sale whose fiscal issuer the site installed and the issuer registration has not sent
    // yet waits for it: sent first, it would be accepted with no issuer. The sales-only run
    // never registers issuers, so its sales of a new issuer wait for the next cycle. So does a
    // sale paid with a voucher of the site that its upload has still to send.
    e.nomeia = {{&kEmissorNomeado, esperaEmissor}, {&kValeNomeado, "nomeado.PEDIDOUSADO = q.CODI"}};
    e.rotina = kRotina;
    e.funcao = kFuncao;
    e.pacote = [&dmp, &empresa, &fixos](const Linha& linha) {
        const LeiturasDaVenda leituras(linha, fixos);
        const auto venda = linha.entidade<TVenda>();
        return Pacote(MontaDocumentoVenda(dmp, *venda, empresa));
    };
    e.marca = {kMarca, kIdentifica};
    // The identifiers come from the records of each reply.
    e.identificador = [](const RespostaEnvio&, const Linha&) { return std::int64_t{0}; };
    return e;
}

std::function<void(int)> IncluiVenda(service::Tdmp& dmp) {
    return [&dmp](int piPacoteVendas) { EnviaVendas(dmp, piPacoteVendas); };
}

bool ConfirmaPedidoExportado(service::Tdmp& dmp, std::string_view pVen_ds_referencia,
                             std::int32_t pVen_cd_venda) {
    if (pVen_cd_venda < 1) return false;
    const auto empresa = service::TEmpresaDao::Read(0);
    FixosDoEnvio fixos{DiaDoRelogio(dmp), {}};
    const Aceita aceita{std::string(pVen_ds_referencia), pVen_cd_venda};
    return MarcaAceitas(dmp, EnvioDasVendas(dmp, *empresa, fixos, 1), {&aceita, 1}) > 0;
}

}  // namespace talvery::sync
