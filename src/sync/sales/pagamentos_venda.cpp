// The payments of a sale document: the PAG objects of each kind in their fixed order with the
// total they pay, the pre-paid signed document, the VEP rows and the payment-term lookup.
#include "sync/sales/pagamentos_venda.hpp"

#include <array>
#include <chrono>
#include <utility>

#include "core/text.hpp"
#include "framework/persistence/query.hpp"
#include "model/fiscal/documentos_assinados_dao.hpp"
#include "model/sales/venda_pagamentos_dao.hpp"
#include "model/sales/venda_prazo_dao.hpp"
#include "service/integration/depara.hpp"
#include "service/utils/utils.hpp"
#include "sync/sales/cadastros_envio.hpp"
#include "sync/sales/leituras_venda.hpp"

namespace talvery::sync {

namespace {

using model::TVendaPagamentosDao;
using persistence::Query;

// The term code that the lookup never pads and looks up directly, and the voucher's fallback.
constexpr std::string_view kPrazoVale = "004";
// The term of what the payments leave unpaid.
constexpr std::string_view kPrazoRestante = "001";
// Codes shorter than this gain leading zeros before a lookup, so "1" is searched as "001".
constexpr int kLarguraPrazo = 3;
// A cash form's term not looked up with it: looked up when the form is sent.
constexpr int kPrazoNaoLido = -1;
// Values are money: a rest below half a cent is what summing doubles leaves, not a debt.
constexpr double kMeioCentavo = 0.005;

// PesquisaIDT takes the kind of record to search as text; this one selects payment terms, the next
// one card administrators.
constexpr std::string_view kTipoPesquisaPrazo = "PRAZO";
constexpr std::string_view kTipoPesquisaAdministradora = "ADMINISTRADORA";
// Used in two ways: as the form name given to the query of the sale's cash rows, and as the text
// searched inside a row's form name to decide whether it takes over a pending redemption.
constexpr std::string_view kFormaDinheiro = "DINHEIRO";

// The line breaks inside the note are bare carriage returns, and both labels end right where the
// row's number is appended.
constexpr std::string_view kTextoEmbarcacao =
    "INFORMAÇÕES ROD-REQUISIÇÃO DE ÓLEO DIESEL\r\rNÚMERO ROD SINDICATO: ";
constexpr std::string_view kTextoRodSeap = "\rNÚMERO ROD SEAP: ";

// These arrays have static storage because NomesTipoPagamento hands out spans over them; a local
// array would leave its callers with a dangling span.
constexpr std::array<std::string_view, 5> kNomesCartao{"CARTÃO", "CARTÃO DEBITO", "CARTÃO CREDITO",
                                                       "TEF", "CARTÃO VALE"};
constexpr std::array<std::string_view, 1> kNomesCarta{"CARTA"};
constexpr std::array<std::string_view, 1> kNomesTransferencia{"TRANSF"};
constexpr std::array<std::string_view, 1> kNomesVale{"VALE"};
constexpr std::array<std::string_view, 1> kNomesDinheiro{"DINHEIRO"};
constexpr std::array<std::string_view, 3> kNomesCheque{"CHEQUE", "CHEQUE A VISTA", "CHEQUE PRE"};
constexpr std::array<std::string_view, 1> kNomesNota{"NOTAS"};

// Writes the key even for an empty text, so the object keeps its shape; addTextoSeHouver is the
// variant that leaves the key out.
void addTexto(json::Value& obj, std::string_view chave, std::string valor) {
    obj.add(std::string(chave), json::Value::string(std::move(valor)));
}

// Tests for exact emptiness. A caller that wants blanks to count as empty must trim first, as
// AdicionaPagamentoJson does for some of its keys.
void addTextoSeHouver(json::Value& obj, std::string_view chave, std::string_view valor) {
    if (!valor.empty()) addTexto(obj, chave, std::string(valor));
}

void addInteiro(json::Value& obj, std::string_view chave, int valor) {
    obj.add(std::string(chave), json::Value::number(std::int64_t{valor}));
}

void addNumero(json::Value& obj, std::string_view chave, double valor) {
    obj.add(std::string(chave), json::Value::number(valor));
}

// Gives back an owned string, which addTexto can then move into the JSON value; a text of blanks
// only becomes empty.
std::string aparado(std::string_view s) { return std::string(text::trim(s)); }

// Sets the three values that every payment kind has. The rest keep the defaults of TPagamentoJson,
// notably one instalment and term 0, until the kind's own function fills them.
TPagamentoJson pagamento(std::string_view flag, double valor, TDateTime vencimento) {
    TPagamentoJson p;
    p.pag_flag_tipoprazo = std::string(flag);
    p.pag_valor = valor;
    p.pag_vencimento = vencimento;
    return p;
}

// A term looked up once for every row of a kind that uses the sale's own term.
class PrazoDaVenda {
  public:
    // Only stores its arguments and looks nothing up, so a sale without rows of the kind costs no
    // search. The data module and the sale are held by reference and must outlive this object.
    PrazoDaVenda(service::Tdmp& dmp, const model::TVenda& venda, TTipoPagamento tipo)
        : dmp_(dmp), venda_(venda), tipo_(tipo) {}

