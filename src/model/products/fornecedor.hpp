// TFornecedor: one supplier (fornecedor), copied from the cloud as it sends it.
#pragma once

#include "framework/persistence/entity.hpp"

namespace talvery::model {

class TFornecedor : public persistence::TGenericEntity {
    TALVERY_ENTITY(TFornecedor)

    Integer for_cd_fornecedor = 0;  // the cloud's identifier; the key
    String for_ds_referencia;       // the supplier's local code, at most 6 characters
    String for_ds_cnpj_cpf;         // tax number (CNPJ or CPF), at most 20 characters
    String for_ds_fantasia;         // trade name, at most 60 characters
    String for_ds_md5;  // digest of the cloud record, compared by the change-detection walk
};

}  // namespace talvery::model
