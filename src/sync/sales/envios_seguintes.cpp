// The follow-up uploads of sales: pre-paid credits, changed cards, note signatures, ratings.
#include "sync/sales/envios_seguintes.hpp"

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/text.hpp"
#include "framework/persistence/query.hpp"
#include "model/company/pdv_dao.hpp"
#include "model/fiscal/documentos_assinados_dao.hpp"
#include "model/prices/administradora_dao.hpp"
#include "model/prices/cartao_dao.hpp"
#include "model/sales/pre_pago_dao.hpp"
#include "model/sales/venda_avaliacao.hpp"
#include "model/sales/venda_dao.hpp"
#include "model/tills/caixa_dao.hpp"
#include "model/tills/cheque_dao.hpp"
#include "model/tills/plano_conta_transacao_dao.hpp"
#include "model/tills/transferencia_bancaria_dao.hpp"
#include "service/integration/depara.hpp"
#include "sync/common/envio.hpp"
#include "sync/common/marca_aceitas.hpp"
#include "sync/common/nomeado.hpp"
#include "sync/sales/pagamentos_venda.hpp"
#include "sync/tills/consulta_banco.hpp"

namespace talvery::sync {

namespace {

using model::TTipoDoc;

// The uploads here are each described by an Envio (what to select, how to build a packet, what to
// mark) that EnviaPendentes runs. Pre-paid credits and ratings name a `recurso`; cards and note
// images name this routine with a function. The builders for cards, note images and ratings also
// serve the Confirma functions at the end, so a confirmation by key works from the same selection
// and packet as the step. The steps only capture `dmp` and do their work when they are run.
constexpr std::string_view kRotina = "TALVERY_PDV";
constexpr std::string_view kRecursoPrePago = "TALVERY_PDV/PRE_PAGO";
constexpr std::string_view kRecursoAvaliacao = "TALVERY_PDV/AVALIACAO";
constexpr std::string_view kFuncaoCartoes = "ATUALIZA_CARTOES_DA_VENDA";
constexpr std::string_view kFuncaoAssinatura = "INCLUIR_ASSINATURA_FINANCEIRO";
// The signed document of a pre-paid credit travels as kind "0" of the cloud's list.
constexpr std::string_view kTipoDocumentoPrePago = "0";
// Notes beyond the limit wait for a later pass: with 250 pending, all accepted and none added,
// three passes send 100, 100 and 50.
constexpr std::size_t kAssinaturasPorPassagem = 100;

// The sale a credit was sold in, when the site has one.
constexpr std::string_view kVendaDoPrePago =
    "nomeado.PDV = q.pre_ds_pdv and nomeado.DTEM = q.pre_dt_movimento"
    " and nomeado.CODI = q.pre_ds_pedido";
// The unsent signed documents of the credits, each credit's first one going up with it.
const std::string kSqlDocumentosPrePago =
    "select * from TDocumentosAssinados where documentos_assinados.doa_bl_integrado = false"
    " and TDocumentosAssinados.doa_cd_tipo_documento = " +
    std::to_string(static_cast<int>(TTipoDoc::tpPrePago)) +
    " and TDocumentosAssinados.doa_cd_documento = any($1)"
    " order by TDocumentosAssinados.doa_cd_documento_assinado";

// The sales the cloud holds (a stored 0 is none yet) with a card to send; all their cards go
// up together.
constexpr std::string_view kSqlVendasComCartoes =
    "select PEDIDO.CODI, PEDIDO.VEN_CD_VENDA, PEDIDO.FORMAPG from PEDIDO"
    " where PEDIDO.CODI in (select CARTES.DOCU from CARTES"
    " where CARTES.car_fl_enviado = 'N' and CARTES.VALOR > 0)"
    " and PEDIDO.VEN_CD_VENDA > 0";
// Deliberately without the sent-flag and value conditions of kSqlVendasComCartoes: a sale with one
// card at 'N' and two already at 'S' is selected because of the first, and its packet carries all
// three.
constexpr std::string_view kSqlCartoesDasVendas =
    "select TCartao.* from TCartao where TCartao.ven_ds_referencia = any($1)"
    " order by TCartao.car_cd_referencia";

// The notes of sent, not cancelled sales with an image, a signature or a plate photo to send.
constexpr std::string_view kSqlAssinaturas =
    "select f.CODI as codi, f.DOCU as docu, p.VEN_CD_VENDA as ven_cd_venda, f.nota_base64,"
    " f.not_ds_assinatura_base64, encode(f.not_ds_foto_placa, 'base64') as not_ds_foto_placa"
    " from FINANCEIRO f inner join PEDIDO p on p.CODI = f.DOCU"
    " where (f.nota_base64 is not null or f.not_ds_assinatura_base64 is not null"
    " or f.not_ds_foto_placa is not null)"
    " and f.not_bl_assinatura_enviada = false"
    " and p.INTEGRACAOWEB = 'S' and p.SITU is null";

// The ratings of sales the cloud holds (a stored 0 is none yet), each with that sale's
// identifier; the mark stores the one that went up, which the packet's comparison holds.
constexpr std::string_view kSqlAvaliacoes =
    "select venda_avaliacao.vda_ds_pedido, venda_avaliacao.vda_cd_avaliacao,"
    " pedido.ven_cd_venda as vda_cd_venda"
    " from public.venda_avaliacao"
    " inner join public.pedido on pedido.codi = venda_avaliacao.vda_ds_pedido"
    " where venda_avaliacao.vda_bl_integrada = false and pedido.ven_cd_venda > 0";
constexpr std::string_view kAvaliacaoEnviada =
    "vda_bl_integrada = true, vda_cd_venda = (select p.ven_cd_venda from public.pedido p"
    " where p.codi = venda_avaliacao.vda_ds_pedido)";

// What marks a signed document sent, inside its credit's or its sale's packet.
constexpr std::string_view kDocumentoEnviado = "doa_bl_integrado = true";

json::Value texto(std::string s) { return json::Value::string(std::move(s)); }

// Adds no key at all for an empty list. `prepara` changes each entity in place before it is turned
// into JSON, so the identifiers it fills in are the ones that travel.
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

// The cloud's bank look-up with one answer per code for the whole pass: a packet built again
// for its mark asks the cloud nothing more.
model::ConsultaBanco BancosDoEnvio(service::Tdmp& dmp) {
    // Held by shared_ptr because the map must outlive this call and every copy of the returned
    // function must use the same answers.
    auto lidos = std::make_shared<std::map<std::string, model::TBanco::Integer>>();
    return [&dmp, lidos](const std::string& codigo) {
        const auto lido = lidos->find(codigo);
        if (lido != lidos->end()) return lido->second;
        const model::TBanco::Integer id = ConsultaCodigoBanco(dmp, codigo);
        // Reached only when the look-up returned: a look-up that throws stores nothing, and the
        // next request for that code asks again. Any returned value is kept, whatever it is.
        lidos->emplace(codigo, id);
        return id;
    };
}

}  // namespace

// The children are looked up by `codigo`, not by the entity's key, which the caller has already
// set to 0. The entity is changed here too: it receives the till identifier, which must be set
// before it is turned into JSON.
json::Value CorpoPrePago(service::Tdmp& dmp, model::TPrePago& pre, model::TPrePago::Integer codigo,
                         const model::TDocumentosAssinados& documento,
                         const model::ConsultaBanco& banco) {
    const std::string codigoTexto = std::to_string(codigo);
    // The till is found by the credit's date, point of sale and shift; its one identifier then
    // goes into the credit and into each cheque, transfer and card below.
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
        // An identifier already stored wins: a cheque with chq_cd_banco 7 keeps 7, one with 0 and
        // a bank text asks `banco` for that text, and one with neither stays without a bank and
        // causes no request.
        if (c.chq_cd_banco <= 0 && !c.chq_ds_banco.empty()) c.chq_cd_banco = banco(c.chq_ds_banco);
    });

    auto transferencias =
        model::TTransferenciaBancariaDao::ConsultaRegistrosPorPrePago(codigo, banco);
    // One account serves all the transfers, so it is read once, and only when there is a transfer.
    // The 0 of the other case never reaches the body, since AdicionaLista skips an empty list.
    const auto conta = transferencias.empty()
                           ? 0
                           : model::TPlanoContaTransacaoDao::BuscaPlanoContaTransacao(
                                 model::TtpPlanoContaTransacao::TRANSFERENCIA_BANCARIA);
    AdicionaLista(corpo, "transferencias", transferencias, [&](model::TTransferenciaBancaria& t) {
        // The transfer names its point of sale by local reference: PesquisaIDT turns it into the
        // identifier, and the record read with that gives the cost centre.
        const auto pdv =
            model::TPdvDao::Read(service::TwsTalvery::PesquisaIDT(dmp, "PDV", t.trb_ds_pdv));
        t.trb_cd_cliente = pre.pre_cd_cliente;
        t.trb_cd_caixa = caixa;
        t.trb_cd_centro_custo = pdv->pdv_cd_centro_custo;
        // The local key is cleared, as the credit's own is, so that the till's number does not
        // travel as the transfer's identifier.
        t.trb_cd_transferencia_bancaria = 0;
        t.trb_cd_plano_conta_gerencial = conta;
        // Must come before trb_ds_documento is overwritten below. With document "123", origin
        // account "9-1" and no description, the transfer goes up with description "123" and
        // document "9-1"; in the other order both would be "9-1" and the document number would be
        // lost.
        if (t.trb_ds_transferencia_bancaria.empty()) {
            t.trb_ds_transferencia_bancaria = t.trb_ds_documento;
        }
        t.trb_ds_documento = t.trb_ds_conta_origem;
    });

    auto cartoes = model::TCartaoDao::ConsultaCartoesPorPrePago(codigoTexto);
    AdicionaLista(corpo, "cartoes", cartoes, [&](model::TCartao& c) {
        // The card holds only the local reference of its administrator; the identifier is looked
        // up for each card.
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
        // Created when the step runs, not when it is built, so the bank answers last for one pass
        // and the next pass asks the cloud again.
        const model::ConsultaBanco banco = BancosDoEnvio(dmp);
        const auto pacote = [&](const Linha& linha) -> Pacote {
            auto pre = linha.entidade<model::TPrePago>();
            // Noted before the key is cleared on the next line: CorpoPrePago needs the real code
            // to find the cheques, transfers and cards.
            const auto codigo = pre->pre_cd_pre_pago;
            pre->pre_cd_pre_pago = 0;
            const Filhas documentos = linha.filhas("documento");
            // Index 0 is the credit's document with the lowest doa_cd_documento_assinado, by the
            // order of kSqlDocumentosPrePago. Without one, a fresh entity of kind 0 makes
            // CorpoPrePago leave out documentoAssinado.
            const auto documento = documentos.empty()
                                       ? std::make_unique<model::TDocumentosAssinados>()
                                       : documentos.entidade<model::TDocumentosAssinados>(0);
            return CorpoPrePago(dmp, *pre, codigo, *documento, banco);
        };
        // The signed document goes up only inside its credit's packet, and is marked with it.
        EnviaPendentes(dmp, {.tabela = "Pre_Pago",
                             .chave = {{.coluna = "pre_cd_pre_pago"}},
                             .selecao = model::TPrePagoDao::sqlPendentes(),
                             .registraSelecao = true,
                             .filhos = {{.nome = "documento",
                                         .sql = kSqlDocumentosPrePago,
                                         .pai = "doa_cd_documento",
                                         .tabela = "documentos_assinados",
                                         .chave = "doa_cd_documento_assinado",
                                         .marca = kDocumentoEnviado}},
                             .nomeia = {{&kVendaNomeada, std::string(kVendaDoPrePago)}},
                             .recurso = kRecursoPrePago,
                             .registraPacote = "EnviarPrePago - Envio: ",
                             .pacote = pacote,
                             .marca = {.conjunto = "pre_ds_integracaoweb = 'S'"}});
    };
}

