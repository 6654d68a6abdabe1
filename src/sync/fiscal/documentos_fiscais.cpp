// The fiscal document uploads and the NF-e status poll.
#include "sync/fiscal/documentos_fiscais.hpp"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <exception>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/text.hpp"
#include "framework/cloud/utils_json.hpp"
#include "framework/persistence/lista_codigos.hpp"
#include "framework/persistence/local_context.hpp"
#include "framework/persistence/query.hpp"
#include "framework/persistence/query_json.hpp"
#include "model/fiscal/nfce_dao.hpp"
#include "model/fiscal/sat_dao.hpp"
#include "model/sales/venda_dao.hpp"
#include "sync/common/aceite.hpp"
#include "sync/common/envio.hpp"
#include "sync/common/marca_aceitas.hpp"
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
    "select CODI, ven_cd_nota_saida from PEDIDO where " + std::string(kNotaPendente);
constexpr std::string_view kFuncaoCanceladasSemXml = "CONSULTAR_NFCE_CANCELADA_SEM_XML";
constexpr std::string_view kFuncaoXmlNfce = "INCLUIR_XML_NFCE";
constexpr std::string_view kMembroLista = "OBJ";
// The placeholders of the IN list follow.
const std::string kSqlCanceladasSemXml =
    "select 'C' as nfc_fl_status, NFCE.NFC_DS_XML as nfc_tx_xml, NFCE.nfc_ds_chave from NFCE"
    " inner join PEDIDO on PEDIDO.CODI = NFCE.NFC_CD_PEDIDO where PEDIDO.VEN_CD_VENDA in (";

constexpr std::size_t kNfcesPorPasso = 50;
constexpr std::size_t kSatsPorPasso = 30;

void logVendas(service::Tdmp& dmp, const std::string& linha) {
    dmp.log().LogIntegracaoVendas(linha);
}

// Objects sent together: their texts as one array.
Pacote emArray(std::span<const Pacote> partes) {
    Pacote p;
    p.texto = "[";
    for (const Pacote& parte : partes) {
        if (p.texto.size() > 1) p.texto += ',';
        p.texto += parte.texto;
        p.semTextoVazio = p.semTextoVazio && parte.semTextoVazio;
    }
    p.texto += ']';
    return p;
}

// The NFC-e packet: an array holding the one document as its entity writes itself (upper-case
// names; zeros, empty texts and unset dates left out, so a sale without a cloud identifier
// sends no NFC_CD_VENDA).
Pacote pacoteNfce(const TNfce& nfce) {
    Pacote p = Pacote::DaEntidade(nfce);
    p.texto.insert(p.texto.begin(), '[');
    p.texto += ']';
    return p;
}

// The NFC-e upload: a document's mark, by its sale's code and, as a sale may hold more than one
// document, its row.
Envio envioNfce() {
    Envio e;
    e.tabela = "NFCE";
    e.chave = {{"nfc_cd_pedido"}, {"ctid", "nfc_linha"}};
    e.registraSelecao = true;
    e.rotina = kRotina;
    e.funcao = kFuncaoNfce;
    e.marca = {"nfc_fl_vintoraweb = 'S'"};
    return e;
}

std::string pedidoDe(const Linha& linha) {
    return std::string(text::trim(linha.texto("nfc_cd_pedido")));
}

// Sends the document of row `row`, "Integrando nfce da venda: " first; true when the cloud
// accepted it. A std::exception goes to the error log and the sales-only log.
bool enviaNfce(service::Tdmp& dmp, EnvioEmCurso& envios, std::size_t row,
               std::optional<Pacote>& pacote) {
    const std::string pedido = pedidoDe(envios.linha(row));
    logVendas(dmp, "Integrando nfce da venda: " + pedido);
    try {
        pacote = envios.pacote(row);
        if (!pacote) {
            logVendas(dmp, "-----> Falha na nfce da venda: " + pedido);
            return false;
        }
        // Marked only once accepted: a refused or unreadable reply leaves it for the next pass.
        const RespostaEnvio resposta = envios.envia(*pacote);
        if (resposta.recusa) envios.recusada(row, *resposta.recusa);
        return resposta.aceito;
    } catch (const std::exception& erro) {
        dmp.logErroRetorno(erro.what());
        logVendas(dmp, "-----> Falha na nfce da venda: " + pedido);
        return false;
    }
}

}  // namespace