    // The first call runs the lookup and later calls return the kept result. Three cheques in one
    // sale therefore cause one search, not three.
    int operator()() {
        if (!buscado_) {
            prazo_ =
                BuscaPrazoPagamento(dmp_, venda_.ven_ds_prazo, venda_.ven_ds_referencia, tipo_);
            buscado_ = true;
        }
        return prazo_;
    }

  private:
    service::Tdmp& dmp_;
    const model::TVenda& venda_;
    TTipoPagamento tipo_;
    // A separate flag is needed because 0 is a valid answer (no term found); testing prazo_
    // instead would repeat a failed lookup for each row.
    bool buscado_ = false;
    int prazo_ = 0;
};

// The running paid total and whether a freight letter was among the payments.
struct Pago {
    // Sum of the PAG values that count towards the sale. InsereVendaPrazoDinheiro starts from it
    // when it works out what is still unpaid.
    double total = 0;
    // Once set, no row for an unpaid rest is written, however large the difference.
    bool cartaFrete = false;
};

// Sends the N objects. Each row may have its own term, so the term is looked up per row rather
// than once per sale, and rows with a pre-paid term are passed over without entering the total.
void notas(service::Tdmp& dmp, json::Value& pag, const model::TVenda& venda, Pago& pago) {
    for (LinhasDaVenda q = linhasDaVenda(LeituraDaVenda::Notas, venda.ven_ds_referencia,
                                         &TVendaPagamentosDao::Cds_notasGrupo);
         !q.eof(); q.next()) {
        // A row with a blank term falls back to the sale's own term, and the pre-paid test below
        // then applies to that one.
        std::string prazo = q.asString("PRAZO");
        if (text::trim(prazo).empty()) prazo = venda.ven_ds_prazo;
        // A pre-paid term travels as kind P.
        if (isPrePago(utils::CompletaZerosEsquerda(prazo, kLarguraPrazo))) continue;
        const int embarcacao = q.asInteger("not_cd_cliente_embarcacao");
        TPagamentoJson p = pagamento("N", q.asFloat("VALOR"), q.asDateTime("DTVC"));
        // The code goes in unpadded on purpose: BuscaPrazoPagamento compares it with "004" before
        // padding it itself. Handing over the padded form would make a stored "4" skip the direct
        // lookup.
        p.pag_cd_prazo =
            BuscaPrazoPagamento(dmp, prazo, venda.ven_ds_referencia, TTipoPagamento::NOTA);
        // Instalments are counted for this sale and this boat client together, so rows of
        // different boats can differ. A count of 0 is sent as 1.
        const int parcelas =
            TVendaPagamentosDao::QuantidadeParcelas(venda.ven_ds_referencia, embarcacao);
        p.quantidade_parcelas = parcelas > 0 ? parcelas : 1;
        // Both candidates are kept here; AdicionaPagamentoJson chooses between them when it writes
        // the single key.
        p.pag_conhecimento_frete = q.asString("IDCFROTA");
        p.pag_conhecimento_frete_alternativo = q.asString("ncf_ds_numero_documento");
        // Only a row with a boat client gets the note with the two ROD numbers; for other rows
        // PAG_OBS stays empty.
        if (embarcacao > 0) {
            p.pag_obs = std::string(kTextoEmbarcacao) + q.asString("not_ds_rod_sindicato") +
                        std::string(kTextoRodSeap) + q.asString("not_ds_rod_seap");
        }
        p.pag_cod_cartafrete = q.asString("CUPOM");
        p.pag_cod_adm = q.asInteger("FIN_CD_TIPOCF");
        p.pag_cd_cliente = q.asInteger("PAG_CLIENTE");
        p.pag_embargacao = embarcacao > 0;
        AdicionaPagamentoJson(pag, p);
        pago.total += p.pag_valor;
    }
}

// Sends the C objects. A sale can mix cards with different terms, so each row's own code is looked
// up, and the administrator's code is translated to its cloud identifier as well.
void cartoes(service::Tdmp& dmp, json::Value& pag, const model::TVenda& venda, Pago& pago) {
    for (LinhasDaVenda q = linhasDaVenda(LeituraDaVenda::Cartoes, venda.ven_ds_referencia,
                                         &TVendaPagamentosDao::cds_cartao);
         !q.eof(); q.next()) {
        TPagamentoJson p = pagamento("C", q.asFloat("valor"), q.asDateTime("bompa"));
        p.pag_cd_prazo = BuscaPrazoPagamento(dmp, q.asString("codpra"), venda.ven_ds_referencia,
                                             TTipoPagamento::CARTAO);
        p.pag_cod_adm = service::TwsTalvery::PesquisaIDT(dmp, kTipoPesquisaAdministradora,
                                                         q.asString("codadm"));
        p.pag_obs = q.asString("car_fl_tipo_inclusao");
        p.pag_autorizacaocartao = q.asString("autoriza");
        // Card rows have no cheque data, so the cheque keys carry the card's last four digits and
        // its BIN column instead. A reader of the document must look at the kind letter before
        // interpreting them.
        p.pag_cheque_nr = q.asString("car_ds_ultimos_quatro_digitos");
        p.pag_cheque_emitente = q.asString("car_ds_bin");
        p.pag_tipo = q.asString("car_fl_tipo_transacao");
        p.pag_nsu = q.asString("car_ds_nsu");
        p.pag_nsu_tef = q.asString("transacao_tef");
        p.pag_cd_parcelas = q.asInteger("vep_cd_parcelas");
        p.pag_ds_codigo_bandeira = q.asString("car_ds_codigo_bandeira");
        p.pag_ds_bandeira = q.asString("car_ds_bandeira");
        AdicionaPagamentoJson(pag, p);
        pago.total += p.pag_valor;
    }
}

// Sends the H objects. All rows share the sale's term, fetched on the first row through
// PrazoDaVenda.
void cheques(service::Tdmp& dmp, json::Value& pag, const model::TVenda& venda, Pago& pago) {
    PrazoDaVenda prazo(dmp, venda, TTipoPagamento::CHEQUE);
    for (LinhasDaVenda q = linhasDaVenda(LeituraDaVenda::Cheques, venda.ven_ds_referencia,
                                         &TVendaPagamentosDao::cds_cheques);
         !q.eof(); q.next()) {
        TPagamentoJson p = pagamento("H", q.asFloat("valor"), q.asDateTime("bompar"));
        p.pag_cd_prazo = prazo();
        p.pag_obs = q.asString("obs");
        p.pag_cheque_nr = q.asString("cheque");
        p.pag_cheque_emitente = q.asString("cliente");
        p.pag_cheque_cpfcnpj = q.asString("cnpj");
        p.pag_cheque_banco = q.asString("banco");
        p.pag_cheque_agencia = q.asString("agencia");
        p.pag_cheque_conta = q.asString("conta");
        p.pag_chq_ds_cmc7 = q.asString("chq_ds_cmc7");
        AdicionaPagamentoJson(pag, p);
        pago.total += p.pag_valor;
    }
}

// Sends the F objects, with the sale's term shared as for cheques, and records that a freight
// letter took part in the payment.
void cartas(service::Tdmp& dmp, json::Value& pag, const model::TVenda& venda, Pago& pago) {
    PrazoDaVenda prazo(dmp, venda, TTipoPagamento::CARTA_FRETE);
    for (LinhasDaVenda q = linhasDaVenda(LeituraDaVenda::Cartas, venda.ven_ds_referencia,
                                         &TVendaPagamentosDao::cds_Carta);
         !q.eof(); q.next()) {
        TPagamentoJson p = pagamento("F", q.asFloat("valor"), q.asDateTime("dtvc"));
        p.pag_cd_prazo = prazo();
        p.pag_motorista = q.asString("motorista");
        p.pag_conhecimento_frete = q.asString("conhecimento_frete");
        p.pag_obs = q.asString("obs");
        p.pag_cod_cartafrete = q.asString("cod_carta");
        p.pag_cd_cliente = q.asInteger("CD_CLIENTE");
        p.pag_peso_chegada = q.asFloat("cta_vl_peso_chegada");
        p.pag_js_calculo_frete = q.asString("cta_js_dados_calculo");
        AdicionaPagamentoJson(pag, p);
        pago.total += p.pag_valor;
        // Set by the row's presence, not its value: a letter of value 0 also suppresses the rest
        // row in VEP.
        pago.cartaFrete = true;
    }
}

// Sends the V objects. The rows supply no due date here, so all of them fall due on `dia`.
void vales(service::Tdmp& dmp, json::Value& pag, const model::TVenda& venda, TDateTime dia,
           Pago& pago) {
    LinhasDaVenda q = linhasDaVenda(LeituraDaVenda::Vales, venda.ven_ds_referencia,
                                    &TVendaPagamentosDao::ValesUsados);
    // Leaving before the term lookup spares sales without vouchers up to four searches.
    if (q.eof()) return;
    int prazo =
        BuscaPrazoPagamento(dmp, venda.ven_ds_prazo, venda.ven_ds_referencia, TTipoPagamento::VALE);
    // Last resort when neither the sale's term nor the voucher types gave one. BuscaPrazoPagamento
    // never searches "004" directly, so it is done here; the result can still be 0.
    if (prazo == 0) prazo = service::TwsTalvery::PesquisaIDT(dmp, kTipoPesquisaPrazo, kPrazoVale);
    for (; !q.eof(); q.next()) {
        TPagamentoJson p = pagamento("V", q.asFloat("valor"), dia);
        p.pag_cd_prazo = prazo;
        p.pag_obs = q.asString("numero_vale");
        // As with cards, a cheque key is reused: here it carries the voucher's type, while the
        // voucher's number travels in PAG_OBS.
        p.pag_cheque_nr = q.asString("val_fl_tipo");
        // When this is 0, AdicionaPagamentoJson leaves the key out altogether.
        p.pag_vale_unidade_negocio_geradora = q.asInteger("val_cd_unidade_negocio");
        AdicionaPagamentoJson(pag, p);
        pago.total += p.pag_valor;
    }
}

// The P objects, then the signed document that a sale paid with pre-paid credit carries.
void prePagos(json::Value& vVenda, json::Value& pag, const model::TVenda& venda, TDateTime dia,
              Pago& pago) {
    LinhasDaVenda q = linhasDaVenda(LeituraDaVenda::PrePagos, venda.ven_ds_referencia,
                                    &TVendaPagamentosDao::PrePagos);
    // Without pre-paid rows the signed document is not read either, so DOCUMENTO_ASSINADO can only
    // appear beside at least one P object.
    if (q.eof()) return;
    for (; !q.eof(); q.next()) {
        TPagamentoJson p = pagamento("P", q.asFloat("valor"), dia);
        // The row already brings the term's identifier, so this kind needs no lookup.
        p.pag_cd_prazo = q.asInteger("idt");
        AdicionaPagamentoJson(pag, p);
        pago.total += p.pag_valor;
    }
    // Null when no upload reading is active for this sale; the document is then read from the
    // database by the sale's UUID.
    const LeiturasDaVenda* lidas = LeiturasDaVenda::da(venda.ven_ds_referencia);
    const auto documento = lidas ? lidas->documentoAssinado()
                                 : model::TDocumentosAssinadosDao::ReadTipoVenda(
                                       model::TTipoDoc::tpPrePagoVenda, venda.ven_ds_uuid);
    // A sale without a document yields an entity of empty values rather than null, so the type is
    // what tells the two apart. The key is then left out, not sent empty.
    if (documento->doa_cd_tipo_documento <= 0) return;
    json::Value assinado = json::Value::object();
    addTexto(assinado, "TIPO", "0");
    addTexto(assinado, "DOCUMENTO", documento->doa_ds_base64_png);
    addTexto(assinado, "ASSINATURA", documento->doa_ds_assinatura_base64_png);
    // Goes on the sale itself, not into the PAG array.
    vVenda.add("DOCUMENTO_ASSINADO", std::move(assinado));
}

// Change handed out as cheques pays nothing of the sale.
void chequesTroco(json::Value& pag, const model::TVenda& venda) {
    // Takes no Pago, which keeps these values out of the total: counting them would shrink the
    // unpaid rest by money that was handed to the customer. The term is not set and stays 0.
    for (LinhasDaVenda q = linhasDaVenda(LeituraDaVenda::ChequesTroco, venda.ven_ds_referencia,
                                         &TVendaPagamentosDao::ChequesTroco);
         !q.eof(); q.next()) {
        TPagamentoJson p = pagamento("T", q.asFloat("valor"), q.asDateTime("bompar"));
        p.pag_obs = q.asString("obs");
        p.pag_cheque_nr = q.asString("controle");
        AdicionaPagamentoJson(pag, p);
    }
}

// Sends the B objects. As with vouchers, the rows are checked first and the sale's term is looked
// up once for all of them.
void transferencias(service::Tdmp& dmp, json::Value& pag, const model::TVenda& venda, Pago& pago) {
    LinhasDaVenda q = linhasDaVenda(LeituraDaVenda::Transferencias, venda.ven_ds_referencia,
                                    &TVendaPagamentosDao::Transferencias);
    if (q.eof()) return;
    const int prazo = BuscaPrazoPagamento(dmp, venda.ven_ds_prazo, venda.ven_ds_referencia,
                                          TTipoPagamento::TRANSFERENCIA);
    for (; !q.eof(); q.next()) {
        TPagamentoJson p = pagamento("B", q.asFloat("trb_vl_transferencia_bancaria"),
                                     q.asDateTime("trb_dt_transferencia_bancaria"));
        p.pag_cd_prazo = prazo;
        p.pag_obs = q.asString("trb_ds_documento");
        p.pag_cod_adm = q.asInteger("trb_cd_conta");
        // Transfers reuse keys of other kinds: the origin account goes in the card authorisation,
        // the payer in the cheque fields, and further down the customer's phone in PAG_NSU_TEF.
        p.pag_autorizacaocartao = q.asString("trb_ds_conta_origem");
        p.pag_cheque_emitente = q.asString("trb_ds_nome_pagador");
        p.pag_cheque_cpfcnpj = q.asString("trb_ds_cpf_cnpj");
        p.pag_cheque_banco = q.asString("trb_ds_codigo_banco");
        p.pag_cheque_agencia = q.asString("trb_ds_agencia");
        p.pag_cheque_conta = q.asString("trb_ds_numero_conta");
        p.pag_tipo = q.asString("trb_fl_tipo");
        p.pag_tipo_documento = q.asString("trb_cd_tipo");
        p.pag_nsu_tef = q.asString("trb_ds_telefone_cliente");
        p.pag_vl_taxa = q.asFloat("trb_vl_taxa");
        p.pag_tipo_inclusao = q.asInteger("trb_cd_tipo_inclusao");
        p.pag_pix_transacaoid = q.asString("trb_ds_pix_transacaoid");
        p.pag_pix_endtoendid = q.asString("trb_ds_pix_endtoendid");
        AdicionaPagamentoJson(pag, p);
        pago.total += p.pag_valor;
    }
}

}  // namespace

// The switch has no default, so a compiler that checks enum switches can point out a newly added
// kind. The spans refer to static arrays and stay valid for the whole run.
std::span<const std::string_view> NomesTipoPagamento(TTipoPagamento tipo) {
    switch (tipo) {
        case TTipoPagamento::CARTAO:
            return kNomesCartao;
        case TTipoPagamento::CARTA_FRETE:
            return kNomesCarta;
        case TTipoPagamento::TRANSFERENCIA:
            return kNomesTransferencia;
        case TTipoPagamento::VALE:
            return kNomesVale;
        case TTipoPagamento::DINHEIRO:
            return kNomesDinheiro;
        case TTipoPagamento::CHEQUE:
            return kNomesCheque;
        case TTipoPagamento::NOTA:
            return kNomesNota;
    }
    // Reached only by a value outside the enumerators; the empty span then offers no type names.
    return {};
}

// The keys are added in a fixed order whatever the kind; a kind shows only in its letter and in
// which members it filled. A new member of TPagamentoJson reaches the cloud only once it is added
// here.
void AdicionaPagamentoJson(json::Value& pag, const TPagamentoJson& p) {
    json::Value o = json::Value::object();
    addNumero(o, "PAG_VALOR", p.pag_valor);
    addTexto(o, "PAG_MOTORISTA", p.pag_motorista);
    // The alternative is used only when the first text is exactly empty; one made of blanks still
    // wins.
    addTexto(o, "PAG_CONHECIMENTO_FRETE",
             p.pag_conhecimento_frete.empty() ? p.pag_conhecimento_frete_alternativo
                                              : p.pag_conhecimento_frete);
    addTexto(o, "PAG_OBS", p.pag_obs);
    addTexto(o, "PAG_COD_CARTAFRETE", p.pag_cod_cartafrete);
    addTexto(o, "PAG_VENCIMENTO", dateText(p.pag_vencimento.days()));
    addInteiro(o, "PAG_COD_ADM", p.pag_cod_adm);
    // Trimmed here, as are both NSU values below, so the functions of the kinds can pass the
    // columns as read.
    addTexto(o, "PAG_AUTORIZACAOCARTAO", aparado(p.pag_autorizacaocartao));
    addTexto(o, "PAG_CHEQUE_NR", p.pag_cheque_nr);
    addTexto(o, "PAG_CHEQUE_EMITENTE", p.pag_cheque_emitente);
    addTexto(o, "PAG_CHEQUE_CPFCNPJ", p.pag_cheque_cpfcnpj);
    addTexto(o, "PAG_CHEQUE_BANCO", p.pag_cheque_banco);
    addTexto(o, "PAG_CHEQUE_AGENCIA", p.pag_cheque_agencia);
    addTexto(o, "PAG_CHEQUE_CONTA", p.pag_cheque_conta);
    addTexto(o, "PAG_FLAG_TIPOPRAZO", p.pag_flag_tipoprazo);
    addInteiro(o, "PAG_CD_PRAZO", p.pag_cd_prazo);
    addInteiro(o, "QUANTIDADE_PARCELAS", p.quantidade_parcelas);
    addInteiro(o, "PAG_CD_CLIENTE", p.pag_cd_cliente);
    addTexto(o, "PAG_CHQ_DS_CMC7", p.pag_chq_ds_cmc7);
    addTexto(o, "PAG_TIPO", p.pag_tipo);
    addTexto(o, "PAG_TIPO_DOCUMENTO", p.pag_tipo_documento);
    addTexto(o, "PAG_NSU", aparado(p.pag_nsu));
    addNumero(o, "PAG_PESO_CHEGADA", p.pag_peso_chegada);
    addTexto(o, "PAG_NSU_TEF", aparado(p.pag_nsu_tef));
    // Trimmed before the test, so a column holding only blanks leaves the key out.
    addTextoSeHouver(o, "PAG_JS_CALCULO_FRETE", text::trim(p.pag_js_calculo_frete));
    addTextoSeHouver(o, "PAG_BASE_64_COMPROVANTE", text::trim(p.pag_base_64_comprovante));
    addTextoSeHouver(o, "PAG_ASSINATURA_BASE_64", text::trim(p.pag_assinatura_base_64));
    addInteiro(o, "PAG_CD_PARCELAS", p.pag_cd_parcelas);
    addNumero(o, "PAG_VL_TAXA", p.pag_vl_taxa);
    addTextoSeHouver(o, "PAG_DS_CODIGO_BANDEIRA", p.pag_ds_codigo_bandeira);
    addTextoSeHouver(o, "PAG_DS_BANDEIRA", p.pag_ds_bandeira);
    // Of the kinds here only vouchers fill this, so 0 stands for "not a voucher, or no unit known"
    // and is not sent.
    if (p.pag_vale_unidade_negocio_geradora != 0) {
        addInteiro(o, "PAG_VALE_UNIDADE_NEGOCIO_GERADORA", p.pag_vale_unidade_negocio_geradora);
    }
    addInteiro(o, "PAG_TIPO_INCLUSAO", p.pag_tipo_inclusao);
    addTexto(o, "PAG_PIX_TRANSACAOID", p.pag_pix_transacaoid);
    addTexto(o, "PAG_PIX_ENDTOENDID", p.pag_pix_endtoendid);
    // The cloud's spelling of the boat flag.
    o.add("PAG_EMBARGACAO", json::Value::boolean(p.pag_embargacao));
    pag.push(std::move(o));
}

// Flooring to whole days drops the time: a clock at 14:35 on 7 March gives 7 March. The clock is
// the data module's log clock, so dates here agree with it rather than with a separate reading of
// the system time.
TDateTime DiaDoRelogio(service::Tdmp& dmp) {
    using namespace std::chrono;
    const year_month_day dia{floor<days>(dmp.log().now())};
    // Month and day convert explicitly only to unsigned, hence the double conversion to int.
    return TDateTime(encodeDateTime(
        DateTimeParts{int(dia.year()), int(unsigned(dia.month())), int(unsigned(dia.day()))}));
}

bool isPrePago(std::string_view codPra) { return TVendaPagamentosDao::PrazoPrePago(codPra); }

// Goes from the specific to the general and stops at the first positive identifier. For a card
// with code "7" it searches term "007", then a card-type term among the sale's payment rows, then
// the first card-type term there is, and at last returns 0.
int BuscaPrazoPagamento(service::Tdmp& dmp, std::string_view codPra, std::string_view codVenda,
                        TTipoPagamento tipo) {
    // The comparison is with the code as given: "004" skips this step, whereas "4" does not and is
    // searched in its padded form.
    if (codPra != kPrazoVale) {
        const int prazo = service::TwsTalvery::PesquisaIDT(
            dmp, kTipoPesquisaPrazo, utils::CompletaZerosEsquerda(codPra, kLarguraPrazo));
        if (prazo > 0) return prazo;
    }
    // Both fallbacks use the same type names, so a term of another payment kind is not picked up
    // by them.
    const auto nomes = NomesTipoPagamento(tipo);
    const int naVenda = TVendaPagamentosDao::PrazoDoTipoNaVenda(codVenda, nomes);
    if (naVenda > 0) return naVenda;
    const int doTipo = TVendaPagamentosDao::PrazoDoTipo(nomes);
    return doTipo > 0 ? doTipo : 0;
}

// Example: a sale of 100 with 30 already paid in PAG, a redemption of 10 and then a cash row of
// 50. The redemption is held back, the cash row goes out as 60, the paid sum becomes 90, and a
// last row of 10 is added for the rest.
void InsereVendaPrazoDinheiro(json::Value& vVenda, const model::TVenda& pVenda, double vTotalPago,
                              bool pCartaFrete) {
    json::Value vep = json::Value::array();
    double resgatado = 0;
    // Continues from the PAG total, so the kinds sent there are not taken for debt.
    double pago = vTotalPago;
    const LeiturasDaVenda* lidas = LeiturasDaVenda::da(pVenda.ven_ds_referencia);
    std::vector<FormaDaVenda> formas;
    if (lidas) {
        formas = lidas->formasDinheiro();
    } else {
        // Rows read here come without their term's identifier and are marked so; the search
        // happens below, only for rows that are really sent.
        for (auto& forma :
             model::TVendaPrazoDao::consultar(pVenda.ven_ds_referencia, kFormaDinheiro)) {
            formas.push_back({std::move(forma), kPrazoNaoLido});
        }
    }
    // The binding is const, but only the pointer is: the entities behind it are changed below
    // before they are turned into JSON.
    for (const auto& [forma, prazo] : formas) {
        // A redemption row is not sent itself; its value waits in `resgatado` for a cash row.
        if (forma->vep_cd_resgate > 0) {
            resgatado += forma->vep_vl_venda_prazo;
            continue;
        }
        // A redemption is paid out once, with the cash row that follows it.
        if (forma->vep_ds_nome_forma.find(kFormaDinheiro) != std::string::npos) {
            // Several redemptions before one cash row are added together: 10 and 5 ahead of a cash
            // row of 50 make it 65. Resetting the sum keeps a second cash row from receiving them
            // again.
            forma->vep_vl_venda_prazo += resgatado;
            resgatado = 0;
        }
        // Must follow the addition above, so that the redeemed part counts as paid too.
        pago += forma->vep_vl_venda_prazo;
        // Only the marker -1 triggers a search. A 0 from the upload's reading means the term was
        // already looked for and not found, and is sent as it is.
        forma->vep_cd_prazo = prazo != kPrazoNaoLido ? prazo : cdPrazo(forma->pra_ds_referencia);
        vep.push(forma->AsJsonObject());
    }
    // An overpaid sale gives a negative difference and so no row. A difference of 0.01 is sent as
    // a rest, while something like 0.0000001 left by adding doubles is ignored.
    if (pVenda.ven_vl_venda - pago >= kMeioCentavo && !pCartaFrete) {
        model::TVendaPrazo restante;
        // The upload's reading already holds this term's identifier; otherwise it is searched by
        // its code.
        restante.vep_cd_prazo = lidas ? lidas->cadastros().prazoRestante : cdPrazo(kPrazoRestante);
        restante.vep_vl_venda_prazo = pVenda.ven_vl_venda - pago;
        vep.push(restante.AsJsonObject());
    }
    // Added even when the array is empty, so the document has the key in either case.
    vVenda.add("VEP", std::move(vep));
}

// Runs the kinds one after another over one shared array and one running total, which fixes the
// order of the objects in PAG: N, C, H, F, V, P, T, B.
void InsereFinanceiroJson(service::Tdmp& dmp, json::Value& vVenda, const model::TVenda& pVenda) {
    const LeiturasDaVenda* lidas = LeiturasDaVenda::da(pVenda.ven_ds_referencia);
    // Under an upload the day comes from the run, so a document rebuilt after midnight for its
    // mark still equals the one sent before.
    const TDateTime dia = lidas ? lidas->fixos().hoje : DiaDoRelogio(dmp);
    json::Value pag = json::Value::array();
    Pago pago;
    notas(dmp, pag, pVenda, pago);
    cartoes(dmp, pag, pVenda, pago);
    cheques(dmp, pag, pVenda, pago);
    cartas(dmp, pag, pVenda, pago);
    vales(dmp, pag, pVenda, dia, pago);
    // Needs the sale as well as the array, since it may add the signed document; that is why
    // DOCUMENTO_ASSINADO precedes PAG.
    prePagos(vVenda, pag, pVenda, dia, pago);
    chequesTroco(pag, pVenda);
    transferencias(dmp, pag, pVenda, pago);
    vVenda.add("PAG", std::move(pag));
    // Must come last: the rest it writes is only right once every paying kind has added to the
    // total and the freight letters have been seen.
    InsereVendaPrazoDinheiro(vVenda, pVenda, pago.total, pago.cartaFrete);
}

}  // namespace talvery::sync
