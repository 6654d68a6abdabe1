// TToken: the record the cloud returns from the login function "TOKEN"; read from JSON only
// (no table, never stored). The login sequence copies it into the connection's claims.
#pragma once

#include "framework/persistence/entity.hpp"
#include "framework/persistence/registry.hpp"

namespace talvery::service {

class TToken : public persistence::TGenericEntity {
    TALVERY_ENTITY(TToken)

    Integer Tok_cd_unidade_negocio = 0;              // claims `unidade_negocio`; company record
    Integer Tok_cd_usuario = 0;                      // claims `usuario`
    Integer Tok_cd_rede = 0;                         // claims `rede`
    Integer Tok_cd_perfil = 0;                       // claims `perfil`
    Integer Tok_cd_servidor_perfil = 0;              // claims `servidor_perfil`
    Integer Tok_cd_banco_dados = 0;                  // claims `db`
    Boolean Tok_bl_envia_nfce_contingencia = false;  // NFC-e documents issued in contingency
    String Tok_ds_contato_suporte;                   // support contact text
    String tok_ds_senha_dia;                         // the day's password of the support role
    Boolean TOK_BL_BANCO_INDIVIDUAL = false;         // each terminal syncs through its own database
};

// The entity classes of the site login, for the registry at start-up.
void registerLoginEntities(persistence::EntityRegistry& registry);

}  // namespace talvery::service
