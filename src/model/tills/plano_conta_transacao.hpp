// TPlanoContaTransacao: the management account the cloud assigns to one kind of money
// transaction (plano_conta_transacao), the kinds themselves, and the lookup of the account of a
// kind that the uploads put on the records they send.
#pragma once

#include <cstdint>

#include "framework/persistence/entity.hpp"

namespace talvery::model {

// The kinds of money transaction. The ordinals are stored data: the cloud's pct_cd_tipo is the
// ordinal, so a value never moves and a new one only goes at the end.
enum class TtpPlanoContaTransacao : std::int32_t {
    NAO_IDENTIFICADO = 0,
    CARTA_FRETE_DUPLICATA = 1,
    CARTA_FRETE = 2,
    CARTAO_REMESSA = 3,
    CHEQUE_DEVOLVIDO = 4,
    ACRESCIMO_DUPLICATA = 5,
    TRANSFERENCIA = 6,
    DESPESA_CHEQUE = 7,
    CHEQUE_PAGAR = 8,
    MANUAL = 9,
    CREDITO_FUNCIONARIO = 10,
    CREDITO_FUNCIONARIO_DUPLICATA = 11,
    DESCONTO_DUPLICATA = 12,
    TAXA_ANTECIPACAO_CARTAO = 13,
    NOTA_DUPLICATA = 14,
    NOTA = 15,
    PRE_PAGO = 16,
    CHEQUE_REMESSA = 17,
    CARTAO = 18,
    SUPRIMENTO = 19,
    TITULO_PAGAR = 20,
    CHEQUE = 21,
    VALE_RECEBIMENTO = 22,
    VALE_PAGAMENTO = 23,
    CAIXA = 24,
    CHEQUE_TROCADO = 25,
    TROCO_DUPLICATA = 26,
    TITULO_PAGAR_PAGAMENTO = 27,
    SERVICO_CAIXA = 28,
    TAXA_TRANSACAO = 29,
    ACRESCIMO_TITULO_PAGAR = 30,
    DESCONTO_TITULO_PAGAR = 31,
    DESPESA_USO_CONSUMO = 32,
    TROCO_CAIXA = 33,
    DESCONTO_VALE_RECEBER = 34,
    DESCONTO_VALE_PAGAR = 35,
    JUROS_CHEQUE_RECEBER = 36,
    EMPRESTIMO = 37,
    FUNDO_CAIXA_CREDITO = 38,
    FUNDO_CAIXA_DEBITO = 39,
    CASH_BACK = 40,
    ADIANTAMENTO = 41,
    TRANSFERENCIA_BANCARIA = 42,
    ORDEM_PAGAMENTO_RECEITA = 43,
    ORDEM_PAGAMENTO_DESPESA = 44,
    TROCO_CHEQUE_REMESSA = 45,
    RECARGA_CELULAR = 46,
    EMPRESTIMO_GERADO_TITULO_RECEBER = 47,
    TRANSFERENCIA_SANGRIA = 48,
    TAXA_TRANSFERENCIA = 49,
    FALTA_CAIXA = 50,
    SOBRA_CAIXA = 51,
    CAIXA_SANGRIA = 52,
    DESPESA_ADQUIRENTE = 53,
    ACRESCIMO_CARTAO = 54,
    DESCONTO_CARTAO = 55,
    REMESSA_RECEBIMENTO = 56,
    DUCHA = 57,
};

class TPlanoContaTransacao : public persistence::TGenericEntity {
    TALVERY_ENTITY(TPlanoContaTransacao)

    Integer pct_cd_plano_conta_transacao = 0;  // the cloud's identifier; the key
    Integer pct_cd_plano_conta_gerencial = 0;  // the account (plg_cd_plano_conta); no foreign key
    String pct_fl_tipo;
    String pct_ds_tipo;
    Integer pct_cd_tipo = 0;  // the ordinal of a TtpPlanoContaTransacao
};

// The management account assigned to `tipo`, or 0 when none is. One query per call, not
// logged; a database error reaches the caller.
TPlanoContaTransacao::Integer RetornaPlanoContaTransacao(TtpPlanoContaTransacao tipo);

}  // namespace talvery::model
