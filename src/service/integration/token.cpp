// Descriptor of TToken: JSON-only properties in declaration order; and this folder's registry.
#include "service/integration/token.hpp"

#include "framework/persistence/describe.hpp"

namespace talvery::service {

TALVERY_DESCRIBE(TToken)
    TALVERY_PROP(Tok_cd_unidade_negocio)
    TALVERY_PROP(Tok_cd_usuario)
    TALVERY_PROP(Tok_cd_rede)
    TALVERY_PROP(Tok_cd_perfil)
    TALVERY_PROP(Tok_cd_servidor_perfil)
    TALVERY_PROP(Tok_cd_banco_dados)
    TALVERY_PROP(Tok_bl_envia_nfce_contingencia)
    TALVERY_PROP(Tok_ds_contato_suporte)
    TALVERY_PROP(tok_ds_senha_dia)
    TALVERY_PROP(TOK_BL_BANCO_INDIVIDUAL)
TALVERY_END_DESCRIBE

void registerLoginEntities(persistence::EntityRegistry& registry) {
    registry.add(TToken::staticClass());
}

}  // namespace talvery::service
