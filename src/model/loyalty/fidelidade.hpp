// TFidelidade: the settings of a loyalty programme (fidelidade): its service addresses and
// credentials, stored as received because the till programs read them; the log masks the
// password and the fixed token.
#pragma once

#include "framework/persistence/entity.hpp"

namespace talvery::model {

class TFidelidade : public persistence::TGenericEntity {
    TALVERY_ENTITY(TFidelidade)

    Integer fdf_cd_fidelidade_filial = 0;  // the record's cloud identifier; key, over idt
    String fdf_ds_url_envio_codigo;        // address for sending a code
    String fdf_ds_url_envio_venda;         // address for sending a sale
    String fdf_ds_url_cancela_venda;       // address for cancelling a sale
    String tpl_ds_nome_fidelidade;         // programme name, over fdf_ds_descricao_fidelidade
    String fdf_ds_md5;                     // the cloud's digest of the record
    String fdf_ds_url_gerar_token;         // address for obtaining a token
    String fdf_ds_usuario;                 // user for the programme's services
    String fdf_ds_senha;                   // password for the programme's services
    String fdf_ds_token_fixo;              // fixed token for the programme's services
    Boolean fdf_bl_pre_pagamento = false;  // pre-payment flag
    String fdf_ds_url_envio_produtos;      // address for sending the products
    Integer fdf_cd_tipo_fidelidade = 0;    // code of the programme's type
};

}  // namespace talvery::model