void EnviaNfcesDasVendas(service::Tdmp& dmp, std::span<const NfceDaVenda> vendas) {
    if (vendas.empty()) return;
    std::vector<std::string> codigos;
    std::map<std::string, std::int64_t, std::less<>> ids;
    for (const NfceDaVenda& v : vendas) {
        codigos.push_back(v.codigo);
        ids.try_emplace(v.codigo, v.venda);
    }
    Envio envio = envioNfce();
    envio.selecao = TNfceDao::sqlPendentesDasVendas();
    envio.parametros = {persistence::SqlParam::array(codigos)};
    // The document names its sale by the identifier of the reply that numbered it.
    envio.pacote = [&ids](const Linha& linha) {
        auto nfce = linha.entidade<TNfce>();
        const auto id = ids.find(nfce->nfc_ds_pedido);
        nfce->nfc_cd_venda = id == ids.end() ? 0 : static_cast<TNfce::Integer>(id->second);
        return pacoteNfce(*nfce);
    };
    EnvioEmCurso envios(dmp, envio);
    std::map<std::string, std::size_t, std::less<>> porPedido;
    for (std::size_t row = 0; row < envios.linhas(); ++row) {
        porPedido.try_emplace(pedidoDe(envios.linha(row)), row);
    }
    std::vector<std::optional<Pacote>> pacotes(envios.linhas());
    std::vector<std::size_t> aceitas;
    const auto marca = [&] {
        std::vector<Enviada> enviadas;
        for (const std::size_t row : aceitas) enviadas.push_back({row, &*pacotes[row], 0});
        envios.marca(enviadas);
    };
    try {
        for (const NfceDaVenda& v : vendas) {
            const auto nfce = porPedido.find(v.codigo);
            if (nfce == porPedido.end()) continue;
            const std::size_t row = nfce->second;
            porPedido.erase(nfce);
            if (enviaNfce(dmp, envios, row, pacotes[row])) aceitas.push_back(row);
        }
    } catch (...) {
        marca();
        throw;
    }
    marca();
}

Envio EnvioDasNfces() {
    Envio envio = envioNfce();
    envio.selecao = TNfceDao::sqlPendentesComVenda({});
    envio.limite = kNfcesPorPasso;
    // A voided number goes up whatever its sale's state, but naming its sale: while that
    // sale is still to go up, the document waits for it (the sale's upload sends it next).
    envio.nomeia = {{&kVendaNomeada, "nomeado.CODI = q.nfc_cd_pedido"}};
    envio.pacote = [](const Linha& linha) {
        auto nfce = linha.entidade<TNfce>();
        nfce->nfc_cd_venda = linha.inteiro("vnd_cd_venda");
        return pacoteNfce(*nfce);
    };
    return envio;
}

Step EnviarNfce(service::Tdmp& dmp) {
    return [&dmp] {
        const Envio envio = EnvioDasNfces();
        EnvioEmCurso envios(dmp, envio);
        persistence::LocalContext::log("Nfce Pendentes:" + std::to_string(envios.linhas()));
        if (envios.linhas() > 0) {
            logVendas(dmp, "NFCe pendentes para processamento: " + std::to_string(envios.linhas()));
        }
        // At most the upload's limit of documents a pass; one that does not build takes no turn.
        std::size_t enviados = 0;
        for (std::size_t row = 0; row < envios.linhas() && enviados < envio.limite; ++row) {
            if (dmp.PararIntegracaoVendas()) return;
            std::optional<Pacote> pacote;
            const bool aceito = enviaNfce(dmp, envios, row, pacote);
            if (pacote) ++enviados;
            if (!aceito) continue;
            const Enviada enviada{row, &*pacote, 0};
            envios.marca({&enviada, 1});
        }
    };
}

