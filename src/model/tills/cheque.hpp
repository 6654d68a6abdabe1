// TCheque: a cheque a till took in (cheques). Its kind letter says what it paid: "V" a customer
// voucher (by voucher number), "E" a pre-paid credit (by the credit's code), "T" a value exchange
// (by the exchange's document). It has no sent flag: it goes up inside what it paid.
#pragma once

#include "framework/persistence/entity.hpp"

namespace talvery::model {

class TCheque : public persistence::TGenericEntity {
    TALVERY_ENTITY(TCheque)

    Integer chq_cd_controle = 0;     // local key
    String chq_ds_cheque;            // the cheque's number
    TDateTime chq_dt_cheque;         // the movement that took it in
    TDateTime chq_dt_bom_para;       // when it may be presented
    String chq_ds_banco;             // the bank's code as written on the cheque
    Integer chq_cd_banco = 0;        // that bank's cloud identifier; not stored
    String chq_ds_agencia;
    String chq_ds_cnpj_cpf;          // the issuer's
    String chq_ds_emitente;          // the issuer's name; the same column as chq_ds_cliente
    Double chq_vl_cheque = 0;
    String chq_ds_cmc7;
    Int64 chq_cd_numero_vale = 0;    // the voucher a "V" cheque paid
    Integer chq_cd_prepago = 0;      // the pre-paid credit an "E" cheque paid
    String chq_fl_tipo_inclusao;     // "V", "E" or "T"
    String chq_tx_obs;
    String chq_ds_cliente;           // the customer's name; the same column as chq_ds_emitente
    String chq_ds_doc_troca_valores; // the exchange a "T" cheque came in by
    // Cloud identifiers the uploads fill in before the cheque goes into a packet; not stored.
    Integer chq_cd_caixa = 0;
    Integer chq_cd_cliente = 0;
    Integer chq_cd_funcionario = 0;
};

}  // namespace talvery::model
