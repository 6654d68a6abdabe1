// TClienteListaNegra: one entry of the tax-number blacklist, table PESSOA_LISTA_NEGRA. The table
// numbers its rows itself, so one tax number may stand in several rows; the record is keyed on
// the number, and deleting it removes every row of that number.
#pragma once

#include "framework/persistence/entity.hpp"

namespace talvery::model {

class TClienteListaNegra : public persistence::TGenericEntity {
    TALVERY_ENTITY(TClienteListaNegra)

    String cln_ds_cnpj_cpf;  // the key: a CNPJ or CPF as the cloud sends it
    String cln_ds_observacao;
};

}  // namespace talvery::model
