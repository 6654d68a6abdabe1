// TTrocaValores: a value exchange of troca_valores, one operation at a till that takes values in
// and pays values out by several means. Its document number ties it to the records of each means
// (cheques, change cheques, freight letters, till movements, vouchers, card payments).
#pragma once

#include "framework/persistence/entity.hpp"

namespace talvery::model {

class TTrocaValores : public persistence::TGenericEntity {
    TALVERY_ENTITY(TTrocaValores)

    Integer trv_cd_troca_valores = 0;  // local key
    String trv_ds_documento;           // the number the exchange's records point to
    Integer trv_cd_cliente = 0;
    Integer trv_cd_funcionario = 0;
    Integer trv_cd_caixa = 0;
    Integer trv_cd_caixa_funcionario = 0;  // the employee's cash record (caixa_funcionario)
    String trv_tx_obs;
    Real trv_vl_entrada = 0;           // total taken in: the sum of the trv_vl_e_ amounts
    Real trv_vl_saida = 0;             // total paid out: the sum of the trv_vl_s_ amounts
    Real trv_vl_e_cheque = 0;
    Real trv_vl_e_dinheiro = 0;
    Real trv_vl_e_carta_frete = 0;
    Real trv_vl_e_vale = 0;
    Real trv_vl_s_servico = 0;
    Real trv_vl_s_cheque_troco = 0;
    Real trv_vl_s_vale = 0;
    Real trv_vl_s_dinheiro = 0;
    String trv_fl_status;              // "I": the exchange's records go up with it
    TDateTime trv_ts_inclusao;
    TDateTime trv_ts_cancelamento;     // no date while the exchange is not cancelled
    String trv_fl_integracaoweb;       // "N" waiting, "S" accepted by the cloud
    Integer trv_cd_idt = 0;            // the cloud's identifier, once accepted
    Real trv_vl_e_cartao = 0;
    Real trv_vl_e_tef = 0;
    Real trv_vl_s_taxa = 0;
    String cli_ds_referencia;          // the customer's reference for the cloud; not stored
    Real trv_vl_e_transferencia_bancaria = 0;
    Real trv_vl_s_transferencia_bancaria = 0;
};

}  // namespace talvery::model
