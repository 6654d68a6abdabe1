// Mapping of TTransferenciaBancaria onto TRANSFERENCIA_BANCARIA, and the bank-code setter that
// asks the installed lookup for the bank's identifier.
#include "model/tills/transferencia_bancaria.hpp"

#include <utility>

#include "framework/persistence/describe.hpp"

namespace talvery::model {

namespace {

// Per thread: only the main thread reads the local connection, and another thread must never
// reach the main thread's cloud client through it.
thread_local const ConsultaBanco* consultaAtual = nullptr;

}  // namespace

// Remembers the lookup that was current before replacing it, so installations nest like a stack:
// with A installed and then B, the setter asks B, and A again once B's object is gone.
ConsultaBancoInstalada::ConsultaBancoInstalada(const ConsultaBanco& consulta) noexcept
    : anterior_(consultaAtual) {
    // Only the address is kept, so a temporary passed here would dangle as soon as the full
    // expression ends.
    consultaAtual = &consulta;
}

// Puts the saved pointer back unconditionally, so nested objects must end in reverse order of
// construction and on the thread that made them. It also runs when a read is left by an exception,
// so no pointer to the caller's function stays behind.
ConsultaBancoInstalada::~ConsultaBancoInstalada() { consultaAtual = anterior_; }

// The code is stored before the lookup is asked, so when the lookup throws, the object holds the
// new code and its old identifier.
void TTransferenciaBancaria::setTrbDsCodigoBanco(String value) {
    trb_ds_codigo_banco = std::move(value);
    // An identifier of 1 or more is kept even when a different code is written later. After a
    // lookup that gave 0, the next write of a code asks again.
    if (trb_cd_banco >= 1 || trb_ds_codigo_banco.empty()) return;
    // The second test catches an installed but empty std::function, whose call would throw
    // std::bad_function_call.
    if (consultaAtual == nullptr || !*consultaAtual) return;
    trb_cd_banco = (*consultaAtual)(trb_ds_codigo_banco);
}

// The Setter on trb_ds_codigo_banco is what makes reading a row run the bank lookup. Properties
// without a FieldName have no column and are filled in memory. TRB_CD_TIPO appears twice on
// purpose, feeding both trb_cd_tipo and trb_cd_tipo_documento.
TALVERY_DESCRIBE(TTransferenciaBancaria, TableName("TRANSFERENCIA_BANCARIA"),
                 KeyField("TRB_CD_TRANSFERENCIA_BANCARIA"))
    TALVERY_PROP(trb_cd_transferencia_bancaria, FieldName("TRB_CD_TRANSFERENCIA_BANCARIA"))
    TALVERY_PROP(ven_ds_referencia, FieldName("VEN_DS_REFERENCIA"))
    TALVERY_PROP(trb_ds_documento, FieldName("TRB_DS_DOCUMENTO"))
    TALVERY_PROP(trb_ds_conta_origem, FieldName("TRB_DS_CONTA_ORIGEM"))
    TALVERY_PROP(trb_cd_conta, FieldName("TRB_CD_CONTA"))
    TALVERY_PROP(trb_dt_transferencia_bancaria, FieldName("TRB_DT_TRANSFERENCIA_BANCARIA"))
    TALVERY_PROP(trb_vl_transferencia_bancaria, FieldName("TRB_VL_TRANSFERENCIA_BANCARIA"))
    TALVERY_PROP(trb_fl_tipo, FieldName("trb_fl_tipo"))
    TALVERY_PROP(trb_vl_taxa, FieldName("TRB_VL_TAXA"))
    TALVERY_PROP(trb_cd_tipo, FieldName("TRB_CD_TIPO"))
    TALVERY_PROP(trb_ds_cpf_cnpj, FieldName("trb_ds_cpf_cnpj"))
    TALVERY_PROP(trb_ds_instituicao, FieldName("trb_ds_instituicao"))
    TALVERY_PROP(trb_ds_nome_pagador, FieldName("trb_ds_nome_pagador"))
    TALVERY_PROP(trb_ds_funcionario, FieldName("trb_ds_funcionario"))
    TALVERY_PROP(trb_ds_turno, FieldName("trb_ds_turno"))
    TALVERY_PROP(trb_ds_pdv, FieldName("trb_ds_pdv"))
    TALVERY_PROP(trb_cd_caixa_funcionario, FieldName("trb_cd_caixa_funcionario"))
    TALVERY_PROP(trb_cd_trocopay_id, FieldName("trb_cd_trocopay_id"))
    TALVERY_PROP(trb_cd_servico, FieldName("trb_cd_servico"))
    TALVERY_PROP(trb_cd_tipo_inclusao, FieldName("trb_cd_tipo_inclusao"))
    TALVERY_PROP(trb_cd_troca_valores, FieldName("trb_cd_troca_valores"))
    TALVERY_PROP(trb_cd_tipo_documento, FieldName("TRB_CD_TIPO"))
    TALVERY_PROP(trb_ds_telefone_cliente, FieldName("trb_ds_telefone_cliente"))
    TALVERY_PROP(trb_ds_codigo_banco, Setter(&TTransferenciaBancaria::setTrbDsCodigoBanco),
                 FieldName("trb_ds_codigo_banco"))
    TALVERY_PROP(trb_cd_banco)
    TALVERY_PROP(trb_ds_agencia, FieldName("trb_ds_agencia"))
    TALVERY_PROP(trb_ds_numero_conta, FieldName("trb_ds_numero_conta"))
    TALVERY_PROP(trb_cd_centro_custo)
    TALVERY_PROP(trb_ds_transferencia_bancaria)
    TALVERY_PROP(trb_cd_pre_pago, FieldName("trb_cd_pre_pago"))
    TALVERY_PROP(trb_cd_cliente, FieldName("trb_cd_cliente"))
    TALVERY_PROP(trb_cd_caixa, FieldName("trb_cd_caixa"))
    TALVERY_PROP(trb_cd_unidade_negocio, FieldName("trb_cd_unidade_negocio"))
    TALVERY_PROP(trb_cd_funcionario, FieldName("trb_cd_funcionario"))
    TALVERY_PROP(trb_cd_vale, FieldName("trb_cd_vale"))
    TALVERY_PROP(trb_ds_pix_transacaoid, FieldName("trb_ds_pix_transacaoid"))
    TALVERY_PROP(trb_ds_pix_endtoendid, FieldName("trb_ds_pix_endtoendid"))
    TALVERY_PROP(trb_cd_plano_conta_gerencial)
TALVERY_END_DESCRIBE

}  // namespace talvery::model
