// TConta: one of the site's financial accounts, as the cloud lists them; the digest tells the
// download whether the cloud's record changed since it was stored.
#pragma once

#include "framework/persistence/entity.hpp"

namespace talvery::model {

class TConta : public persistence::TGenericEntity {
    TALVERY_ENTITY(TConta)

    Integer con_cd_conta = 0;  // the cloud's code, the key
    String con_ds_conta;       // name
    String con_ds_referencia;
    Boolean con_bl_cheque_troco = false;
    Integer con_cd_sequencial = 0;
    String con_ds_md5;  // the cloud's digest of the record
    Boolean con_bl_recebe_transferencia = false;
    Boolean con_bl_sangria_pdv = false;  // takes the tills' withdrawals
    String con_ds_chave_bank_talvery;    // stored as con_ds_chave_talvery_bank
    Boolean con_bl_transf_saque = false; // safe withdrawals are transferred from it
    Integer con_cd_conta_dest_saque = 0; // the account those transfers go to
    Boolean con_bl_suprimento_pdv = false;
    Boolean con_bl_integra_cofre = false;  // stored as con_bl_sangria_cofre
    Integer con_cd_fornecedor = 0;
};

}  // namespace talvery::model
