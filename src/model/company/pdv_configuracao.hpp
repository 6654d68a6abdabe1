// TPdvConfiguracao: one configuration entry of one terminal, mirrored from the cloud into
// CONFIGPISTA, which the point-of-sale program reads.
#pragma once

#include "framework/persistence/entity.hpp"

namespace talvery::model {

class TPdvConfiguracao : public persistence::TGenericEntity {
    TALVERY_ENTITY(TPdvConfiguracao)

    Integer pdc_cd_pdv_configuracao = 0;  // cloud identifier; the key (null until uploaded)
    String pdv_ds_referencia;             // local code of the terminal (CODPDV of PDV)
    String pdc_ds_chave;                  // name of the setting
    String pdc_ds_valor;                  // value
    String pdc_ds_valor_padrao;           // default value
    String pdc_ds_descricao;              // description
    String pdc_fl_grupo;                  // one-letter kind of the setting
    String pdc_ds_grupo;                  // group of the setting
};

}  // namespace talvery::model
