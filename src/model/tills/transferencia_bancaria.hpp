// TTransferenciaBancaria: a bank transfer or PIX payment taken at the site, tied to what it paid
// for (a sale, a voucher, a pre-paid credit, a value exchange or a till movement). Writing its
// bank code asks the cloud for the bank's identifier, through the lookup the reading step
// installs: model code cannot reach the cloud client itself.
#pragma once

#include <functional>
#include <string>

#include "framework/persistence/entity.hpp"

namespace talvery::model {

// The cloud's identifier of the bank of that code, 0 when the cloud knows no such bank; a failed
// lookup throws.
using ConsultaBanco = std::function<persistence::TGenericEntity::Integer(const std::string&)>;

// While it lives, the bank-code setter of this thread's transfers asks `consulta`; afterwards
// the lookup installed before (usually none) is back. `consulta` must outlive it.
class ConsultaBancoInstalada {
  public:
    explicit ConsultaBancoInstalada(const ConsultaBanco& consulta) noexcept;
    ~ConsultaBancoInstalada();
    ConsultaBancoInstalada(const ConsultaBancoInstalada&) = delete;
    ConsultaBancoInstalada& operator=(const ConsultaBancoInstalada&) = delete;

  private:
    const ConsultaBanco* anterior_;
};

class TTransferenciaBancaria : public persistence::TGenericEntity {
    TALVERY_ENTITY(TTransferenciaBancaria)

    // Stores the code; when the bank's identifier is still below 1 and the code is not empty,
    // fills trb_cd_banco from the installed lookup (no lookup installed: the code only).
    void setTrbDsCodigoBanco(String value);

    Integer trb_cd_transferencia_bancaria = 0;  // local key, a serial
    String ven_ds_referencia;                   // local code of the sale it paid
    String trb_ds_documento;
    String trb_ds_conta_origem;
    Integer trb_cd_conta = 0;  // the account that received the money
    TDate trb_dt_transferencia_bancaria;
    Real trb_vl_transferencia_bancaria = 0;
    String trb_fl_tipo;  // one-letter kind, sent as stored
    Real trb_vl_taxa = 0;
    Integer trb_cd_tipo = 0;
    String trb_ds_cpf_cnpj;  // the payer's
    String trb_ds_instituicao;
    String trb_ds_nome_pagador;
    String trb_ds_funcionario;
    String trb_ds_turno;
    String trb_ds_pdv;
    Integer trb_cd_caixa_funcionario = 0;  // the till-employee link
    Integer trb_cd_trocopay_id = 0;
    Integer trb_cd_servico = 0;        // the till movement it paid
    Integer trb_cd_tipo_inclusao = 0;  // 0 terminal, 1 mobile terminal, 2 by hand
    Integer trb_cd_troca_valores = 0;  // the value exchange's local key
    Integer trb_cd_tipo_documento = 0; // the column of trb_cd_tipo, read into both
    String trb_ds_telefone_cliente;
    String trb_ds_codigo_banco;  // CODBAN of BANCO; written through setTrbDsCodigoBanco
    Integer trb_cd_banco = 0;    // the cloud's identifier of the bank; not stored
    String trb_ds_agencia;
    String trb_ds_numero_conta;
    // Filled by the upload steps; not stored.
    Integer trb_cd_centro_custo = 0;
    String trb_ds_transferencia_bancaria;
    Integer trb_cd_pre_pago = 0;  // the pre-paid credit's local key
    Integer trb_cd_cliente = 0;
    Integer trb_cd_caixa = 0;
    Integer trb_cd_unidade_negocio = 0;
    Integer trb_cd_funcionario = 0;
    Int64 trb_cd_vale = 0;  // number of the customer voucher
    String trb_ds_pix_transacaoid;
    String trb_ds_pix_endtoendid;
    Integer trb_cd_plano_conta_gerencial = 0;  // filled by the upload steps; not stored
};

}  // namespace talvery::model