// The packet function in the returned Envio keeps a reference to `dmp`, so the Envio must not
// outlive it.
Envio EnvioDosCartoes(service::Tdmp& dmp) {
    const auto pacote = [&dmp](const Linha& linha) -> Pacote {
        // The selection reads just CODI, VEN_CD_VENDA and FORMAPG. A packet that needs another
        // field of the sale needs its column added to kSqlVendasComCartoes first.
        const auto venda = linha.entidade<model::TVenda>();
        const Filhas cartoes = linha.filhas("cartoes");
        json::Value array = json::Value::array();
        for (std::size_t i = 0; i < cartoes.size(); ++i) {
            const auto c = cartoes.entidade<model::TCartao>(i);
            c->car_cd_administradora =
                model::TAdministradoraDao::readReferencia(c->adm_ds_referencia)
                    ->adm_cd_administradora;
            array.push(c->AsJsonObject());
        }
        json::Value p = json::Value::object();
        p.add("VEN_CD_VENDA", json::Value::number(std::int64_t{venda->ven_cd_venda}));
        // The payment term is resolved for the sale as a card payment and sent once, beside the
        // list, not with each card.
        p.add("PAG_CD_PRAZO",
              json::Value::number(std::int64_t{BuscaPrazoPagamento(
                  dmp, venda->ven_ds_prazo, venda->ven_ds_referencia, TTipoPagamento::CARTAO)}));
        p.add("CARTOES", std::move(array));
        return p;
    };
    // The marked rows are the cards the packet carried, each only as it was read; the sale
    // itself keeps no mark of this upload.
    return {.tabela = "PEDIDO",
            .chave = {{.coluna = "CODI"}},
            .selecao = std::string(kSqlVendasComCartoes),
            .ordem = "ven_cd_venda",
            .registraSelecao = true,
            .registraContagem = "Vendas Para atualizar cartões:",
            .filhos = {{.nome = "cartoes",
                        .sql = std::string(kSqlCartoesDasVendas),
                        .pai = "docu",
                        .tabela = "CARTES",
                        .chave = "controle",
                        .marca = "car_fl_enviado = 'S'"}},
            .rotina = kRotina,
            .funcao = kFuncaoCartoes,
            .pacote = pacote};
}

