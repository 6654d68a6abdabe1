// Descriptor of TUsuarioBancoLocal: no table, each property named after itself.
#include "service/roles/usuario_banco_local.hpp"

#include "framework/persistence/describe.hpp"

namespace talvery::service::roles {

TALVERY_DESCRIBE(TUsuarioBancoLocal)
    TALVERY_PROP(ubl_ds_usuario, FieldName("ubl_ds_usuario"))
    TALVERY_PROP(ubl_ds_senha, FieldName("ubl_ds_senha"))
    TALVERY_PROP(ubl_bl_ativo, FieldName("ubl_bl_ativo"))
TALVERY_END_DESCRIBE

}  // namespace talvery::service::roles
