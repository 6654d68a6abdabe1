// TVenda: one sale (till receipt) as the point of sale records it in PEDIDO, and the cloud's
// record of that sale; TModeloVenda, the fiscal document model the sale was issued under.
#pragma once

#include <cstdint>

#include "framework/persistence/entity.hpp"

namespace talvery::model {

// The fiscal-device lookups choose how they find a sale's device by this model.
enum class TModeloVenda : std::uint8_t {
    teNfce,  // NFC-e, code "65"
    teNfe,   // NF-e, code "55"
    te2D,    // code "2D"
    teEcf,   // fiscal printer, code "02", and every code not listed
    teSat,   // SAT device, code "59"
    teRPS,   // service receipt, code "SE"
};

class TVenda : public persistence::TGenericEntity {
    TALVERY_ENTITY(TVenda)

    // Stores "S" for exactly "X" (the till's cancelled mark) or "S", "N" for anything else.
    // Assign ven_fl_cancelada through it; the framework's loads always do.
    void setVenFlCancelada(String value);
    // The model of ven_ds_modelo, letter case ignored; any other code is teEcf.
    TModeloVenda Modelo() const;

    Integer ven_cd_venda = 0;                // cloud identifier; 0 or null until accepted
    String ven_ds_referencia;                // local code (CODI), the key
    Real ven_vl_venda = 0;                   // total of the sale
    Real ven_cd_km = 0;                      // odometer reading
    Real ven_vl_horimetro = 0;               // hour-meter reading
    TTime ven_tm_venda;
    TDate ven_dt_fiscal;
    String ven_ds_ordem_abastecimento;
    String ven_fl_cancelada;                 // "S" cancelled, "N" live; see the setter
    String ven_ds_placa;                     // vehicle plate
    String ven_ds_cupom;                     // number of the fiscal document
    String fun_ds_referencia;                // local code of the employee who sold
    Integer ecf_cd_referencia = 0;           // local code of the fiscal device
    String cli_ds_referencia;                // local code of the customer
    String ven_ds_turno;                     // shift
    String ven_ds_pdv;                       // terminal code
    TDate ven_dt_movimento;                  // business date of the till
    Integer ven_cd_desconto_fidelidade = 0;
    String ven_fl_tipo;                      // sent flag: "S" accepted, "N" and "P" pending
    String ven_fl_situ_fiscal;               // fiscal status
    String ven_ds_prazo;                     // local code of the payment term
    Integer vmo_cd_motorista = 0;
    String ven_ds_modelo;                    // fiscal document model code, read by Modelo
    String ven_ds_cartao;
    String ven_tx_observacao;
    TDateTime ven_ts_venda;                  // the pending list is ordered by it
    Integer ven_cd_nota_saida = 0;           // output note of a model "55" sale
    Integer ven_cd_pdv_gerou_venda = 0;      // terminal that generated the sale
    Integer ven_cd_sinaliza_acres_desc = 0;
    String voa_cd_ordem_abastecimento;       // identifier of a fueling order
    String ven_ds_uuid_motorista;
    String lcm_ds_cupom;
    Integer ven_cd_km_troca_oleo = 0;
    TDate ven_dt_troca_oleo;
    String ven_ds_nsu_origem_kmv;
    String ven_ds_nsu_kmv;
    String ven_ds_cpf_kmv;
    Boolean ven_bl_gerar_cashback = false;
    String ven_js_atendimento_jetoil;
    // Cloud identifiers the sales upload fills in before it sends the sale; not stored.
    Integer ven_cd_funcionario = 0;
    Integer ven_cd_ecf = 0;
    Integer ven_cd_cliente = 0;
    Integer ven_cd_caixa = 0;
    String vmo_ds_motorista;                 // driver's name; not stored
    Integer ven_cd_registro = 0;             // registration record of the recording program
    String ven_ds_uuid;                      // the sale's UUID, as text
    Double ven_vl_iss = 0;                   // service tax
    String ven_ds_codigo_posto_aki;
    String ven_ds_servidor_posto_aki;
    String ven_js_validacao_voucher;
    String ven_ds_identificacao_fidelidade;
    String ven_tx_motivo_cancelamento;
    Double ven_vl_desconto_final = 0;
    Double ven_vl_acrescimo_final = 0;
    Integer ven_cd_delivery_venda = 0;
    String ven_ds_voucher_novenovepop;
    String vmp_ds_id_transacao;
    String ven_ds_transacao_poshcash;
    String vmp_ds_id_transacao_cancelada;
    String ven_ds_transacao_premmia;
    String ven_js_pro_frotas;
    Extended ven_vl_pontos_premmia = 0;
    Boolean venda_resgate_pontos = false;
};

}  // namespace talvery::model
