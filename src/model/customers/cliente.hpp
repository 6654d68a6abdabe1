// TCliente: the four-column view of CLIENTES (identifier, local code, active flag, document)
// that the steps look a customer up by its code with.
#pragma once

#include "framework/persistence/entity.hpp"

namespace talvery::model {

class TCliente : public persistence::TGenericEntity {
    TALVERY_ENTITY(TCliente)

    Integer cli_cd_cliente = 0;  // cloud identifier; the key
    String cli_ds_referencia;    // local code, the reference the cloud keeps
    String cun_fl_ativo;         // active flag
    String cli_ds_cnpj_cpf;      // tax document
};

}  // namespace talvery::model