Step AtualizaCartoes(service::Tdmp& dmp) {
    return [&dmp] {
        // Tested when the step runs; on another database the step ends without sending. The cards'
        // statement passes its keys as one array to `any($1)`.
        if (!dmp.isPostgresSql) return;
        EnviaPendentes(dmp, EnvioDosCartoes(dmp));
    };
}

// Each packet is one note, tied to its sale by the cloud identifier that the selection reads from
// PEDIDO. The one flag set by the mark covers image, signature and plate photo together.
Envio EnvioDasAssinaturas() {
    // Each text as the data access reads a text column: trimmed at both ends.
    const auto aparado = [](const Linha& nota, std::string_view coluna) {
        return std::string(text::trim(nota.texto(coluna)));
    };
    return {.tabela = "FINANCEIRO",
            .chave = {{.coluna = "CODI", .selecao = "codi"}},
            .selecao = std::string(kSqlAssinaturas),
            .limite = kAssinaturasPorPassagem,
            .nomeia = {{&kVendaNomeada, "nomeado.CODI = q.docu"}},
            .rotina = kRotina,
            .funcao = kFuncaoAssinatura,
            .pacote = [aparado](const Linha& nota) -> Pacote {
                json::Value p = json::Value::object();
                p.add("ven_cd_venda",
                      json::Value::number(std::int64_t{nota.inteiro("ven_cd_venda")}));
                // Only contents that are not blank get a key, so the cloud can tell a missing one
                // from an empty text. A note with just a plate photo sends ven_cd_venda and
                // nts_ds_foto; a column holding only spaces passes the selection's null test but
                // is trimmed to nothing and left out here.
                AdicionaSeNaoVazio(p, "nota_base64", aparado(nota, "nota_base64"));
                AdicionaSeNaoVazio(p, "not_ds_assinatura_base64",
                                   aparado(nota, "not_ds_assinatura_base64"));
                // The one content whose key differs from its column. The selection has already
                // encoded the photo as base64, so it is handled as text like the other two.
                AdicionaSeNaoVazio(p, "nts_ds_foto", aparado(nota, "not_ds_foto_placa"));
                return p;
            },
            .marca = {.conjunto = "not_bl_assinatura_enviada = true"}};
}

