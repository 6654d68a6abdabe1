// TCaixaMovimento: an amount moved in a till (caixa_movimento), with its description, account,
// type and operator, on the till's date, shift and terminal. A movement of document kind "T"
// belongs to the value exchange whose document number it carries.
#pragma once

#include "framework/persistence/entity.hpp"

namespace talvery::model {

class TCaixaMovimento : public persistence::TGenericEntity {
    TALVERY_ENTITY(TCaixaMovimento)

    Integer cmo_cd_controle = 0;           // local key, a serial
    String cmo_ds_historico;               // the description
    Integer cmo_cd_plano_conta = 0;        // the account of the chart of accounts
    String cmo_ds_turno;
    String cmo_ds_pdv;                     // the terminal's local code
    String cmo_dt_movimento;               // business date as text, "DD/MM/YYYY"; empty for none
    Real cmo_vl_caixa_movimento = 0;       // the amount
    String cmo_ds_operador;                // the operator's registration number
    String cmo_fl_tipo;                    // the movement type, passed through as stored
    Boolean cmo_bl_fundo_caixa = false;    // the till's cash float
    Integer cmo_cd_caixa_funcionario = 0;  // the till-operator record it was made under
    String cmo_fl_tipo_documento;          // "T" a value exchange
    String cmo_ds_documento;
    String cmo_ds_pdv_referencia;          // another terminal the movement refers to
    String cmo_ds_operador_referencia;     // another operator the movement refers to
    String cmo_ds_IntegracaoWeb;           // "S" once the till-movement upload sent it
};

}  // namespace talvery::model
