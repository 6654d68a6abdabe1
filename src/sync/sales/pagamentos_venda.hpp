// The payment part of a sale document: the PAG array (one object per payment entry of eight
// kinds), the VEP array of cash and points rows, the pre-paid sale's signed document, and the
// payment-term lookup the card-change upload also uses.
//
// What a caller gets: InsereFinanceiroJson(dmp, vVenda, pVenda) appends DOCUMENTO_ASSINADO (only
// for a pre-paid sale with an unsent signed document), then PAG and VEP (always, possibly empty)
// to the document `vVenda`; nothing is written to the database. BuscaPrazoPagamento gives a
// term's cloud identifier or 0. Database errors propagate, so the caller can skip the sale.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/datetime.hpp"
#include "json/json.hpp"
#include "model/sales/venda.hpp"
#include "service/dm_principal.hpp"

namespace talvery::sync {

// The payment kinds of the term lookup; each accepts the term types NomesTipoPagamento lists.
enum class TTipoPagamento : std::uint8_t {
    CARTAO,         // "CARTÃO", "CARTÃO DEBITO", "CARTÃO CREDITO", "TEF", "CARTÃO VALE"
    CARTA_FRETE,    // "CARTA"
    TRANSFERENCIA,  // "TRANSF"
    VALE,           // "VALE"
    DINHEIRO,       // "DINHEIRO"
    CHEQUE,         // "CHEQUE", "CHEQUE A VISTA", "CHEQUE PRE"
    NOTA,           // "NOTAS"
};

std::span<const std::string_view> NomesTipoPagamento(TTipoPagamento tipo);

// The values of one PAG object, one member per key (the key in lower case), plus the second
// candidate of PAG_CONHECIMENTO_FRETE. What a kind does not fill stays empty, 0 or false.
struct TPagamentoJson {
    double pag_valor = 0;
    std::string pag_motorista;
    std::string pag_conhecimento_frete;
    std::string pag_conhecimento_frete_alternativo;  // sent when the first is empty
    std::string pag_obs;
    std::string pag_cod_cartafrete;
    TDateTime pag_vencimento;
    int pag_cod_adm = 0;
    std::string pag_autorizacaocartao;
    std::string pag_cheque_nr;
    std::string pag_cheque_emitente;
    std::string pag_cheque_cpfcnpj;
    std::string pag_cheque_banco;
    std::string pag_cheque_agencia;
    std::string pag_cheque_conta;
    std::string pag_flag_tipoprazo;  // the kind's letter
    int pag_cd_prazo = 0;
    int quantidade_parcelas = 1;
    int pag_cd_cliente = 0;
    std::string pag_chq_ds_cmc7;
    std::string pag_tipo;
    std::string pag_tipo_documento;
    std::string pag_nsu;
    double pag_peso_chegada = 0;
    std::string pag_nsu_tef;
    std::string pag_js_calculo_frete;
    std::string pag_base_64_comprovante;
    std::string pag_assinatura_base_64;
    int pag_cd_parcelas = 0;
    double pag_vl_taxa = 0;
    std::string pag_ds_codigo_bandeira;
    std::string pag_ds_bandeira;
    int pag_vale_unidade_negocio_geradora = 0;
    int pag_tipo_inclusao = 0;
    std::string pag_pix_transacaoid;
    std::string pag_pix_endtoendid;
    bool pag_embargacao = false;
};

// Appends the object of `pagamento` to the array `pag`: its 36 keys in order. Texts are written
// even when empty (the packet clean-up drops them) except the four written only when not empty;
// PAG_VENCIMENTO is "dd/mm/yyyy".
void AdicionaPagamentoJson(json::Value& pag, const TPagamentoJson& pagamento);

// The date of the main data module's clock, without time: the due date of vouchers and
// pre-paid credit.
TDateTime DiaDoRelogio(service::Tdmp& dmp);

// True when a term of that code has the type "PRE".
bool isPrePago(std::string_view codPra);

// A term's cloud identifier for a payment of kind `tipo` of the sale `codVenda`: unless the code
// is exactly "004", the term of the code padded (or cut) to three characters; else the first term
// of the kind's types among the sale's payment rows; else the first term of those types by code;
// else 0.
int BuscaPrazoPagamento(service::Tdmp& dmp, std::string_view codPra, std::string_view codVenda,
                        TTipoPagamento tipo);

// Appends VEP: the sale's cash and points rows in the order they were written, a redemption
// counted into the next cash row instead of sent, each with its term's cloud identifier; then,
// unless a freight letter paid part of the sale, a row of term "001" for what `vTotalPago` and
// those rows leave unpaid of the sale's total.
void InsereVendaPrazoDinheiro(json::Value& vVenda, const model::TVenda& pVenda, double vTotalPago,
                              bool pCartaFrete);

// Appends DOCUMENTO_ASSINADO (when it applies), PAG and VEP to `vVenda`. "Today" (the due date
// of vouchers and pre-paid credit) is DiaDoRelogio, or under the sales upload's reading the day
// the run fixed.
void InsereFinanceiroJson(service::Tdmp& dmp, json::Value& vVenda, const model::TVenda& pVenda);

}  // namespace talvery::sync
