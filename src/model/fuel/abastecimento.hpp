// TAbastecimento: one fueling of ABASTECIMENTOS, recorded and settled by the till and
// back-office programs; the service uploads it, restores it into an empty table and attaches
// it to the sale item that sold it. Its date and time setters derive the timestamp.
#pragma once

#include "framework/persistence/entity.hpp"

namespace talvery::model {

class TAbastecimento : public persistence::TGenericEntity {
    TALVERY_ENTITY(TAbastecimento)

    // Each stores its value, then abt_ts_abastecimento = date + time of day as they now
    // stand, so the timestamp is right whichever of the two arrives last. The framework's
    // loads and reads always go through them.
    void setAbtDtAbastecimento(TDate value);
    void setAbtTmAbastecimento(TTime value);

    Integer abt_cd_referencia = 0;          // local code (controle), the key
    Real abt_vl_preco_unitario = 0;
    Real abt_vl_volume_abastecido = 0;      // litres
    Real abt_vl_abastecimento = 0;          // amount
    String abt_ds_bico;                     // the nozzle's code at the concentrator
    TTime abt_tm_abastecimento;
    TDate abt_dt_abastecimento;
    TDate abt_dt_fiscal;
    Real abt_vl_encerrante = 0;             // pump meter at the end
    Real abt_vl_encerrante_inicial = 0;     // pump meter at the start
    String fun_ds_referencia;               // attendant's local reference
    String abt_ds_string_full;              // the record as the concentrator delivered it
    String abt_fl_imprimiu;                 // state: null open, S, A, F, U, E, X
    String abt_ds_md5;                      // written by the register-file signing
    String bic_ds_referencia;               // nozzle's local code
    String tan_ds_referencia;               // tank's local code
    String pro_ds_referencia;
    String pro_ds_referencia_original;
    String pdv_ds_referencia;
    Integer abt_cd_substituicao = 0;        // meter-discontinuity record referred to
    String tur_ds_turno;
    String abt_fl_enviado;                  // sent flag: null/N, S, or F/U/E for a removal
    Real abt_vl_preco_cadastro = 0;
    String abt_ds_cartao_1;
    String abt_ds_cartao_2;
    String abt_ds_cartao_preco;
    String abt_ds_placa;
    // Not stored: cloud identifiers filled by the uploads, the derived timestamp and the
    // result of the integrity test.
    Integer abt_cd_tanque = 0;
    Integer abt_cd_bico = 0;
    Integer abt_cd_funcionario = 0;
    Integer abt_cd_produto = 0;
    Integer abt_cd_pdv = 0;
    TDateTime abt_ts_abastecimento;
    Boolean abt_bl_violado = false;
};

}  // namespace talvery::model
