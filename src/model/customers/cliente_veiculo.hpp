// TClienteVeiculo: a customer's vehicle in AGREGADO, the site's older fleet table, tied to the
// customer by its local code (codcf); rows the site creates itself carry no cloud identifier.
#pragma once

#include "framework/persistence/entity.hpp"

namespace talvery::model {

class TClienteVeiculo : public persistence::TGenericEntity {
    TALVERY_ENTITY(TClienteVeiculo)

    // Stores the plate upper-cased, accented letters too, so every plate held is upper-case.
    // Assign through it.
    void setClvDsPlaca(String value);

    Integer clv_cd_cliente_veiculo = 0;  // cloud identifier; the key; 0 for a site-made row
    String clv_ds_placa;                 // the plate, in the column named as the table
    String clv_ds_cartao;                // fleet card
    String cli_ds_referencia;            // the customer's local code
    Boolean clv_bl_dias_abastecimento = false;
    Integer clv_cd_qtd_dias_abastecimento = 0;
    Integer clv_cd_inter_dias_abastecimento = 0;
    Integer cvc_cd_cliente_centro_custo = 0;
    String clv_fl_exige_motorista;
    String clv_ds_dias_permitidos;
    String clv_fl_limite_litros;
    String clv_fl_limite_reais;
    Real clv_vl_limite_gasto_litros = 0;
    Real clv_vl_limite_litros = 0;
    Real clv_vl_limite_gasto_reais = 0;
    Real clv_vl_limite_reais = 0;
    String clv_ds_senha;  // as the cloud sends it: the till programs read it
    Integer clv_cd_km = 0;
    String clv_ds_veiculo;
    String clv_ds_mensagem;
    String clv_fl_cartao_coringa;
    String clv_fl_validakm;
    Integer cvm_cd_cliente_motorista = 0;  // the linked driver
    // Not stored.
    String clv_fl_ativo;
    Boolean clv_bl_cartao_coringa = false;
    Real clv_vl_limite_disponivel_reais = 0;
    Real clv_vl_limite_disponivel_litros = 0;
    Boolean clv_bl_validakm = false;
    // Stored.
    Integer clv_cd_capacidade_tanque = 0;
};

}  // namespace talvery::model