Envio EnvioDosSats() {
    Envio envio;
    envio.tabela = "SAT";
    envio.chave = {{"sat_ds_pedido"}};
    envio.selecao = TSatDao::sqlPendentesComVenda();
    envio.limite = kSatsPorPasso;
    envio.registraSelecao = true;
    envio.rotina = kRotina;
    envio.funcao = kFuncaoSat;
    // The receipt's object, with its sale's values.
    envio.pacote = [](const Linha& linha) {
        auto sat = linha.entidade<TSat>();
        sat->sat_cd_venda = linha.inteiro("vnd_cd_venda");
        sat->sat_tx_motivo_cancelamento = text::trim(linha.texto("vnd_motivo"));
        return Pacote::DaEntidade(*sat);
    };
    envio.marca = {"sat_fl_vintoraweb = 'S'"};
    return envio;
}

std::function<void(bool)> EnviarSat(service::Tdmp& dmp) {
    return [&dmp](bool pbEnvioIndividual) {
        if (!dmp.isPostgresSql) return;
        const Envio envio = EnvioDosSats();
        EnvioEmCurso envios(dmp, envio);
        const std::size_t pendentes = envios.linhas();
        persistence::LocalContext::log("Sat Pendentes:" + std::to_string(pendentes));
        if (pendentes > 0) {
            logVendas(dmp, "SAT pendentes para processamento: " + std::to_string(pendentes));
        }
        // The receipts' objects as built, and those the batch holds: only these are marked
        // when it is accepted.
        std::vector<std::optional<Pacote>> objetos(pendentes);
        std::vector<std::size_t> noPacote;
        // At most the upload's limit of receipts a pass; one that does not build takes no turn.
        std::size_t montados = 0;
        for (std::size_t row = 0; row < pendentes && montados < envio.limite; ++row) {
            if (dmp.PararIntegracaoVendas()) return;
            const std::string pedido(text::trim(envios.linha(row).texto("sat_ds_pedido")));
            logVendas(dmp, "Integrando SAT da venda: " + pedido);
            try {
                objetos[row] = envios.pacote(row);
                if (!objetos[row]) {
                    logVendas(dmp, "-----> Falha no SAT da venda: " + pedido);
                    continue;
                }
                ++montados;
                if (!pbEnvioIndividual) {
                    noPacote.push_back(row);
                    continue;
                }
                const RespostaEnvio resposta = envios.envia(emArray({&*objetos[row], 1}));
                if (resposta.recusa) envios.recusada(row, *resposta.recusa);
                if (!resposta.aceito) continue;
                const Enviada enviada{row, &*objetos[row], 0};
                envios.marca({&enviada, 1});
            } catch (const std::exception& erro) {
                dmp.logErroRetorno(erro.what());
                logVendas(dmp, "-----> Falha no SAT da venda: " + pedido);
            }
        }
        if (pbEnvioIndividual || noPacote.empty()) return;
        std::vector<Pacote> partes;
        for (const std::size_t row : noPacote) partes.push_back(*objetos[row]);
        const RespostaEnvio resposta = envios.envia(emArray(partes));
        if (resposta.recusa) {
            for (const std::size_t row : noPacote) envios.recusada(row, *resposta.recusa);
        }
        if (!resposta.aceito) return;
        std::vector<Enviada> enviadas;
        for (const std::size_t row : noPacote) enviadas.push_back({row, &*objetos[row], 0});
        envios.marca(enviadas);
    };
}

