// TClienteEmbarcacao: a customer's boat, table cliente_embarcacao, keyed by the cloud's
// identifier; the customer is named by its cloud identifier.
#pragma once

#include "framework/persistence/entity.hpp"

namespace talvery::model {

class TClienteEmbarcacao : public persistence::TGenericEntity {
    TALVERY_ENTITY(TClienteEmbarcacao)

    Integer cle_cd_cliente_embarcacao = 0;  // the key
    Integer cle_cd_cliente = 0;
    String cle_ds_inscricao_capitania;  // registration with the port authority
    String cle_ds_inscricao_ibama;      // registration with the environment agency
    Boolean cle_bl_ativo = false;
    String cle_ds_embarcacao;  // the boat's name
};

}  // namespace talvery::model