Step EnviarAssinaturaFinanceiro(service::Tdmp& dmp) {
    return [&dmp] { EnviaPendentes(dmp, EnvioDasAssinaturas()); };
}

// The selection returns the sale's cloud identifier under the name vda_cd_venda, so the entity
// carries it into the JSON with no further step here, even though the rating's own row receives it
// only with the mark.
Envio EnvioDasAvaliacoes() {
    return {.tabela = "venda_avaliacao",
            .chave = {{.coluna = "vda_ds_pedido"}},
            .selecao = std::string(kSqlAvaliacoes),
            .registraSelecao = true,
            .nomeia = {{&kVendaNomeada, "nomeado.CODI = q.vda_ds_pedido"}},
            .recurso = kRecursoAvaliacao,
            .registraPacote = "EnviarAvaliação - Envio: ",
            .pacote = [](const Linha& linha) -> Pacote {
                json::Value corpo = json::Value::object();
                corpo.add("avaliacao",
                          linha.entidade<model::TVendaAvaliacao>()->AsJsonObject(true));
                return corpo;
            },
            .marca = {.conjunto = kAvaliacaoEnviada}};
}

Step EnviarAvaliacao(service::Tdmp& dmp) {
    return [&dmp] { EnviaPendentes(dmp, EnvioDasAvaliacoes()); };
}