namespace {

// The status questions of the NF-e notes: the orders of a note finished once it is authorised.
Envio envioStatusNota() {
    Envio envio;
    envio.tabela = "PEDIDO";
    envio.chave = {{"CODI", "codi"}};
    envio.selecao = kSqlNotasPendentes;
    envio.ordem = "ven_cd_nota_saida, codi";
    envio.rotina = kRotina;
    envio.funcao = kFuncaoStatusNota;
    // Every order of a note asks the same question.
    envio.pacote = [](const Linha& linha) {
        json::Value pacote = json::Value::object();
        pacote.add(std::string(kMembroNota),
                   json::Value::number(std::int64_t{linha.inteiro("ven_cd_nota_saida")}));
        return Pacote(pacote);
    };
    envio.marca = {"ven_fl_pedido_finalizado = 'S'"};
    return envio;
}

}  // namespace

Step ConfirmarNotaSaidaEnviada(service::Tdmp& dmp) {
    return [&dmp] {
        const Envio envio = envioStatusNota();
        EnvioEmCurso envios(dmp, envio);
        std::size_t row = 0;
        while (row < envios.linhas()) {
            // The orders of one note, and its one question.
            const std::int32_t nota = envios.linha(row).inteiro("ven_cd_nota_saida");
            std::size_t fim = row + 1;
            while (fim < envios.linhas() &&
                   envios.linha(fim).inteiro("ven_cd_nota_saida") == nota) {
                ++fim;
            }
            const std::optional<Pacote> pacote = envios.pacote(row);
            if (pacote) {
                const RespostaEnvio resposta = envios.envia(*pacote);
                // Read first: a reply that is not a JSON object is an error for the cycle's
                // handler.
                const std::string status =
                    cloud::UtilsJson::getValueTag(resposta.retorno.texto, kMembroStatus);
                // A refused question leaves its orders as they are, asked again next time.
                if (resposta.aceito && status == kStatusAutorizada) {
                    std::vector<Enviada> pedidos;
                    for (std::size_t r = row; r < fim; ++r) pedidos.push_back({r, &*pacote, 0});
                    envios.marca(pedidos);
                }
            }
            row = fim;
        }
    };
}

bool ConfirmaPedidoFinalizado(service::Tdmp& dmp, int pVenCdNotaSaida) {
    const Envio envio = envioStatusNota();
    EnvioEmCurso envios(dmp, envio);
    std::deque<Pacote> pacotes;
    std::vector<Enviada> pedidos;
    for (std::size_t row = 0; row < envios.linhas(); ++row) {
        if (envios.linha(row).inteiro("ven_cd_nota_saida") != pVenCdNotaSaida) continue;
        std::optional<Pacote> pacote = envios.pacote(row);
        if (!pacote) continue;
        pacotes.push_back(std::move(*pacote));
        pedidos.push_back({row, &pacotes.back(), 0});
    }
    if (pedidos.empty()) return false;
    const std::vector<bool> marcados = envios.marca(pedidos);
    return std::find(marcados.begin(), marcados.end(), true) != marcados.end();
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
    // The back office's notes have no upload of their own here: only the mark is declared.
    static const Envio notas{
        .tabela = "NFSAI", .chave = {{"NTFISCAL"}}, .marca = {.conjunto = "INTEGRACAOWEB = 'S'"}};
    MarcaPelaChave(dmp, notas, {referencia});
}

void ConfirmaNfceEnviada(service::Tdmp& dmp, std::string_view pedido) {
    // A sale may hold more than one document: each of its rows is told by its place, as the
    // upload reads it, and each is marked only as its upload would.
    const db::Result linhas =
        dmp.Conect.exec("select ctid::text from NFCE where NFC_CD_PEDIDO = $1",
                        persistence::boundValues({std::string(pedido)}));
    std::vector<Aceita> aceitas;
    for (int row = 0; row < linhas.rows(); ++row) {
        aceitas.push_back({std::string(pedido) + "/" + linhas.getText(row, 0)});
    }
    if (!aceitas.empty()) MarcaAceitas(dmp, EnvioDasNfces(), aceitas);
}

void ConfirmaSatEnviada(service::Tdmp& dmp, std::string_view pedido) {
    const Aceita aceita{std::string(pedido)};
    MarcaAceitas(dmp, EnvioDosSats(), {&aceita, 1});
}

}  // namespace talvery::sync
