// TCarta: a freight letter (carta), a payment document taken with a freight and charged to a
// customer under a payment term, on a till's date, shift and terminal. A letter taken in a value
// exchange carries the exchange's document number.
#pragma once

#include "framework/persistence/entity.hpp"

namespace talvery::model {

class TCarta : public persistence::TGenericEntity {
    TALVERY_ENTITY(TCarta)

    Integer not_cd_codigo = 0;             // local key
    Double not_vl_nota = 0;                // the letter's value
    String cli_ds_referencia;              // the customer's local code
    TDate not_dt_vencimento;
    TDate not_dt_movimento;                // business date of the till that took it
    String pra_ds_referencia;              // the payment term's local code
    String pdv_ds_referencia;              // the terminal's local code
    String not_ds_turno;
    String fun_ds_referencia;              // the operator's registration number
    String ven_ds_referencia;              // the sale's local code
    String not_tx_obs;
    String ncf_ds_conhecimento;            // the bill of lading's number
    String ncf_ds_numero_documento;        // the letter's own number
    String ncf_ds_placa;
    String ncf_ds_motorista;
    Integer cta_cd_caixa_funcionario = 0;  // the till-operator record it was taken under
    Integer ncf_vl_peso_chegada = 0;       // the arrival weight
    String nfc_js_dados;                   // the calculation's data as JSON text, sent as text
    String ncf_ds_doc_troca_valores;       // the value exchange that took it
    // Cloud identifiers the exchange upload fills in; not stored.
    Integer not_cd_prazo = 0;
    Integer not_cd_cliente = 0;
};

}  // namespace talvery::model