namespace {

// Marks, through the upload's own run of its selection, the rows of those keys.
std::size_t marcaPorChave(service::Tdmp& dmp, const Envio& envio,
                          std::span<const std::string> chaves) {
    std::vector<Aceita> aceitas;
    aceitas.reserve(chaves.size());
    // Each key becomes an accepted row with a single key value, so this helper fits only uploads
    // whose `chave` has one column, as the cards (CODI), the notes (CODI) and the ratings
    // (vda_ds_pedido) have.
    for (const std::string& chave : chaves) aceitas.push_back({chave});
    return MarcaAceitas(dmp, envio, aceitas);
}

}  // namespace

// The description can be static, built on the first call and shared by later ones, because it
// holds no reference to `dmp`; the cards' Envio does hold one and is built per call.
void ConfirmaEnvioDocumento(service::Tdmp& dmp, model::TTipoDoc tipo, std::int32_t documento) {
    // The signed documents go up inside their credit's or their sale's packet: only the mark
    // their uploads give them is declared here, by kind and number.
    static const Envio documentos{
        .tabela = "documentos_assinados",
        .chave = {{.coluna = "doa_cd_tipo_documento"}, {.coluna = "doa_cd_documento"}},
        .marca = {.conjunto = kDocumentoEnviado}};
    // The values follow the order of `chave`: kind first, then number. Both are integers, so
    // swapping them would compile and address other documents.
    MarcaPelaChave(dmp, documentos, {static_cast<std::int32_t>(tipo), documento});
}

void ConfirmaEnvioVenda(service::Tdmp& dmp, model::TTipoDoc tipo, std::string_view uuid) {
    // An empty uuid would name every sale stored without one.
    if (uuid.empty()) return;
    // The document's number is its sale's code, when that is a number.
    const db::Result vendas = dmp.Conect.exec(
        "select cast(codi as integer) from PEDIDO where cast(ven_ds_uuid as text) = $1"
        " and codi ~ '^[0-9]{1,9}$'",
        persistence::boundValues({uuid}));
    // A uuid stored on more than one sale gives a row for each, and the documents of each code are
    // marked.
    for (int i = 0; i < vendas.rows(); ++i) {
        ConfirmaEnvioDocumento(dmp, tipo, vendas.getInt32(i, 0));
    }
}

void ConfirmaCartoesAlterados(service::Tdmp& dmp, std::span<const std::string> vendas) {
    // Returns before the Envio is built, so an empty list runs no statement.
    if (vendas.empty() || !dmp.isPostgresSql) return;
    marcaPorChave(dmp, EnvioDosCartoes(dmp), vendas);
}

void ConfirmaEnvioAssinatura(service::Tdmp& dmp, std::string_view codi) {
    // The span needs a std::string to point at; this local copy provides it and lives until the
    // marking has returned.
    const std::string chave(codi);
    marcaPorChave(dmp, EnvioDasAssinaturas(), {&chave, 1});
}

// Goes through the upload's selection, so a rating already marked, or one whose sale has no cloud
// identifier above 0, is not found and stays as it is.
void ConfirmaAvaliacao(service::Tdmp& dmp, std::string_view pedido) {
    const std::string chave(pedido);
    marcaPorChave(dmp, EnvioDasAvaliacoes(), {&chave, 1});
}

}  // namespace talvery::sync
