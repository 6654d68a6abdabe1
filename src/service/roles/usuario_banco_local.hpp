// TUsuarioBancoLocal: one login role of the local database as the cloud lists it; carried in
// JSON only, never stored through the generic data access.
#pragma once

#include "framework/persistence/entity.hpp"

namespace talvery::service::roles {

class TUsuarioBancoLocal : public persistence::TGenericEntity {
    TALVERY_ENTITY(TUsuarioBancoLocal)

    String ubl_ds_usuario;         // role name as the cloud writes it
    String ubl_ds_senha;           // the role's password
    Boolean ubl_bl_ativo = false;  // the cloud's active flag; true on the support entry
};

}  // namespace talvery::service::roles
