// TNota: a financial note of FINANCEIRO: what a customer owes for a sale on credit terms (DOCU
// names the sale) or a loan (kind "E"), tied to a terminal, a shift and a business date.
#pragma once

#include "framework/persistence/entity.hpp"

namespace talvery::model {

class TNota : public persistence::TGenericEntity {
    TALVERY_ENTITY(TNota)

    String ncf_ds_placa;              // vehicle plate
    String ncf_ds_motorista;          // driver
    String not_fl_enviado;            // "N" waiting, "S" sent
    String not_fl_tipo;               // kind of note; "E" is a loan
    Real not_vl_nota = 0;
    TDate not_dt_vencimento;
    Integer not_cd_referencia = 0;    // local code, the key
    String pra_ds_referencia;         // payment term
    String cli_ds_referencia;         // customer
    String tur_ds_referencia;         // shift
    String pdv_ds_referencia;         // terminal
    String fun_ds_referencia;         // employee
    TDate not_dt_movimento;           // business date
    String ncf_ds_numero_documento;
    // Cloud identifiers the loan upload fills in before it sends the note; not stored.
    Integer not_cd_caixa = 0;
    Integer not_cd_funcionario = 0;
    Integer not_cd_prazo = 0;
    Integer not_cd_cliente = 0;
    String not_fl_tipo_inclusao;      // how the note was entered; not stored
    String not_ds_assinatura_base64;  // the customer's signature, PNG in Base64
    String not_ds_nota_base64;        // the scanned note in Base64
};

}  // namespace talvery::model
